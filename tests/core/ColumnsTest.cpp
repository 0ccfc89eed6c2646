/*
 * Checks the table of list columns (caption, width and sort kind for codes 1 to 11) and the
 * conversion between stored ColumnSlots and the ordered ColumnEntry list that the user ticks and
 * moves. The tests build slot arrays with Slots and turn entries into code lists with Codes and
 * TickedCodes. Stored slots are read into entries, and entries are stored back with
 * StoreColumnEntries, which also keeps or clears the sort column. CompactColumnSlots and the
 * locale-dependent PlainNumberText are checked as well.
 */
#include <gtest/gtest.h>

#include "catalogue/PlainNumber.h"
#include "catalogue/Vocabulary.h"
#include "core/Columns.h"
#include "support/TestLocale.h"

namespace {
// ColumnSlots{} starts all zero, and a zero slot is empty. The given codes fill the slots from the
// first one, and the rest stay zero.
ColumnSlots Slots(std::initializer_list<std::uint8_t> codes) {
    ColumnSlots columns{};
    std::size_t k = 0;
    for (std::uint8_t c : codes) columns[k++] = c;
    return columns;
}

// Keeps the list order, so tests can compare the order in which entries are shown.
std::vector<std::uint8_t> Codes(const std::vector<ColumnEntry>& entries) {
    std::vector<std::uint8_t> codes;
    for (const ColumnEntry& e : entries) codes.push_back(e.Code);
    return codes;
}

// Keeps only ticked entries, in list order.
std::vector<std::uint8_t> TickedCodes(const std::vector<ColumnEntry>& entries) {
    std::vector<std::uint8_t> codes;
    for (const ColumnEntry& e : entries)
        if (e.Ticked) codes.push_back(e.Code);
    return codes;
}
}  // namespace

// Each code must give its caption, width and sort kind, and its caption must map back to it. Codes
// outside 1 to 11 give null, an empty caption and width 0. Caption lookup matches case, so "name"
// gives 0.
TEST(ColumnCodes, TableOfCaptionsWidthsAndSortKinds) {
    struct Case {
        int code;
        const char* caption;
        int width;
        bool numeric;
    };
    const Case cases[] = {
        {1, "ID", 45, true},
        {2, "Name", 195, false},
        {3, "Invention Type", 60, false},
        {4, "Datacore 1", 155, false},
        {5, "Datacore 2", 155, false},
        {6, "T2 Item 1", 195, false},
        {7, "T2 Item 2", 195, false},
        {8, "Invention Profit", 100, true},
        {9, "Build Cost", 100, true},
        {10, "Race", 120, false},
        {11, "Build Profit", 100, true},
    };
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ColumnCaption(c.code), c.caption);
        EXPECT_EQ(ColumnWidth(c.code), c.width);
        EXPECT_EQ(IsNumericColumn(c.code), c.numeric);
        EXPECT_EQ(ColumnCodeOfCaption(c.caption), c.code);
        total += ColumnWidth(c.code);
    }
    // 45 + 195 + 60 + 2×155 + 2×195 + 100 + 100 + 120 + 100 = 1420.
    EXPECT_EQ(total, 1420);
    for (int outside : {0, 12, -1, 255}) {
        EXPECT_EQ(FindColumnCode(outside), nullptr) << outside;
        EXPECT_TRUE(ColumnCaption(outside).isEmpty()) << outside;
        EXPECT_EQ(ColumnWidth(outside), 0) << outside;
    }
    EXPECT_EQ(ColumnCodeOfCaption("name"), 0);
    EXPECT_EQ(ColumnCodeOfCaption(""), 0);
}

// Stored codes come first, in slot order and ticked. Zeros and unknown codes are skipped, and a
// repeated code is kept once, at its first place. The remaining codes follow unticked, in
// ascending order. For example {0,5,12,3,5,0,200,1} gives 5, 3, 1, then 2 and 4 through 11.
TEST(ColumnEntries, StoredSlotsComeFirstTickedThenTheRestInCodeOrder) {
    struct Case {
        const char* name;
        ColumnSlots columns;
        std::vector<std::uint8_t> order;
        std::vector<std::uint8_t> ticked;
    };
    const Case cases[] = {
        {"defaults", Slots({2, 8}), {2, 8, 1, 3, 4, 5, 6, 7, 9, 10, 11}, {2, 8}},
        {"none shown", Slots({}), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}},
        {"all reversed",
         Slots({11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}),
         {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
         {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // A damaged file: gaps, unknown codes and a repeated code.
        {"damaged columns",
         Slots({0, 5, 12, 3, 5, 0, 200, 1}),
         {5, 3, 1, 2, 4, 6, 7, 8, 9, 10, 11},
         {5, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ColumnEntry> entries = ColumnEntriesFromSlots(c.columns);
        EXPECT_EQ(Codes(entries), c.order);
        EXPECT_EQ(TickedCodes(entries), c.ticked);
    }
}

// The default list is every code in ascending order, with only codes 2 and 8 ticked.
TEST(ColumnEntries, ResetTicksOnlyNameAndInventionProfitInCodeOrder) {
    const std::vector<ColumnEntry> entries = DefaultColumnEntries();
    EXPECT_EQ(Codes(entries), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(TickedCodes(entries), (std::vector<std::uint8_t>{2, 8}));
}

// The ticked codes fill the leading slots in list order, not code order, and the later slots are
// cleared. The sort code is kept only if its entry is ticked, otherwise it becomes 0: sort 2 with
// 2 unticked becomes 0.
TEST(StoreColumnEntries, TickedCodesFillTheFirstSlotsAndTheSortColumnFollowsItsTick) {
    struct Case {
        const char* name;
        std::vector<ColumnEntry> entries;
        std::uint8_t sortBefore;
        ColumnSlots columns;
        std::uint8_t sortAfter;
    };
    auto list = [](std::initializer_list<std::pair<int, bool>> items) {
        std::vector<ColumnEntry> entries;
        for (auto [code, ticked] : items)
            entries.push_back({static_cast<std::uint8_t>(code), ticked});
        return entries;
    };
    const Case cases[] = {
        {"entries 1, 3 and 11 ticked",
         list({{1, true},
               {2, false},
               {3, true},
               {4, false},
               {5, false},
               {6, false},
               {7, false},
               {8, false},
               {9, false},
               {10, false},
               {11, true}}),
         1, Slots({1, 3, 11}), 1},
        {"unticked sort column is cleared",
         list({{2, false},
               {8, true},
               {1, false},
               {3, false},
               {4, false},
               {5, false},
               {6, false},
               {7, false},
               {9, false},
               {10, false},
               {11, false}}),
         2, Slots({8}), 0},
        {"moved entries keep the list order",
         list({{8, true},
               {2, true},
               {1, false},
               {3, false},
               {4, false},
               {5, false},
               {6, false},
               {7, false},
               {9, true},
               {10, false},
               {11, false}}),
         9, Slots({8, 2, 9}), 9},
        {"reset list", DefaultColumnEntries(), 0, Slots({2, 8}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every slot starts as 4, so the test shows that slots after the ticked codes are
        // overwritten with zero, not left as they were.
        ColumnSlots columns = Slots({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
        std::uint8_t sort = c.sortBefore;
        StoreColumnEntries(c.entries, columns, sort);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(sort, c.sortAfter);
    }
}

// Non-zero slots move to the front, keeping their relative order, and zeros gather at the end:
// {0,0,5,0,3,…,9} becomes {5,3,9}.
TEST(CompactColumnSlots, MovesFilledSlotsForwardInOrder) {
    struct Case {
        ColumnSlots before;
        ColumnSlots after;
    };
    const Case cases[] = {
        {Slots({0, 0, 5, 0, 3, 0, 0, 0, 0, 0, 9}), Slots({5, 3, 9})},
        {Slots({1, 2, 3}), Slots({1, 2, 3})},
        {Slots({}), Slots({})},
        {Slots({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}), Slots({7})},
    };
    for (const Case& c : cases) {
        ColumnSlots columns = c.before;
        CompactColumnSlots(columns);
        EXPECT_EQ(columns, c.after);
    }
}

// The text is the shortest one that reads back to the same double: 0.1 + 0.2 needs 17 significant
// digits. The decimal mark comes from the locale, and there is never any grouping, even for
// 1234567.5.
TEST(PlainNumberText, ShortestTextWithTheLocaleSeparatorAndNoGrouping) {
    struct Case {
        double value;
        const char* point;
        const char* comma;
    };
    const Case cases[] = {
        {0.43, "0.43", "0,43"},
        {5000, "5000", "5000"},
        {1234567.5, "1234567.5", "1234567,5"},
        {-12.25, "-12.25", "-12,25"},
        {0, "0", "0"},
        {0.1 + 0.2, "0.30000000000000004", "0,30000000000000004"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainNumberText(c.value), c.point) << c.value;
        // The comma scope is declared inside the loop body, so it ends with each iteration before
        // the next point-locale check.
        CommaLocaleScope comma;
        EXPECT_EQ(PlainNumberText(c.value), c.comma) << c.value;
    }
}
