/*
 * Tests the free functions of the vocabulary: texts for enum values and their fallbacks, keyword
 * parsers, the maintenance switch, duration and money texts, the UTC time comparison and label
 * fitting. Each test calls the functions directly on literal inputs. The money tests change the
 * global locale, so they set the point or comma locale again before checking results that depend
 * on it.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <optional>

#include "catalogue/NumberText.h"
#include "catalogue/Vocabulary.h"
#include "support/TestLocale.h"

// An ordinal past the table gets its fallback text: "n/a" for item types and races, "None" for
// activities and "Other" for skills, at both 0 and 25. ItemTypeIndex returns -1 for types that
// have no index, including itNone.
TEST(EnumTexts, OutOfRangeOrdinalsGiveTheLastRow) {
    EXPECT_EQ(ItemTypeName(itCapT2Component), "Capital T2 component");
    EXPECT_EQ(ItemTypeShortName(itCapT2Component), "Cap T2 comp.");
    EXPECT_EQ(ItemTypeName(200), "n/a");
    EXPECT_EQ(RaceName(raGallente), "Gallente (Incognito)");
    EXPECT_EQ(RaceName(-1), "n/a");
    EXPECT_EQ(InventionTypeName(ivShip), "Ship (Ship Data interface)");
    EXPECT_EQ(InventionTypeShortName(ivRig), "Rig");
    EXPECT_EQ(ActivityName(acInvention), "Invention");
    EXPECT_EQ(ActivityName(9), "None");
    EXPECT_EQ(SkillName(skProductionEfficiency), "Production Efficiency");
    EXPECT_EQ(SkillName(0), "Other");
    EXPECT_EQ(SkillName(25), "Other");
    EXPECT_EQ(ItemTypeIndex(itInterface), 11);
    EXPECT_EQ(ItemTypeIndex(itDecryptor), -1);
    EXPECT_EQ(ItemTypeIndex(itNone), -1);
}

// Keywords match whole words only: "R.A.M." is no item type while "ram" is. ParseActivity accepts
// names such as "Copying" and numeric codes such as "8", yet "invention" as a word gives acNone.
TEST(Parsers, MatchTheirKeywordsAndNothingElse) {
    EXPECT_EQ(ParseItemType("advmat"), itAdvancedMaterial);
    EXPECT_EQ(ParseItemType("Tech 2"), itT2Item);
    EXPECT_EQ(ParseItemType("R.A.M."), itNone);
    EXPECT_EQ(ParseItemType("ram"), itRAM);

    // ParseRace takes lower-case letters, full names in any case and digit codes. The upper-case
    // single letters "A" and "M" give raNone.
    struct RaceCase {
        const char* text;
        RaceCode race;
    };
    for (const RaceCase& c :
         {RaceCase{"A", raNone}, RaceCase{"a", raAmarr}, RaceCase{"4", raAmarr},
          RaceCase{"minmatar", raMinmatar}, RaceCase{"CALDARI", raCaldari},
          RaceCase{"1", raCaldari}, RaceCase{"g", raGallente}, RaceCase{"8", raGallente},
          RaceCase{"2", raMinmatar}, RaceCase{"M", raNone}, RaceCase{"", raNone}})
        EXPECT_EQ(ParseRace(c.text), c.race) << c.text;

    EXPECT_EQ(ParseInventionType("ship"), ivShip);
    EXPECT_EQ(ParseInventionType("Rigs"), ivNone);
    EXPECT_EQ(ParseActivity("invention"), acNone);
    EXPECT_EQ(ParseActivity("8"), acInvention);
    EXPECT_EQ(ParseActivity("Copying"), acCopying);
    EXPECT_EQ(ParseActivity("1"), acManufacturing);
    EXPECT_EQ(ParseActivity("0"), acNone);

    // Faction IDs map to small indices, and any text that is not exactly a known ID gives 0,
    // including one with a leading space.
    EXPECT_EQ(ParseFactionId("500005"), 9);
    EXPECT_EQ(ParseFactionId("500003"), 1);
    EXPECT_EQ(ParseFactionId("500014"), 13);
    EXPECT_EQ(ParseFactionId("NULL"), 0);
    EXPECT_EQ(ParseFactionId(" 500005"), 0);

    // Market group IDs map to item types. A group that is not listed, such as 806, gives itNone.
    EXPECT_EQ(MarketGroupItemType(18), itMineral);
    EXPECT_EQ(MarketGroupItemType(804), itComponent);
    EXPECT_EQ(MarketGroupItemType(806), itNone);
    EXPECT_EQ(MarketGroupItemType(1101), itCapT2Component);
    EXPECT_EQ(MarketGroupItemType(966), itDatacore);
}

// Any argument, in any position, matches when it equals "/devtools" ignoring case. A missing
// slash, extra characters or an empty list gives false.
TEST(MaintenanceSwitch, AnyCaseAnyPositionButExact) {
    EXPECT_TRUE(IsMaintenanceSwitch({"x", "/DevTools", "y"}));
    EXPECT_TRUE(IsMaintenanceSwitch({"/devtools"}));
    EXPECT_FALSE(IsMaintenanceSwitch({"/devtoolsx"}));
    EXPECT_FALSE(IsMaintenanceSwitch({"devtools"}));
    EXPECT_FALSE(IsMaintenanceSwitch({}));
}

// Units are taken largest first, units of zero are skipped, and a count of one is singular. For
// example 90061 = 86400 + 3600 + 60 + 1 gives one day, hour, minute and second, and 604801 gives
// "1 week 1 second". Zero and negative durations give "n/a".
TEST(SecondsToText, SplitsGreedilyWithSingularsAndNa) {
    struct Case {
        long long seconds;
        const char* text;
    };
    for (const Case& c : {Case{60, "1 minute"}, Case{90000, "1 day 1 hour"},
                          Case{90061, "1 day 1 hour 1 minute 1 second"}, Case{1209600, "2 weeks"},
                          Case{604801, "1 week 1 second"}, Case{7260, "2 hours 1 minute"},
                          Case{0, "n/a"}, Case{-5, "n/a"}})
        EXPECT_EQ(SecondsToText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

// Only a number followed by one k, m or b is expanded, with grouping commas dropped: "1,500k"
// becomes 1500000. Anything else, such as "k1", "k" or "12.", comes back unchanged.
TEST(ExpandNumberShorthand, MultipliesByATrailingKMOrB) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{"12k", "12000"}, Case{"12", "12"}, Case{"1.5M", "1500000"}, Case{"0.5k", "500"},
          Case{"2b", "2000000000"}, Case{"3K", "3000"}, Case{"1,500k", "1500000"}, Case{"", ""},
          Case{"12.", "12."}, Case{"k1", "k1"}, Case{"ab", "ab"}, Case{"k", "k"}})
        EXPECT_EQ(ExpandNumberShorthand(c.in), QString::fromLatin1(c.out)) << c.in;
}

// In the comma locale a trailing point is turned into the decimal comma only when it cannot begin
// a group. "1234." has four digits, so it becomes "1234,". "12." and "46.500." could still be
// groupings, so they stay.
TEST(ExpandNumberShorthand, TrailingPointBecomesTheCommaUnlessItMayGroup) {
    CommaLocaleScope comma;
    EXPECT_EQ(ExpandNumberShorthand("1234."), "1234,");
    EXPECT_EQ(ExpandNumberShorthand("12."), "12.");  // may go on to 12.500
    EXPECT_EQ(ExpandNumberShorthand("46.500."), "46.500.");
    EXPECT_EQ(ExpandNumberShorthand("1,5k"), "1500");
}

// The current time is passed in, so results do not depend on the test's clock. On 1 March at
// 00:00:30, minus 60 seconds crosses back into the last day of February, checked for both a leap
// and a common year. Equal times count as not past.
TEST(IsPastUtcTime, ComparesWithTheCurrentUtcTime) {
    for (int year : {2024, 2025}) {  // a leap and a common year
        const QDateTime now(QDate(year, 3, 1), QTime(0, 0, 30), Qt::UTC);
        const auto text = [](const QDateTime& t) {
            return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        EXPECT_TRUE(IsPastUtcTime(text(now.addSecs(-60)), now)) << year;
        EXPECT_FALSE(IsPastUtcTime(text(now.addSecs(60)), now)) << year;
        EXPECT_FALSE(IsPastUtcTime(text(now), now)) << "strictly earlier only";
    }
    // Text that does not parse as a date and time, including an hour of 25 or empty text, is never
    // past.
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
    EXPECT_FALSE(IsPastUtcTime("no date", now));
    EXPECT_FALSE(IsPastUtcTime("2026-xx-01 10:00:00", now));
    EXPECT_FALSE(IsPastUtcTime("2026-12-01 25:00:00", now));
    EXPECT_FALSE(IsPastUtcTime("", now));
    // A local clock elsewhere in the world still compares in UTC.
    EXPECT_TRUE(IsPastUtcTime("2026-12-16 11:59:00", now.toOffsetFromUtc(5 * 3600)));
}

// Each value is written with MoneyText and read back with ReadMoneyText, in locales that use their
// own digits and separators. The values need at most two decimals, so the round trip must be
// exact. 5e13 has more than eleven integer digits, which sends it through the exponent form. The
// global locale is changed here, so the test resets it to the point locale at the end.
TEST(ReadMoneyText, ReadsMoneyAsEveryLocaleWritesIt) {
    // Each locale writes them its own way: its digits, separators and exponent mark.
    const double values[] = {-1234.5, -0.5, 0.0, 7.25, 999.0, 1234.5, 5e13};
    for (const char* name : {"en_US", "de_DE", "fr_FR", "fa_IR", "ar_EG", "ar_SA", "ps_AF"}) {
        InitLocaleGlobals(QLocale(QString::fromLatin1(name)));
        for (double value : values) {
            const QString text = MoneyText(value);
            EXPECT_EQ(ReadMoneyText(text), std::optional<double>(value))
                << name << ": " << text.toStdString();
        }
    }
    UsePointLocale();
}

// The width function is injected at ten pixels per character. Fifteen characters come back whole,
// and twenty are cut to fifteen followed by "...".
TEST(FitLabelText, CutsToTheWidthAndMarksTheCut) {
    const auto tenPixelsPerChar = [](const QString& s) { return static_cast<int>(s.size()) * 10; };
    EXPECT_EQ(FitLabelText("short", tenPixelsPerChar), "short");
    EXPECT_EQ(FitLabelText(QString(15, 'x'), tenPixelsPerChar), QString(15, 'x'));
    EXPECT_EQ(FitLabelText(QString(20, 'x'), tenPixelsPerChar), QString(15, 'x') + "...");
}

// Values round to two decimals: 123456789.126 gives .13 and 0.005 gives 0.01. At eleven integer
// digits the eleven significant digits leave no room for decimals, so 12345678901.49 shows .00.
// 99999999999.5 rounds to 100000000000, which has twelve digits, so it takes the exponent form.
TEST(MoneyText, GroupsTwoDecimalsAndElevenDigits) {
    struct Case {
        double value;
        const char* point;
        const char* comma;
    };
    for (const Case& c :
         {Case{1234.5, "1,234.50", "1.234,50"}, Case{0.0, "0.00", "0,00"},
          Case{-2147483647.0, "-2,147,483,647.00", "-2.147.483.647,00"},
          Case{123456789.126, "123,456,789.13", "123.456.789,13"}, Case{0.005, "0.01", "0,01"}}) {
        // The point locale is set again each iteration, because the comma scope of the previous
        // iteration has ended.
        UsePointLocale();
        EXPECT_EQ(MoneyText(c.value), QString::fromLatin1(c.point)) << c.value;
        CommaLocaleScope comma;
        EXPECT_EQ(MoneyText(c.value), QString::fromLatin1(c.comma)) << c.value;
    }
    // Beyond eleven significant digits before the point: exponent notation.
    EXPECT_TRUE(MoneyText(123456789012345.0).contains('E'));
    // Eleven integer digits: rounded to eleven significant digits, still two decimals.
    EXPECT_EQ(MoneyText(12345678901.49), "12,345,678,901.00");
    // Rounding that reaches twelve digits takes the exponent form too.
    EXPECT_EQ(MoneyText(99999999999.4), "99,999,999,999.00");
    EXPECT_EQ(MoneyText(99999999999.5), "1.0000000000E+11");
    EXPECT_EQ(MoneyText(-99999999999.5), "-1.0000000000E+11");
}
