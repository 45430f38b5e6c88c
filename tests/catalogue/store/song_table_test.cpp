#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/song_table.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Every byte of the record set, padding and bytes behind the length bytes included.
Datenrecord noisyRecord(std::mt19937& rng)
{
    uint32_t words[sizeof(Datenrecord) / 4];
    for (uint32_t& w : words) w = rng();
    Datenrecord r;
    std::memcpy(&r, words, sizeof r);
    return r;
}

std::string randomText(std::mt19937& rng, size_t maxLen)
{
    static const char alphabet[] = "abcXYZ \xe9\xc9\xff\x01";
    std::string s(rng() % (maxLen + 1), ' ');
    for (char& c : s) c = alphabet[rng() % (sizeof alphabet - 1)];
    return s;
}

std::string recordBytes(const Datenrecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

std::string tableBytes(const TSongTable& t)
{
    return std::string(reinterpret_cast<const char*>(t.Songs.data()), static_cast<size_t>(t.Anzahl) * sizeof(Datenrecord));
}

// Paths that differ in case, in one raw byte, in an inner NUL, or only by a prefix.
const std::vector<std::string> kPaths = {"/m/a.mp3", "/m/A.mp3", "/m/\xff\xfe.mp3", "/m/\xff\xfd.mp3",
                                         std::string("/m/a\0b.mp3", 10), "/m/a.mp", "", "/m/b.mp3"};

} // namespace

// A random run of every operation, checked after each step against a plain array of
// records: the records byte for byte, the columns and the path table through the
// table's own check, and the path look-up against the records.
TEST(SongTable, EveryOperationKeepsColumnsAndPathTableInStep)
{
    TempFolder tmp;
    const std::string db = tmp / "mp3.db";
    std::mt19937 rng(7);
    TSongTable table;
    std::vector<Datenrecord> model;
    auto randomRecord = [&] {
        Datenrecord r = noisyRecord(rng);
        r.Titel.SetBytes(randomText(rng, 50));
        r.Album.SetBytes(randomText(rng, 50));
        r.Artist.SetBytes(randomText(rng, 50));
        if (rng() % 10 == 0) r.Artist.Len = 200; // a length byte beyond the capacity reads as 50
        r.Dateiname.SetBytes(rng() % 2 ? kPaths[rng() % kPaths.size()] : "/m/" + randomText(rng, 20));
        return r;
    };
    for (int step = 0; step < 4000; ++step) {
        const int n = static_cast<int>(model.size());
        const unsigned op = rng() % 100;
        std::string what;
        if (op < 30 || n == 0) {
            what = "add";
            model.push_back(randomRecord());
            table.Add(model.back());
        } else if (op < 55) {
            const int i = static_cast<int>(rng() % n);
            Datenrecord r = model[i];
            switch (rng() % 4) {
            case 0:
                what = "change, shorter title";
                r.Titel.SetBytes(std::string(r.Titel.Bytes()).substr(0, r.Titel.Len / 2));
                break;
            case 1:
                what = "change, longer album";
                r.Album.SetBytes(std::string(r.Album.Bytes()) + randomText(rng, 10));
                break;
            case 2:
                what = "change of path";
                r.Dateiname.SetBytes(kPaths[rng() % kPaths.size()]);
                break;
            default:
                what = "change of everything";
                r = randomRecord();
                break;
            }
            model[i] = r;
            table.Change(i, r);
        } else if (op < 62) {
            // As Synchronize removes: count down first, close the holes as it goes.
            what = "removal pass";
            int kept = 0;
            for (int i = 0; i < n; ++i) {
                if (rng() % 3 == 0) {
                    table.SetCount(table.Anzahl - 1);
                    continue;
                }
                if (kept != i) table.CopyRecord(kept, i);
                model[kept++] = model[i];
            }
            model.resize(kept);
            table.Truncate(table.Anzahl);
        } else if (op < 66) {
            what = "removal of a block";
            const int a = static_cast<int>(rng() % n), b = a + static_cast<int>(rng() % (n - a + 1));
            table.MoveRecords(a, b, n - b);
            table.Truncate(n - (b - a));
            model.erase(model.begin() + a, model.begin() + b);
        } else if (op < 74) {
            what = "reorder";
            const int lo = static_cast<int>(rng() % n), len = 1 + static_cast<int>(rng() % (n - lo));
            std::vector<uint32_t> from(len);
            for (int k = 0; k < len; ++k) from[k] = static_cast<uint32_t>(k);
            std::shuffle(from.begin(), from.end(), rng);
            std::vector<Datenrecord> before(model.begin() + lo, model.begin() + lo + len);
            for (int k = 0; k < len; ++k) model[lo + k] = before[from[k]];
            table.Reorder(lo, from);
        } else if (op < 78) {
            what = "save and load";
            ASSERT_TRUE(SaveDatabase(db, table.Anzahl, table));
            table = TSongTable();
            ASSERT_EQ(LoadDatabase(db, table), TLoadResult::Loaded);
        } else if (op < 80) {
            what = "copy";
            TSongTable copy = table;
            table = std::move(copy);
        } else if (op < 81) {
            what = "clear";
            table.Clear();
            model.clear();
        } else {
            what = "look-ups";
            const std::string p = kPaths[rng() % kPaths.size()];
            bool present = false;
            for (const Datenrecord& r : model) present = present || r.Dateiname.Bytes() == p;
            EXPECT_EQ(table.HasPath(p), present) << step;
            const TSearchColumnView v = table.SearchColumn(static_cast<TSearchField>(rng() % 3));
            ASSERT_NE(v.Text, nullptr);
            EXPECT_EQ(v.Count, table.Anzahl);
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        ASSERT_EQ(table.Anzahl, static_cast<int32_t>(model.size()));
        ASSERT_EQ(tableBytes(table), std::string(reinterpret_cast<const char*>(model.data()), model.size() * sizeof(Datenrecord)));
        ASSERT_EQ(table.CheckConsistency(), "");
    }
}

TEST(SongTable, CopiesAreIndependent)
{
    std::mt19937 rng(3);
    TSongTable a;
    a.Add(noisyRecord(rng));
    a.HasPath("");
    TSongTable b = a;
    b.Add(noisyRecord(rng));
    EXPECT_EQ(a.Anzahl, 1);
    EXPECT_EQ(b.Anzahl, 2);
    a = b;
    b.Clear();
    EXPECT_EQ(a.Anzahl, 2);
    EXPECT_EQ(b.Anzahl, 0);
    EXPECT_EQ(a.CheckConsistency(), "");
    EXPECT_EQ(b.CheckConsistency(), "");
}

// Paths are found by their own bytes, also when two of them share a hash.
TEST(SongTable, PathLookUpComparesTheRecordsBytes)
{
    std::vector<std::string> twins;
    {
        std::vector<std::pair<uint32_t, std::string>> seen;
        for (int i = 0; twins.empty(); ++i) {
            std::string p = "/m/" + std::to_string(i) + "\xe9.mp3";
            seen.emplace_back(TPathTable::Hash(p), p);
            if (seen.size() % 4096 == 0) {
                std::sort(seen.begin(), seen.end());
                for (size_t k = 1; k < seen.size() && twins.empty(); ++k)
                    if (seen[k].first == seen[k - 1].first) twins = {seen[k - 1].second, seen[k].second};
            }
        }
    }
    ASSERT_EQ(twins.size(), 2u);
    TSongTable t;
    Datenrecord r{};
    r.Dateiname.SetBytes(twins[0]);
    t.Add(r);
    EXPECT_TRUE(t.HasPath(twins[0]));
    EXPECT_FALSE(t.HasPath(twins[1])) << "same hash, other bytes";
    r.Dateiname.SetBytes(twins[1]);
    t.Add(r);
    EXPECT_TRUE(t.HasPath(twins[1]));
    // Renaming the first away leaves the second found.
    r.Dateiname.SetBytes("/m/other.mp3");
    t.Change(0, r);
    EXPECT_FALSE(t.HasPath(twins[0]));
    EXPECT_TRUE(t.HasPath(twins[1]));
    EXPECT_EQ(t.CheckConsistency(), "");
}

// Many renames in a crowded table: every entry stays reachable after each removal.
TEST(SongTable, PathTableSurvivesManyRenames)
{
    std::mt19937 rng(11);
    TSongTable t;
    for (int i = 0; i < 3000; ++i) {
        Datenrecord r{};
        r.Dateiname.SetBytes("/m/" + std::to_string(i) + ".mp3");
        t.Add(r);
        if (i == 10) t.HasPath(""); // built early: the rest grows it
    }
    for (int round = 0; round < 6000; ++round) {
        const int i = static_cast<int>(rng() % 3000);
        Datenrecord r = t.Songs[i];
        r.Dateiname.SetBytes("/m/" + std::to_string(rng() % 6000) + ".mp3");
        t.Change(i, r);
    }
    ASSERT_EQ(t.CheckConsistency(), "");
    std::vector<bool> present(6000, false);
    for (const Datenrecord& r : t.Songs) present[std::stoi(std::string(r.Dateiname.Bytes().substr(3)))] = true;
    for (int k = 0; k < 6000; ++k) EXPECT_EQ(t.HasPath("/m/" + std::to_string(k) + ".mp3"), present[k]) << k;
}

// A record added after a load is written whole, byte for byte, so the file holds
// exactly the records given: nothing depends on memory the load left unfilled.
TEST(SongTable, LoadedAndAddedRecordsSaveTheirOwnBytes)
{
    TempFolder tmp;
    const std::string db = tmp / "mp3.db";
    std::mt19937 rng(5);
    std::string expected;
    {
        TSongTable t;
        // Enough records that the load reads them in several blocks, records split
        // between blocks, and folds the columns beside the reading.
        for (int i = 0; i < 6000; ++i) {
            Datenrecord r = noisyRecord(rng);
            t.Add(r);
            expected += recordBytes(r);
        }
        ASSERT_TRUE(SaveDatabase(db, t.Anzahl, t));
    }
    ASSERT_EQ(ReadFileBytes(db), expected);
    TSongTable loaded;
    ASSERT_EQ(LoadDatabase(db, loaded), TLoadResult::Loaded);
    EXPECT_EQ(loaded.CheckConsistency(), "");
    for (int f = 0; f < 3; ++f) EXPECT_EQ(loaded.SearchColumn(static_cast<TSearchField>(f)).Count, 6000);
    for (int i = 0; i < 3; ++i) {
        Datenrecord r = noisyRecord(rng);
        loaded.Add(r);
        expected += recordBytes(r);
    }
    ASSERT_TRUE(SaveDatabase(db, loaded.Anzahl, loaded));
    EXPECT_EQ(ReadFileBytes(db), expected);
    EXPECT_EQ(loaded.CheckConsistency(), "");
}

// The columns fold every byte value as the search does, whichever way they are filled.
TEST(SongTable, ColumnsFoldEveryByteAsTheSearchDoes)
{
    TempFolder tmp;
    TSongTable t;
    for (int first = 0; first < 256; first += 50) {
        Datenrecord r{};
        std::string bytes;
        for (int b = first; b < std::min(first + 50, 256); ++b) bytes += static_cast<char>(b);
        r.Titel.SetBytes(bytes);
        r.Album.SetBytes(bytes.substr(bytes.size() / 2));
        r.Artist.SetBytes(bytes.substr(0, 7));
        t.Add(r);
    }
    EXPECT_EQ(t.CheckConsistency(), "");
    ASSERT_TRUE(SaveDatabase(tmp / "mp3.db", t.Anzahl, t));
    TSongTable loaded;
    ASSERT_EQ(LoadDatabase(tmp / "mp3.db", loaded), TLoadResult::Loaded);
    EXPECT_EQ(loaded.CheckConsistency(), "");
    const TSearchColumnView v = loaded.SearchColumn(TSearchField::Title);
    ASSERT_NE(v.Text, nullptr);
    EXPECT_EQ(std::string(v.Text + v.Start[1], 50), [] {
        std::string s;
        for (int b = 50; b < 100; ++b) s += FoldSearchByte(static_cast<char>(b));
        return s;
    }());
}
