// Writing and removing an ID3v2 tag in a file: in place when the new tag fits, else by
// rebuilding the file beside the song and renaming it over, so a failure at any step
// leaves the song intact.
#include "tags/id3v2_tag.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int64_t kSyncsafeLimit = int64_t(1) << 28;
constexpr int64_t kInPlaceMargin = 30;
constexpr size_t kCopyChunk = 1 << 20;

void faultPoint(const TRebuildFaultHook& hook, const char* step)
{
    if (hook) hook(step);
}

// A stream over an already open descriptor (temporary files created exclusively);
// it closes the descriptor only when it owns it.
class TFdStream : public TStream {
public:
    TFdStream(int fd, std::string name, bool owns = true) : fd_(owns ? fd : -1), raw_(fd), name_(std::move(name)) {}
    size_t Read(void* buffer, size_t n) override
    {
        const ssize_t r = ReadFull(raw_, buffer, n, pos_);
        if (r < 0) throw EReadError("Read error \"" + name_ + "\": " + std::strerror(errno));
        pos_ += r;
        return static_cast<size_t>(r);
    }
    size_t Write(const void* buffer, size_t n) override
    {
        const ssize_t w = WriteFull(raw_, buffer, n, pos_);
        if (w < 0) throw EWriteError("Write error \"" + name_ + "\": " + std::strerror(errno));
        pos_ += w;
        if (static_cast<size_t>(w) < n) throw EWriteError("Write error \"" + name_ + "\": nothing written");
        return n;
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_
                                                                       : Size();
        if (base + offset < 0) throw EStreamError("Seek before the start of \"" + name_ + "\"");
        return pos_ = base + offset;
    }
    int64_t Size() override
    {
        struct stat st {};
        if (::fstat(raw_, &st) != 0) throw EReadError("Cannot read the size of \"" + name_ + "\"");
        return st.st_size;
    }
    void SetSize(int64_t size) override
    {
        if (::ftruncate(raw_, size) != 0) throw EWriteError("Cannot set the size of \"" + name_ + "\"");
        if (pos_ > size) pos_ = size;
    }

private:
    UniqueFd fd_;
    int raw_;
    std::string name_;
    int64_t pos_ = 0;
};

// Removes a temporary file when the operation ends, unless it is kept on purpose.
class TTempFileGuard {
public:
    explicit TTempFileGuard(std::string name) : name_(std::move(name)) {}
    ~TTempFileGuard()
    {
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    void Keep() { name_.clear(); }
    TTempFileGuard(const TTempFileGuard&) = delete;
    TTempFileGuard& operator=(const TTempFileGuard&) = delete;

private:
    std::string name_;
};

std::string tempFolder()
{
    const char* t = std::getenv("TMPDIR");
    return IncludeTrailingPathDelimiter(t && *t ? t : "/tmp");
}

std::string tempTagName(uint64_t n)
{
    char hex[24];
    std::snprintf(hex, sizeof hex, "%02llX", static_cast<unsigned long long>(n));
    return tempFolder() + "TagTemp.t" + hex;
}

// Copies count bytes from the source's position to the destination's, in chunks.
void copyBytes(TStream& from, TStream& to, int64_t count, const TRebuildFaultHook* hook = nullptr,
               const char* step = nullptr)
{
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(count, 0), kCopyChunk)));
    while (count > 0) {
        size_t n = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(buf.size())));
        from.ReadBuffer(buf.data(), n);
        if (hook) faultPoint(*hook, step);
        to.WriteBuffer(buf.data(), n);
        count -= static_cast<int64_t>(n);
    }
}

void writeZeros(TStream& to, int64_t count)
{
    std::vector<uint8_t> zeros(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(count, 0), kCopyChunk)), 0);
    while (count > 0) {
        size_t n = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(zeros.size())));
        to.WriteBuffer(zeros.data(), n);
        count -= static_cast<int64_t>(n);
    }
}

// 128 when the stream does not yet end with an ID3v1 block: new padding counts one in.
int64_t id3v1Extra(TStream& stream)
{
    try {
        int64_t size = stream.Size();
        if (size < 128) return 0;
        char tag[3];
        stream.SetPosition(size - 128);
        if (stream.Read(tag, 3) != 3) return 0;
        return std::memcmp(tag, "TAG", 3) == 0 ? 0 : 128;
    } catch (const std::exception&) {
        return 0;
    }
}

// The finished new file, fsynced, is copied over a song that has further hard links, so
// every link sees the new tag. The copy is named first: a crash while the song is
// overwritten leaves the complete new file beside it.
TMP3Error overwriteInPlace(TFileStream& song, TTempFile& tmp, TFdStream& image, const TRebuildFaultHook& hook)
{
    const int64_t size = image.Size();
    if (::fsync(tmp.Fd()) != 0) throw EWriteError("Cannot flush the new file of \"" + song.FileName() + "\"");
    // Space is reserved before the song is touched: a full disk fails here, harmlessly.
    if (::fallocate(song.Handle(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        throw EWriteError("No room to rewrite \"" + song.FileName() + "\"");
    if (tmp.Link()) throw EWriteError("Cannot name the new file of \"" + song.FileName() + "\"");
    SyncFolder(ExtractFilePath(tmp.Name()));
    faultPoint(hook, "link");
    try {
        image.SetPosition(0);
        song.SetPosition(0);
        copyBytes(image, song, size, &hook, "overwrite");
        TruncateStreamHere(song);
        if (::fsync(song.Handle()) != 0) throw EWriteError("Cannot flush \"" + song.FileName() + "\"");
    } catch (...) {
        // The song may be half overwritten: its complete copy stays.
        tmp.Keep();
        throw;
    }
    return MP3ERR_None;
}

// Writes the head and then the source's audio bytes into a new file beside the song
// and renames it over the original, so a failure at any step leaves the original intact.
TMP3Error rebuildBeside(TFileStream& source, int64_t audioFrom, int64_t audioSize,
                        const std::function<void(TStream&)>& writeHead, const TRebuildFaultHook& hook)
{
    std::error_code linkError;
    const std::string target = ResolveWriteTarget(source.FileName(), linkError);
    if (linkError) return MP3ERR_FOpenCrt;
    struct stat st {};
    if (::fstat(source.Handle(), &st) != 0) return MP3ERR_FOpenCrt;
    std::string folder = ExtractFilePath(target);
    TTempFile tmp;
    if (tmp.Create(folder.empty() ? "./" : folder, "TagTemp.t")) return MP3ERR_FOpenCrt;
    const std::string label = "the new file of \"" + target + "\"";
    TFdStream out(tmp.Fd(), label, false);
    faultPoint(hook, "create");
    if (::fchmod(tmp.Fd(), st.st_mode & 07777) != 0) throw EWriteError("Cannot set the mode of " + label);
    if (::fchown(tmp.Fd(), st.st_uid, st.st_gid) != 0) {
        // Only root may give the file back to another owner; the mode is kept either way.
    }
    writeHead(out);
    faultPoint(hook, "tag");
    source.SetPosition(audioFrom);
    try {
        copyBytes(source, out, audioSize, &hook, "audio");
    } catch (const EReadError&) {
        return ID3ERR_Cache;
    }
    faultPoint(hook, "sync");
    if (st.st_nlink > 1) return overwriteInPlace(source, tmp, out, hook);
    if (CopyExtendedAttributes(source.Handle(), tmp.Fd())) throw EWriteError("Cannot copy the attributes to " + label);
    if (::fsync(tmp.Fd()) != 0) throw EWriteError("Cannot flush " + label);
    faultPoint(hook, "rename");
    if (tmp.RenameOver(target)) throw EWriteError("Cannot replace \"" + target + "\"");
    return MP3ERR_None;
}

// The audio behind the tag, saved to a TagTemp file in the temporary folder.
struct TAudioCache {
    std::unique_ptr<TTempFileGuard> guard;
    std::unique_ptr<TFdStream> stream;
};

// Writing counts any failure here as a failed cache; removing only a short read, so a
// write error reaches the caller as one.
TMP3Error cacheAudio(TStream& source, int64_t from, int64_t size, TAudioCache& cache, bool anyFailureIsCache)
{
    std::string name;
    int fd = CreateTempTagFile(name);
    if (fd < 0) return MP3ERR_FOpenCrt;
    cache.guard = std::make_unique<TTempFileGuard>(name);
    cache.stream = std::make_unique<TFdStream>(fd, name);
    try {
        source.SetPosition(from);
        copyBytes(source, *cache.stream, size);
    } catch (const EReadError&) {
        return ID3ERR_Cache;
    } catch (const std::exception&) {
        if (!anyFailureIsCache) throw;
        return ID3ERR_Cache;
    }
    return MP3ERR_None;
}

} // namespace

std::string GetTempTagFile()
{
    for (uint64_t n = 0;; ++n) {
        std::string name = tempTagName(n);
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
    }
}

int CreateTempTagFile(std::string& nameOut)
{
    for (uint64_t n = 0; n < (1u << 16); ++n) {
        std::string name = tempTagName(n);
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            nameOut = name;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

uint32_t PaddingForCluster(uint32_t cluster, int64_t totalSize)
{
    if (cluster == 0) cluster = 2048;
    return cluster - static_cast<uint32_t>(static_cast<uint64_t>(totalSize) % cluster);
}

uint32_t ClusterPadding(const std::string& fileName, bool clustered, int64_t totalSize)
{
    uint32_t cluster = 2048;
    if (clustered && !fileName.empty()) {
        std::string folder = ExtractFilePath(fileName);
        struct statvfs sv {};
        if (::statvfs(folder.empty() ? "." : folder.c_str(), &sv) == 0 && sv.f_bsize > 0 && sv.f_bsize <= (1u << 24))
            cluster = static_cast<uint32_t>(sv.f_bsize);
    }
    return PaddingForCluster(cluster, totalSize);
}

// ---- writing ----

struct TID3v2Tag::TWritePlan {
    TMemoryStream image; // header and frames
    int64_t oldSize = 0;
    int64_t audioSize = 0;
    bool inPlace = false;
    uint32_t padding = 0;
    uint32_t tagSize = 0;
};

void TID3v2Tag::PlanWrite(TStream& Stream, TWritePlan& plan)
{
    if (Frames.empty()) SetTitle(" ");
    uint8_t header[10] = {'I', 'D', '3', FVersion.Major, FVersion.Minor, uint8_t(fFlgUnsynch ? 0x80 : 0), 0, 0, 0, 0};
    plan.image.WriteBuffer(header, 10);
    if (fFlgUnsynch && FVersion.Major < 4) {
        TMemoryStream plain;
        for (auto& f : Frames) f->WriteToStream(plain);
        plain.SetPosition(0);
        Unsynchronise(plain, plan.image);
    } else {
        for (auto& f : Frames) {
            if (fFlgUnsynch) f->WriteUnsyncedToStream(plan.image);
            else f->WriteToStream(plan.image);
        }
    }
    TID3v2Tag old;
    old.fFailureReporter = fFailureReporter;
    old.ReadHeader(Stream);
    plan.oldSize = old.FExists ? old.fTagSize : 0;
    plan.audioSize = Stream.Size() - plan.oldSize;
    plan.inPlace = fUsePadding && plan.oldSize > plan.image.Size() + kInPlaceMargin;
}

void TID3v2Tag::FinishPlan(TWritePlan& plan, TStream& Stream)
{
    const int64_t dataSize = plan.image.Size();
    int64_t padding = 0;
    if (!fUsePadding) padding = 0;
    else if (plan.inPlace) padding = plan.oldSize - dataSize;
    else padding = ClusterPadding(fFilename, fUseClusteredPadding, dataSize + plan.audioSize + id3v1Extra(Stream));
    const int64_t tagSize = dataSize + padding;
    if (tagSize - 10 >= kSyncsafeLimit) throw ETagTooLarge("The tag is too large for its size field");
    plan.padding = static_cast<uint32_t>(padding);
    plan.tagSize = static_cast<uint32_t>(tagSize);
    uint8_t size[4];
    IntToSyncsafe(plan.tagSize - 10, size);
    std::memcpy(plan.image.Data().data() + 6, size, 4);
}

TMP3Error TID3v2Tag::WriteToStream(TStream& Stream) { return WriteImpl(Stream, nullptr); }

TMP3Error TID3v2Tag::WriteImpl(TStream& Stream, TFileStream* file)
{
    if (fIncompleteRead != MP3ERR_None) return fIncompleteRead;
    try {
        TWritePlan plan;
        PlanWrite(Stream, plan);
        // A header claiming more than the file holds: nothing sound can be written.
        if (plan.audioSize < 0) return ID3ERR_Cache;

        if (plan.inPlace) {
            FinishPlan(plan, Stream);
            Stream.SetPosition(0);
            Stream.WriteBuffer(plan.image.Data().data(), plan.image.Data().size());
            writeZeros(Stream, plan.padding);
        } else if (file) {
            TMP3Error r = rebuildBeside(
                *file, plan.oldSize, plan.audioSize, [&](TStream& out) {
                    FinishPlan(plan, Stream);
                    out.WriteBuffer(plan.image.Data().data(), plan.image.Data().size());
                    writeZeros(out, plan.padding);
                },
                fRebuildFaultHook);
            if (r != MP3ERR_None) return r;
        } else {
            TAudioCache cache;
            if (TMP3Error r = cacheAudio(Stream, plan.oldSize, plan.audioSize, cache, true); r != MP3ERR_None) return r;
            FinishPlan(plan, Stream);
            try {
                Stream.SetPosition(0);
                Stream.WriteBuffer(plan.image.Data().data(), plan.image.Data().size());
                writeZeros(Stream, plan.padding);
            } catch (...) {
                // The new tag may already cover the first audio bytes: the cache keeps them.
                cache.guard->Keep();
                throw;
            }
            try {
                cache.stream->SetPosition(0);
                copyBytes(*cache.stream, Stream, plan.audioSize);
                TruncateStreamHere(Stream);
            } catch (const std::exception&) {
                // The cache holds the only copy of the audio now: it stays.
                cache.guard->Keep();
                return MP3ERR_FOpenR;
            }
        }
        fDataSize = static_cast<uint32_t>(plan.image.Size());
        fPaddingSize = plan.padding;
        fTagSize = plan.tagSize;
        return MP3ERR_None;
    } catch (const EWriteError&) {
        return MP3ERR_SWrite;
    } catch (const ETagTooLarge&) {
        return MP3ERR_SWrite;
    } catch (const std::exception& e) {
        ReportUnexpectedFailure(fFailureReporter, "Error Error", e.what());
        return ID3ERR_Unclassified;
    }
}

TMP3Error TID3v2Tag::WriteToFile(const std::string& Filename)
{
    return OnFile(Filename, TFileMode::ReadWrite, MP3ERR_FOpenRW, [&](TFileStream& s) { return WriteImpl(s, &s); });
}

// ---- removing ----

TMP3Error TID3v2Tag::RemoveFromStream(TStream& Stream) { return RemoveImpl(Stream, nullptr); }

TMP3Error TID3v2Tag::RemoveImpl(TStream& Stream, TFileStream* file)
{
    try {
        TID3v2Tag old;
        old.fFailureReporter = fFailureReporter;
        old.ReadHeader(Stream);
        if (!old.FExists) return ID3ERR_NoTag;
        const int64_t oldSize = old.fTagSize;
        const int64_t audioSize = Stream.Size() - oldSize;
        if (audioSize < 0) return ID3ERR_Cache;

        if (file) return rebuildBeside(
            *file, oldSize, audioSize, [](TStream&) {}, fRebuildFaultHook);

        TAudioCache cache;
        if (TMP3Error r = cacheAudio(Stream, oldSize, audioSize, cache, false); r != MP3ERR_None) return r;
        try {
            Stream.SetPosition(Stream.Size() - oldSize);
            TruncateStreamHere(Stream);
            Stream.SetPosition(0);
            cache.stream->SetPosition(0);
            copyBytes(*cache.stream, Stream, audioSize);
        } catch (const EReadError&) {
            // The stream is cut already; the cache keeps the audio for recovery.
            cache.guard->Keep();
            return ID3ERR_Cache;
        } catch (...) {
            cache.guard->Keep();
            throw;
        }
        return MP3ERR_None;
    } catch (const EWriteError&) {
        return MP3ERR_SWrite;
    } catch (const std::exception& e) {
        ReportUnexpectedFailure(fFailureReporter, "Error", e.what());
        return ID3ERR_Unclassified;
    }
}

TMP3Error TID3v2Tag::RemoveFromFile(const std::string& Filename)
{
    return OnFile(Filename, TFileMode::ReadWrite, MP3ERR_FOpenRW, [&](TFileStream& s) { return RemoveImpl(s, &s); });
}
