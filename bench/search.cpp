// The search over generated catalogues of 10k, 100k and 1M songs. Goals (one core,
// 1M songs): a rare-term any-position title search <= 2 ms and >= 50 x faster than
// SQLite's LIKE '%term%' over the same titles in memory; starts-with the same against
// LIKE 'term%'; Soundex fallback without a primary hit <= 10 ms; wildcard and regular
// expression <= 100 ms; filling the grid with 100k results including the column
// auto-fit <= 300 ms. The BM_Columns* benchmarks time the column scan with the columns
// built once and set it against SQLite and the walk over every record in one run; the
// others time Search() as the program calls it.
#include "catalogue/search/search.h"
#include "bench/catalogue_generator.h"
#include "catalogue/search/column_candidates.h"
#include "catalogue/search/term_matcher.h"
#include "catalogue/store/song_fields.h"
#include "core/groups/search_commands.h"
#include "tags/codepage.h"
#include "ui/window/result_grid_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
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
    TSearchContext ctx{table, grid, st, options, 0, '.', {}};
    std::string caption;
    for (auto _ : state) {
        caption = SearchCaption(Search(ctx, term, "", "", "", 10), '.');
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.SetLabel(std::string(goal) + " | " + caption.substr(0, caption.find(" s,") + 2) + ", rows " +
                   std::to_string(grid.RowCount() - 1));
}

void BM_TitleAnyPosition(benchmark::State& s) { runSearch(s, "quixotic", {}, "goal <= 2 ms at 1M"); }
void BM_TitleStartsWith(benchmark::State& s) { runSearch(s, "the quix", {.start = true}, "goal <= 2 ms at 1M"); }
void BM_SoundexNoHit(benchmark::State& s) { runSearch(s, "XQZJW", {.soundex = true}, "goal <= 10 ms at 1M"); }
void BM_Wildcard(benchmark::State& s) { runSearch(s, "*quixotic*", {.wildcard = true}, "goal <= 100 ms at 1M"); }
void BM_Regex(benchmark::State& s) { runSearch(s, "Quix[a-z]+c", {.regex = true}, "goal <= 100 ms at 1M"); }

BENCHMARK(BM_TitleAnyPosition)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleStartsWith)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundexNoHit)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wildcard)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regex)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The titles, albums, artists, years, durations and paths of a catalogue in an
// SQLite table in memory, built once per program run.
sqlite3* sqliteCatalogue(const TSongTable& table)
{
    static sqlite3* db = nullptr;
    if (db) return db;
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
    return db;
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The title search of one term, three ways on the same 1M songs in one run:
// - columns: the scan of the title column (built once, as the song table keeps it)
//   and the test of each candidate on its record, up to the limit: what SearchNormal
//   does between asking the table for the column and writing the grid;
// - search: Search() as the program calls it, led by the table's column;
// - walk: Search() walking every record (the search without columns);
// - sqlite: LIKE over the same titles in memory (none for Soundex, which it lacks).
// Reported time is the columns'; the counters give the best of every iteration.
void compareTitleSearch(benchmark::State& state, const std::string& term, Options o, const char* like, const char* goal)
{
    TSongTable& table = Catalogue(1000000);
    TSearchColumn column;
    column.Build(table.Songs.data(), table.Anzahl, TSearchField::Title);
    const TSearchColumnView view = column.View();
    std::string upper = term;
    for (char& c : upper) c = static_cast<char>(UpperAscii(c));
    TTermMatcher matcher(upper, o.start ? TTermMatcher::Starting : TTermMatcher::AnyPosition, o.soundex);

    sqlite3_stmt* q = nullptr;
    if (like) {
        const std::string sql = std::string("SELECT Titel, Album, Artist, Jahr, Laenge, Dateiname FROM songs WHERE Titel LIKE '") +
                                like + "' LIMIT 10";
        sqlite3_prepare_v2(sqliteCatalogue(table), sql.c_str(), -1, &q, nullptr);
    }
    TResultGrid grid;
    TSearchState st;
    TSearchOptions options;
    options.SearchatanyPosition = !o.start;
    options.SoundexSearch = o.soundex;
    TSearchContext ctx{table, grid, st, options, 0, '.', {}};

    double best[4] = {1e9, 1e9, 1e9, 1e9};
    int rows[4] = {};
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        TColumnCandidates candidates(view, matcher, o.soundex);
        rows[0] = 0;
        for (int i = candidates.Next(0); i < table.Anzahl; i = candidates.Next(i + 1)) {
            const std::string_view f = table.Songs[i].Titel.Bytes();
            if ((matcher.Primary(f) || (o.soundex && matcher.SoundexSimilar(f))) && ++rows[0] == 10) break;
        }
        const double columnMs = msSince(t0);
        state.SetIterationTime(columnMs / 1000.0);
        best[0] = std::min(best[0], columnMs);

        for (int k : {1, 3}) {
            ctx.RecordsOnly = k == 1;
            t0 = std::chrono::steady_clock::now();
            rows[k] = Search(ctx, term, "", "", "", 10).Count;
            best[k] = std::min(best[k], msSince(t0));
        }

        if (q) {
            t0 = std::chrono::steady_clock::now();
            rows[2] = 0;
            while (sqlite3_step(q) == SQLITE_ROW) ++rows[2];
            sqlite3_reset(q);
            best[2] = std::min(best[2], msSince(t0));
        }
    }
    if (q) sqlite3_finalize(q);
    state.counters["columns_ms"] = best[0];
    state.counters["search_ms"] = best[3];
    state.counters["walk_ms"] = best[1];
    if (q) {
        state.counters["sqlite_ms"] = best[2];
        state.counters["x_sqlite"] = best[2] / best[0];
        state.counters["x_sqlite_search"] = best[2] / best[3];
    }
    state.SetLabel(std::string(goal) + " | rows " + std::to_string(rows[0]) + ", search " + std::to_string(rows[3]) +
                   ", walk " + std::to_string(rows[1]) + (q ? ", sqlite " + std::to_string(rows[2]) : std::string()));
}

void BM_ColumnsAnyPosition(benchmark::State& s)
{
    compareTitleSearch(s, "quixotic", {}, "%quixotic%", "goal <= 2 ms and >= 50 x sqlite");
}
void BM_ColumnsStartsWith(benchmark::State& s)
{
    compareTitleSearch(s, "the quix", {.start = true}, "the quix%", "goal <= 2 ms and >= 50 x sqlite");
}
void BM_ColumnsSoundexNoHit(benchmark::State& s)
{
    compareTitleSearch(s, "XQZJW", {.soundex = true}, nullptr, "goal <= 10 ms");
}
// A first letter that about one title in fifteen shares: its codes are compared.
void BM_ColumnsSoundexCommonInitial(benchmark::State& s)
{
    compareTitleSearch(s, "KALOMIRAX", {.soundex = true}, nullptr, "goal <= 10 ms");
}
BENCHMARK(BM_ColumnsAnyPosition)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnsStartsWith)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnsSoundexNoHit)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnsSoundexCommonInitial)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Empty terms with a limit of 100k: the grid is filled and its columns fitted.
void BM_FillGrid100k(benchmark::State& state)
{
    TSongTable& table = Catalogue(1000000);
    TResultGrid grid;
    TResultGridView view(grid);
    WriteGridCaptions(grid, UserFieldCaption(0));
    TSearchState st;
    TSearchContext ctx{table, grid, st, {}, 0, '.', {}};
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
