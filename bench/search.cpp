// The search over generated catalogues of 10k, 100k and 1M songs. Goals (one core):
// a rare-term any-position title search over 1M <= 25 ms and >= 10 x faster than
// SQLite's LIKE '%term%' over the same rows; starts-with <= 25 ms; Soundex fallback
// without a primary hit <= 150 ms; wildcard and regular expression <= 100 ms;
// filling the grid with 100k results including the column auto-fit <= 300 ms.
#include "bench/catalogue_generator.h"
#include "catalogue/search.h"
#include "catalogue/search_commands.h"
#include "catalogue/song_fields.h"
#include "tags/codepage.h"
#include "ui/result_grid_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace {

struct Options {
    bool start = false;
    bool soundex = false;
    bool wildcard = false;
    bool regex = false;
};

void runSearch(benchmark::State& state, const std::string& term, Options o, const char* goal)
{
    TSongTable& table = Catalogue(static_cast<int>(state.range(0)));
    TSearchOptions options;
    options.SearchatanyPosition = !o.start;
    options.SoundexSearch = o.soundex;
    options.Wildcards = o.wildcard;
    options.Regularexpression = o.regex;
    TResultGrid grid;
    TSearchState st;
    TSearchContext ctx{table, grid, st, options, "", '.', {}};
    std::string caption;
    for (auto _ : state) {
        caption = SearchCaption(Search(ctx, term, "", "", "", 10), '.');
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.SetLabel(std::string(goal) + " | " + caption.substr(0, caption.find(" s,") + 2) + ", rows " +
                   std::to_string(grid.RowCount() - 1));
}

void BM_TitleAnyPosition(benchmark::State& s) { runSearch(s, "quixotic", {}, "goal <= 25 ms at 1M"); }
void BM_TitleStartsWith(benchmark::State& s) { runSearch(s, "the quix", {.start = true}, "goal <= 25 ms at 1M"); }
void BM_SoundexNoHit(benchmark::State& s) { runSearch(s, "XQZJW", {.soundex = true}, "goal <= 150 ms at 1M"); }
void BM_Wildcard(benchmark::State& s) { runSearch(s, "*quixotic*", {.wildcard = true}, "goal <= 100 ms at 1M"); }
void BM_Regex(benchmark::State& s) { runSearch(s, "Quix[a-z]+c", {.regex = true}, "goal <= 100 ms at 1M"); }

BENCHMARK(BM_TitleAnyPosition)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleStartsWith)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundexNoHit)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wildcard)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regex)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same rows in an SQLite table, the same question as LIKE '%term%'; both timed
// in one run. Reported time is the search's; the counters give SQLite's and the ratio.
void BM_SearchVsSqliteLike(benchmark::State& state)
{
    TSongTable& table = Catalogue(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE songs (Dateiname TEXT, Titel TEXT, Album TEXT, Artist TEXT, Jahr TEXT, Laenge INTEGER)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO songs VALUES (?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
    for (int i = 0; i < table.Anzahl; ++i) {
        const Datenrecord& r = table.Songs[i];
        const std::string texts[5] = {std::string(r.Dateiname.Bytes()), AnsiToUtf8(r.Titel.Bytes()), AnsiToUtf8(r.Album.Bytes()),
                                      AnsiToUtf8(r.Artist.Bytes()), AnsiToUtf8(r.Jahr.Bytes())};
        for (int k = 0; k < 5; ++k) sqlite3_bind_text(ins, k + 1, texts[k].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 6, r.Laenge);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT Titel, Album, Artist, Jahr, Laenge, Dateiname FROM songs WHERE Titel LIKE '%quixotic%'",
                       -1, &q, nullptr);

    TResultGrid grid;
    TSearchState st;
    TSearchContext ctx{table, grid, st, {}, "", '.', {}};
    double searchMs = 0, sqliteMs = 0;
    int sqliteRows = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Search(ctx, "quixotic", "", "", "", 10);
        auto t1 = std::chrono::steady_clock::now();
        sqliteRows = 0;
        while (sqlite3_step(q) == SQLITE_ROW) ++sqliteRows;
        sqlite3_reset(q);
        auto t2 = std::chrono::steady_clock::now();
        const double a = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double b = std::chrono::duration<double, std::milli>(t2 - t1).count();
        searchMs += a;
        sqliteMs += b;
        state.SetIterationTime(a / 1000.0);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    const double n = static_cast<double>(state.iterations());
    state.counters["sqlite_ms"] = sqliteMs / n;
    state.counters["ratio"] = searchMs > 0 ? sqliteMs / searchMs : 0;
    state.SetLabel("goal ratio >= 10 | rows " + std::to_string(grid.RowCount() - 1) + " vs " + std::to_string(sqliteRows));
}
BENCHMARK(BM_SearchVsSqliteLike)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Empty terms with a limit of 100k: the grid is filled and its columns fitted.
void BM_FillGrid100k(benchmark::State& state)
{
    TSongTable& table = Catalogue(1000000);
    TResultGrid grid;
    TResultGridView view(grid);
    WriteGridCaptions(grid, UserFieldCaption(0));
    TSearchState st;
    TSearchContext ctx{table, grid, st, {}, "", '.', {}};
    for (auto _ : state) {
        // The search command fits the columns once songs were found.
        if (Search(ctx, "", "", "", "", 100000).Kind == TSearchOutcome::Found) view.AutoSizeGridColumns();
        benchmark::DoNotOptimize(grid.ColWidths(6));
    }
    state.SetLabel("goal <= 300 ms | rows " + std::to_string(grid.RowCount() - 1));
}
BENCHMARK(BM_FillGrid100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
