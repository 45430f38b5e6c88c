// libFuzzer target: the search histories "titel.txt", "album.txt" and "artist.txt", read
// at every start. The input is the three files and a typed term, split at zero bytes.
// Whatever the files hold, each box gets a sorted list of distinct text lines; the lists saved
// at close read back the same, and a term added as a search adds it stays sorted.
#include "catalogue/search/search_history.h"
#include "core/tunaris_core.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/unicode.h"
#include "support/fake_frontend.h"

#include <algorithm>
#include <array>

namespace {

constexpr TSearchBox kBoxes[3] = {TSearchBox::Titel, TSearchBox::Album, TSearchBox::Artist};

TCoreContext scratchContext()
{
    TCoreContext context;
    context.SettingsFolder = ScratchFolder();
    context.IniFileName = context.SettingsFolder + "tunaris.ini";
    return context;
}

std::array<std::vector<std::string>, 3> startWith(FakeFrontend& fe)
{
    TTunarisCore core(fe, scratchContext());
    core.search.LoadSearchHistories();
    std::array<std::vector<std::string>, 3> lists;
    for (int i = 0; i < 3; ++i) lists[i] = fe.History(kBoxes[i]);
    return lists;
}

void checkList(const std::vector<std::string>& list)
{
    for (const std::string& entry : list) {
        Check(SanitizeUtf8(entry) == entry, "an entry is UTF-8");
        Check(entry.find('\n') == std::string::npos, "an entry is one line");
    }
    std::vector<std::string> sorted = list;
    SortHistory(sorted);
    Check(sorted == list, "a box's list is sorted");
    Check(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(), "an entry is in a box once");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[4];
    for (size_t i = 0, pos = 0; i < 4 && pos <= input.size(); ++i) {
        const size_t end = i == 3 ? input.size() : std::min(input.find('\0', pos), input.size());
        parts[i] = input.substr(pos, end - pos);
        pos = end + 1;
    }
    for (int i = 0; i < 3; ++i) Check(!AtomicWriteFile(ScratchFolder() + kHistoryFiles[i], parts[i]), "write the input");

    FakeFrontend fe;
    const auto loaded = startWith(fe);
    for (const auto& list : loaded) checkList(list);

    {
        TTunarisCore core(fe, scratchContext());
        Check(core.search.SaveSearchHistories().Empty(), "save the lists");
    }
    FakeFrontend again;
    Check(startWith(again) == loaded, "the saved lists read back the same");

    // A term typed into a box (one line) as a search adds it.
    const std::string term = SanitizeUtf8(parts[3].substr(0, parts[3].find_first_of("\r\n")));
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> list = loaded[i];
        const bool had = HistoryIndexOf(list, term) >= 0;
        Check(AddHistoryEntry(list, term) != had, "a term is added unless it is there");
        Check(HistoryIndexOf(list, term) >= 0, "the term is found");
        checkList(list);
    }
    return 0;
}
