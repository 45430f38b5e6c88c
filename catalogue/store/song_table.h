#pragma once
// The catalogue in memory: the song table and the lists that go with it. Records are
// read freely (Songs[i], Anzahl); every change goes through the table's operations,
// which keep the search columns and the path table in step with the records.
#include "catalogue/store/datenrecord.h"
#include "catalogue/store/path_table.h"
#include "catalogue/store/search_columns.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Memory of kHugePage or more that starts and ends on huge-page boundaries and is
// advised to use huge pages: first touches of fresh 4 KiB pages cost a scan or a load
// more than all their other work.
inline constexpr size_t kHugePage = size_t{2} << 20;
void* AllocateHugePages(size_t bytes);
void FreeHugePages(void* p);

// Growing the record array leaves the new records unwritten: a load reads over them
// at once, and an add writes the whole record (padding and unused bytes included).
template <class T>
struct TRecordAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = TRecordAllocator<U>;
    };
    TRecordAllocator() = default;
    template <class U>
    TRecordAllocator(const TRecordAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n)
    {
        if (n * sizeof(T) < kHugePage) return std::allocator<T>::allocate(n);
        return static_cast<T*>(AllocateHugePages(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n)
    {
        if (n * sizeof(T) < kHugePage) return std::allocator<T>::deallocate(p, n);
        FreeHugePages(p);
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

// The records of the table, readable only: Songs[i], data(), size().
class TRecordArray {
public:
    const Datenrecord& operator[](size_t i) const { return v_[i]; }
    const Datenrecord* data() const { return v_.data(); }
    size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    const Datenrecord* begin() const { return v_.data(); }
    const Datenrecord* end() const { return v_.data() + v_.size(); }

private:
    friend struct TSongTable;
    friend class TSongTableLoad;
    TRecordArray() = default;
    TRecordArray(const TRecordArray&) = default;
    TRecordArray(TRecordArray&&) noexcept = default;
    TRecordArray& operator=(const TRecordArray&) = default;
    TRecordArray& operator=(TRecordArray&&) noexcept = default;

    std::vector<Datenrecord, TRecordAllocator<Datenrecord>> v_;
};

// A catalogue file on its way in: its records arrive as raw bytes in file order. A
// helper thread folds the search columns from the records that have arrived while the
// next ones are read, so the fold costs the load no time of its own. The table takes
// it whole (TSongTable::Load) or not at all.
class TSongTableLoad {
public:
    explicit TSongTableLoad(int32_t count);
    ~TSongTableLoad();
    TSongTableLoad(const TSongTableLoad&) = delete;
    TSongTableLoad& operator=(const TSongTableLoad&) = delete;

    char* Bytes() { return reinterpret_cast<char*>(records_.v_.data()); }
    size_t Size() const { return records_.v_.size() * sizeof(Datenrecord); }
    // The first `bytes` bytes are in.
    void Arrived(size_t bytes);

private:
    friend struct TSongTable;
    void foldUpTo(int32_t complete);
    void folder();
    // Waits until every record is folded; false when the columns could not be made.
    bool finish();

    TRecordArray records_;
    TSearchColumn columns_[3];
    bool columnsOk_ = true;
    int32_t folded_ = 0;
    std::atomic<size_t> arrived_{0};
    std::atomic<bool> stop_{false};
    std::thread folder_;
};

struct TSongTable {
    // Songs.size() is Anzahl: records 0..Anzahl-1 are the catalogue.
    TRecordArray Songs;

private:
    int32_t count_ = 0;

public:
    const int32_t& Anzahl = count_;
    std::vector<std::string> Dirs;     // folders chosen for a scan
    std::vector<std::string> Dirliste; // folders collected in folder mode
    std::string Datenbank;             // SettingsFolder + "mp3.db"
    // Where a Datenbank that failed to load goes before the first save over it (empty: none).
    std::string DatenbankAside;

    TSongTable();
    TSongTable(const TSongTable& o);
    TSongTable(TSongTable&& o) noexcept;
    TSongTable& operator=(const TSongTable& o);
    TSongTable& operator=(TSongTable&& o) noexcept;

    // No songs, no memory held for them.
    void Clear();
    // Room for n songs in all, so adds up to n move no record.
    void Reserve(int32_t n);
    // Appends r whole as song Anzahl.
    void Add(const Datenrecord& r);
    // Song i becomes r, path included.
    void Change(int32_t i, const Datenrecord& r);
    // For the removal passes: song `to` becomes a copy of song `from` (whole), and
    // count songs from `from` on move to `to` (overlap allowed).
    void CopyRecord(int32_t to, int32_t from);
    void MoveRecords(int32_t to, int32_t from, int32_t count);
    // Anzahl becomes n (at most the records present); the records stay until
    // Truncate, so a pass can close its holes after counting a removal.
    void SetCount(int32_t n);
    // Keeps songs 0..n-1 and frees the rest.
    void Truncate(int32_t n);
    // Song lo + k becomes the song that was at lo + from[k].
    void Reorder(int32_t lo, const std::vector<uint32_t>& from);
    // Takes a whole catalogue read from its file.
    void Load(TSongTableLoad&& load);

    // Whether a song has exactly these path bytes.
    bool HasPath(std::string_view path) const;
    // The folded search column of field f over Songs[0..Anzahl-1].
    TSearchColumnView SearchColumn(TSearchField f) const;

    // Empty when the search columns and the path table agree with the records, else
    // the first difference. Only what is built is compared.
    std::string CheckConsistency() const;
    // Bytes the songs take: records, search columns (their texts; room reserved beyond
    // them is address space only), path table.
    size_t MemoryBytes() const;

private:
    void copyFrom(const TSongTable& o);
    void moveFrom(TSongTable& o);
    void recordsMoved();
    void rebuildStaleColumns() const;

    // A stale column is rebuilt at the next SearchColumn; a fresh one without slots
    // is unavailable (offsets beyond 32 bits).
    mutable TSearchColumn columns_[3];
    mutable bool columnsFresh_[3] = {false, false, false};
    // Built at the first look-up, kept by adds and changes, dropped by the rest.
    mutable TPathTable paths_;
    mutable bool pathsBuilt_ = false;
};
