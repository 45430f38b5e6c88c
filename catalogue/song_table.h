#pragma once
// The catalogue in memory: the song table and the lists that go with it.
#include "catalogue/datenrecord.h"
#include "catalogue/search_columns.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

struct TSongTable {
    // Songs.size() is the array's length; records 0..Anzahl-1 are in use.
    std::vector<Datenrecord> Songs;
    int32_t Anzahl = 0;
    // Catalogued paths as exact bytes; only membership is ever asked.
    std::unordered_set<std::string> Filenames;
    std::vector<std::string> Dirs;     // folders chosen for a scan
    std::vector<std::string> Dirliste; // folders collected in folder mode
    std::string Datenbank;             // SettingsFolder + "mp3.db"

    // The folded search column of field f over Songs[0..Anzahl-1].
    // Interim: rebuilt at every call until the table's operations keep it.
    TSearchColumnView SearchColumn(TSearchField f) const
    {
        TSearchColumn& c = columns_[static_cast<int>(f)];
        if (!c.Build(Songs.data(), Anzahl, f)) return {};
        return c.View();
    }
    mutable TSearchColumn columns_[3];
};
