// `search DB ...` runs the real search over a catalogue file without windows and
// prints the caption, the grid and the fastest of K runs.
#include "tools/probe/probe.h"

#include "catalogue/search/search.h"
#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/texts/texts.h"
#include "core/groups/search_commands.h"
#include "platform/format.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>

namespace {

// The one usage text, printed by fail and given as the argument text at registration.
const char* const kUsage =
    "DB [--title T] [--album A] [--artist R] [--user U] [--userfield N] "
    "[--mode normal|titlecovers|artistcovers|duplicates|list] [--start] [--soundex] [--wildcard] [--regex] "
    "[--filename] [--onlyone] [--duration MIN-MAX] [--max N] [--sortmode M] [--repeat K]";

// Prints the reason and the usage, returns 2; a catalogue that cannot be loaded also ends here.
int fail(const std::string& text)
{
    std::fprintf(stderr, "search: %s\nusage: search %s\n", text.c_str(), kUsage);
    return 2;
}

int search(const ProbeArgs& args)
{
    if (args.empty()) return fail("no catalogue file");
    std::map<std::string, std::string> values;
    std::map<std::string, bool> flags;
    const char* const checks[] = {"--soundex", "--wildcard", "--regex", "--filename", "--onlyone", "--start"};
    // The listed switches set a flag; any other argument starting with "--" takes the next
    // argument as its value, so a repeated option keeps its last value and an option not read
    // below is stored and unused. A bare word, or a "--" option with nothing after it, fails as an
    // unknown argument.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (std::find(std::begin(checks), std::end(checks), a) != std::end(checks)) {
            flags[a] = true;
        } else if (a.rfind("--", 0) == 0 && i + 1 < args.size()) {
            values[a] = args[++i];
        } else {
            return fail("unknown argument " + a);
        }
    }
    // The option's value, or def when it was not passed.
    auto value = [&](const char* k, const std::string& def = "") { return values.count(k) ? values[k] : def; };

    TSongTable table;
    if (LoadDatabase(args[0], table) != TLoadResult::Loaded) return fail("cannot load " + args[0]);

    TSearchOptions options;
    // Searching at any position is the default; "--start" turns it off.
    options.SearchatanyPosition = !flags["--start"];
    options.SoundexSearch = flags["--soundex"];
    options.Wildcards = flags["--wildcard"];
    options.Regularexpression = flags["--regex"];
    options.SearchinFilenametoo = flags["--filename"];
    options.OnlyoneTitleperArtist = flags["--onlyone"];

    TSearchState state;
    // "--duration 120-300" gives Startlength 120 and Endlength 300 through atoi; no dash fails,
    // and a non-numeric part becomes 0.
    if (values.count("--duration")) {
        const std::string d = values["--duration"];
        const size_t dash = d.find('-');
        if (dash == std::string::npos) return fail("--duration wants MIN-MAX");
        state.Useduration = true;
        state.Startlength = std::atoi(d.substr(0, dash).c_str());
        state.Endlength = std::atoi(d.substr(dash + 1).c_str());
    }
    const std::map<std::string, TSearchmode> modes = {{"normal", NormalSearch}, {"titlecovers", TitleCovers}, {"artistcovers", ArtistCovers}, {"duplicates", ArtistDuplicateTitles}, {"list", Searchforlist}};
    const std::string mode = value("--mode", "normal");
    if (!modes.count(mode)) return fail("unknown mode " + mode);
    const int number = std::atoi(value("--userfield", "0").c_str());
    // A user field number outside 0..kUserFieldCount-1, or non-numeric text, falls back to 0.
    options.UserFieldNumber = static_cast<uint8_t>(number >= 0 && number < kUserFieldCount ? number : 0);

    // The stored sort mode the cover searches restore.
    const int sortMode = std::atoi(value("--sortmode", "0").c_str());
    // The table is sorted only when "--sortmode" was given, while sortMode, 0 when absent, always
    // goes into the context.
    if (values.count("--sortmode")) SortDatabase(table, sortMode);

    TResultGrid grid;
    WriteGridCaptions(grid, UserFieldCaption(options.UserFieldNumber));
    // '.' is the decimal separator the caption is built with.
    TSearchContext ctx{table, grid, state, options, sortMode, '.', {}};
    std::string caption;

    // At least one run is made; "--max" defaults to 10.
    const int repeat = std::max(1, std::atoi(value("--repeat", "1").c_str()));
    const int max = std::atoi(value("--max", "10").c_str());
    double best = 1e300;
    try {
        for (int k = 0; k < repeat; ++k) {
            // The mode is set before every run, so each of the K runs starts from the requested
            // mode.
            state.Searchmode = modes.at(mode);
            auto t0 = std::chrono::steady_clock::now();
            // With max above 0 the caption starts as the searching text, with 0 or less it is
            // empty; an outcome other than NotRun replaces it.
            caption = max > 0 ? Texts().Searching : std::string();
            const TSearchOutcome outcome =
                Search(ctx, value("--title"), value("--artist"), value("--album"), value("--user"), max);
            if (outcome.Kind != TSearchOutcome::NotRun) caption = SearchCaption(outcome, ctx.DecimalSeparator);
            // Only the fastest run's milliseconds are kept, while the caption and grid printed
            // come from the last run.
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    } catch (const std::exception& e) {
        PrintValue("caption", caption);
        PrintValue("error", e.what());
        return 1;
    }
    PrintValue("caption", caption);
    for (int r = 0; r < grid.RowCount(); ++r) {
        std::string line;
        for (int c = 0; c < grid.AllColCount(); ++c) line += (c ? "\t" : "") + EscapeValue(grid.Cells(c, r));
        std::printf("%s\n", line.c_str());
    }
    PrintValue("best_ms", Format("%.3f", {best}));
    return 0;
}

ProbeVerb reg("search", kUsage, search);

} // namespace
