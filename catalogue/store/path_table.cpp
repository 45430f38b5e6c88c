/*
 * Records which paths the song table holds. Each distinct path gets one open-addressing slot in
 * slots_, holding the path's hash and the index of a record whose Dateiname supplies the bytes to
 * compare. Further records with that path are linked in rings_, a map from record index to its
 * Prev/Next neighbours. Build fills everything at once, while Insert, Erase and Renumber follow
 * single changes and must get the same songs array the entries point into. Linear probing with
 * backward-shift removal keeps every probe chain unbroken without tombstones; used_ counts all
 * entries, distinct_ the occupied slots.
 */
#include "catalogue/store/path_table.h"

#include <functional>

namespace {
// At most four entries in five slots: a miss (the common case of an append) stays a
// short walk over hashes that lie side by side.
size_t slotsFor(size_t entries)
{
    // Example: 100 entries give 100 + 25 + 1 = 126 slots, about 79% full; below a dozen entries
    // the floor of 16 decides. Since 4 * (c + c/4 + 1) >= 5c for every c, Build's Inserts never
    // trigger a rehash.
    return std::max<size_t>(16, entries + entries / 4 + 1);
}
} // namespace

uint32_t TPathTable::Hash(std::string_view path)
{
    const uint64_t h = std::hash<std::string_view>{}(path);
    // The high half is folded into the low one, so both halves of the 64-bit hash reach the 32
    // bits that home scales by the slot count.
    return static_cast<uint32_t>(h ^ (h >> 32));
}

void TPathTable::Build(const Datenrecord* songs, int32_t count)
{
    slots_.assign(slotsFor(static_cast<size_t>(count)), Slot{0, kEmpty});
    rings_.clear();
    used_ = 0;
    distinct_ = 0;
    for (int32_t i = 0; i < count; ++i) Insert(i, songs);
}

void TPathTable::Clear()
{
    // Swapping with empty temporaries releases the capacity, which clear() would keep.
    std::vector<Slot>().swap(slots_);
    std::unordered_map<uint32_t, Link>().swap(rings_);
    used_ = 0;
    distinct_ = 0;
}

size_t TPathTable::Bytes() const
{
    // A ring entry costs a hash node and its share of the buckets.
    constexpr size_t kNode = sizeof(void*) + sizeof(std::pair<const uint32_t, Link>);
    // Capacity rather than size, because reserved but unused slots take memory too.
    return slots_.capacity() * sizeof(Slot) + rings_.size() * kNode + rings_.bucket_count() * sizeof(void*);
}

size_t TPathTable::lookup(std::string_view path, uint32_t hash, const Datenrecord* songs, size_t& stop) const
{
    // The loop always ends: Insert keeps at most four of five slots filled, so a free slot lies
    // ahead. The stored hash is compared first, so colliding paths rarely cost a read of the
    // record's bytes.
    for (size_t s = home(hash);; s = next(s)) {
        const Slot& slot = slots_[s];
        if (slot.Index == kEmpty) {
            stop = s;
            return SIZE_MAX;
        }
        if (slot.Hash == hash && songs[slot.Index].Dateiname.Bytes() == path) return s;
    }
}

bool TPathTable::Contains(std::string_view path, const Datenrecord* songs) const
{
    // Without slots, home yields 0 and slots_[0] does not exist.
    if (slots_.empty()) return false;
    size_t stop;
    return lookup(path, Hash(path), songs, stop) != SIZE_MAX;
}

void TPathTable::Insert(int32_t index, const Datenrecord* songs)
{
    const uint32_t i = static_cast<uint32_t>(index);
    const std::string_view path = songs[index].Dateiname.Bytes();
    const uint32_t h = Hash(path);
    size_t stop = SIZE_MAX;
    const size_t s = slots_.empty() ? SIZE_MAX : lookup(path, h, songs, stop);
    ++used_;
    if (s != SIZE_MAX) {
        // Joins the ring of its path, just behind the slot's record.
        const uint32_t head = slots_[s].Index;
        // The first duplicate turns the head into a one-record ring pointing at itself, and the
        // new record is spliced in after it. Example: head 5, new 9: {5,5}, then 9 = {5,5}, 5.Next
        // = 9, 5.Prev = 9.
        Link& headLink = rings_.try_emplace(head, Link{head, head}).first->second;
        const uint32_t after = headLink.Next;
        rings_.emplace(i, Link{head, after});
        headLink.Next = i;
        rings_[after].Prev = i;
        return;
    }
    // A new distinct path that would push the load past 4/5 grows the table to about 2.5 times the
    // distinct paths.
    if (static_cast<size_t>(distinct_ + 1) * 5 > slots_.size() * 4) {
        rehash(slotsFor(static_cast<size_t>(distinct_) * 2 + 1));
        // stop indexes the old layout, so the new slot is found by probing again.
        place(Slot{h, i});
    } else {
        slots_[stop] = Slot{h, i};
    }
    ++distinct_;
}

size_t TPathTable::find(int32_t index, uint32_t hash) const
{
    if (slots_.empty()) return SIZE_MAX;
    // Matches the record index rather than the path bytes, so Erase can be called after the
    // record's path has already changed. Only a ring's head sits in a slot.
    for (size_t s = home(hash);; s = next(s)) {
        if (slots_[s].Index == kEmpty) return SIZE_MAX;
        if (slots_[s].Index == static_cast<uint32_t>(index)) return s;
    }
}

void TPathTable::unlink(uint32_t index)
{
    const auto it = rings_.find(index);
    const Link l = it->second;
    rings_.erase(it);
    Link& after = rings_[l.Next];
    after.Prev = l.Prev;
    rings_[l.Prev].Next = l.Next;
    // A path left to one record needs no ring.
    if (after.Next == l.Next) rings_.erase(l.Next);
}

void TPathTable::Erase(int32_t index, std::string_view path)
{
    const uint32_t i = static_cast<uint32_t>(index);
    const size_t s = find(index, Hash(path));
    const bool inRing = rings_.count(i) != 0;
    // Neither a slot head nor a ring member: the record was never counted, so nothing changes.
    if (s == SIZE_MAX && !inRing) return;
    --used_;
    if (!inRing) {
        removeSlot(s);
        return;
    }
    // Another record of the ring takes over the slot: its path is the same bytes.
    if (s != SIZE_MAX) slots_[s].Index = rings_.find(i)->second.Next;
    unlink(i);
}

void TPathTable::removeSlot(size_t hole)
{
    --distinct_;
    // Backward shift: an entry behind the hole moves into it unless its home lies
    // between the hole and itself, so every probe still reaches every entry.
    for (size_t s = next(hole);; s = next(s)) {
        if (slots_[s].Index == kEmpty) break;
        const size_t h = home(slots_[s].Hash);
        // Tests whether the home h lies cyclically in (hole, s]. Example with 16 slots, hole 3: an
        // entry at 5 with home 4 stays; an entry at 6 with home 2 moves to 3.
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
    // Inverts the permutation: to[j] is the new offset of the record that sat at lo + j. Example,
    // lo 10, from {2,0,1}: to[2] = 0, so record 12 becomes 10.
    for (size_t k = 0; k < from.size(); ++k) to[from[k]] = static_cast<uint32_t>(k);
    const uint32_t begin = static_cast<uint32_t>(lo), end = begin + static_cast<uint32_t>(from.size());
    auto moved = [&](uint32_t index) { return index >= begin && index < end ? begin + to[index - begin] : index; };
    // Slots keep their positions, since hashes depend only on path bytes.
    for (Slot& s : slots_)
        if (s.Index != kEmpty) s.Index = moved(s.Index);
    if (rings_.empty()) return;
    // A new map, because renamed keys could clash with keys not yet moved.
    std::unordered_map<uint32_t, Link> rings;
    rings.reserve(rings_.size());
    for (const auto& [index, l] : rings_) rings.emplace(moved(index), Link{moved(l.Prev), moved(l.Next)});
    rings_.swap(rings);
}

void TPathTable::place(Slot slot)
{
    // Used only for paths known to be absent, so no byte comparison is needed.
    size_t s = home(slot.Hash);
    while (slots_[s].Index != kEmpty) s = next(s);
    slots_[s] = slot;
}

void TPathTable::rehash(size_t slots)
{
    std::vector<Slot> old(slots, Slot{0, kEmpty});
    old.swap(slots_);
    // The stored hashes suffice; no record is read while rehashing.
    for (const Slot& s : old)
        if (s.Index != kEmpty) place(s);
}

std::string TPathTable::Check(const Datenrecord* songs, int32_t count) const
{
    if (used_ != count) return "path table holds " + std::to_string(used_) + " entries for " + std::to_string(count) + " songs";
    int32_t occupied = 0;
    for (const Slot& s : slots_)
        if (s.Index != kEmpty) ++occupied;
    if (occupied != distinct_) return "path table counts " + std::to_string(distinct_) + " paths but holds " + std::to_string(occupied);
    const auto song = [](uint32_t i) { return "song " + std::to_string(i); };
    std::vector<bool> seen(static_cast<size_t>(count), false);
    size_t ringEntries = 0;
    for (size_t s = 0; s < slots_.size(); ++s) {
        const uint32_t head = slots_[s].Index;
        if (head == kEmpty) continue;
        if (head >= static_cast<uint32_t>(count) || seen[head]) return "path table holds " + song(head) + " wrongly";
        const std::string_view path = songs[head].Dateiname.Bytes();
        size_t stop;
        // Probing from the stored hash must end at this very slot, which proves both the hash and
        // that the slot is reachable.
        if (slots_[s].Hash != Hash(path) || lookup(path, slots_[s].Hash, songs, stop) != s)
            return "path of " + song(head) + " is not found at its slot";
        seen[head] = true;
        const auto ring = rings_.find(head);
        if (ring == rings_.end()) continue;
        ++ringEntries;
        for (uint32_t prev = head, i = ring->second.Next; i != head; prev = i, i = rings_.find(i)->second.Next) {
            const auto it = rings_.find(i);
            // The count bound stops a ring that never returns to its head.
            if (it == rings_.end() || it->second.Prev != prev || i >= static_cast<uint32_t>(count) || seen[i] ||
                ringEntries >= rings_.size())
                return "ring of " + song(head) + " is broken at " + song(i);
            if (songs[i].Dateiname.Bytes() != path) return "path of " + song(i) + " differs from its ring's";
            seen[i] = true;
            ++ringEntries;
        }
    }
    // Ring entries no slot head reached.
    if (ringEntries != rings_.size()) return "path table holds " + std::to_string(rings_.size() - ringEntries) + " stray ring entries";
    for (int32_t i = 0; i < count; ++i)
        if (!seen[static_cast<size_t>(i)]) return "path of song " + std::to_string(i) + " is not in the path table";
    return {};
}
