#include "catalogue/store/path_table.h"

#include <functional>

namespace {
// At most four entries in five slots: a miss (the common case of an append) stays a
// short walk over hashes that lie side by side.
size_t slotsFor(size_t entries)
{
    return std::max<size_t>(16, entries + entries / 4 + 1);
}
} // namespace

uint32_t TPathTable::Hash(std::string_view path)
{
    const uint64_t h = std::hash<std::string_view>{}(path);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

void TPathTable::Build(const Datenrecord* songs, int32_t count)
{
    slots_.assign(slotsFor(static_cast<size_t>(count)), Slot{0, kEmpty});
    used_ = 0;
    for (int32_t i = 0; i < count; ++i) {
        place(Slot{Hash(songs[i].Dateiname.Bytes()), static_cast<uint32_t>(i)});
        ++used_;
    }
}

void TPathTable::Clear()
{
    std::vector<Slot>().swap(slots_);
    used_ = 0;
}

bool TPathTable::Contains(std::string_view path, const Datenrecord* songs) const
{
    if (slots_.empty()) return false;
    const uint32_t h = Hash(path);
    for (size_t s = home(h);; s = next(s)) {
        const Slot& slot = slots_[s];
        if (slot.Index == kEmpty) return false;
        if (slot.Hash == h && songs[slot.Index].Dateiname.Bytes() == path) return true;
    }
}

void TPathTable::Insert(int32_t index, const Datenrecord* songs)
{
    if (static_cast<size_t>(used_ + 1) * 5 > slots_.size() * 4) rehash(slotsFor(static_cast<size_t>(used_) * 2 + 1));
    place(Slot{Hash(songs[index].Dateiname.Bytes()), static_cast<uint32_t>(index)});
    ++used_;
}

size_t TPathTable::find(int32_t index, uint32_t hash) const
{
    if (slots_.empty()) return SIZE_MAX;
    for (size_t s = home(hash);; s = next(s)) {
        if (slots_[s].Index == kEmpty) return SIZE_MAX;
        if (slots_[s].Index == static_cast<uint32_t>(index)) return s;
    }
}

void TPathTable::Erase(int32_t index, std::string_view path)
{
    size_t hole = find(index, Hash(path));
    if (hole == SIZE_MAX) return;
    --used_;
    // Backward shift: an entry behind the hole moves into it unless its home lies
    // between the hole and itself, so every probe still reaches every entry.
    for (size_t s = next(hole);; s = next(s)) {
        if (slots_[s].Index == kEmpty) break;
        const size_t h = home(slots_[s].Hash);
        const bool stays = hole <= s ? (hole < h && h <= s) : (hole < h || h <= s);
        if (stays) continue;
        slots_[hole] = slots_[s];
        hole = s;
    }
    slots_[hole] = Slot{0, kEmpty};
}

void TPathTable::Renumber(int32_t lo, const std::vector<uint32_t>& from)
{
    std::vector<uint32_t> to(from.size());
    for (size_t k = 0; k < from.size(); ++k) to[from[k]] = static_cast<uint32_t>(k);
    const uint32_t begin = static_cast<uint32_t>(lo), end = begin + static_cast<uint32_t>(from.size());
    for (Slot& s : slots_)
        if (s.Index != kEmpty && s.Index >= begin && s.Index < end) s.Index = begin + to[s.Index - begin];
}

void TPathTable::place(Slot slot)
{
    size_t s = home(slot.Hash);
    while (slots_[s].Index != kEmpty) s = next(s);
    slots_[s] = slot;
}

void TPathTable::rehash(size_t slots)
{
    std::vector<Slot> old(slots, Slot{0, kEmpty});
    old.swap(slots_);
    for (const Slot& s : old)
        if (s.Index != kEmpty) place(s);
}

std::string TPathTable::Check(const Datenrecord* songs, int32_t count) const
{
    if (used_ != count) return "path table holds " + std::to_string(used_) + " entries for " + std::to_string(count) + " songs";
    int32_t occupied = 0;
    for (const Slot& s : slots_)
        if (s.Index != kEmpty) ++occupied;
    if (occupied != used_) return "path table counts " + std::to_string(used_) + " entries but holds " + std::to_string(occupied);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t h = Hash(songs[i].Dateiname.Bytes());
        const size_t s = find(i, h);
        if (s == SIZE_MAX || slots_[s].Hash != h) return "path of song " + std::to_string(i) + " is not in the path table";
    }
    return {};
}
