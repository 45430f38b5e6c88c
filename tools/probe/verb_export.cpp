// `export KIND DB OUT ...` runs an export command on a catalogue file, its dialogs
// answered from the arguments, and prints what it wrote. Each kind is one row of the
// table below: how it answers the dialogs and which command it runs.
#include "tools/probe/probe.h"
#include "tools/probe/probe_export.h"

#include "catalogue/search/search.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/song_fields.h"
#include "core/null_frontend.h"
#include "core/tunaris_core.h"
#include "platform/format.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

const char* const kUsage = "KIND DB OUT [--fields 0,2,9] [--folder F]... [--pick TEXT]... [--title T]";

// What the arguments say about the dialogs.
struct TExportArgs {
    // The title drives the search that html-result and html-grid run before exporting; when it is
    // empty, no search runs.
    std::string kind, db, out, title;
    std::vector<std::string> folders, picks;
    // By default every export field is on. --fields switches them all off and then turns on only
    // the listed ones.
    std::vector<bool> fields = std::vector<bool>(kExportFieldCount, true);
};

// Answers the dialogs as the arguments say; messages go to stderr.
class ProbeFrontend : public NullFrontend {
public:
    // The frontend keeps a reference to the arguments, so they must outlive it. In exportVerb, a
    // is declared before fe.
    explicit ProbeFrontend(const TExportArgs& a) : args_(a)
    {
        // Presets the answers for the save dialog and the field-selection dialog.
        saveAnswer = a.out;
        fieldAnswer = a.fields;
    }
    // Every message is printed and counted. Any message makes the verb exit 1.
    void ShowMessage(TMsgKind, const std::string& text, int) override
    {
        PrintValue("message", text);
        ++messages;
    }
    // Chooses option 1 when any --folder was given, and 0 otherwise; ChooseButton below does the
    // same.
    int ChooseRadio(const std::string&, const std::string&, const std::string&, const std::vector<std::string>&) override
    {
        return args_.folders.empty() ? 0 : 1;
    }
    std::optional<std::vector<std::string>> SelectFolders(const std::string& start) override
    {
        // Without --folder, the start folder is the only one selected.
        return args_.folders.empty() ? std::vector<std::string>{start} : args_.folders;
    }
    std::optional<std::string> BrowseFolder(const std::string&, const std::string&, const std::string&) override
    {
        // Returns the first --folder, or an empty string when none was given.
        return args_.folders.empty() ? std::string() : args_.folders.front();
    }
    int ChooseButton(const std::string&, const std::string&, const std::string&,
                     const std::vector<std::string>&) override
    {
        return args_.folders.empty() ? 0 : 1;
    }
    // Marks the items whose text exactly equals a --pick. With no picks, the result is an empty
    // selection, not a cancelled dialog.
    std::optional<std::vector<int>> ChooseListItems(const std::string&, const std::vector<std::string>& items) override
    {
        std::vector<int> marked;
        for (size_t i = 0; i < items.size(); ++i)
            if (std::find(args_.picks.begin(), args_.picks.end(), items[i]) != args_.picks.end())
                marked.push_back(static_cast<int>(i));
        return marked;
    }
    int messages = 0;

private:
    const TExportArgs& args_;
};

// The result grid of a title search, as the window shows it before an export.
void SearchTitle(TTunarisCore& core, const std::string& title)
{
    TSearchContext ctx = core.SearchContext();
    WriteGridCaptions(core.state.erg, UserFieldCaption(ctx.Options.UserFieldNumber));
    // An empty title leaves the grid with only its captions. Otherwise the search runs with a
    // limit of 1 << 30, which is 1073741824.
    if (!title.empty()) Search(ctx, title, "", "", "", 1 << 30);
}

struct TExportKind {
    const char* name;
    std::function<int(TTunarisCore&, const TExportArgs&)> run;
};

// Further kinds are further rows.
const TExportKind kKinds[] = {
    {"html-result", [](TTunarisCore& c, const TExportArgs& a) { SearchTitle(c, a.title); return c.exports.ExportasHTML1Click(); }},
    {"html-db", [](TTunarisCore& c, const TExportArgs&) { return c.exports.ExportDatabaseasHTML1Click(); }},
    {"html-grid", [](TTunarisCore& c, const TExportArgs& a) { SearchTitle(c, a.title); return c.exports.ExportTableasHTML1Click(); }},
    {"tracklist", [](TTunarisCore& c, const TExportArgs&) { return c.exports.ExportAlbumsTracklistasHTML1Click(); }},
    {"artists", [](TTunarisCore& c, const TExportArgs&) { return c.exports.ListByArtistGenre(kListByArtist); }},
    {"genres", [](TTunarisCore& c, const TExportArgs&) { return c.exports.ListByArtistGenre(kListByGenre); }},
};

int fail(const std::string& text)
{
    std::string kinds;
    // Joins the kind names as "html-result, html-db, ...".
    for (const auto& k : kKinds) kinds += std::string(kinds.empty() ? "" : ", ") + k.name;
    std::fprintf(stderr, "export: %s\nusage: export %s\nkinds: %s\n", text.c_str(), kUsage, kinds.c_str());
    return 2;
}

// Kinds that register themselves from their own files (the SQL, CSV and text exports).
std::map<std::string, ProbeExportKind::Run>& registeredKinds()
{
    static std::map<std::string, ProbeExportKind::Run> table;
    return table;
}

int exportVerb(const ProbeArgs& args)
{
    // Registered kinds are checked first, so a registered name would shadow a table row with the
    // same name. They receive the arguments after OUT unparsed.
    if (args.size() >= 3) {
        if (auto it = registeredKinds().find(args[0]); it != registeredKinds().end())
            return it->second(args[1], args[2], ProbeArgs(args.begin() + 3, args.end()));
    }
    if (args.size() < 3) return fail("KIND, DB and OUT are needed");
    TExportArgs a;
    a.kind = args[0];
    a.db = args[1];
    a.out = args[2];
    for (size_t i = 3; i < args.size(); ++i) {
        // Every option takes a value, so an option given last with nothing after it fails.
        if (i + 1 >= args.size()) return fail("no value for " + args[i]);
        const std::string& v = args[++i];
        if (args[i - 1] == "--fields") {
            a.fields.assign(kExportFieldCount, false);
            // The loop runs up to p == size so the last piece is read too. For "0,2,9" it reads 0
            // (comma at 1), then 2 (comma at 3), then 9 (end at 5), and stops when p reaches 6.
            // Empty pieces and numbers out of range are skipped.
            for (size_t p = 0; p <= v.size();) {
                size_t comma = std::min(v.find(',', p), v.size());
                const int k = std::atoi(v.substr(p, comma - p).c_str());
                if (comma > p && k >= 0 && k < kExportFieldCount) a.fields[static_cast<size_t>(k)] = true;
                p = comma + 1;
            }
        } else if (args[i - 1] == "--folder") {
            a.folders.push_back(v);
        } else if (args[i - 1] == "--pick") {
            a.picks.push_back(v);
        } else if (args[i - 1] == "--title") {
            a.title = v;
        } else {
            return fail("unknown argument " + args[i - 1]);
        }
    }
    // The kind is looked up only after the options are parsed, so option errors are reported
    // first.
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const TExportKind& k) { return a.kind == k.name; });
    if (kind == std::end(kKinds)) return fail("unknown kind " + a.kind);

    ProbeFrontend fe(a);
    TTunarisCore core(fe, TCoreContext{});
    if (LoadDatabase(a.db, core.state.table) != TLoadResult::Loaded) return fail("cannot load " + a.db);

    const auto t0 = std::chrono::steady_clock::now();
    // Through the dispatcher, as the window runs it: what the command throws is a message.
    int rows = 0;
    core.Dispatch([&] { rows = kind->run(core, a); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    struct stat st {};
    // Whether the output file exists decides "written"; bytes is 0 when it does not.
    const bool written = ::stat(a.out.c_str(), &st) == 0;
    PrintValue("file", a.out);
    PrintValue("rows", std::to_string(rows));
    PrintValue("bytes", std::to_string(written ? static_cast<long long>(st.st_size) : 0));
    PrintValue("seconds", Format("%.3f", {seconds}));
    // The verb succeeds only when no message was shown and the output file exists.
    return fe.messages == 0 && written ? 0 : 1;
}

ProbeVerb reg("export", kUsage, exportVerb);

} // namespace

// Registering a second kind under the same name replaces the first.
ProbeExportKind::ProbeExportKind(const char* name, Run run) { registeredKinds()[name] = std::move(run); }
