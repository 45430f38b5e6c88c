#pragma once
// Generated catalogues for the search and sort benchmarks: titles of one to four
// made-up words, a few thousand artists, paths under one music folder. A rare word
// ("Quixotic") stands in the titles of three songs spread over the table.
#include "catalogue/store/song_table.h"

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

inline const char* const kRareWord = "Quixotic";

inline std::unique_ptr<TSongTable> GenerateCatalogue(int n, unsigned seed = 1)
{
    static const char* syllables[] = {"ka", "lo", "mi", "ren", "sa", "tor", "vel", "un", "dra", "pe", "shi",
                                      "o", "bar", "ne", "li", "que", "ma", "zen", "fa", "gor", "hel", "ty"};
    std::mt19937 rng(seed);
    auto word = [&] {
        std::string w;
        for (int k = 2 + static_cast<int>(rng() % 2); k > 0; --k) w += syllables[rng() % std::size(syllables)];
        w[0] = static_cast<char>(w[0] - 32);
        return w;
    };
    std::vector<std::string> vocabulary(5000), artists(20000);
    for (auto& w : vocabulary) w = word();
    for (auto& a : artists) a = word() + " " + word();
    auto phrase = [&](int maxWords) {
        std::string s = vocabulary[rng() % vocabulary.size()];
        for (int k = static_cast<int>(rng() % maxWords); k > 0; --k) s += " " + vocabulary[rng() % vocabulary.size()];
        return s;
    };
    auto t = std::make_unique<TSongTable>();
    t->Reserve(n);
    for (int i = 0; i < n; ++i) {
        Datenrecord r{};
        std::string title = phrase(4);
        if (i == n / 4 || i == n / 2 || i == 3 * n / 4) title = std::string("The ") + kRareWord + " " + title;
        const std::string& artist = artists[rng() % artists.size()];
        std::string album = phrase(2);
        r.Titel.SetBytes(title);
        r.Artist.SetBytes(artist);
        r.Album.SetBytes(album);
        r.Jahr.SetBytes(std::to_string(1960 + rng() % 65));
        r.Genre.SetBytes(vocabulary[rng() % 40]);
        r.Laenge = 60 + static_cast<int32_t>(rng() % 540);
        r.BitRate = 128;
        r.SampleRate = 44100;
        char track[8];
        std::snprintf(track, sizeof track, "%02d ", static_cast<int>(rng() % 20) + 1);
        r.Dateiname.SetBytes("/home/user/Music/" + artist + "/" + album + "/" + track + title + ".mp3");
        t->Add(r);
    }
    return t;
}

// One catalogue per size for the whole program run.
inline TSongTable& Catalogue(int n)
{
    static std::map<int, std::unique_ptr<TSongTable>> cache;
    auto& slot = cache[n];
    if (!slot) slot = GenerateCatalogue(n);
    return *slot;
}
