#include "catalogue/scan/scan_pipeline.h"

#include "tags/mp3_error.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxReaderThreads = 8;

// Reads the files of a list in batches on its threads, a few batches ahead of the one
// the caller is adding; each thread has readers of its own.
class ReaderPool {
public:
    struct Slot {
        TFileRead Read;
        std::vector<TFailureReport> Reports; // what the readers reported while reading it
    };

    // One thread's readers; their reports go to the slot of the file being read.
    struct Reader {
        TReaders readers;
        std::vector<TFailureReport>* reports = nullptr;
    };

    ReaderPool(std::vector<const std::string*> paths, int threads, size_t batch)
        : paths_(std::move(paths)), batch_(std::max<size_t>(batch, 1)), batches_((paths_.size() + batch_ - 1) / batch_)
    {
        const size_t count = std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), batches_);
        ring_ = std::max<size_t>(4 * count, 2);
        slots_.resize(ring_ * batch_);
        done_.assign(ring_, SIZE_MAX);
        for (size_t t = 0; t < count; ++t) {
            auto reader = std::make_unique<Reader>();
            reader->readers.SetFailureReporter([r = reader.get()](const std::string& caption, const std::string& text) {
                try {
                    r->reports->push_back({caption, text});
                } catch (...) { // out of memory: the report is lost, the read goes on
                }
            });
            readers_.push_back(std::move(reader));
        }
        for (size_t t = 0; t < count; ++t) {
            try {
                threads_.emplace_back([this, t] { run(*readers_[t]); });
            } catch (const std::system_error&) {
                break; // no more threads: the ones started (or Take itself) do the reading
            }
        }
    }

    ~ReaderPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wantCv_.notify_all();
        for (auto& t : threads_) t.join();
    }

    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    // The read of file k, once its batch is read. Taking a file of a later batch gives
    // the slots of the batches before it back to the readers.
    Slot& Take(size_t k)
    {
        const size_t b = k / batch_;
        if (b != current_) {
            current_ = b;
            {
                std::lock_guard<std::mutex> lock(m_);
                released_ = b;
            }
            wantCv_.notify_one(); // one batch freed: one reader may take another
            if (threads_.empty()) readBatch(b, *readers_.front());
            std::unique_lock<std::mutex> lock(m_);
            doneCv_.wait(lock, [&] { return done_[b % ring_] == b; });
        }
        return slots_[(b % ring_) * batch_ + k % batch_];
    }

private:
    void run(Reader& reader)
    {
        for (;;) {
            size_t b;
            {
                std::unique_lock<std::mutex> lock(m_);
                wantCv_.wait(lock, [&] { return stop_ || next_ >= batches_ || next_ < released_ + ring_; });
                if (stop_ || next_ >= batches_) return;
                b = next_++;
            }
            readBatch(b, reader);
        }
    }

    void readBatch(size_t b, Reader& reader)
    {
        const size_t begin = b * batch_, end = std::min(begin + batch_, paths_.size());
        Slot* slot = &slots_[(b % ring_) * batch_];
        for (size_t k = begin; k < end; ++k, ++slot) {
            slot->Reports.clear();
            reader.reports = &slot->Reports;
            // A failure of one file is that file's alone.
            try {
                ReadSongFile(reader.readers, *paths_[k], slot->Read);
            } catch (...) {
                slot->Read.Ok = false;
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_);
            done_[b % ring_] = b;
        }
        doneCv_.notify_one();
    }

    const std::vector<const std::string*> paths_;
    const size_t batch_;
    const size_t batches_;
    size_t ring_ = 2; // batches in flight: read, being read or being added
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Reader>> readers_;
    std::vector<std::thread> threads_;
    size_t current_ = SIZE_MAX; // the batch the caller adds from

    std::mutex m_;
    std::condition_variable wantCv_; // readers wait for a free slot
    std::condition_variable doneCv_; // the caller waits for a batch
    std::vector<size_t> done_;       // per ring place: the batch whose reads it holds
    size_t next_ = 0;                // the next batch to read
    size_t released_ = 0;            // batches before it are added
    bool stop_ = false;
};

// What the adding thread does with a file of the walk.
enum class Step : uint8_t {
    TooLong,   // counted, not catalogued
    Known,     // an append's file already in the catalogue
    ReadAhead, // read by a reader thread
    Link,      // with renaming on: looked at again when the adds of its folder begin,
    ReadAtAdd, //   then read when it is added, since a rename may change what it names
    NoFile,    //   or passed over, naming no file then
};

struct WalkFile {
    std::string Path;
    uint32_t Group; // one folder of one mask's list
    Step How;
};

Step stepBeforeReading(const TAddFileContext& ctx, const std::string& path, Step read)
{
    if (path.size() > kMaxStoredPath) return Step::TooLong;
    if (ctx.Appendmode && ctx.table.HasPath(path)) return Step::Known;
    return read;
}

// The links of the group starting at files[from], as a walk reading their folder now
// would find them.
void settleLinks(const TAddFileContext& ctx, std::vector<WalkFile>& files, size_t from)
{
    for (size_t j = from; j < files.size() && files[j].Group == files[from].Group; ++j) {
        WalkFile& f = files[j];
        if (f.How != Step::Link) continue;
        struct stat st {};
        bool isFile = ::stat(f.Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        f.How = isFile ? stepBeforeReading(ctx, f.Path, Step::ReadAtAdd) : Step::NoFile;
    }
}

int readerThreads(const TAddFileContext& ctx)
{
    if (ctx.ReaderThreads > 0) return ctx.ReaderThreads;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxReaderThreads);
}

} // namespace

void ScanSongFiles(TAddFileContext& ctx, const std::string& StartFolder)
{
    std::vector<std::vector<TFoundFile>> found =
        CollectFiles(StartFolder, {"*.mp3", "*.wma"}, ctx.Control, ctx.Renamefiles, ctx.progress);
    if (ctx.Control.ScanAborted) return;
    size_t total = 0;
    for (const auto& list : found) total += list.size();
    std::vector<WalkFile> files;
    files.reserve(total);
    std::vector<const std::string*> ahead;
    size_t toRead = 0;
    uint32_t group = 0;
    // Nothing this scan adds can meet a later path of its walk (each path comes once,
    // and a rename only takes a free name), so an append's look-up may come first.
    for (auto& list : found) {
        ++group;
        uint32_t folder = 0;
        for (TFoundFile& f : list) {
            if (f.Folder != folder) {
                folder = f.Folder;
                ++group;
            }
            Step how = ctx.Renamefiles && f.IsLink ? Step::Link : stepBeforeReading(ctx, f.Path, Step::ReadAhead);
            files.push_back({std::move(f.Path), group, how});
            if (how == Step::ReadAhead) ahead.push_back(&files.back().Path);
            if (how == Step::ReadAhead || how == Step::Link) ++toRead;
        }
    }
    found.clear();
    ReaderPool pool(std::move(ahead), readerThreads(ctx), static_cast<size_t>(std::max(ctx.ReadBatch, 1)));
    ReserveSongs(ctx.table, toRead); // while the readers start
    size_t k = 0;
    group = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (ctx.Control.ScanAborted) return;
        const WalkFile& f = files[i];
        if (f.Group != group) {
            group = f.Group;
            settleLinks(ctx, files, i);
        }
        switch (f.How) {
        case Step::TooLong: SkipTooLongPath(ctx, f.Path); break;
        case Step::Known:
        case Step::Link:
        case Step::NoFile: break;
        case Step::ReadAtAdd: {
            TFileRead read;
            ReadSongFile(ctx.readers, f.Path, read);
            if (read.Ok) AddReadFile(ctx, f.Path, read);
            break;
        }
        case Step::ReadAhead: {
            ReaderPool::Slot& slot = pool.Take(k++);
            for (const TFailureReport& r : slot.Reports) ctx.readers.ReportFailure(r);
            if (slot.Read.Ok) AddReadFile(ctx, f.Path, slot.Read);
            break;
        }
        }
    }
}
