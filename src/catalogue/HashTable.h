#pragma once
// Open-addressing hash table with double hashing, keyed by type ID. Not owning.
//
// The capacity is fixed at creation (the largest prime not above the requested size)
// and the probe order is that of the earlier program, so catalogues of the original
// size keep their slot order, which is the save order of the item files. Unlike the
// earlier table it never drops an entry: once an insert would fill it beyond two
// thirds, it grows to the largest prime not above twice its capacity and re-inserts
// its entries in slot order.

#include <cstdint>
#include <vector>

class CatalogueItem;

class HashTable {
public:
    HashTable(std::int32_t size, bool roundToPrime);

    // False when the key is already present (the existing pair stays).
    bool Insert(std::int32_t key, CatalogueItem* value);
    CatalogueItem* Lookup(std::int32_t key) const;
    CatalogueItem* SlotValue(std::int32_t index) const;
    std::int32_t SlotKey(std::int32_t index) const;
    std::int32_t Capacity() const { return static_cast<std::int32_t>(slots_.size()); }
    std::int32_t Count() const { return count_; }

    // The largest prime in 2..size, or 0 when there is none.
    static std::int32_t LargestPrimeAtMost(std::int32_t size);

private:
    struct Slot {
        std::int32_t Key = -1;
        CatalogueItem* Value = nullptr;
    };
    // The slot holding the key, else the first empty slot of its probe sequence, else -1.
    std::int32_t FindSlot(std::int32_t key) const;
    bool Place(std::int32_t key, CatalogueItem* value);
    void Grow();

    std::vector<Slot> slots_;
    std::int32_t count_ = 0;
};
