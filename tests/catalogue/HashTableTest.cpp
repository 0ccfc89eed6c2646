#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "catalogue/CatalogueItem.h"
#include "catalogue/HashTable.h"

namespace {
CatalogueItem* Tag(std::intptr_t n) {
    return reinterpret_cast<CatalogueItem*>(n);
}
}  // namespace

TEST(HashTable, CapacityIsTheLargestPrimeWhenAsked) {
    EXPECT_EQ(HashTable(2000, true).Capacity(), 1999);
    EXPECT_EQ(HashTable(10, true).Capacity(), 7);
    EXPECT_EQ(HashTable(10, false).Capacity(), 10);
    EXPECT_EQ(HashTable(1, true).Capacity(), 1);  // no prime: the size itself
}

TEST(HashTable, DoubleHashingProbesAsSpecified) {
    HashTable table(10, true);  // capacity 7
    ASSERT_TRUE(table.Insert(3, Tag(1)));
    ASSERT_TRUE(table.Insert(10, Tag(2)));
    EXPECT_EQ(table.SlotKey(3), 3);
    EXPECT_EQ(table.SlotKey(1), 10);  // (3 + 1 * (10 mod 6 + 1)) mod 7
    EXPECT_EQ(table.Lookup(10), Tag(2));
    EXPECT_EQ(table.Lookup(17), nullptr);  // probes 3, then 2 which is empty
    EXPECT_EQ(table.SlotValue(2), nullptr);
}

TEST(HashTable, RefusesDuplicatesAndKeepsTheFirstValue) {
    HashTable table(2000, true);
    EXPECT_TRUE(table.Insert(587, Tag(1)));
    EXPECT_FALSE(table.Insert(587, Tag(2)));
    EXPECT_EQ(table.Lookup(587), Tag(1));
    EXPECT_EQ(table.Count(), 1);
}

TEST(HashTable, GrowsInsteadOfDroppingEntries) {
    HashTable table(2000, true);
    // More keys than the fixed-size table of the earlier program could take, with
    // clustered IDs as the game's type IDs are.
    std::vector<std::int32_t> keys;
    for (std::int32_t k = 0; k < 5000; ++k) keys.push_back(20000 + 7 * k);
    for (std::int32_t k : keys) ASSERT_TRUE(table.Insert(k, Tag(k))) << k;
    EXPECT_GT(table.Capacity(), 1999);
    EXPECT_EQ(table.Count(), 5000);
    for (std::int32_t k : keys) EXPECT_EQ(table.Lookup(k), Tag(k)) << k;
    std::set<std::int32_t> seen;
    for (std::int32_t s = 0; s < table.Capacity(); ++s)
        if (table.SlotValue(s)) seen.insert(table.SlotKey(s));
    EXPECT_EQ(seen.size(), keys.size());
}

TEST(HashTable, KeepsTheOriginalSlotsUpToTwoThirds) {
    // At most two thirds full the table neither grows nor moves anything, so the slot
    // order (the save order of the item files) is that of the earlier program.
    HashTable table(2000, true);
    for (std::int32_t k = 1; k <= 1332; ++k) ASSERT_TRUE(table.Insert(k * 13, Tag(k)));
    EXPECT_EQ(table.Capacity(), 1999);
    EXPECT_EQ(table.SlotKey((13 * 5) % 1999), 13 * 5);
    ASSERT_TRUE(table.Insert(1333 * 13, Tag(1333)));
    EXPECT_EQ(table.Capacity(), 3989);  // the largest prime up to 2 x 1999
}
