#pragma once
// Pieces shared by the command files of TTunarisCore.
#include "catalogue/texts/texts.h"
#include "core/tunaris_core.h"
#include "platform/datetime.h"
#include "platform/format.h"

#include <cstring>
#include <string>
#include <string_view>

// What a catalogue command learns of a song's file: one stat, links followed.
struct TFileState {
    bool Missing = false; // the file system says it does not exist (ENOENT, ENOTDIR)
    bool Found = false;   // size and time stamp are known
    int64_t Size = 0;
    TDateTime Time = 0;
};
TFileState StatSongFile(const std::string& path);

// A pass that takes records out of the song table in one linear sweep. The records
// between gapBegin and gapEnd are holes left by removed songs; settle() closes them,
// so the table reads exactly as if each removal had moved the records behind it.
struct TTunarisCore::RemovalPass {
    TSongTable& table;
    int32_t gapBegin = 0;
    int32_t gapEnd = 0;
    int32_t n = 0; // records in use in memory, holes included
    void settle();
};
