// The main list's arithmetic: window width for the chosen columns, the sort column's
// index (also for slots a damaged settings file left with gaps), and the row order.

#include <gtest/gtest.h>

#include "core/MainList.h"
#include "support/TestLocale.h"

namespace {

TColumnSlots Slots(std::initializer_list<std::uint8_t> codes) {
    TColumnSlots columns{};
    int i = 0;
    for (std::uint8_t c : codes) columns[i++] = c;
    return columns;
}

TEST(MainListTest, WindowWidthFollowsTheShownColumnsUpToTheLimit) {
    const struct {
        TColumnSlots columns;
        int width;
    } cases[] = {
        {Slots({2, 8}), 732},                                // 195 + 100 + 5 + 432
        {Slots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), 1032},  // 1420 caps at 600
        {Slots({1}), 45 + 5 + 432},
        {Slots({}), 5 + 432},
        {Slots({2, 0, 12, 8}), 732},  // a gap and an unknown code add nothing
    };
    for (const auto& c : cases) EXPECT_EQ(MainWindowWidth(c.columns), c.width);
}

TEST(MainListTest, SortColumnIsTheShownPositionOfTheCode) {
    const struct {
        TColumnSlots columns;
        std::uint8_t code;
        int index;
    } cases[] = {
        {Slots({2, 8}), 2, 0},
        {Slots({2, 8}), 8, 1},
        {Slots({2, 8}), 0, -1},   // no sort column
        {Slots({2, 8}), 11, -1},  // not shown
        // Damaged columns: the list shows 2 and 8 side by side, so 8 is column 1.
        {Slots({2, 0, 8}), 8, 1},
        {Slots({13, 2, 8}), 8, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(SortColumnIndex(c.columns, c.code), c.index);
    EXPECT_EQ(ShownColumnCodes(Slots({2, 0, 13, 8})), (std::vector<std::uint8_t>{2, 8}));
}

TEST(MainListTest, RowsCompareAsNumbersOrTextByTheSortCode) {
    const struct {
        QString a, b;
        std::uint8_t code;
        bool ascending;
        int sign;
    } cases[] = {
        {"999.00", "1,000.00", 8, true, -1},  // by value
        {"999.00", "1,000.00", 2, true, 1},   // as text "9" > "1"
        {"-5.00", "3.00", 11, true, -1},     {"alpha", "Alpha", 2, true, 0},
        {"alpha", "Beta", 2, false, 1},      {"100", "99", 1, true, 1},
    };
    for (const auto& c : cases) {
        const int r = CompareMainListRows({QStringLiteral("x"), c.a}, {QStringLiteral("x"), c.b}, 1,
                                          c.code, c.ascending);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.toStdString() << " " << c.b.toStdString();
    }
    EXPECT_EQ(CompareMainListRows({"b"}, {"a"}, -1, 0, true), 0);
}

}  // namespace
