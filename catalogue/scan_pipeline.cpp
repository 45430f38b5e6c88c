#include "catalogue/scan_pipeline.h"

#include "tags/mp3_error.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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

    ReaderPool(std::vector<const std::string*> paths, int threads, size_t batch)
        : paths_(std::move(paths)), batch_(std::max<size_t>(batch, 1)), batches_((paths_.size() + batch_ - 1) / batch_)
    {
        const size_t count = std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), batches_);
        ring_ = std::max<size_t>(2 * count, 2);
        slots_.resize(ring_ * batch_);
        done_.assign(ring_, SIZE_MAX);
        for (size_t t = 0; t < count; ++t) readers_.push_back(std::make_unique<TReaders>());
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
            wantCv_.notify_all();
            if (threads_.empty()) readBatch(b, *readers_.front());
            std::unique_lock<std::mutex> lock(m_);
            doneCv_.wait(lock, [&] { return done_[b % ring_] == b; });
        }
        return slots_[(b % ring_) * batch_ + k % batch_];
    }

private:
    void run(TReaders& readers)
    {
        for (;;) {
            size_t b;
            {
                std::unique_lock<std::mutex> lock(m_);
                wantCv_.wait(lock, [&] { return stop_ || next_ >= batches_ || next_ < released_ + ring_; });
                if (stop_ || next_ >= batches_) return;
                b = next_++;
            }
            readBatch(b, readers);
        }
    }

    void readBatch(size_t b, TReaders& readers)
    {
        const size_t begin = b * batch_, end = std::min(begin + batch_, paths_.size());
        Slot* slot = &slots_[(b % ring_) * batch_];
        for (size_t k = begin; k < end; ++k, ++slot) {
            slot->Reports.clear();
            // A failure of one file is that file's alone.
            try {
                TFailureCapture capture(slot->Reports);
                ReadSongFile(readers, *paths_[k], slot->Read);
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
    std::vector<std::unique_ptr<TReaders>> readers_;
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
    ReadAtAdd, // read when it is added: a link, with renaming on, may name another file by then
};

struct WalkFile {
    std::string Path;
    Step How;
};

int readerThreads(const TAddFileContext& ctx)
{
    if (ctx.ReaderThreads > 0) return ctx.ReaderThreads;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxReaderThreads);
}

} // namespace

void ScanSongFiles(TAddFileContext& ctx, const std::string& StartFolder)
{
    std::vector<std::vector<TFoundFile>> found = CollectFiles(StartFolder, {"*.mp3", "*.wma"}, ctx.Control);
    size_t total = 0;
    for (const auto& list : found) total += list.size();
    std::vector<WalkFile> files;
    files.reserve(total);
    std::vector<const std::string*> ahead;
    size_t toRead = 0;
    // Nothing this scan adds can meet a later path of its walk (each path comes once,
    // and a rename only takes a name that is free), so an append's look-up may come first.
    for (auto& list : found) {
        for (TFoundFile& f : list) {
            Step how = f.Path.size() > kMaxStoredPath                             ? Step::TooLong
                       : ctx.Appendmode && ctx.table.Filenames.count(f.Path)      ? Step::Known
                       : ctx.Renamefiles && f.MayBeLink                           ? Step::ReadAtAdd
                                                                                  : Step::ReadAhead;
            files.push_back({std::move(f.Path), how});
            if (how == Step::ReadAhead) ahead.push_back(&files.back().Path);
            if (how == Step::ReadAhead || how == Step::ReadAtAdd) ++toRead;
        }
    }
    found.clear();
    ReserveSongs(ctx.table, toRead);

    ReaderPool pool(std::move(ahead), readerThreads(ctx), static_cast<size_t>(std::max(ctx.ReadBatch, 1)));
    size_t k = 0;
    for (const WalkFile& f : files) {
        if (ctx.Control.ScanAborted) return;
        switch (f.How) {
        case Step::TooLong: SkipTooLongPath(ctx, f.Path); break;
        case Step::Known: break;
        case Step::ReadAtAdd: {
            TFileRead read;
            ReadSongFile(ctx.readers, f.Path, read);
            if (read.Ok) AddReadFile(ctx, f.Path, read);
            break;
        }
        case Step::ReadAhead: {
            ReaderPool::Slot& slot = pool.Take(k++);
            for (const TFailureReport& r : slot.Reports) ReportUnexpectedFailure(r.Caption, r.Text);
            if (slot.Read.Ok) AddReadFile(ctx, f.Path, slot.Read);
            break;
        }
        }
    }
}
