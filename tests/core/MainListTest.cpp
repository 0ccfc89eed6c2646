// The main list's arithmetic: window width for the chosen columns, the sort column's
// index (also for slots a damaged settings file left with gaps), and the row order on
// the keys the cells carry.

#include <gtest/gtest.h>

#include "catalogue/Vocabulary.h"
#include "core/MainList.h"
#include "support/TestLocale.h"

namespace {

ColumnSlots Slots(std::initializer_list<std::uint8_t> codes) {
    ColumnSlots columns{};
    int i = 0;
    for (std::uint8_t c : codes) columns[i++] = c;
    return columns;
}

TEST(MainListTest, WindowWidthFollowsTheShownColumnsUpToTheLimit) {
    const struct {
        ColumnSlots columns;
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
        ColumnSlots columns;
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

// A row whose column 1 holds the cell (column 0 is a name, as in the default layout).
ListedItemRow RowWith(const MainListCell& cell) {
    return ListedItemRow{nullptr, {MainListTextCell(2, QStringLiteral("x")), cell}};
}

int Sign(int r) {
    return (r > 0) - (r < 0);
}

TEST(MainListTest, RowsCompareAsNumbersOrTextByTheSortCode) {
    const struct {
        MainListCell a, b;
        std::uint8_t code;
        bool ascending;
        int sign;
    } cases[] = {
        // Money by value, not by text ("9" > "1").
        {MainListMoneyCell(8, 999.0), MainListMoneyCell(8, 1000.0), 8, true, -1},
        {MainListTextCell(2, "999.00"), MainListTextCell(2, "1,000.00"), 2, true, 1},
        // Negative values: the larger magnitude is the smaller value.
        {MainListMoneyCell(11, -5.0), MainListMoneyCell(11, 3.0), 11, true, -1},
        {MainListMoneyCell(11, -1000.0), MainListMoneyCell(11, -999.0), 11, true, -1},
        // An item without a product against a small loss.
        {MainListMoneyCell(8, -2147483647.0), MainListMoneyCell(8, -5.0), 8, true, -1},
        // Values that show the same text are equal; a cent apart on the screen is not.
        {MainListMoneyCell(9, 1.004), MainListMoneyCell(9, 1.001), 9, true, 0},
        {MainListMoneyCell(9, -0.004), MainListMoneyCell(9, 0.004), 9, true, 0},
        {MainListMoneyCell(9, 0.006), MainListMoneyCell(9, 0.004), 9, true, 1},
        // Beyond 11 digits the text turns to exponent notation and still orders by value.
        {MainListMoneyCell(8, 150e9), MainListMoneyCell(8, 99999999999.0), 8, true, 1},
        {MainListMoneyCell(8, 123456789012345.0), MainListMoneyCell(8, 123456789012346.0), 8, true,
         0},
        // IDs as numbers: 100 after 99.
        {MainListIdCell(100), MainListIdCell(99), 1, true, 1},
        // Text without regard to case: "alpha" before "Beta" although 'B' < 'a'.
        {MainListTextCell(2, "alpha"), MainListTextCell(2, "Alpha"), 2, true, 0},
        {MainListTextCell(2, "alpha"), MainListTextCell(2, "Beta"), 2, true, -1},
        {MainListTextCell(10, "Amarr (Occult)"), MainListTextCell(10, "amarr"), 10, true, 1},
        {MainListTextCell(6, ""), MainListTextCell(6, "Wolf"), 6, true, -1},
        // Descending swaps less and greater and leaves equal rows equal.
        {MainListTextCell(2, "alpha"), MainListTextCell(2, "Beta"), 2, false, 1},
        {MainListMoneyCell(8, 999.0), MainListMoneyCell(8, 1000.0), 8, false, 1},
        {MainListMoneyCell(11, -5.0), MainListMoneyCell(11, 3.0), 11, false, 1},
        {MainListTextCell(2, "alpha"), MainListTextCell(2, "ALPHA"), 2, false, 0},
        {MainListMoneyCell(9, 1.004), MainListMoneyCell(9, 1.001), 9, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.Text.toStdString() + " / " + c.b.Text.toStdString());
        EXPECT_EQ(Sign(CompareMainListRows(RowWith(c.a), RowWith(c.b), 1, c.code, c.ascending)),
                  c.sign);
        // The other way round the answer turns over.
        EXPECT_EQ(Sign(CompareMainListRows(RowWith(c.b), RowWith(c.a), 1, c.code, c.ascending)),
                  -c.sign);
    }
}

TEST(MainListTest, WithoutASortColumnRowsStayAsTheyAre) {
    // Sort code 0 or a sort column that is not shown: every pair is equal, so the stable
    // sort keeps the rows in core order.
    const ListedItemRow a = RowWith(MainListMoneyCell(8, 1.0));
    const ListedItemRow b = RowWith(MainListMoneyCell(8, 2.0));
    EXPECT_EQ(CompareMainListRows(a, b, -1, 0, true), 0);
    EXPECT_EQ(CompareMainListRows(b, a, -1, 8, false), 0);
    // A column past the row's cells (a row made before the columns changed).
    EXPECT_EQ(CompareMainListRows(a, b, 2, 8, true), 0);
}

// The money cells order by the values they show, in every locale: cells that look the same
// tie, the others follow their values.
TEST(MainListTest, MoneyCellsOrderAsTheirTextsByValue) {
    const double values[] = {-2147483647.0,
                             -150e9,
                             -1000.0,
                             -999.995,
                             -999.99,
                             -5.0,
                             -0.006,
                             -0.004,
                             0.0,
                             0.004,
                             0.006,
                             1.001,
                             1.004,
                             999.0,
                             999.994,
                             999.995,
                             1000.0,
                             999999999.999,
                             1e9,
                             99999999999.4,
                             99999999999.6,
                             150e9,
                             123456789012345.0,
                             123456789012346.0};
    // fr_FR groups by U+202F; fa_IR and ar_EG write money with their own digits and
    // separators (U+066B, U+066C).
    for (const char* name : {"en_US", "de_DE", "fr_FR", "fa_IR", "ar_EG"}) {
        InitLocaleGlobals(QLocale(QString::fromLatin1(name)));
        for (double a : values) {
            for (double b : values) {
                const QString ta = MoneyText(a), tb = MoneyText(b);
                const int expected = ta == tb ? 0 : (a < b ? -1 : 1);
                const ListedItemRow ra{nullptr, {MainListMoneyCell(8, a)}};
                const ListedItemRow rb{nullptr, {MainListMoneyCell(8, b)}};
                EXPECT_EQ(Sign(CompareMainListRows(ra, rb, 0, 8, true)), expected)
                    << name << ": " << ta.toStdString() << " / " << tb.toStdString();
            }
        }
    }
    UsePointLocale();
}

// Text cells order as a case-insensitive comparison of their texts: ASCII next to the
// capitals' range, and where folding is more than lower-casing (final sigma, sharp s,
// letters outside the first plane).
TEST(MainListTest, TextCellsOrderAsTheirTextsWithoutRegardToCase) {
    const QString texts[] = {"",
                             "alpha",
                             "Alpha",
                             "ALPHA",
                             "alpha Rig",
                             "ALPHA RIG",
                             "Zeta",
                             "zeta",
                             "@x",
                             "[x",
                             "_x",
                             "Beta",
                             "Heavy Launcher I",
                             "heavy launcher II",
                             QStringLiteral("Stra\u00dfe"),
                             "STRASSE",
                             QStringLiteral("\u03a3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2"),
                             QStringLiteral("\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3"),
                             QStringLiteral("\u00c9lan"),
                             QStringLiteral("\u00e9lan"),
                             "elan",
                             QStringLiteral("\U00010400"),
                             QStringLiteral("\U00010428"),
                             QStringLiteral("\uff21"),
                             QStringLiteral("\uff41")};
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            const int expected = Sign(QString::compare(a, b, Qt::CaseInsensitive));
            const ListedItemRow ra{nullptr, {MainListTextCell(2, a)}};
            const ListedItemRow rb{nullptr, {MainListTextCell(2, b)}};
            EXPECT_EQ(Sign(CompareMainListRows(ra, rb, 0, 2, true)), expected)
                << a.toStdString() << " / " << b.toStdString();
        }
    }
}

}  // namespace
