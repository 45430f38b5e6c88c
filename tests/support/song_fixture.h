#pragma once
// A song table, result grid and search context over a fake frontend, with songs
// built in code and a clock that stands still (every search takes 0.000 s). Searches
// run as the search command runs them, with the options of the fake's check marks;
// ctx.Options.UserFieldNumber picks the user field.
#include "catalogue/search/search.h"
#include "catalogue/store/song_fields.h"
#include "core/groups/search_commands.h"
#include "support/fake_frontend.h"
#include "support/song_edit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct SongSpec {
    std::string Title;
    std::string Artist;
    std::string Album;
    int32_t Seconds = 200;
    std::string Path; // default: /m/<Artist>/<Title>.mp3
    std::string Year;
    std::string Genre;
    int32_t BitRate = 128;
};

// Tag texts are given as UTF-8 and stored as Windows-1252, as the scan stores them.
inline Datenrecord MakeSong(const SongSpec& s)
{
    Datenrecord r{};
    SetRecordText(r.Titel, s.Title);
    SetRecordText(r.Artist, s.Artist);
    SetRecordText(r.Album, s.Album);
    SetRecordText(r.Jahr, s.Year);
    SetRecordText(r.Genre, s.Genre);
    r.Laenge = s.Seconds;
    r.BitRate = s.BitRate;
    r.Dateiname.SetBytes(s.Path.empty() ? "/m/" + s.Artist + "/" + s.Title + ".mp3" : s.Path);
    return r;
}

inline void SetSongs(TSongTable& t, const std::vector<SongSpec>& songs)
{
    t.Clear();
    for (const auto& s : songs) t.Add(MakeSong(s));
}

class SongFixture : public ::testing::Test {
protected:
    TempFolder tmp;
    FakeFrontend fe;
    TSongTable table;
    TResultGrid grid;
    TSearchState state;
    TSearchContext ctx{table, grid, state, {}, 0, '.', [] { return 0.0; }};

    void SetUp() override
    {
        fe.checks = {{kSearchatanyPosition, true}};
        WriteGridCaptions(grid, UserFieldCaption(0));
    }

    void TearDown() override { EXPECT_EQ(table.CheckConsistency(), ""); }

    void search(const std::string& title, const std::string& artist = "", const std::string& album = "",
                const std::string& user = "", int max = 10)
    {
        state.Searchmode = NormalSearch;
        runSearch(title, artist, album, user, max);
    }

    // A search in the mode state.Searchmode.
    void runSearch(const std::string& title, const std::string& artist, const std::string& album,
                   const std::string& user, int max)
    {
        const uint8_t userField = ctx.Options.UserFieldNumber;
        ctx.Options = SearchOptionsFromChecks(fe);
        ctx.Options.UserFieldNumber = userField;
        RunSearch(fe, ctx, title, artist, album, user, max);
    }

    // Column c of the data rows.
    std::vector<std::string> column(int c) const
    {
        std::vector<std::string> out;
        for (int r = 1; r < grid.RowCount(); ++r) out.push_back(grid.Cells(c, r));
        return out;
    }
    std::vector<std::string> titles() const { return column(0); }

    // Titles of the catalogue in table order.
    std::vector<std::string> catalogueTitles() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < table.Anzahl; ++i) out.push_back(RecordText(table.Songs[i].Titel));
        return out;
    }
};
