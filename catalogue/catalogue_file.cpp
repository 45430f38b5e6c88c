/*
 * Saves and loads the catalogue file as the raw bytes of the song table's records. Saving hands
 * the contiguous records to atomicWriteFile. Loading first checks that the file holds a whole
 * number of records, then reads it in 2 MiB blocks into a TSongTableLoad, reporting each block as
 * it arrives. The filled load is handed to the table only at the end. SaveCatalogue and
 * LoadCatalogue wrap these calls and turn failures into frontend messages.
 */
#include "catalogue/catalogue_file.h"

#include "catalogue/frontend.h"
#include "catalogue/texts.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>


namespace {
// Bytes of one record; the file size must be an exact multiple of it.
constexpr int64_t kRecordSize = sizeof(Datenrecord);
// Reads go straight into the records in blocks small enough that the search columns
// are folded from them while they are still in cache.
constexpr size_t kReadBlock = 2 << 20;

// Call right after the failing system call, before anything else can change errno.
[[noreturn]] void throwErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}
} // namespace

bool SaveDatabase(const std::string& FileName, int32_t Count, const TSongTable& table)
{
    std::error_code ec;
    return SaveDatabase(FileName, Count, table, ec);
}

bool SaveDatabase(const std::string& FileName, int32_t Count, const TSongTable& table, std::error_code& ec)
{
    ec.clear();
    std::string folder = ExtractFilePath(FileName);
    if (!folder.empty()) ForceDirectories(folder);
    if (Count <= 0) return true;
    // Never writes more records than the table holds, even when Count is larger.
    size_t n = std::min(static_cast<size_t>(Count), table.Songs.size());
    // The records are one contiguous block: written as they lie, without a copy.
    std::string_view bytes(reinterpret_cast<const char*>(table.Songs.data()), n * sizeof(Datenrecord));
    ec = atomicWriteFile(FileName, bytes);
    return !ec;
}

void SaveCatalogue(const TSongTable& table, Frontend& frontend)
{
    std::error_code ec;
    if (SaveDatabase(table.Datenbank, table.Anzahl, table, ec)) return;
    // A foreign-link error names the file; any other failure shows the file-in-use text.
    frontend.ShowMessage(TMsgKind::Error,
                         ec == foreignLinkError() ? Format(Texts().ForeignLink, {table.Datenbank}) : Texts().FileInUse, 900);
}

TLoadResult LoadDatabase(const std::string& FileName, TSongTable& table)
{
    struct stat st {};
    // Only a missing file, or a missing folder on the path, counts as Missing; any other stat
    // failure throws.
    if (::stat(FileName.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return TLoadResult::Missing;
        throwErrno("Cannot open file \"" + FileName + "\"");
    }
    // A FIFO or a folder in its place is refused at once: start-up must not wait on it.
    std::error_code ec;
    UniqueFd fd(openNoWait(FileName, O_RDONLY, ec));
    if (!fd) throw std::system_error(ec, "Cannot open file \"" + FileName + "\"");
    // The size is taken from the open descriptor, so it belongs to the file actually read.
    if (::fstat(fd.get(), &st) != 0) throwErrno("Cannot read file \"" + FileName + "\"");
    int64_t size = st.st_size;
    // For example, three records plus one byte gives WrongSize, while an empty file passes with
    // count 0.
    if (size % kRecordSize != 0) return TLoadResult::WrongSize;
    int64_t count = size / kRecordSize;
    if (count > INT32_MAX) throw std::system_error(EFBIG, std::generic_category(), "Catalogue too large \"" + FileName + "\"");

    TSongTableLoad load(static_cast<int32_t>(count));
    char* dst = load.Bytes();
    const size_t total = load.Size();
    size_t done = 0;
    while (done < total) {
        ssize_t r = ::read(fd.get(), dst + done, std::min(kReadBlock, total - done));
        if (r < 0) {
            if (errno == EINTR) continue;
            throwErrno("Read error in \"" + FileName + "\"");
        }
        // Reaching end of file before total means the file shrank after fstat.
        if (r == 0) throw std::system_error(EIO, std::generic_category(), "Read beyond end of file \"" + FileName + "\"");
        done += static_cast<size_t>(r);
        // Reports how many bytes have arrived, so the load can fold the search columns of those
        // records.
        load.Arrived(done);
    }
    // The table changes only here, after every byte has arrived; any throw above leaves it as it
    // was.
    table.Load(std::move(load));
    return TLoadResult::Loaded;
}

bool LoadCatalogue(TSongTable& table, Frontend& frontend)
{
    // Loaded and Missing both return true, so start-up goes on either way.
    if (LoadDatabase(table.Datenbank, table) != TLoadResult::WrongSize) return true;
    frontend.ShowMessage(TMsgKind::Information, Texts().RecordSizeDiffers, 0);
    return false;
}
