/*
 * Maps type IDs to item pointers in a vector of slots probed by double hashing, with key -1
 * marking an empty slot. Insert checks Lookup, grows once the table would pass two thirds full,
 * then Place writes the first free slot FindSlot reports. Grow rebuilds the table through Place in
 * old slot order. SlotKey and SlotValue let callers walk the slots by index.
 */
#include "catalogue/HashTable.h"

#include <algorithm>

// A sieve over 0..size, then a scan down from size: 10 gives 7, 13 gives 13 and 1 gives 0. i is
// 64-bit so i*i cannot overflow.
std::int32_t HashTable::LargestPrimeAtMost(std::int32_t size) {
    if (size < 2) return 0;
    std::vector<bool> composite(static_cast<std::size_t>(size) + 1, false);
    for (std::int64_t i = 2; i * i <= size; ++i) {
        if (composite[i]) continue;
        for (std::int64_t j = i * i; j <= size; j += i) composite[j] = true;
    }
    for (std::int32_t n = size; n >= 2; --n)
        if (!composite[n]) return n;
    return 0;
}

HashTable::HashTable(std::int32_t size, bool roundToPrime) {
    std::int32_t capacity = size;
    if (roundToPrime) {
        const std::int32_t prime = LargestPrimeAtMost(size);
        if (prime > 0) capacity = prime;
    }
    // At least one slot, so FindSlot never takes a key modulo zero.
    slots_.resize(static_cast<std::size_t>(std::max(capacity, 1)));
}

std::int32_t HashTable::FindSlot(std::int32_t key) const {
    const std::int32_t c = Capacity();
    const std::int32_t h1 = key % c;
    // The step lies in 1..c-1 and is never zero: with c = 7 and key 10, h1 = 3 and h2 = 5, so the
    // probes run 3, 1, 6, 4 and on.
    const std::int32_t h2 = c > 1 ? (key % (c - 1)) + 1 : 1;
    for (std::int64_t i = 0; i < c; ++i) {
        std::int64_t p = (h1 + i * h2) % c;
        // A negative key gives a negative remainder in C++; this brings the slot back into range.
        if (p < 0) p += c;
        const Slot& slot = slots_[p];
        if (slot.Key == -1 || slot.Key == key) return static_cast<std::int32_t>(p);
    }
    return -1;
}

bool HashTable::Place(std::int32_t key, CatalogueItem* value) {
    const std::int32_t p = FindSlot(key);
    if (p < 0 || slots_[p].Key == key) return false;
    slots_[p] = Slot{key, value};
    ++count_;
    return true;
}

bool HashTable::Insert(std::int32_t key, CatalogueItem* value) {
    if (key < 0) return false;  // -1 marks an empty slot
    if (Lookup(key)) return false;
    // The load limit: with capacity 7 and 4 entries, 3*5 = 15 > 14, so the fifth insert first
    // grows the table to 13.
    while (3 * static_cast<std::int64_t>(count_ + 1) > 2 * static_cast<std::int64_t>(Capacity()))
        Grow();
    if (Place(key, value)) return true;
    // Probing can miss free slots when the capacity is not prime; grow and retry.
    Grow();
    return Place(key, value);
}

void HashTable::Grow() {
    std::vector<Slot> old = std::move(slots_);
    const auto oldCapacity = static_cast<std::int32_t>(old.size());
    std::int32_t capacity = LargestPrimeAtMost(2 * oldCapacity);
    // When no prime lies above the old capacity and within twice it, 2n+1 still makes the table
    // larger.
    if (capacity <= oldCapacity) capacity = 2 * oldCapacity + 1;
    slots_.assign(static_cast<std::size_t>(capacity), Slot{});
    // Place counts each re-inserted entry again.
    count_ = 0;
    for (const Slot& s : old)
        if (s.Key != -1) Place(s.Key, s.Value);
}

CatalogueItem* HashTable::Lookup(std::int32_t key) const {
    const std::int32_t p = FindSlot(key);
    return (p >= 0 && slots_[p].Key == key) ? slots_[p].Value : nullptr;
}

CatalogueItem* HashTable::SlotValue(std::int32_t index) const {
    return (index >= 0 && index < Capacity()) ? slots_[index].Value : nullptr;
}

std::int32_t HashTable::SlotKey(std::int32_t index) const {
    return (index >= 0 && index < Capacity()) ? slots_[index].Key : -1;
}
