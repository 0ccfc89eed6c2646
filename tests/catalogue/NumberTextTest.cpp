/*
 * Checks how ReadNumberText turns typed text into a number and how IsUnfinishedNumberText spots
 * text that is still being typed. Each test first sets the locale, either with UsePointLocale or
 * with a scope object, because the decimal mark and the grouping mark both depend on it. Each case
 * pairs a text with its expected reading, and ExpectReads runs the case tables through the reader.
 * The mixed-locale test instead picks, for each locale that TestLocales yields, one of three
 * expected columns.
 */
#include <gtest/gtest.h>

#include <optional>

#include "catalogue/NumberText.h"
#include "support/TestLocale.h"

namespace {

// An empty value means the reader must return nothing at all, not zero or part of the text.
struct Case {
    const char* text;
    std::optional<double> value;  // none: not a number
};

// Presence is compared first, with ASSERT, so *got is only read when a value came back. An ASSERT
// failure leaves the helper, so the rest of that list goes unchecked. EXPECT_DOUBLE_EQ allows a
// few ULPs, because shorthand such as "0.5k" is computed as 0.5 × 1000.
void ExpectReads(const std::initializer_list<Case>& cases) {
    for (const Case& c : cases) {
        const std::optional<double> got = ReadNumberText(QString::fromUtf8(c.text));
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_DOUBLE_EQ(*got, *c.value) << c.text;
        }
    }
}

}  // namespace

// In the point locale a comma groups only in threes after the first group. "46,50,000" has a
// two-digit group, so it is rejected. "46,5" and "1234,567" cannot be groupings, so their comma is
// taken as the decimal mark. The suffixes k, m and b scale by 1e3, 1e6 and 1e9 in either case:
// "1,500k" is 1500 × 1000.
TEST(ReadNumberText, PointLocaleReadsGroupedPlainAndShorthand) {
    UsePointLocale();
    ExpectReads({{"46,500,000", 46500000.0},
                 {"46,500,000.00", 46500000.0},
                 {"1,234.5", 1234.5},
                 {"46500000", 46500000.0},
                 {"0.25", 0.25},
                 {"12.5", 12.5},
                 {".5", 0.5},
                 {"-1,000", -1000.0},
                 {" 12 ", 12.0},
                 {"1.5M", 1500000.0},
                 {"1.5m", 1500000.0},
                 {"2b", 2e9},
                 {"2B", 2e9},
                 {"5k", 5000.0},
                 {"0.5k", 500.0},
                 {"1,500k", 1500000.0},
                 // A comma that cannot group is the decimal mark.
                 {"46,5", 46.5},
                 {"1234,567", 1234.567},
                 // Not numbers: no partial value is taken from any of them.
                 {"46,50,000", std::nullopt},
                 {",500", std::nullopt},
                 {"abc", std::nullopt},
                 {"ab", std::nullopt},
                 {"12.", std::nullopt},
                 {"1.2.3", std::nullopt},
                 {"k", std::nullopt},
                 {"5kk", std::nullopt},
                 {"1e5", std::nullopt},
                 {"", std::nullopt},
                 {"-", std::nullopt}});
}

// The scope object lives to the end of the test body, so every read below runs in the comma
// locale. "46,500,000" then fails, because a comma is this locale's decimal mark and may appear
// only once.
TEST(ReadNumberText, CommaLocaleReadsItsOwnGrouping) {
    CommaLocaleScope comma;
    ExpectReads({{"46.500.000", 46500000.0},
                 {"46.500.000,00", 46500000.0},
                 {"46,5", 46.5},
                 {"12,5", 12.5},
                 {"12.5", 12.5},  // a point that cannot group is the decimal mark
                 {"abc", std::nullopt},
                 {"1,5M", 1500000.0},
                 {"0,5k", 500.0},
                 {"1.5M", 1500000.0},
                 {"46,500,000", std::nullopt},
                 {"1.234.5", std::nullopt},
                 {"12,", std::nullopt}});
}

TEST(ReadNumberText, EitherDecimalMarkWhereTheTextCanMeanNothingElse) {
    struct Reading {
        const char* text;
        std::optional<double> de, fr, c;  // de_DE, fr_FR, C
    };
    const Reading cases[] = {
        {"12.5", 12.5, 12.5, 12.5},
        {"12,5", 12.5, 12.5, 12.5},
        {"1.5M", 1.5e6, 1.5e6, 1.5e6},
        // A grouping of the locale stays a grouping.
        {"12.500", 12500.0, 12.5, 12.5},
        {"12,500", 12.5, 12.5, 12500.0},
        {"1.234.567", 1234567.0, std::nullopt, std::nullopt},
        {"1\u202f234.5", std::nullopt, 1234.5, std::nullopt},
        // Both marks, two of the other mark, or nothing before it: no reading.
        {"1.234,5", 1234.5, std::nullopt, std::nullopt},
        {"1,234.5", std::nullopt, std::nullopt, 1234.5},
        {"1,2,3", std::nullopt, std::nullopt, std::nullopt},
        {"-.5", std::nullopt, std::nullopt, -0.5},
    };
    // A fresh LocaleScope is made each iteration and ends with it, so each locale applies only to
    // its own pass over the cases.
    for (const LocaleCase& locale : TestLocales()) {
        const LocaleScope scope(locale.locale);
        for (const Reading& c : cases) {
            const std::optional<double> expected =
                locale.name == "de_DE" ? c.de : (locale.name == "fr_FR" ? c.fr : c.c);
            const std::optional<double> got = ReadNumberText(QString::fromUtf8(c.text));
            // EXPECT_EQ on optionals needs both the same presence and exactly equal values.
            EXPECT_EQ(got, expected) << c.text << " in " << locale.name;
        }
    }
}

// These texts are true because typing may still complete them: "46,500,0" can gain two more digits
// to finish its group. These are false because no typing can fix them: "46,5000" already has a
// group that is too long, and "1.5M0" has a digit after the suffix.
TEST(IsUnfinishedNumberText, OnlyTextThatTypingMayStillTurnIntoANumber) {
    UsePointLocale();
    for (const char* text : {"", "-", "12.", "1,234.", "46,500,0", "1,234,5"})
        EXPECT_TRUE(IsUnfinishedNumberText(text)) << text;
    for (const char* text : {"12", "46,500", "46,5", "abc", "12.5.", "1234,5", "46,5000", "1.5M0"})
        EXPECT_FALSE(IsUnfinishedNumberText(text)) << text;
    // The comma scope starts mid-test, so only the checks after it use the comma locale. There
    // "46." may still become a grouping such as 46.500, but "1234." cannot, since four digits
    // cannot start a group.
    CommaLocaleScope comma;
    for (const char* text : {"12,", "46.", "46.500."})
        EXPECT_TRUE(IsUnfinishedNumberText(text)) << text;
    for (const char* text : {"1234.", "1,5,", "12,5"})
        EXPECT_FALSE(IsUnfinishedNumberText(text)) << text;
}
