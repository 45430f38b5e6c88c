#pragma once
// Which songs of the catalogue lie in the folders an export was given.
#include "catalogue/store/song_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An empty folder takes every song; otherwise the path must be the folder or lie
// below it on component boundaries (/m/Tracks takes no /m/Tracks-Old/a.mp3).
bool SongInFolder(std::string_view path, std::string_view folder);

enum class TFolderOrder {
    SongMajor,   // catalogue order
    FolderMajor, // folder by folder, each folder's songs in catalogue order
};

// Indices of the songs 0..Anzahl-1 in any of the folders, each song once even when
// folders nest or repeat.
std::vector<int32_t> SongsInFolders(const TSongTable& table, const std::vector<std::string>& folders,
                                    TFolderOrder order);
