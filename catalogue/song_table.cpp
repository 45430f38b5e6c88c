#include "catalogue/song_table.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/mman.h>

namespace {

constexpr TSearchField kFields[3] = {TSearchField::Title, TSearchField::Album, TSearchField::Artist};

// A large catalogue is touched page by page on load; huge pages make that several times cheaper.
void adviseHugePages(const void* p, size_t bytes)
{
    constexpr uintptr_t kHuge = 2u << 20;
    uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void emptyColumn(TSearchColumn& c)
{
    c.Text.assign(kColumnTail, '\0');
    c.Start.assign(1, 0);
}

// Appends the slots of songs[0..n-1]; false when the offsets would pass 32 bits.
// Every byte after the last slot is '\0', so the old tail becomes the new padding.
bool appendSlots(TSearchColumn& c, const Datenrecord* songs, size_t n, TSearchField f)
{
    size_t end = c.Start.back();
    for (size_t i = 0; i < n; ++i) end += SearchFieldBytes(songs[i], f).size() + 1;
    if (end + kColumnTail > std::numeric_limits<uint32_t>::max()) return false;
    c.Text.resize(end + kColumnTail);
    char* text = c.Text.data();
    size_t at = c.Start.back();
    for (size_t i = 0; i < n; ++i) {
        std::string_view b = SearchFieldBytes(songs[i], f);
        std::transform(b.begin(), b.end(), text + at, FoldSearchByte);
        at += b.size() + 1;
        c.Start.push_back(static_cast<uint32_t>(at));
    }
    return true;
}

// Song i's slot takes its new text when it fits; false when it does not.
bool rewriteSlot(TSearchColumn& c, size_t i, std::string_view b)
{
    const size_t begin = c.Start[i], room = c.Start[i + 1] - begin;
    if (b.size() + 1 > room) return false;
    char* slot = c.Text.data() + begin;
    std::transform(b.begin(), b.end(), slot, FoldSearchByte);
    std::memset(slot + b.size(), 0, room - b.size());
    return true;
}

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

TSongTableLoad::TSongTableLoad(int32_t count)
{
    auto& v = records_.v_;
    v.reserve(static_cast<size_t>(count));
    adviseHugePages(v.data(), static_cast<size_t>(count) * sizeof(Datenrecord));
    v.resize(static_cast<size_t>(count));
    for (TSearchColumn& c : columns_) {
        emptyColumn(c);
        c.Start.reserve(static_cast<size_t>(count) + 1);
        adviseHugePages(c.Start.data(), c.Start.capacity() * sizeof(uint32_t));
    }
}

void TSongTableLoad::Arrived(size_t bytes)
{
    const int32_t complete = static_cast<int32_t>(bytes / sizeof(Datenrecord));
    if (!columnsOk_ || complete <= folded_) return;
    const bool first = folded_ == 0;
    const size_t total = records_.v_.size();
    for (int f = 0; f < 3; ++f) {
        TSearchColumn& c = columns_[f];
        columnsOk_ = columnsOk_ && appendSlots(c, records_.v_.data() + folded_, static_cast<size_t>(complete - folded_), kFields[f]);
        // The first block's texts give the size of the whole column, with a little room.
        if (columnsOk_ && first && static_cast<size_t>(complete) < total) {
            const double perSong = double(c.Start.back()) / complete;
            c.Text.reserve(static_cast<size_t>(perSong * 1.03 * double(total)) + kColumnTail + 4096);
            adviseHugePages(c.Text.data(), c.Text.capacity());
        }
    }
    folded_ = complete;
    if (!columnsOk_)
        for (TSearchColumn& c : columns_) c = TSearchColumn{};
}

TSongTable::TSongTable()
{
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
    if (v.size() > static_cast<size_t>(count_)) v.resize(static_cast<size_t>(count_));
    v.push_back(r);
    const int32_t i = count_++;
    for (int f = 0; f < 3; ++f) {
        TSearchColumn& c = columns_[f];
        if (columnsFresh_[f] && !c.Start.empty() && !appendSlots(c, &v[static_cast<size_t>(i)], 1, kFields[f]))
            c = TSearchColumn{};
    }
    if (pathsBuilt_) paths_.Insert(i, v.data());
}

void TSongTable::Change(int32_t i, const Datenrecord& r)
{
    auto& v = Songs.v_;
    Datenrecord& rec = v[static_cast<size_t>(i)];
    const bool pathChanged = pathsBuilt_ && rec.Dateiname.Bytes() != r.Dateiname.Bytes();
    if (pathChanged) paths_.Erase(i, rec.Dateiname.Bytes());
    rec = r;
    if (pathChanged) paths_.Insert(i, v.data());
    for (int f = 0; f < 3; ++f) {
        TSearchColumn& c = columns_[f];
        if (columnsFresh_[f] && !c.Start.empty() && !rewriteSlot(c, static_cast<size_t>(i), SearchFieldBytes(rec, kFields[f])))
            columnsFresh_[f] = false;
    }
}

void TSongTable::recordsMoved()
{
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
    std::memmove(s + to, s + from, static_cast<size_t>(count) * sizeof(Datenrecord));
    recordsMoved();
}

void TSongTable::SetCount(int32_t n)
{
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
    if (!moved) return;
    std::fill(std::begin(columnsFresh_), std::end(columnsFresh_), false);
    if (pathsBuilt_) paths_.Renumber(lo, from);
}

void TSongTable::Load(TSongTableLoad&& load)
{
    Songs = std::move(load.records_);
    count_ = static_cast<int32_t>(Songs.v_.size());
    const bool folded = load.columnsOk_ && load.folded_ == count_;
    for (int f = 0; f < 3; ++f) {
        columns_[f] = folded ? std::move(load.columns_[f]) : TSearchColumn{};
        columnsFresh_[f] = folded || !load.columnsOk_;
    }
    paths_.Clear();
    pathsBuilt_ = false;
}

bool TSongTable::HasPath(std::string_view path) const
{
    if (!pathsBuilt_) {
        paths_.Build(Songs.data(), count_);
        pathsBuilt_ = true;
    }
    return paths_.Contains(path, Songs.data());
}

TSearchColumnView TSongTable::SearchColumn(TSearchField f) const
{
    const int k = static_cast<int>(f);
    if (!columnsFresh_[k]) {
        if (!columns_[k].Build(Songs.data(), count_, f)) columns_[k] = TSearchColumn{};
        columnsFresh_[k] = true;
    }
    return columns_[k].View();
}

std::string TSongTable::CheckConsistency() const
{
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
    for (const TSearchColumn& c : columns_) bytes += c.Text.capacity() + c.Start.capacity() * sizeof(uint32_t);
    return bytes;
}
