#pragma once
// The catalogue in memory: the song table and the lists that go with it.
#include "catalogue/datenrecord.h"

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
};
