/*
 * Keeps the song records together with three folded search columns (title, album, artist) and a
 * path index that follow them. A column is one text made of slots, one per record: its folded
 * field, then at least one '\0'. Start[i] is where slot i begins, Start[count] is the end, and
 * kColumnTail '\0' bytes come after it. TSongTableLoad receives records as raw bytes and folds the
 * columns as the bytes arrive, inline or from 4096 records on a helper thread; TSongTable::Load
 * then takes over both the records and the columns. Add and Change keep fresh columns up to date
 * in place; copies, moves, count changes and reorders mark them stale, and the next SearchColumn
 * call rebuilds every stale one.
 */
#include "catalogue/song_table.h"

#include "platform/memory.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

// Column index to field, used for checkColumn's messages; kept in the same order as kMembers.
constexpr TSearchField kFields[3] = {TSearchField::Title, TSearchField::Album, TSearchField::Artist};

// An empty column has one start, 0, and the tail of '\0' bytes, which is a valid column for zero
// songs.
void emptyColumn(TSearchColumn& c)
{
    c.Text.assign(kColumnTail, '\0');
    c.Start.assign(1, 0);
}

// The columns' fields, reached without a call per record.
constexpr Tagstring Datenrecord::*kMembers[3] = {&Datenrecord::Titel, &Datenrecord::Album, &Datenrecord::Artist};

inline std::string_view fieldBytes(const Datenrecord& r, int f)
{
    return (r.*kMembers[f]).Bytes();
}

// The column's folding, one byte at a time.
inline void foldInto(char* out, std::string_view b)
{
    for (size_t k = 0; k < b.size(); ++k) out[k] = FoldSearchByte(b[k]);
}

// Eight bytes folded at once: ASCII a-z lose their 0x20 bit, every other byte stays.
inline uint64_t foldWord(uint64_t w)
{
    // Adding a constant to each byte's low seven bits sets the byte's high bit at the threshold,
    // and never carries into the next byte, since 0x7F + 0x1F stays below 0x100. For 'b' (0x62):
    // 0x62+0x1F = 0x81 sets the bit, 0x62+0x05 = 0x67 does not, and ~w keeps the byte since its
    // own high bit is clear. So lower holds 0x80 there; shifted right two it is 0x20, and the XOR
    // gives 0x42 'B'.
    constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    const uint64_t low7 = w & ~kHigh;
    const uint64_t atLeastA = low7 + (0x80 - 'a') * kOnes; // high bit: (b & 0x7F) >= 'a'
    const uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * kOnes; // high bit: (b & 0x7F) > 'z'
    const uint64_t lower = atLeastA & ~aboveZ & ~w & kHigh;
    return w ^ (lower >> 2);
}

// A text field's slot written as seven whole words: its folded bytes, then zeros up to
// 56 bytes. The zeros beyond the slot land where the next slot or the tail goes.
constexpr size_t kSlotWords = 7;
static_assert(kSlotWords * 8 >= sizeof(Tagstring::Chars) + 1);

inline void foldSlotWords(char* out, const char* chars, size_t len)
{
    for (size_t j = 0; j < kSlotWords; ++j) {
        uint64_t w;
        std::memcpy(&w, chars + 8 * j, 8);
        const size_t have = len > 8 * j ? len - 8 * j : 0;
        // On a little-endian word the first bytes in memory are the low ones, so keeping `have`
        // bytes keeps the low 8*have bits. For len 10: word 0 keeps all eight bytes, word 1 keeps
        // two (0xFFFF), and words 2 to 6 become zero.
        const uint64_t keep = have >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * have)) - 1;
        w = foldWord(w) & keep;
        std::memcpy(out + 8 * j, &w, 8);
    }
}

// Appends the slots of songs[0..n-1] to column f; false when the offsets would pass
// 32 bits. Every byte after the last slot is '\0', so the old tail becomes the padding.
bool appendSlots(TSearchColumn& c, const Datenrecord* songs, size_t n, int f)
{
    // The 56-byte read that starts at the Artist field's text stays inside the record it belongs
    // to.
    static_assert(offsetof(Datenrecord, Artist) + 1 + kSlotWords * 8 <= sizeof(Datenrecord));
    // The new slots start where the last slot ends.
    const size_t begin = c.Start.back();
    // Room for the longest texts first, cut back to the real length after.
    const size_t most = begin + n * (sizeof(Tagstring::Chars) + 1);
    // The exact length is summed only when the worst case would pass 32 bits.
    if (most + kColumnTail > std::numeric_limits<uint32_t>::max()) {
        size_t end = begin;
        for (size_t i = 0; i < n; ++i) end += fieldBytes(songs[i], f).size() + 1;
        if (end + kColumnTail > std::numeric_limits<uint32_t>::max()) return false;
    }
    // Worst-case room up front, so the writes need no growth per record; the new bytes are '\0'.
    c.Text.resize(most + kColumnTail);
    char* text = c.Text.data();
    size_t at = begin;
    // The field's text lies at the same offset in every record, so the offset is taken once, from
    // the first.
    const size_t offset = reinterpret_cast<const char*>(&(songs->*kMembers[f]).Chars) - reinterpret_cast<const char*>(songs);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view b = fieldBytes(songs[i], f);
        // The word path writes whole zero words past the slot; the byte path folds the text and
        // writes a single '\0'.
        if constexpr (std::endian::native == std::endian::little)
            foldSlotWords(text + at, reinterpret_cast<const char*>(&songs[i]) + offset, b.size());
        else
            foldInto(text + at, b), text[at + b.size()] = '\0';
        at += b.size() + 1;
        // Start[i+1] is the end of slot i. Appending "ab" then "c" from begin 0 pushes 3, then 5.
        c.Start.push_back(static_cast<uint32_t>(at));
    }
    // Cuts the worst-case room back; the tail bytes are '\0', either from the resize or from the
    // zero words.
    c.Text.resize(at + kColumnTail);
    return true;
}

// An empty column with room for count songs of the longest texts, so filling it never
// moves it; the pages beyond the texts' real length are never touched and take no memory.
void startColumn(TSearchColumn& c, int32_t count)
{
    // Assigning an empty column releases the old buffers before the new room is reserved.
    c = TSearchColumn{};
    c.Start.reserve(static_cast<size_t>(count) + 1);
    AdviseHugePages(c.Start.data(), c.Start.capacity() * sizeof(uint32_t));
    const size_t longest = static_cast<size_t>(count) * (sizeof(Tagstring::Chars) + 1) + kColumnTail;
    // When the worst case passes 32 bits, nothing is reserved, and the text grows as appendSlots
    // needs.
    if (longest <= std::numeric_limits<uint32_t>::max()) {
        c.Text.reserve(longest);
        AdviseHugePages(c.Text.data(), c.Text.capacity());
    }
    emptyColumn(c);
}

// Song i's slot takes its new text when it fits; false when it does not.
bool rewriteSlot(TSearchColumn& c, size_t i, std::string_view b)
{
    // The room includes the slot's '\0' and any padding left by earlier texts, so a slot never
    // moves and later offsets stay put. For a slot holding "abc" (room 4): "abcd" needs 5 and
    // fails; "ab" is folded into two bytes followed by two '\0'.
    const size_t begin = c.Start[i], room = c.Start[i + 1] - begin;
    if (b.size() + 1 > room) return false;
    char* slot = c.Text.data() + begin;
    foldInto(slot, b);
    // Zeroing the rest of the slot leaves no bytes of a longer old text behind.
    std::memset(slot + b.size(), 0, room - b.size());
    return true;
}

// Returns an empty string when the column matches the records, otherwise a message naming the
// column and the first difference. Slots may carry padding, so a slot matches when it holds the
// folded text followed only by '\0', at least one of them.
std::string checkColumn(const TSearchColumn& c, const Datenrecord* songs, int32_t count, TSearchField f)
{
    const std::string name = f == TSearchField::Title ? "title" : f == TSearchField::Album ? "album" : "artist";
    if (c.Start.size() != static_cast<size_t>(count) + 1)
        return name + " column has " + std::to_string(c.Start.size()) + " starts for " + std::to_string(count) + " songs";
    if (c.Start[0] != 0 || c.Text.size() < c.Start.back() + kColumnTail) return name + " column has no room for its tail";
    for (int32_t i = 0; i < count; ++i) {
        const size_t begin = c.Start[i], end = c.Start[i + 1];
        std::string_view b = SearchFieldBytes(songs[i], f);
        bool same = end > begin && end - begin > b.size();
        for (size_t k = 0; same && k < end - begin; ++k)
            same = c.Text[begin + k] == (k < b.size() ? FoldSearchByte(b[k]) : '\0');
        if (!same) return name + " column differs from song " + std::to_string(i);
    }
    for (size_t k = c.Start.back(); k < c.Text.size(); ++k)
        if (c.Text[k] != '\0') return name + " column has bytes after its last slot";
    return {};
}

} // namespace

namespace {
// Below this many records the fold runs inline: a thread would cost more than it saves.
constexpr int32_t kFoldThreadFrom = 4096;
} // namespace

// Rounds bytes up to a multiple of kHugePage, which the mask requires to be a power of two. Memory
// from here goes back only through FreeHugePages, whose aligned delete matches this aligned new.
void* AllocateHugePages(size_t bytes)
{
    bytes = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* p = ::operator new(bytes, std::align_val_t(kHugePage));
    AdviseHugePages(p, bytes);
    return p;
}

void FreeHugePages(void* p)
{
    ::operator delete(p, std::align_val_t(kHugePage));
}

// Sizes the records to count at once, so the reader can fill them in place; each column gets room
// for the worst case.
TSongTableLoad::TSongTableLoad(int32_t count)
{
    auto& v = records_.v_;
    v.reserve(static_cast<size_t>(count));
    v.resize(static_cast<size_t>(count));
    for (TSearchColumn& c : columns_) startColumn(c, count);
    // The thread starts last, once the records and columns it reads exist.
    if (count >= kFoldThreadFrom) folder_ = std::thread([this] { folder(); });
}

TSongTableLoad::~TSongTableLoad()
{
    // Only a thread that is still running needs stopping, as when reading failed before finish.
    if (!folder_.joinable()) return;
    // stop_ is set before arrived_ changes, so the woken wait sees it. SIZE_MAX differs from any
    // byte total already seen, so the wait returns.
    stop_.store(true);
    arrived_.store(SIZE_MAX);
    arrived_.notify_one();
    folder_.join();
}

void TSongTableLoad::Arrived(size_t bytes)
{
    // bytes is the running total read so far; only whole records are folded, so a record split
    // across two blocks waits for the next call.
    if (!folder_.joinable()) return foldUpTo(static_cast<int32_t>(bytes / sizeof(Datenrecord)));
    // The release store publishes the bytes the reader wrote before it; the folder's acquire load
    // pairs with it.
    arrived_.store(bytes, std::memory_order_release);
    arrived_.notify_one();
}

void TSongTableLoad::folder()
{
    const int32_t count = static_cast<int32_t>(records_.v_.size());
    size_t seen = 0;
    // Each round waits until arrived_ moves away from the last total seen, then folds the whole
    // records that total covers. The loop ends when every record is folded, a column failed, or
    // the destructor asks it to stop.
    while (folded_ < count && columnsOk_) {
        arrived_.wait(seen, std::memory_order_acquire);
        if (stop_.load()) return;
        seen = arrived_.load(std::memory_order_acquire);
        try {
            foldUpTo(static_cast<int32_t>(seen / sizeof(Datenrecord)));
        } catch (...) {
            columnsOk_ = false; // out of memory: the columns are built when first asked for
        }
    }
}

void TSongTableLoad::foldUpTo(int32_t complete)
{
    // complete is a record count. Records folded_..complete-1 go to each column. Once a column
    // fails, columnsOk_ stays false and the && skips the rest, while folded_ still advances.
    if (!columnsOk_ || complete <= folded_) return;
    for (int f = 0; f < 3; ++f)
        columnsOk_ = columnsOk_ && appendSlots(columns_[f], records_.v_.data() + folded_,
                                               static_cast<size_t>(complete - folded_), f);
    folded_ = complete;
}

bool TSongTableLoad::finish()
{
    // Must follow the last Arrived: the join waits until the thread has folded every record.
    // Returns true only when all three columns cover every record.
    if (folder_.joinable()) folder_.join();
    return columnsOk_ && folded_ == static_cast<int32_t>(records_.v_.size());
}

TSongTable::TSongTable()
{
    // Empty columns are correct for zero songs, so they start out fresh.
    for (TSearchColumn& c : columns_) emptyColumn(c);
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
    for (int f = 0; f < 3; ++f) {
        columns_[f] = o.columns_[f];
        columnsFresh_[f] = o.columnsFresh_[f];
    }
    paths_ = o.paths_;
    pathsBuilt_ = o.pathsBuilt_;
}

void TSongTable::moveFrom(TSongTable& o)
{
    // The source is left empty, with its columns stale and its paths unbuilt, so a search on it
    // rebuilds instead of reading moved-from columns.
    Songs = std::move(o.Songs);
    count_ = std::exchange(o.count_, 0);
    Dirs = std::move(o.Dirs);
    Dirliste = std::move(o.Dirliste);
    Datenbank = std::move(o.Datenbank);
    for (int f = 0; f < 3; ++f) {
        columns_[f] = std::move(o.columns_[f]);
        columnsFresh_[f] = o.columnsFresh_[f];
        o.columnsFresh_[f] = false;
    }
    paths_ = std::move(o.paths_);
    pathsBuilt_ = std::exchange(o.pathsBuilt_, false);
    o.Songs.v_.clear();
}

void TSongTable::Clear()
{
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    decltype(Songs.v_)().swap(Songs.v_);
    count_ = 0;
    for (int f = 0; f < 3; ++f) {
        emptyColumn(columns_[f]);
        columnsFresh_[f] = true;
    }
    paths_.Clear();
    pathsBuilt_ = false;
}

void TSongTable::Reserve(int32_t n)
{
    if (n > 0) Songs.v_.reserve(static_cast<size_t>(n));
}

void TSongTable::Add(const Datenrecord& r)
{
    auto& v = Songs.v_;
    // The array may be longer than count_; cutting it back makes push_back land at index count_.
    if (v.size() > static_cast<size_t>(count_)) v.resize(static_cast<size_t>(count_));
    v.push_back(r);
    const int32_t i = count_++;
    for (int f = 0; f < 3; ++f) {
        TSearchColumn& c = columns_[f];
        // Only fresh columns that exist take the slot; stale ones get the record at their rebuild.
        // An append past 32 bits empties the column, and Start.empty() then makes later Add and
        // Change calls skip it.
        if (columnsFresh_[f] && !c.Start.empty() && !appendSlots(c, &v[static_cast<size_t>(i)], 1, f))
            c = TSearchColumn{};
    }
    // Inserted after push_back, which may move the records, using the current data pointer.
    if (pathsBuilt_) paths_.Insert(i, v.data());
}

void TSongTable::Change(int32_t i, const Datenrecord& r)
{
    auto& v = Songs.v_;
    Datenrecord& rec = v[static_cast<size_t>(i)];
    const bool pathChanged = pathsBuilt_ && rec.Dateiname.Bytes() != r.Dateiname.Bytes();
    // The old path is erased before rec is overwritten, while its bytes are still there.
    if (pathChanged) paths_.Erase(i, rec.Dateiname.Bytes());
    rec = r;
    if (pathChanged) paths_.Insert(i, v.data());
    for (int f = 0; f < 3; ++f) {
        TSearchColumn& c = columns_[f];
        // A text longer than its slot marks the column stale, and it is rebuilt at the next
        // search.
        if (columnsFresh_[f] && !c.Start.empty() && !rewriteSlot(c, static_cast<size_t>(i), fieldBytes(rec, f)))
            columnsFresh_[f] = false;
    }
}

void TSongTable::recordsMoved()
{
    // Slots and path entries are tied to record positions, so any move drops both: the columns
    // rebuild at the next search, the path index at the next HasPath.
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
    // A raw byte copy; memmove allows the two ranges to overlap.
    std::memmove(s + to, s + from, static_cast<size_t>(count) * sizeof(Datenrecord));
    recordsMoved();
}

void TSongTable::SetCount(int32_t n)
{
    // With 100 records in the array, 150 gives 100 and -1 gives 0. An unchanged count keeps the
    // columns and paths.
    n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(Songs.v_.size()));
    if (n == count_) return;
    count_ = n;
    recordsMoved();
}

void TSongTable::Truncate(int32_t n)
{
    SetCount(n);
    Songs.v_.resize(static_cast<size_t>(count_));
}

void TSongTable::Reorder(int32_t lo, const std::vector<uint32_t>& from)
{
    // One cycle at a time with a single spare record.
    Datenrecord* songs = Songs.v_.data() + lo;
    // from[k] is the position, relative to lo, of the record that goes to k, so the new record k
    // is the old record from[k]; from must be a permutation. For {2,0,1}: the spare holds old 0,
    // songs[0] gets old 2, songs[2] gets old 1, and songs[1] gets the spare.
    const size_t n = from.size();
    std::vector<bool> done(n, false);
    bool moved = false;
    for (size_t start = 0; start < n; ++start) {
        if (done[start] || from[start] == start) {
            done[start] = true;
            continue;
        }
        moved = true;
        const Datenrecord spare = songs[start];
        size_t k = start;
        for (;;) {
            done[k] = true;
            const size_t src = from[k];
            if (src == start) {
                songs[k] = spare;
                break;
            }
            songs[k] = songs[src];
            k = src;
        }
    }
    // An identity order keeps the columns and paths.
    if (!moved) return;
    // Rebuilt at the next search: cheaper than moving the slots of a large sort, whose
    // reads of the old slots go all over the column.
    std::fill(std::begin(columnsFresh_), std::end(columnsFresh_), false);
    if (pathsBuilt_) paths_.Renumber(lo, from);
}

void TSongTable::Load(TSongTableLoad&& load)
{
    // finish joins the folding thread before records_ and columns_ are moved out. Columns are
    // taken only when fully folded; otherwise they stay empty and stale until the first search.
    const bool folded = load.finish();
    Songs = std::move(load.records_);
    count_ = static_cast<int32_t>(Songs.v_.size());
    for (int f = 0; f < 3; ++f) {
        columns_[f] = folded ? std::move(load.columns_[f]) : TSearchColumn{};
        columnsFresh_[f] = folded;
    }
    paths_.Clear();
    pathsBuilt_ = false;
}

bool TSongTable::HasPath(std::string_view path) const
{
    // The path index is built on the first call after it was dropped.
    if (!pathsBuilt_) {
        paths_.Build(Songs.data(), count_);
        pathsBuilt_ = true;
    }
    return paths_.Contains(path, Songs.data());
}

TSearchColumnView TSongTable::SearchColumn(TSearchField f) const
{
    // A stale column triggers the rebuild of every stale column, not only f.
    if (!columnsFresh_[static_cast<int>(f)]) rebuildStaleColumns();
    return columns_[static_cast<int>(f)].View();
}

void TSongTable::rebuildStaleColumns() const
{
    // ok[f] marks the columns being rebuilt and stays true while their appends succeed.
    bool ok[3];
    for (int f = 0; f < 3; ++f)
        if ((ok[f] = !columnsFresh_[f])) startColumn(columns_[f], count_);
    // A few hundred records at a time, so the three columns read them from the cache.
    constexpr int32_t kChunk = 512;
    // With 1200 records the chunks are 512, 512 and 176, each appended to every column being
    // rebuilt before the next chunk.
    for (int32_t lo = 0; lo < count_; lo += kChunk)
        for (int f = 0; f < 3; ++f)
            if (ok[f] && !columnsFresh_[f])
                ok[f] = appendSlots(columns_[f], Songs.data() + lo, static_cast<size_t>(std::min(kChunk, count_ - lo)), f);
    for (int f = 0; f < 3; ++f) {
        if (columnsFresh_[f]) continue;
        // A column that failed is left empty but marked fresh, so searches do not retry it until a
        // change marks it stale again.
        if (!ok[f]) columns_[f] = TSearchColumn{};
        columnsFresh_[f] = true;
    }
}

std::string TSongTable::CheckConsistency() const
{
    // Returns the first problem found, or an empty string. Stale columns and emptied columns are
    // skipped.
    if (count_ < 0 || static_cast<size_t>(count_) > Songs.size())
        return "Anzahl " + std::to_string(count_) + " with " + std::to_string(Songs.size()) + " records";
    for (int f = 0; f < 3; ++f) {
        if (!columnsFresh_[f] || columns_[f].Start.empty()) continue;
        if (std::string d = checkColumn(columns_[f], Songs.data(), count_, kFields[f]); !d.empty()) return d;
    }
    if (pathsBuilt_) return paths_.Check(Songs.data(), count_);
    return {};
}

size_t TSongTable::MemoryBytes() const
{
    size_t bytes = Songs.v_.capacity() * sizeof(Datenrecord) + paths_.Bytes();
    // Columns count their used size; records count their capacity.
    for (const TSearchColumn& c : columns_) bytes += c.Text.size() + c.Start.size() * sizeof(uint32_t);
    return bytes;
}
