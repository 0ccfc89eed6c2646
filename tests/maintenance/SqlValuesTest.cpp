/*
 * Tests the dump-reading pieces: SqlDumpReader, which finds VALUES( rows in a dump file and splits
 * each into a given number of value texts; DumpLineReader, which returns the file's lines;
 * ReadDumpInteger and ReadDumpDecimal, which parse a value text strictly; the Windows-1252 codec;
 * and DumpSource, which says where a dump file is looked for. Each reader test writes its file
 * into a fresh TempRoot, calls Open and then Next once per row, and reads values by 1-based index.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "maintenance/SqlValues.h"
#include "support/Bytes.h"
#include "support/TestLocale.h"

namespace {

// columns is the count passed to Next; texts is what Text returns for each of the ValueCount
// values found.
struct SplitCase {
    const char* name;
    const char* file;  // lines end in CR LF
    int columns;
    SqlDumpReader::Continuation continuation;
    QStringList texts;  // Text() of every value found
};

// Join carries a quoted text over the following lines; FirstLineOnly keeps only what the first
// line holds.
constexpr auto kJoin = SqlDumpReader::Continuation::Join;
constexpr auto kFirstLine = SqlDumpReader::Continuation::FirstLineOnly;

// Lets gtest print the case by its name instead of its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, ReadsTheValuesOfTheFirstRow) {
    const SplitCase& c = GetParam();
    TempRoot root;
    root.write(QStringLiteral("dump.sql"), c.file);
    SqlDumpReader rows(QDir(root.path()).filePath(QStringLiteral("dump.sql")), c.continuation);
    ASSERT_TRUE(rows.Open());
    ASSERT_TRUE(rows.Next(c.columns));
    QStringList texts;
    for (int i = 1; i <= rows.ValueCount(); ++i) texts << rows.Text(i);
    EXPECT_EQ(texts, c.texts);
}

// The cases fix the splitting rules: the indented VALUES line is not read as a row, while
// lower-case values( is; '' inside quotes is one quote and a lone quote stays in the text; values
// keep their spaces; Join rejoins lines with LF CR; a missing comma ends the row early, and
// surplus values stay together in the last column; text bytes decode as Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Rows, SplitTest,
    ::testing::Values(
        SplitCase{
            "PlainValuesLastToParenthesis", "VALUES(1,2,null)\r\n", 3, kJoin, {"1", "2", "null"}},
        SplitCase{"OtherLinesSkipped",
                  "-- comment\r\nINSERT INTO dbo.x (a, b)\r\n VALUES(9,9)\r\nvalues(4,5)\r\n",
                  2,
                  kJoin,
                  {"4", "5"}},
        SplitCase{"DoubledQuoteIsOneQuote",
                  "VALUES(1,'Men''s Clothing','x',7)\r\n",
                  4,
                  kJoin,
                  {"1", "Men's Clothing", "x", "7"}},
        SplitCase{"DoubledQuoteBeforeCommaDoesNotEndTheText",
                  "VALUES(1,'Mk ''A'', B',0.5,2)\r\n",
                  4,
                  kJoin,
                  {"1", "Mk 'A', B", "0.5", "2"}},
        SplitCase{"QuotedQuotes",
                  "VALUES(3374,'''Learning''','',1)\r\n",
                  4,
                  kJoin,
                  {"3374", "'Learning'", "", "1"}},
        SplitCase{"LoneQuoteBelongsToTheText", "VALUES('it's',2)\r\n", 2, kJoin, {"it's", "2"}},
        SplitCase{"CommaInsideText", "VALUES(1,'a, b',3)\r\n", 3, kJoin, {"1", "a, b", "3"}},
        SplitCase{"ValuesAreNotTrimmed", "VALUES( 1,' x ', 3)\r\n", 3, kJoin, {" 1", " x ", " 3"}},
        SplitCase{"TextOverThreeLinesJoinedWithLfCr",
                  "VALUES(5,'line one\r\nline two\r\nthree','d',8)\r\nVALUES(6,'n','d',9)\r\n",
                  4,
                  kJoin,
                  {"5", "line one\n\rline two\n\rthree", "d", "8"}},
        SplitCase{"FirstLineOnlyKeepsWhatTheLineHolds",
                  "VALUES(5,'line one\r\nmore',8)\r\n",
                  3,
                  kFirstLine,
                  {"5", "line one"}},
        SplitCase{"MissingSeparatorEndsTheRow", "VALUES(1,2)\r\n", 3, kJoin, {"1"}},
        SplitCase{
            "MoreValuesThanColumnsStayInTheLast", "VALUES(1,2,3)\r\n", 2, kJoin, {"1", "2,3"}},
        SplitCase{"QuotedLastValue", "VALUES(1,'a''b')\r\n", 2, kJoin, {"1", "a'b"}},
        SplitCase{"LineWithoutLineEnd", "VALUES(7,8)", 2, kJoin, {"7", "8"}},
        SplitCase{"Windows1252Text",
                  "VALUES(1,'Caf\xe9 \x93quoted\x94')\r\n",
                  2,
                  kJoin,
                  {"1", QStringLiteral("Caf\u00e9 \u201cquoted\u201d")}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The INSERT lines between rows are skipped, the second line of the first row's quoted text is
// joined into it and not read as a row, and Next returns false after the last row.
TEST(SqlDumpReader, ReadsEveryRowInOrderAndStopsAtTheEnd) {
    TempRoot root;
    root.write(QStringLiteral("d.sql"),
               "INSERT INTO dbo.t (a)\r\nVALUES(1,'a\r\nb')\r\nINSERT INTO dbo.t "
               "(a)\r\nVALUES(2,'c')\r\n");
    SqlDumpReader rows(QDir(root.path()).filePath(QStringLiteral("d.sql")), kJoin);
    ASSERT_TRUE(rows.Open());
    std::vector<std::int32_t> ids;
    std::int32_t id = 0;
    while (rows.Next(2))
        if (rows.Integer(1, &id)) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2}));
}

// VALUES(1) read as three columns leaves values 2 and 3 absent: the readers return false and leave
// their outputs as they were, and Equals is false even against the empty text.
TEST(SqlDumpReader, AnAbsentValueReadsAsNothing) {
    TempRoot root;
    root.write(QStringLiteral("d.sql"), "VALUES(1)\r\n");
    SqlDumpReader rows(QDir(root.path()).filePath(QStringLiteral("d.sql")), kJoin);
    ASSERT_TRUE(rows.Open());
    ASSERT_TRUE(rows.Next(3));
    std::int32_t v = 42;
    double d = 4.2;
    EXPECT_FALSE(rows.Integer(2, &v));
    EXPECT_FALSE(rows.Decimal(3, &d));
    EXPECT_FALSE(rows.Equals(2, ""));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(d, 4.2);
}

// A 700 KiB line sits between lines ending in CR LF and LF; the last line has no end and is still
// returned, and every line comes back without its end.
TEST(DumpLineReader, ReadsLinesLongerThanItsBuffer) {
    TempRoot root;
    const QByteArray longLine(700 * 1024, 'x');
    root.write(QStringLiteral("long.txt"), "a\r\n" + longLine + "\r\nb\nc");
    DumpLineReader lines(QDir(root.path()).filePath(QStringLiteral("long.txt")));
    ASSERT_TRUE(lines.Open());
    std::vector<std::string> seen;
    std::string_view line;
    while (lines.Next(&line)) seen.emplace_back(line);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "a");
    EXPECT_EQ(seen[1].size(), static_cast<std::size_t>(longLine.size()));
    EXPECT_EQ(seen[2], "b");
    EXPECT_EQ(seen[3], "c");
}

struct IntegerCase {
    const char* text;
    bool ok;
    std::int32_t value;
};

TEST(ReadDumpInteger, AcceptsOnlyASignedWholeNumber) {
    // 2147483647 is the largest int32 and is taken; one more overflows and is refused. Spaces, a
    // fraction, hex or two signs are refused too.
    const IntegerCase cases[] = {{"12", true, 12},         {"-3", true, -3},
                                 {"+7", true, 7},          {"2147483647", true, 2147483647},
                                 {"2147483648", false, 0}, {"", false, 0},
                                 {" 1", false, 0},         {"1 ", false, 0},
                                 {"null", false, 0},       {"1.0", false, 0},
                                 {"+-1", false, 0},        {"0x10", false, 0}};
    for (const IntegerCase& c : cases) {
        std::int32_t v = 0;
        EXPECT_EQ(ReadDumpInteger(c.text, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

struct DecimalCase {
    const char* text;
    bool comma;  // in a comma locale
    bool ok;
    double value;
};

TEST(ReadDumpDecimal, ReadsThePointAsTheLocaleSeparator) {
    // A point is read in any locale, a comma only in a comma locale; inf and nan are refused, as
    // are a lone point and an exponent without digits.
    const DecimalCase cases[] = {
        {"0.01", false, true, 0.01},  {"0.01", true, true, 0.01}, {"-7.7e16", true, true, -7.7e16},
        {"1e3", false, true, 1000.0}, {"5", true, true, 5.0},     {"1,5", true, true, 1.5},
        {"1,5", false, false, 0},     {".5", false, true, 0.5},   {".", false, false, 0},
        {"null", true, false, 0},     {"inf", false, false, 0},   {"nan", false, false, 0},
        {"1e", false, false, 0},      {" 1", false, false, 0},    {"1.2.3", false, false, 0}};
    for (const DecimalCase& c : cases) {
        if (c.comma) UseCommaLocale();
        double v = 0;
        EXPECT_EQ(ReadDumpDecimal(c.text, &v), c.ok) << c.text << (c.comma ? " (comma)" : "");
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
        // Resets after each case so the comma locale leaks into no later case or test.
        UsePointLocale();
    }
}

TEST(Windows1252, RoundTripsItsCharactersAndMarksOthers) {
    const std::string bytes = "A\x80\x92\xe9\xff\x81";
    // Each byte decodes to one character, and encoding that text gives back the same bytes.
    const QString text = DecodeWindows1252(bytes);
    EXPECT_EQ(text, QStringLiteral("A\u20ac\u2019\u00e9\u00ff\u0081"));
    EXPECT_EQ(EncodeWindows1252(text), QByteArray::fromStdString(bytes));
    // A character outside Windows-1252 encodes as '?'.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral("\u4e2d")), QByteArray("?"));
}

TEST(DumpSource, NamesTheFileWhereItLooks) {
    // A default source looks in the program folder's res; a named one uses its folder directly,
    // and its missing-file message names the full path.
    const DumpSource res;
    EXPECT_TRUE(res.IsDefault());
    EXPECT_EQ(res.Path(QStringLiteral("/p"), QStringLiteral("a.sql")),
              QStringLiteral("/p/res/a.sql"));
    const DumpSource named(QStringLiteral("/data/dump"));
    EXPECT_EQ(named.Path(QStringLiteral("/p"), QStringLiteral("a.sql")),
              QStringLiteral("/data/dump/a.sql"));
    EXPECT_EQ(named.MissingFileMessage(QStringLiteral("a.sql")),
              QStringLiteral("Unable to locate the file /data/dump/a.sql."));
}

}  // namespace
