#pragma once
// Which paths the song table holds: a flat open-addressing table of (hash, record
// index) pairs that compares against the record's own path bytes, so no path is
// stored a second time. Paths are raw bytes; membership is byte-exact.
// One slot per distinct path; further records with that path hang in a ring beside
// it, so many records sharing a path cost no longer probes.
#include "catalogue/store/datenrecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TPathTable {
public:
    static uint32_t Hash(std::string_view path);

    // One entry for each of songs[0..count-1].
    void Build(const Datenrecord* songs, int32_t count);
    // Empty, its memory given back.
    void Clear();

    bool Contains(std::string_view path, const Datenrecord* songs) const;
    // The entry of record index, whose path is songs[index].Dateiname.
    void Insert(int32_t index, const Datenrecord* songs);
    // Takes out the entry of record index, whose path was path.
    void Erase(int32_t index, std::string_view path);
    // Records lo + from[k] moved to lo + k.
    void Renumber(int32_t lo, const std::vector<uint32_t>& from);

    int32_t Size() const { return used_; }
    size_t Bytes() const;

    // Empty when the entries are exactly songs[0..count-1], else the first difference.
    std::string Check(const Datenrecord* songs, int32_t count) const;

private:
    struct Slot {
        uint32_t Hash;
        uint32_t Index; // kEmpty for a free slot
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;

    size_t home(uint32_t hash) const { return static_cast<size_t>((uint64_t{hash} * slots_.size()) >> 32); }
    size_t next(size_t s) const { return s + 1 == slots_.size() ? 0 : s + 1; }
    // The slot of path, else SIZE_MAX with stop at the free slot that ends its probe.
    size_t lookup(std::string_view path, uint32_t hash, const Datenrecord* songs, size_t& stop) const;
    size_t find(int32_t index, uint32_t hash) const;
    void place(Slot s);
    void rehash(size_t slots);
    void removeSlot(size_t hole);
    void unlink(uint32_t index);

    // Ring of the records that share one path, the slot's record among them; a path
    // held by one record only has no ring.
    struct Link {
        uint32_t Prev;
        uint32_t Next;
    };

    std::vector<Slot> slots_;
    std::unordered_map<uint32_t, Link> rings_;
    int32_t used_ = 0;     // entries
    int32_t distinct_ = 0; // occupied slots
};
