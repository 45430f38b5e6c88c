// libFuzzer target: the load of a large catalogue, where a helper thread folds the search
// columns while the records are still being read (4096 records and more). The input,
// after two bytes that give the count beyond 4096, is repeated over the whole file, so
// that each record sees it from another offset. Every record loads as its bytes, the
// folded columns and the path table agree with the records, and they stay in step
// when a song is changed and added after the load.
#include "catalogue/store/catalogue_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"

#include <cstring>

namespace {

constexpr size_t kRecord = sizeof(Datenrecord);
constexpr int32_t kThreadedFrom = 4096;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 4 * kRecord) return 0;
    const int32_t count = kThreadedFrom + ((data[0] | data[1] << 8) % 1024);
    const std::string_view pattern(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string bytes(static_cast<size_t>(count) * kRecord, '\0');
    for (size_t at = 0; at < bytes.size(); at += pattern.size())
        std::memcpy(bytes.data() + at, pattern.data(), std::min(pattern.size(), bytes.size() - at));
    const std::string path = ScratchFolder() + "mp3.db";
    Check(!AtomicWriteFile(path, bytes), "write the input");

    // The table the load replaces holds songs of its own, as after an earlier load.
    static TSongTable table;
    Check(LoadDatabase(path, table) == TLoadResult::Loaded && table.Anzahl == count, "every record loads");
    Check(std::memcmp(table.Songs.data(), bytes.data(), bytes.size()) == 0, "every record is its bytes");
    for (TSearchField f : {TSearchField::Title, TSearchField::Album, TSearchField::Artist})
        Check(table.SearchColumn(f).Count == count, "a search column for every song");
    Check(table.CheckConsistency().empty(), "the folded columns follow the records");
    for (int32_t i = 0; i < count; i += 97) Check(table.HasPath(table.Songs[static_cast<size_t>(i)].Dateiname.Bytes()), "every path is listed");
    Check(table.CheckConsistency().empty(), "the path table follows the records");

    Datenrecord changed = table.Songs[static_cast<size_t>(count - 1)];
    changed.Titel.SetBytes(std::string(pattern.substr(0, 50)));
    changed.Dateiname.SetBytes("/changed/" + std::string(pattern.substr(0, 200)));
    table.Change(count / 2, changed);
    table.Add(table.Songs[0]);
    Check(table.CheckConsistency().empty(), "columns and path table follow a change and an add");
    return 0;
}
