#include "catalogue/store/catalogue_file.h"

#include "catalogue/ports/question_port.h"
#include "catalogue/store/write_failure.h"
#include "catalogue/texts/texts.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
constexpr int64_t kRecordSize = sizeof(Datenrecord);
// Reads go straight into the records in blocks small enough that the search columns
// are folded from them while they are still in cache.
constexpr size_t kReadBlock = 2 << 20;

[[noreturn]] void throwErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Every record of the file, or nothing: the table changes only when all have arrived.
void readRecords(int fd, const std::string& FileName, int32_t count, TSongTable& table)
{
    TSongTableLoad load(count);
    char* dst = load.Bytes();
    const size_t total = load.Size();
    size_t done = 0;
    while (done < total) {
        const size_t block = std::min(kReadBlock, total - done);
        const ssize_t r = ReadFull(fd, dst + done, block);
        if (r < 0) throwErrno("Read error in \"" + FileName + "\"");
        if (static_cast<size_t>(r) < block) throw std::system_error(EIO, std::generic_category(), "Read beyond end of file \"" + FileName + "\"");
        done += static_cast<size_t>(r);
        load.Arrived(done);
    }
    table.Load(std::move(load));
}

// The name a catalogue that failed to load takes: its own, the word and the local time.
std::string AsideName(const std::string& FileName)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return FileName + ".unreadable-" + stamp;
}
} // namespace

std::error_code TCatalogueWrite::Prepare(const std::string& FileName, int32_t Count)
{
    std::string folder = ExtractFilePath(FileName);
    if (!folder.empty()) ForceDirectories(folder);
    count_ = Count;
    if (Count <= 0) return {};
    return write_.Prepare(FileName, static_cast<size_t>(Count) * sizeof(Datenrecord));
}

std::error_code TCatalogueWrite::Commit(const TSongTable& table)
{
    if (count_ <= 0) return {};
    size_t n = std::min(static_cast<size_t>(count_), table.Songs.size());
    // The records are one contiguous block: written as they lie, without a copy.
    std::string_view bytes(reinterpret_cast<const char*>(table.Songs.data()), n * sizeof(Datenrecord));
    return write_.Commit(bytes);
}

std::error_code WriteCatalogueFile(const std::string& FileName, int32_t Count, const TSongTable& table)
{
    TCatalogueWrite write;
    if (std::error_code ec = write.Prepare(FileName, Count)) return ec;
    return write.Commit(table);
}

bool SaveDatabase(const std::string& FileName, int32_t Count, const TSongTable& table)
{
    return !WriteCatalogueFile(FileName, Count, table);
}

void SaveCatalogue(TSongTable& table, TQuestionPort& messages)
{
    if (!table.DatenbankAside.empty() && table.Anzahl > 0) {
        // The file that failed to load is the user's catalogue all the same: it moves aside, never over anything.
        const std::error_code ec = RenameNoReplace(table.Datenbank, table.DatenbankAside);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            messages.ShowMessage(TMsgKind::Error,
                                 "Cannot keep \"" + table.Datenbank + "\" as \"" + table.DatenbankAside + "\": " + ec.message(), 0);
            return;
        }
        table.DatenbankAside.clear();
    }
    if (std::error_code ec = WriteCatalogueFile(table.Datenbank, table.Anzahl, table))
        ShowWriteFailure(messages, table.Datenbank, ec);
}

TLoadResult LoadDatabase(const std::string& FileName, TSongTable& table)
{
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return TLoadResult::Missing;
        throwErrno("Cannot open file \"" + FileName + "\"");
    }
    // A FIFO or a folder in its place is refused at once: start-up must not wait on it.
    std::error_code ec;
    UniqueFd fd(OpenNoWait(FileName, O_RDONLY, ec));
    if (!fd) throw std::system_error(ec, "Cannot open file \"" + FileName + "\"");
    if (::fstat(fd.get(), &st) != 0) throwErrno("Cannot read file \"" + FileName + "\"");
    int64_t size = st.st_size;
    if (size % kRecordSize != 0) return TLoadResult::WrongSize;
    const int64_t count = size / kRecordSize;
    try {
        if (count > INT32_MAX) throw std::bad_alloc();
        readRecords(fd.get(), FileName, static_cast<int32_t>(count), table);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(Format(Texts().CatalogueTooLarge, {static_cast<long long>(count), FileName}));
    }
    return TLoadResult::Loaded;
}

bool LoadCatalogue(TSongTable& table, TQuestionPort& messages)
{
    TMsgKind kind = TMsgKind::Information;
    std::string message;
    try {
        if (LoadDatabase(table.Datenbank, table) != TLoadResult::WrongSize) return true;
        message = Texts().RecordSizeDiffers;
    } catch (const std::exception& e) {
        kind = TMsgKind::Error;
        message = e.what();
    }
    table.DatenbankAside = AsideName(table.Datenbank);
    messages.ShowMessage(kind, message + "\n" + Format(Texts().CatalogueKeptAside, {table.DatenbankAside}), 0);
    return false;
}
