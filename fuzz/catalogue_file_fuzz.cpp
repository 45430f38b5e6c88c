// libFuzzer target: the catalogue file. Any bytes load or are refused by their size;
// every field of every record reads; a save gives back the same bytes; every sort mode
// keeps the records and leaves them in order.
#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/song_fields.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

// The file is read as a plain array of records of this size.
constexpr size_t kRecord = sizeof(Datenrecord);

// The image includes any padding bytes, so records are compared exactly as the file stores them.
std::string recordBytes(const Datenrecord& r) { return std::string(reinterpret_cast<const char*>(&r), kRecord); }

// Sorting the images gives a multiset, so two tables compare equal exactly when they hold the same
// records in any order; a sort that loses, duplicates or alters a record changes it.
std::vector<std::string> sortedImages(const TSongTable& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.Anzahl; ++i) out.push_back(recordBytes(t.Songs[size_t(i)]));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs larger than 64 records are skipped.
    if (size > 64 * kRecord) return 0;
    const std::string in = ScratchFolder() + "in.db", out = ScratchFolder() + "out.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(!AtomicWriteFile(in, bytes), "write the input");

    TSongTable table;
    const TLoadResult loaded = LoadDatabase(in, table);
    // A size that is not a whole number of records must be refused as a whole and leave the table
    // empty.
    if (size % kRecord != 0) {
        Check(loaded == TLoadResult::WrongSize && table.Anzahl == 0, "a size that is no multiple is refused");
        return 0;
    }
    Check(loaded == TLoadResult::Loaded && table.Anzahl == int32_t(size / kRecord), "every record loads");

    // Each field reader runs on every record only so that a crash or sanitizer report surfaces;
    // the returned values are discarded.
    for (int i = 0; i < table.Anzahl; ++i) {
        const Datenrecord& rec = table.Songs[size_t(i)];
        for (int f = 0; f < kExportFieldCount; ++f) FieldValue(f, rec);
        for (int u = 0; u < kUserFieldCount; ++u) UserFieldValue(rec, u);
        RecordText(rec.Dateiname);
        FormatDuration(rec.Laenge);
        Check(table.HasPath(rec.Dateiname.Bytes()), "every path is listed");
    }

    ::unlink(out.c_str());
    Check(SaveDatabase(out, table.Anzahl, table), "save");
    std::string saved;
    // Byte-for-byte equality is checked only when there are records.
    if (table.Anzahl > 0) Check(ReadWholeFile(out, saved) && saved == bytes, "the save gives the same bytes");

    Check(table.CheckConsistency().empty(), "columns and path table follow the records");
    const std::vector<std::string> before = sortedImages(table);
    // Each of the eight modes sorts its own copy, so every mode starts from the order of the load.
    for (int mode = 0; mode < 8; ++mode) {
        TSongTable sorted = table;
        SortDatabase(sorted, mode);
        Check(sorted.CheckConsistency().empty(), "columns and path table follow the sort");
        Check(sortedImages(sorted) == before, "sorting keeps the records");
        // Only adjacent pairs are checked, and only that no record is less than its predecessor,
        // so equal neighbours pass.
        for (int i = 1; i < sorted.Anzahl; ++i)
            Check(!SongLess(sorted.Songs[size_t(i)], sorted.Songs[size_t(i - 1)], mode), "sorted order");
        if (mode == 5) {
            for (int i = 0; i < sorted.Anzahl; ++i) {
                // The found record is compared by path, not by index, so any record with that path
                // counts as found when paths repeat.
                const int at = FindSongByFileName(sorted, sorted.Songs[size_t(i)].Dateiname.Bytes());
                Check(at >= 0 && sorted.Songs[size_t(at)].Dateiname.Bytes() == sorted.Songs[size_t(i)].Dateiname.Bytes(),
                      "a sorted path is found");
            }
        }
    }
    return 0;
}
