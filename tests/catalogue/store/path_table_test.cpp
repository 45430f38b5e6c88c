#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/path_table.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Records that differ only in their path, and the multiset of those paths beside them.
struct TModel {
    std::vector<Datenrecord> Songs;
    std::multiset<std::string> Paths;
    TPathTable Table;

    int32_t Count() const { return static_cast<int32_t>(Songs.size()); }
    void Add(const std::string& path)
    {
        Songs.emplace_back().Dateiname.SetBytes(path);
        Paths.insert(path);
        Table.Insert(Count() - 1, Songs.data());
    }
    void Rename(int32_t i, const std::string& path)
    {
        Datenrecord& r = Songs[static_cast<size_t>(i)];
        const std::string old(r.Dateiname.Bytes());
        Table.Erase(i, old);
        Paths.erase(Paths.find(old));
        r.Dateiname.SetBytes(path);
        Paths.insert(path);
        Table.Insert(i, Songs.data());
    }
    void RemoveLast()
    {
        const std::string old(Songs.back().Dateiname.Bytes());
        Table.Erase(Count() - 1, old);
        Paths.erase(Paths.find(old));
        Songs.pop_back();
    }
    // Songs[lo + k] becomes the old Songs[lo + from[k]].
    void Reorder(int32_t lo, const std::vector<uint32_t>& from)
    {
        std::vector<Datenrecord> old(Songs.begin() + lo, Songs.begin() + lo + static_cast<int32_t>(from.size()));
        for (size_t k = 0; k < from.size(); ++k) Songs[static_cast<size_t>(lo) + k] = old[from[k]];
        Table.Renumber(lo, from);
    }
};

void expectAgrees(const TModel& m, const std::vector<std::string>& paths)
{
    ASSERT_EQ(m.Table.Check(m.Songs.data(), m.Count()), "");
    EXPECT_EQ(m.Table.Size(), m.Count());
    for (const std::string& p : paths) EXPECT_EQ(m.Table.Contains(p, m.Songs.data()), m.Paths.count(p) > 0) << p;
}

} // namespace

// Random adds, renames, removals from the end and reorders over few paths, so most
// records share their path with many others and the record holding a path's slot
// leaves often; the table agrees with the multiset after every step.
TEST(PathTable, AgreesWithAMultisetOfRepeatedPaths)
{
    const std::vector<std::string> all = {"", "/m/a.mp3", "/m/A.mp3", std::string("/m/a\0b.mp3", 10), "/m/a.mp", "/m/\xff.mp3"};
    struct Case {
        const char* Name;
        size_t Distinct; // paths in use, from the front of all
        int Start;
        unsigned Seed;
    } cases[] = {
        {"one path for all", 1, 200, 1},
        {"two paths", 2, 300, 2},
        {"near-twins", 6, 400, 3},
        {"empty start", 3, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string> pool(all.begin(), all.begin() + static_cast<long>(c.Distinct));
        std::mt19937 rng(c.Seed);
        auto anyPath = [&] { return pool[rng() % pool.size()]; };
        TModel m;
        for (int i = 0; i < c.Start; ++i) m.Songs.emplace_back().Dateiname.SetBytes(anyPath());
        for (const Datenrecord& r : m.Songs) m.Paths.insert(std::string(r.Dateiname.Bytes()));
        m.Table.Build(m.Songs.data(), m.Count());
        expectAgrees(m, all);
        for (int step = 0; step < 1500 && !HasFatalFailure(); ++step) {
            SCOPED_TRACE(step);
            const unsigned op = rng() % 8;
            if (op < 2 || m.Songs.empty()) {
                m.Add(anyPath());
            } else if (op < 5) {
                m.Rename(static_cast<int32_t>(rng() % m.Songs.size()), anyPath());
            } else if (op < 7) {
                m.RemoveLast();
            } else {
                const int32_t lo = static_cast<int32_t>(rng() % m.Songs.size());
                std::vector<uint32_t> from(static_cast<size_t>(m.Count() - lo));
                std::iota(from.begin(), from.end(), 0u);
                std::shuffle(from.begin(), from.end(), rng);
                m.Reorder(lo, from);
            }
            expectAgrees(m, all);
        }
    }
}

// Every record of one path renamed away in turn, whichever of them holds the slot:
// the path stays found until its last record goes.
TEST(PathTable, RenamingEveryRecordOfAPathAway)
{
    constexpr int32_t kCount = 600;
    struct Case {
        const char* Name;
        std::vector<int32_t> Order;
    } cases[] = {{"first to last", {}}, {"last to first", {}}, {"inside out", {}}};
    for (int32_t i = 0; i < kCount; ++i) {
        cases[0].Order.push_back(i);
        cases[1].Order.push_back(kCount - 1 - i);
        cases[2].Order.push_back(i % 2 ? kCount / 2 + i / 2 : kCount / 2 - 1 - i / 2);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TModel m;
        for (int32_t i = 0; i < kCount; ++i) m.Add(i % 3 ? "/m/same.mp3" : "/m/other.mp3");
        for (size_t k = 0; k < c.Order.size() && !HasFatalFailure(); ++k) {
            SCOPED_TRACE(k);
            m.Rename(c.Order[k], "/m/" + std::to_string(k) + ".mp3");
            expectAgrees(m, {"/m/same.mp3", "/m/other.mp3", "/m/0.mp3"});
        }
        EXPECT_EQ(m.Paths.count("/m/same.mp3") + m.Paths.count("/m/other.mp3"), 0u);
    }
}

// A zero-filled catalogue, every path empty, through the real load; then every record
// renamed in turn, each taking its entry out of the crowd that shares the empty path.
TEST(PathTable, ZeroFilledCatalogueLoadsAndEmpties)
{
    constexpr int32_t kCount = 100000;
    TempFolder tmp;
    const std::string db = tmp / "mp3.db";
    {
        std::ofstream out(db, std::ios::binary);
        const std::string zeros(sizeof(Datenrecord), '\0');
        for (int32_t i = 0; i < kCount; ++i) out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    TSongTable t;
    ASSERT_EQ(LoadDatabase(db, t), TLoadResult::Loaded);
    ASSERT_EQ(t.Anzahl, kCount);
    EXPECT_TRUE(t.HasPath(""));
    EXPECT_FALSE(t.HasPath("/m/0.mp3"));
    ASSERT_EQ(t.CheckConsistency(), "");
    for (int32_t i = 0; i < kCount; ++i) {
        Datenrecord r = t.Songs[i];
        r.Dateiname.SetBytes("/m/" + std::to_string(i) + ".mp3");
        t.Change(i, r);
    }
    EXPECT_FALSE(t.HasPath(""));
    EXPECT_TRUE(t.HasPath("/m/0.mp3"));
    EXPECT_TRUE(t.HasPath("/m/99999.mp3"));
    EXPECT_EQ(t.CheckConsistency(), "");
}
