/*
 * Keeps the in-memory song records together with three derived search columns and a path table,
 * and keeps those derived structures in step with every change. A load object receives a catalogue
 * file's bytes in file order and folds the three columns from completed records. It does this on a
 * helper thread for large files and inline for small ones; the table then takes records and
 * columns at once in Load. After that, adds and changes update the columns and paths slot by slot.
 * Operations that move records only mark them stale, and SearchColumn and HasPath rebuild them
 * lazily through mutable members.
 */
#include "catalogue/store/song_table.h"

#include "catalogue/store/quick_sort.h"
#include "platform/memory.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Column f always holds field kFields[f], while SearchColumn indexes columns_ by the enumerator's
// value, so this order has to match the enumerators' values.
constexpr TSearchField kFields[3] = {TSearchField::Title, TSearchField::Album, TSearchField::Artist};

// Below this many records the fold runs inline: a thread would cost more than it saves.
constexpr int32_t kFoldThreadFrom = 4096;
} // namespace

void* AllocateHugePages(size_t bytes)
{
    // Rounds up to a whole number of huge pages, which works because kHugePage is a power of two:
    // 3 MiB becomes 4 MiB, and 2 MiB stays 2 MiB.
    bytes = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    // The memory has to be released with the same alignment, which FreeHugePages passes back to
    // the aligned delete.
    void* p = ::operator new(bytes, std::align_val_t(kHugePage));
    AdviseHugePages(p, bytes);
    return p;
}

void FreeHugePages(void* p)
{
    ::operator delete(p, std::align_val_t(kHugePage));
}

TSongTableLoad::TSongTableLoad(int32_t count)
{
    auto& v = records_.v_;
    // Reserving the exact count first makes the single allocation hold exactly count records;
    // resize then default-initialises through TRecordAllocator, so no record bytes are written
    // before the file's bytes arrive.
    v.reserve(static_cast<size_t>(count));
    v.resize(static_cast<size_t>(count));
    for (TSearchColumn& c : columns_) c.Reset(count);
    // Smaller loads have no thread, so Arrived folds inline and finish has nothing to join.
    if (count >= kFoldThreadFrom) folder_ = std::thread([this] { folder(); });
}

TSongTableLoad::~TSongTableLoad()
{
    if (!folder_.joinable()) return;
    stop_.store(true);
    // SIZE_MAX differs from any count the folder has already seen, so its wait returns and it
    // checks stop_ before folding anything more.
    arrived_.store(SIZE_MAX);
    arrived_.notify_one();
    folder_.join();
}

void TSongTableLoad::Arrived(size_t bytes)
{
    // Only whole records are folded: a byte count worth two and a half records folds two, and the
    // partial third waits for a later call.
    if (!folder_.joinable()) return foldUpTo(static_cast<int32_t>(bytes / sizeof(Datenrecord)));
    // The release store pairs with the folder's acquire load, so the record bytes written before
    // this call are visible to the thread that folds them.
    arrived_.store(bytes, std::memory_order_release);
    arrived_.notify_one();
}

void TSongTableLoad::folder()
{
    const int32_t count = static_cast<int32_t>(records_.v_.size());
    size_t seen = 0;
    // The loop ends when every record is folded or a column has failed; a failed load falls back
    // to rebuilding the columns at the first search.
    while (folded_ < count && columnsOk_) {
        // Blocks while arrived_ still equals the last value read, so a repeated call with the same
        // byte count does not wake the thread.
        arrived_.wait(seen, std::memory_order_acquire);
        if (stop_.load()) return;
        seen = arrived_.load(std::memory_order_acquire);
        try {
            // Folding takes the newest arrival count, so several Arrived calls that land during
            // one fold are covered by a single pass.
            foldUpTo(static_cast<int32_t>(seen / sizeof(Datenrecord)));
        } catch (...) {
            columnsOk_ = false; // out of memory: the columns are built when first asked for
        }
    }
}

void TSongTableLoad::foldUpTo(int32_t complete)
{
    // Once a column has failed, or nothing new is complete, there is nothing to fold.
    if (!columnsOk_ || complete <= folded_) return;
    // Appends records folded_..complete-1 to each column; with folded_ 100 and complete 250, that
    // is 150 records starting at index 100. The && skips the remaining appends after the first
    // failure.
    for (int f = 0; f < 3; ++f)
        columnsOk_ = columnsOk_ && columns_[f].Append(records_.v_.data() + folded_,
                                                      static_cast<size_t>(complete - folded_), kFields[f]);
    folded_ = complete;
}

bool TSongTableLoad::finish()
{
    // Joining makes folded_ and columnsOk_ final; without a thread they already reflect every
    // inline Arrived call.
    if (folder_.joinable()) folder_.join();
    // The result is true only when every record reached the columns, so a load whose bytes never
    // all arrived gives up its columns.
    return columnsOk_ && folded_ == static_cast<int32_t>(records_.v_.size());
}

TSongTable::TSongTable()
{
    for (TSearchColumn& c : columns_) c.Clear();
    // An empty table's columns match its zero records, so they count as current.
    std::fill(std::begin(columnsFresh_), std::end(columnsFresh_), true);
}

TSongTable::TSongTable(const TSongTable& o) { copyFrom(o); }
TSongTable::TSongTable(TSongTable&& o) noexcept { moveFrom(o); }

TSongTable& TSongTable::operator=(const TSongTable& o)
{
    if (this != &o) copyFrom(o);
    return *this;
}

TSongTable& TSongTable::operator=(TSongTable&& o) noexcept
{
    if (this != &o) moveFrom(o);
    return *this;
}

void TSongTable::copyFrom(const TSongTable& o)
{
    Songs = o.Songs;
    count_ = o.count_;
    Dirs = o.Dirs;
    Dirliste = o.Dirliste;
    Datenbank = o.Datenbank;
    DatenbankAside = o.DatenbankAside;
    for (int f = 0; f < 3; ++f) {
        columns_[f] = o.columns_[f];
        columnsFresh_[f] = o.columnsFresh_[f];
    }
    // The path table and column caches are copied together with their flags, so the copy needs no
    // rebuild.
    paths_ = o.paths_;
    pathsBuilt_ = o.pathsBuilt_;
}

void TSongTable::moveFrom(TSongTable& o)
{
    Songs = std::move(o.Songs);
    count_ = std::exchange(o.count_, 0);
    Dirs = std::move(o.Dirs);
    Dirliste = std::move(o.Dirliste);
    Datenbank = std::move(o.Datenbank);
    DatenbankAside = std::move(o.DatenbankAside);
    for (int f = 0; f < 3; ++f) {
        columns_[f] = std::move(o.columns_[f]);
        columnsFresh_[f] = o.columnsFresh_[f];
        // The source's moved-out columns and paths must not be trusted, so it is marked stale and
        // unbuilt.
        o.columnsFresh_[f] = false;
    }
    paths_ = std::move(o.paths_);
    pathsBuilt_ = std::exchange(o.pathsBuilt_, false);
    // A moved-from vector is only valid, not necessarily empty, so it is cleared to agree with the
    // source's count of 0.
    o.Songs.v_.clear();
}

void TSongTable::Clear()
{
    // Swapping with a new vector frees the capacity as well, which clear alone would keep.
    decltype(Songs.v_)().swap(Songs.v_);
    count_ = 0;
    for (int f = 0; f < 3; ++f) {
        columns_[f].Clear();
        columnsFresh_[f] = true;
    }
    paths_.Clear();
    pathsBuilt_ = false;
}

void TSongTable::Reserve(int32_t n)
{
    // Zero or negative requests are ignored.
    if (n > 0) Songs.v_.reserve(static_cast<size_t>(n));
}

void TSongTable::Add(const Datenrecord& r)
{
    auto& v = Songs.v_;
    // After SetCount has lowered the count without Truncate, records beyond count_ are dropped
    // first, so that push_back lands at index count_.
    if (v.size() > static_cast<size_t>(count_)) v.resize(static_cast<size_t>(count_));
    v.push_back(r);
    const int32_t i = count_++;
    for (int f = 0; f < 3; ++f) {
        TSearchColumn& c = columns_[f];
        // Only a current column that has slots takes the new record. A stale column is rebuilt
        // anyway, and a failed append leaves the column current but empty, which means
        // unavailable.
        if (columnsFresh_[f] && !c.Start.empty() && !c.Append(&v[static_cast<size_t>(i)], 1, kFields[f]))
            c = TSearchColumn{};
    }
    if (pathsBuilt_) paths_.Insert(i, v.data());
}

void TSongTable::Change(int32_t i, const Datenrecord& r)
{
    auto& v = Songs.v_;
    Datenrecord& rec = v[static_cast<size_t>(i)];
    // Comparing the path bytes before overwriting is needed because Erase needs the old bytes, and
    // these are gone after rec = r.
    const bool pathChanged = pathsBuilt_ && rec.Dateiname.Bytes() != r.Dateiname.Bytes();
    if (pathChanged) paths_.Erase(i, rec.Dateiname.Bytes());
    rec = r;
    if (pathChanged) paths_.Insert(i, v.data());
    for (int f = 0; f < 3; ++f) {
        TSearchColumn& c = columns_[f];
        // If the slot cannot be rewritten, the column is marked stale so that the next
        // SearchColumn rebuilds it from scratch.
        if (columnsFresh_[f] && !c.Start.empty() && !c.Rewrite(static_cast<size_t>(i), SearchFieldBytes(rec, kFields[f])))
            columnsFresh_[f] = false;
    }
}

void TSongTable::recordsMoved()
{
    // Slot-by-slot updates cannot follow a move, so every column is marked stale and the path
    // table is dropped until its next use.
    std::fill(std::begin(columnsFresh_), std::end(columnsFresh_), false);
    pathsBuilt_ = false;
}

void TSongTable::CopyRecord(int32_t to, int32_t from)
{
    Songs.v_[static_cast<size_t>(to)] = Songs.v_[static_cast<size_t>(from)];
    recordsMoved();
}

void TSongTable::MoveRecords(int32_t to, int32_t from, int32_t count)
{
    if (count <= 0 || to == from) return;
    Datenrecord* s = Songs.v_.data();
    // memmove handles overlapping ranges, so a removal pass can shift a block of records down onto
    // its own tail.
    std::memmove(s + to, s + from, static_cast<size_t>(count) * sizeof(Datenrecord));
    recordsMoved();
}

void TSongTable::SetCount(int32_t n)
{
    // Clamps to the records present: 10 with 8 records gives 8, and -3 gives 0. An unchanged count
    // invalidates nothing.
    n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(Songs.v_.size()));
    if (n == count_) return;
    count_ = n;
    recordsMoved();
}

void TSongTable::Truncate(int32_t n)
{
    SetCount(n);
    // Runs after SetCount, so count_ is already clamped and the resize only shrinks.
    Songs.v_.resize(static_cast<size_t>(count_));
}

void TSongTable::Reorder(int32_t lo, const std::vector<uint32_t>& from)
{
    // When ApplyPermutation reports failure, the columns and paths are left untouched.
    if (!ApplyPermutation(Songs.v_.data() + lo, from)) return;
    // Rebuilt at the next search: cheaper than moving the slots of a large sort, whose
    // reads of the old slots go all over the column.
    std::fill(std::begin(columnsFresh_), std::end(columnsFresh_), false);
    // The path table is renumbered in place instead of rebuilt, so it stays built.
    if (pathsBuilt_) paths_.Renumber(lo, from);
}

void TSongTable::Load(TSongTableLoad&& load)
{
    // Joins the folder before any member of the load is read.
    const bool folded = load.finish();
    Songs = std::move(load.records_);
    count_ = static_cast<int32_t>(Songs.v_.size());
    for (int f = 0; f < 3; ++f) {
        // A load that did not fold every record gives empty columns marked stale, so the first
        // SearchColumn rebuilds them from the loaded records.
        columns_[f] = folded ? std::move(load.columns_[f]) : TSearchColumn{};
        columnsFresh_[f] = folded;
    }
    paths_.Clear();
    pathsBuilt_ = false;
}

bool TSongTable::HasPath(std::string_view path) const
{
    if (!pathsBuilt_) {
        // Built on first use, from the current count, through the mutable members.
        paths_.Build(Songs.data(), count_);
        pathsBuilt_ = true;
    }
    return paths_.Contains(path, Songs.data());
}

TSearchColumnView TSongTable::SearchColumn(TSearchField f) const
{
    // A single stale field triggers rebuildStaleColumns, which rebuilds every stale column in the
    // same pass.
    if (!columnsFresh_[static_cast<int>(f)]) rebuildStaleColumns();
    return columns_[static_cast<int>(f)].View();
}

void TSongTable::rebuildStaleColumns() const
{
    bool ok[3];
    for (int f = 0; f < 3; ++f)
        if ((ok[f] = !columnsFresh_[f])) columns_[f].Reset(count_);
    // A few hundred records at a time, so the three columns read them from the cache.
    constexpr int32_t kChunk = 512;
    // With 1300 records, the chunks are 0..511, 512..1023 and 1024..1299, which has 276 records.
    // Each chunk is appended to every stale column before moving on.
    for (int32_t lo = 0; lo < count_; lo += kChunk)
        for (int f = 0; f < 3; ++f)
            if (ok[f] && !columnsFresh_[f])
                ok[f] = columns_[f].Append(Songs.data() + lo, static_cast<size_t>(std::min(kChunk, count_ - lo)), kFields[f]);
    for (int f = 0; f < 3; ++f) {
        if (columnsFresh_[f]) continue;
        // A column whose append failed is left empty but current, so it reads as unavailable and
        // is not rebuilt again at every search.
        if (!ok[f]) columns_[f] = TSearchColumn{};
        columnsFresh_[f] = true;
    }
}

std::string TSongTable::CheckConsistency() const
{
    if (count_ < 0 || static_cast<size_t>(count_) > Songs.size())
        return "Anzahl " + std::to_string(count_) + " with " + std::to_string(Songs.size()) + " records";
    for (int f = 0; f < 3; ++f) {
        // Stale columns and columns without slots are skipped, since neither is expected to match
        // the records.
        if (!columnsFresh_[f] || columns_[f].Start.empty()) continue;
        if (std::string d = columns_[f].Check(Songs.data(), count_, kFields[f]); !d.empty()) return d;
    }
    if (pathsBuilt_) return paths_.Check(Songs.data(), count_);
    return {};
}

size_t TSongTable::MemoryBytes() const
{
    // Counts capacity rather than size, so reserved but unused record room is included.
    size_t bytes = Songs.v_.capacity() * sizeof(Datenrecord) + paths_.Bytes();
    for (const TSearchColumn& c : columns_) bytes += c.Text.size() + c.Start.size() * sizeof(uint32_t);
    return bytes;
}
