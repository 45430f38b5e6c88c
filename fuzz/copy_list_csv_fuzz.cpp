// libFuzzer target: "Create Copylist from CSV List" on any file. The input is the
// columns byte (title, album and artist column, two bits each), the separator choice
// and the file. The command ends without a message, and what it puts into the copy
// list is songs of the catalogue, at most one per line of the file.
#include "core/tunaris_core.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "support/fake_frontend.h"

#include <algorithm>

namespace {

struct TSong {
    const char* title;
    const char* album;
    const char* artist;
};

// Titles and artists a list names, and some a list can only come near.
constexpr TSong kSongs[] = {
    {"Alpha", "First", "Lena"},
    {"Alpha", "Second", "Other"},
    {"Beta", "First", "Lena"},
    {"Gamma Ray", "", "Zed"},
    {"\xC9t\xE9", "\xC9t\xE9", ""},
    {"", "No title", "Lena"},
    {"a;b,c", "x\"y", "\"quoted\""},
    {"Long title xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "L", "L"},
};

constexpr const char* kSeparators[] = {";", ",", ",;", "\t", " ", "\"", ""};

struct TCsvRun {
    FakeFrontend fe;
    TTunarisCore core;
    std::vector<std::string> paths;

    TCsvRun() : core(fe, context())
    {
        for (size_t i = 0; i < std::size(kSongs); ++i) {
            Datenrecord r{};
            r.Titel.SetBytes(kSongs[i].title);
            r.Album.SetBytes(kSongs[i].album);
            r.Artist.SetBytes(kSongs[i].artist);
            r.Dateiname.SetBytes("/music/" + std::to_string(i) + ".mp3");
            core.state.table.Add(r);
            paths.emplace_back(r.Dateiname.Bytes());
        }
        fe.maxErg = 100;
    }

    static TCoreContext context()
    {
        TCoreContext c;
        c.SettingsFolder = ScratchFolder();
        c.IniFileName = c.SettingsFolder + "tunaris.ini";
        c.CheckTableAfterCommands = true;
        return c;
    }
};

size_t countLines(const std::string& s)
{
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r' && s[i] != '\n') continue;
        ++n;
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    }
    return n + (s.empty() || s.back() == '\r' || s.back() == '\n' ? 0 : 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 1 << 15) return 0;
    // A fresh frontend and core for every input: what one input leaves in the frontend's
    // lists (calls, captions, the copy list) must neither grow over a run nor reach the next.
    TCsvRun run;
    FakeFrontend& fe = run.fe;

    const TCsvListColumns columns{data[0] & 3, (data[0] >> 2) & 3, (data[0] >> 4) & 3};
    const std::string separator = kSeparators[data[1] % std::size(kSeparators)];
    const std::string file(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string path = ScratchFolder() + "list.csv";
    Check(!AtomicWriteFile(path, file), "write the input");

    fe.csvListAnswers.push_back(TCsvListSettings{columns, separator, path});
    run.core.Dispatch([&] { run.core.copyList.CopyfromCSVList1Click(); });

    for (const std::string& m : fe.messages()) std::fprintf(stderr, "message: %s\n", m.c_str());
    Check(fe.messages().empty(), "the command shows no message");
    Check(fe.copyList.size() <= countLines(file), "at most one song per line");
    for (const std::string& p : fe.copyList)
        Check(std::find(run.paths.begin(), run.paths.end(), p) != run.paths.end(), "the list holds catalogued songs");
    Check(!fe.copyListCaptions.empty() && fe.copyListCaptions.back() == "Tunaris - " + std::to_string(fe.copyList.size()) + " Songs",
          "the caption counts the list");
    return 0;
}
