/*
 * Checks how ItemInfo turns a catalogue item, its requirements and the user settings into the
 * texts of the item window: clamped run counts, requirement lines for each activity, captions with
 * their ISK totals, the produced amount and the attribute rows. The fixture builds one Tech 1
 * laser whose build, invention and copy requirements exercise waste, skills, installation
 * modifiers and an unconsumed item. The free helpers for volume, base chance, production limit,
 * requirement lines and whole-number input are tested on their own, under both the point and the
 * comma locale.
 */
#include <gtest/gtest.h>

#include "core/ItemInfo.h"
#include "settings/UserSettings.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"

namespace {

// A Tech 1 laser with build, invention and copy requirements, and what it needs.
class ItemInfoTest : public ::testing::Test {
protected:
    ItemInfoTest() : settings(platform.platform) {
        tritanium.Price = 2.5;
        pyerite.Price = 4.0;
        datacore.Price = 100000.0;
        dataInterface.Price = 500000.0;
        laser.WasteFactor = 10;
        laser.PortionSize = 100;
        // The flag after the amount decides waste in the build lines: Tritanium grows with ME,
        // skills and installation, while Pyerite, added with false, stays at 40 per run in every
        // build case. A last value of 0.0, as for the data interface, marks a requirement that is
        // not consumed.
        laser.AddRequirement(34, &tritanium, acManufacturing, 100, true, 1.0);
        laser.AddRequirement(35, &pyerite, acManufacturing, 40, false, 1.0);
        laser.AddRequirement(20413, &datacore, acInvention, 8, false, 1.0);
        laser.AddRequirement(25554, &dataInterface, acInvention, 1, false, 0.0);
        laser.AddRequirement(35, &pyerite, acCopying, 7, true, 1.0);
        // Production Efficiency 5: the skills add no waste.
        settings.Skills->SkillLevels[skProductionEfficiency] = 5;
    }

    // Declared before settings because members are built in declaration order, and the constructor
    // passes platform.platform to UserSettings.
    TestPlatform platform;
    UserSettings settings;
    CatalogueItem tritanium{"Tritanium", 34, itMineral};
    CatalogueItem pyerite{"Pyerite", 35, itMineral};
    CatalogueItem datacore{"Datacore - Laser Physics", 20413, itDatacore};
    CatalogueItem dataInterface{"Occult Data Interface", 25554, itInterface};
    CatalogueItem laser{"Small Laser", 3001, itT1Item};
};

}  // namespace

// Runs below 1 become 1 and runs above 32767 become 32767, both in the constructor and through
// SetRuns. The SetRuns(2) in between makes the second check start from a different value.
TEST_F(ItemInfoTest, RunsStayWithinOneAndTheLimit) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {1, 1}, {5, 5}, {32767, 32767}, {32768, 32767}, {1000000000000, 32767}, {0, 1}, {-5, 1}};
    for (const auto& [asked, kept] : cases) {
        ItemInfo info(laser, settings, 0, asked);
        EXPECT_EQ(info.Runs(), kept) << asked;
        info.SetRuns(2);
        info.SetRuns(asked);
        EXPECT_EQ(info.Runs(), kept) << asked;
    }
}

TEST_F(ItemInfoTest, BuildLinesTakeWasteSkillsAndInstallation) {
    struct Case {
        int me;
        std::int64_t runs;
        int productionEfficiency;
        double installation;
        QStringList lines;
    };
    // Worked from a base of 100 Tritanium and WasteFactor 10: ME 0 gives 10% waste (110), ME 1
    // halves it to 5% (105), ME -4 gives 50% (150), and an installation modifier of 2.0 doubles
    // Tritanium only.
    const Case cases[] = {
        {0, 1, 5, 1.0, {"110x Tritanium", "40x Pyerite"}},
        {0, 3, 5, 1.0, {"330x Tritanium", "120x Pyerite"}},
        {1, 1, 5, 1.0, {"105x Tritanium", "40x Pyerite"}},
        {-4, 1, 5, 1.0, {"150x Tritanium", "40x Pyerite"}},
        // 100 x 1.1 x 1.25 = 137.5, rounded to the even 138 per run
        {0, 1, 0, 1.0, {"138x Tritanium", "40x Pyerite"}},
        {0, 1, 5, 2.0, {"220x Tritanium", "40x Pyerite"}},
        // the build page groups its quantities
        {0, 1000, 5, 1.0, {"110,000x Tritanium", "40,000x Pyerite"}},
    };
    for (const Case& c : cases) {
        // Each case sets both values, since settings is one fixture object that all the cases
        // share.
        settings.Skills->SkillLevels[skProductionEfficiency] = c.productionEfficiency;
        settings.Installation->ManufactureMaterialModifier = c.installation;
        ItemInfo info(laser, settings, c.me, c.runs);
        EXPECT_EQ(info.LineTexts(acManufacturing), c.lines) << "ME " << c.me << ", " << c.runs;
    }
}

TEST_F(ItemInfoTest, CopyAndInventionLinesArePlainAndTakeNoWaste) {
    settings.Installation->CopyMaterialModifier = 2.0;
    ItemInfo info(laser, settings, -10, 2000);
    EXPECT_EQ(info.LineTexts(acCopying), QStringList{"28000x Pyerite"});
    EXPECT_EQ(info.LineTexts(acInvention),
              (QStringList{"16000x Datacore - Laser Physics",
                           "1x Occult Data Interface (Not consumed)"}));
}

TEST_F(ItemInfoTest, CaptionsCarryTheTotalForTheRunsAndTheME) {
    ItemInfo info(laser, settings, 0, 3);
    // 330 x 2.50 + 120 x 4.00
    EXPECT_EQ(info.Caption(acManufacturing, true),
              "Build requirements (1,305.00 ISK at ME 0) (click to change ME)");
    // 24 datacores and one interface that is not used up
    EXPECT_EQ(info.Caption(acInvention, true), "Invention requirements (2,900,000.00 ISK)");
    // 7 Pyerite x 3 runs x 4.00 ISK; the copy caption carries no ME.
    EXPECT_EQ(info.Caption(acCopying, true), "Copy requirements (84.00 ISK)");
    info.SetME(-4);
    info.SetRuns(1);
    // ME -4 at one run: 150 x 2.50 + 40 x 4.00 = 535.
    EXPECT_EQ(info.Caption(acManufacturing, true),
              "Build requirements (535.00 ISK at ME -4) (click to change ME)");

    const std::pair<ActivityCode, QString> plain[] = {{acCopying, "Copy requirements"},
                                                      {acInvention, "Invention requirements"},
                                                      {acManufacturing, "Build requirements"}};
    // With false, each caption drops the total and the ME hint.
    for (const auto& [activity, caption] : plain) EXPECT_EQ(info.Caption(activity, false), caption);

    // From here the comma locale swaps the grouping and decimal marks in the total.
    CommaLocaleScope comma;
    info.SetRuns(3);
    info.SetME(0);
    EXPECT_EQ(info.Caption(acManufacturing, true),
              "Build requirements (1.305,00 ISK at ME 0) (click to change ME)");
}

TEST_F(ItemInfoTest, ProducedTextIsPortionTimesRuns) {
    // 32767 runs x portion size 100, grouped.
    ItemInfo info(laser, settings, 0, 32767);
    EXPECT_EQ(info.ProducedText(), "3,276,700x Small Laser");
    info.SetRuns(1);
    EXPECT_EQ(info.ProducedText(), "100x Small Laser");
}

// 90061 seconds is 86400 + 3600 + 60 + 1, hence each unit once. A copy time of 0 shows n/a, and
// the production limit is not grouped.
TEST_F(ItemInfoTest, AttributeRows) {
    laser.Volume = 5;
    laser.Race = raAmarr;
    laser.BuildTime = 90061;
    laser.InventionTime = 3600;
    laser.InventionType = ivNormal;
    laser.InventionRace = raAmarr;
    laser.CopyTime = 0;
    laser.ProductionLimit = 1500;
    laser.BaseChance = 0.4;
    ItemInfo info(laser, settings, 0, 1);
    EXPECT_EQ(ItemInfo::AttributeCaptions(),
              (QStringList{"Name:", "Item type:", "Volume:", "Race:", "Build time:",
                           "Invention time:", "Invention type:", "Invention race:", "Copy time:",
                           "Production limit:", "Base chance:", "Portion size:"}));
    EXPECT_EQ(
        info.AttributeTexts(),
        (QStringList{"Small Laser", "Tech 1", QString::fromUtf8("5 m\u00B3"), "Amarr (Occult)",
                     "1 day 1 hour 1 minute 1 second", "1 hour", "Normal (Data interface)",
                     "Amarr (Occult)", "n/a", "1500", "0.40", "100"}));
}

// Up to ten significant digits with trailing zeros dropped: 12345678901 keeps 1234567890 and shows
// 12,345,678,900, and 0.1 + 0.2 loses its binary tail.
TEST(ItemInfoTexts, VolumeShowsOnlyTheDecimalsItNeeds) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {1.0, "1"},
        {0.01, "0.01"},
        {0.1 + 0.2, "0.3"},  // not 0.30000000000000004: at most 10 significant digits
        {1234.5, "1,234.5"},
        {2500000.0, "2,500,000"},
        {12345678901.0, "12,345,678,900"},
        {0.000123, "0.000123"},
        {-3.25, "-3.25"},
    };
    for (const auto& [volume, text] : cases)
        EXPECT_EQ(VolumeText(volume), QString(text) + QString::fromUtf8(" m\u00B3")) << volume;
    CommaLocaleScope comma;
    EXPECT_EQ(VolumeText(1234.5), QString::fromUtf8("1.234,5 m\u00B3"));
}

// The cases fit rounding to three significant digits and then showing two decimals: 12.345 becomes
// 12.3, shown as 12.30, and 1/3 shows 0.33. A chance of zero and any limit below 1 show n/a.
TEST(ItemInfoTexts, BaseChanceAndProductionLimit) {
    const std::pair<double, const char*> chances[] = {
        {0.0, "n/a"},     {0.4, "0.40"},   {0.25, "0.25"}, {1.0 / 3.0, "0.33"}, {0.345, "0.35"},
        {0.0456, "0.05"}, {0.004, "0.00"}, {1.0, "1.00"},  {12.345, "12.30"}};
    for (const auto& [chance, text] : chances) EXPECT_EQ(BaseChanceText(chance), text) << chance;
    {
        CommaLocaleScope comma;
        EXPECT_EQ(BaseChanceText(0.4), "0,40");
    }
    const std::pair<std::int32_t, const char*> limits[] = {
        {0, "n/a"}, {-1, "n/a"}, {1, "1"}, {1500, "1500"}};
    for (const auto& [limit, text] : limits) EXPECT_EQ(ProductionLimitText(limit), text) << limit;
}

// Each requirement is item, amount and factor. A factor of 0.0 appends the not-consumed note, and
// the flag chooses grouped or plain digits.
TEST(ItemInfoTexts, RequirementLines) {
    CatalogueItem tritanium("Tritanium", 34, itMineral);
    const struct {
        ItemRequirement requirement;
        bool grouped;
        const char* text;
    } cases[] = {
        {{&tritanium, 1234567, 1.0}, true, "1,234,567x Tritanium"},
        {{&tritanium, 1234567, 1.0}, false, "1234567x Tritanium"},
        {{&tritanium, 1, 0.0}, false, "1x Tritanium (Not consumed)"},
        {{&tritanium, 1000, 0.0}, true, "1,000x Tritanium (Not consumed)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemInfo::RequirementLineText(c.requirement, c.grouped), c.text);
}

// A whole number may carry surrounding spaces, a sign and leading zeros. One too large for int64
// is clamped to its maximum rather than refused, while decimals, grouping marks, suffixes and
// inner spaces fail.
TEST(ItemInfoTexts, WholeNumbers) {
    const struct {
        const char* text;
        bool whole;
        std::int64_t value;
    } cases[] = {
        {"5", true, 5},
        {" 12 ", true, 12},
        {"-3", true, -3},
        {"+7", true, 7},
        {"007", true, 7},
        {"99999999999999999999999", true, std::numeric_limits<std::int64_t>::max()},
        {"", false, 0},
        {"-", false, 0},
        {"abc", false, 0},
        {"1.5", false, 0},
        {"1,000", false, 0},
        {"12k", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        // The sentinel -99 shows whether a failed read left the output untouched.
        std::int64_t value = -99;
        EXPECT_EQ(ReadWholeNumber(c.text, &value), c.whole) << c.text;
        if (c.whole)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -99) << c.text;
    }
}
