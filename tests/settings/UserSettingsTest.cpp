// The settings store and user/Settings.dat: both file versions, the section messages and
// the partial load, the derived factors, and the web-API key kept out of the file.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "catalogue/RecordFile.h"
#include "formula/ChanceFormula.h"
#include "settings/UserSettings.h"
#include "support/Bytes.h"
#include "support/DamagedCopy.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"
#include "support/TestLocale.h"

namespace {

// A version double takes bytes 0..7, and each section starts where the one before it ends.
// Settings is 256 bytes to 264, defaults 120 to 384, colours 392 to 776, formula 288 to 1064,
// skills 124 to 1188, and installations hold twelve doubles ending at 1284.
const QString kSettingsFile = QStringLiteral("user/Settings.dat");
constexpr int kSettings = 8, kDefaults = 264, kColors = 384, kFormula = 776, kSkills = 1064,
              kInstallations = 1188;

// The sections after the settings section, with values that differ from the defaults,
// laid out from the offset tables.
Bytes CustomSections(Bytes b, int settingsSize) {
    // Only the settings section differs in size between versions. With 256 (0.43) defaults start
    // at 264; with 120 (0.41) they start at 128, and every later offset shifts by the same amount.
    const int d = kDefaults - 256 + settingsSize;  // sections after settings move with it
    const int c = d + 120, f = c + 392, s = f + 288, i = s + 124;
    // defaults
    for (int t = 0; t < 3; ++t) {
        // Each of the three invention types has a group of four i32 values by race, then runs at
        // +16 and a max-runs byte at +20. A value is 1000·(type+1)+race, so type 1, race 2 holds
        // 2002. Runs are 7+type, so type 2 reads 9, and only type 1 has max runs set.
        const int g = d + (t == 0 ? 0 : t == 1 ? 36 : 76);
        for (int r = 0; r < 4; ++r) b.i32(g + 4 * r, 1000 * (t + 1) + r);
        b.i32(g + 16, 7 + t).u8(g + 20, t == 1);
    }
    // Each type's meta price double and meta level follow its group.
    b.f64(d + 24, 1500.5)
        .i32(d + 32, 1)
        .f64(d + 64, 25.25)
        .i32(d + 72, 2)
        .f64(d + 104, 3.5)
        .i32(d + 112, 4);
    // colours
    b.u8(c + 0, 0).u8(c + 1, 1).u8(c + 2, 0);
    // There are thirteen type colours of 0x10·(k+1), so entry 12 is 0xD0. Sixteen custom-colour
    // texts follow in 21-byte slots, from "ColorA=00FF00" to "ColorP=00FF15". The last slot ends
    // at 56+16·21 = 392, the section's size.
    for (int k = 0; k < 13; ++k) b.i32(c + 4 + 4 * k, 0x000010 * (k + 1));
    for (int k = 0; k < 16; ++k)
        b.str(
            c + 56 + 21 * k,
            QStringLiteral("Color%1=00FF%2").arg(QChar(u'A' + k)).arg(k, 2, 10, QLatin1Char('0')));
    // formula
    b.str(f, QStringLiteral("%Base%*(1+%Meta%)*0.5"))  // decimal points in every locale
        .u8(f + 256, 0)
        .u8(f + 257, 1)
        .f64(f + 264, 0.45)
        .f64(f + 272, 0.25)
        .f64(f + 280, 0.35);
    // skills and implants
    for (int k = 0; k < 24; ++k) b.i32(s + 4 * k, k % 6);
    // Seven implant entries of 1, 2, 3, 1, … follow the 24 skill levels (k mod 6). Together they
    // fill 96+28 = 124 bytes.
    for (int k = 0; k < 7; ++k) b.i32(s + 96 + 4 * k, (k % 3) + 1);
    // installations
    for (int k = 0; k < 12; ++k) b.f64(i + 8 * k, 10.5 * (k + 1));
    return b;
}

// A whole version 0.43 file with values that differ from the defaults.
Bytes SettingsFile043(const QString& userId = QStringLiteral("1234567"),
                      const QString& apiKey = {}) {
    // The buffer starts zeroed at the full 0.43 size, so every byte not written below stays 0.
    Bytes b(UserSettings::kFileSize);
    b.f64(0, 0.43);
    const int o = kSettings;
    b.u8(o + 0, 0).f64(o + 8, 0.015).f64(o + 16, 0.0075);
    // Window position and size: MainLeft -5, MainWidth 1024 and MainHeight 768. SectionsLoaded
    // later uses the width to tell whether the settings section was read.
    b.i32(o + 24, -5).i32(o + 28, 40).i32(o + 32, 1024).i32(o + 36, 768);
    // Eleven column bytes counting down, so MainColumns[0] is 11 and MainColumns[10] is 1.
    for (int k = 0; k < 11; ++k) b.u8(o + 40 + k, 11 - k);
    b.u8(o + 51, 5).u8(o + 52, 0).i32(o + 56, 3).u8(o + 60, 0);
    for (int k = 0; k < 13; ++k) b.u8(o + 61 + k, k % 2);
    // Four race flags, all set except the third.
    for (int k = 0; k < 4; ++k) b.u8(o + 74 + k, k != 2);
    // These are read back as PriceSetting 2, ShopManufactureSortColumn 6, SettingsPage 3,
    // ResultsApplyFilter on, ResultsSortColumn 2 and ResultsSortAscending off.
    b.i32(o + 80, 2)
        .i32(o + 84, 4)
        .u8(o + 88, 0)
        .i32(o + 92, 5)
        .u8(o + 96, 0)
        .i32(o + 100, 6)
        .u8(o + 104, 0)
        .i32(o + 108, 3)
        .u8(o + 112, 1)
        .i32(o + 116, 2)
        .u8(o + 120, 0);
    // Three price-region doubles at 128..151. They are 0.43-only and absent from a 0.41 file.
    b.f64(o + 128, 1073741823.0).f64(o + 136, 5.0).f64(o + 144, 64.0);
    // The user ID field starts at 152 with a length byte; the key field follows at 203.
    b.str(o + 152, userId);
    // Without a key the key field stays all zero, as a file written with the key kept out of it
    // would be.
    if (!apiKey.isEmpty()) b.str(o + 203, apiKey);
    return CustomSections(b, 256);
}

// Version 0.41 has a 120-byte settings section with ten column bytes instead of eleven. Every
// field after the columns sits four bytes earlier, and there are no price regions, user ID or key.
Bytes SettingsFile041() {
    Bytes b(UserSettings::kFileSize041);
    b.f64(0, 0.41);
    const int o = kSettings;
    b.u8(o + 0, 0).f64(o + 8, 0.015).f64(o + 16, 0.0075);
    b.i32(o + 24, -5).i32(o + 28, 40).i32(o + 32, 1024).i32(o + 36, 768);
    for (int k = 0; k < 10; ++k) b.u8(o + 40 + k, 11 - k);
    b.u8(o + 50, 5).u8(o + 51, 0).i32(o + 52, 3).u8(o + 56, 0);
    for (int k = 0; k < 13; ++k) b.u8(o + 57 + k, k % 2);
    for (int k = 0; k < 4; ++k) b.u8(o + 70 + k, k != 2);
    b.i32(o + 76, 2)
        .i32(o + 80, 4)
        .u8(o + 84, 0)
        .i32(o + 88, 5)
        .u8(o + 92, 0)
        .i32(o + 96, 6)
        .u8(o + 100, 0)
        .i32(o + 104, 3)
        .u8(o + 108, 1)
        .i32(o + 112, 2)
        .u8(o + 116, 0);
    return CustomSections(b, 120);
}

enum class Sep { Point, Comma };

// Every test in this fixture runs once under a point locale and once under a comma locale.
class SettingsFileTest : public ::testing::TestWithParam<Sep> {
protected:
    void SetUp() override {
        if (GetParam() == Sep::Comma) UseCommaLocale();
    }
    // This resets the locale after each run so a comma locale does not carry into other tests.
    void TearDown() override { UsePointLocale(); }

    // Each call builds a new store that reads the file from the temporary root. Messages collect
    // in test.platform across calls.
    std::unique_ptr<UserSettings> Load() {
        return std::make_unique<UserSettings>(test.platform, root.path());
    }

    TestPlatform test;
    TempRoot root;
};

// The generator names the instances Point and Comma instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Locales, SettingsFileTest, ::testing::Values(Sep::Point, Sep::Comma),
                         [](const auto& paramInfo) {
                             return paramInfo.param == Sep::Point ? "Point" : "Comma";
                         });

TEST_P(SettingsFileTest, LoadsEveryFieldOfAVersion043File) {
    root.write(kSettingsFile, SettingsFile043());
    auto store = Load();
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join('|').toStdString();
    const GeneralSettings& s = *store->Settings;
    EXPECT_FALSE(s.UseTaxes);
    EXPECT_EQ(s.SalesTax, 0.015);
    EXPECT_EQ(s.BrokersFee, 0.0075);
    EXPECT_EQ(s.MainLeft, -5);
    EXPECT_EQ(s.MainHeight, 768);
    EXPECT_EQ(s.MainColumns[0], 11);
    EXPECT_EQ(s.MainColumns[10], 1);
    EXPECT_EQ(s.MainSortColumn, 5);
    EXPECT_FALSE(s.MainSortAscending);
    EXPECT_EQ(s.ItemsSortColumn, 3);
    EXPECT_FALSE(s.ItemTypeFilter(-1));
    EXPECT_TRUE(s.ItemTypeFilter(0));
    EXPECT_FALSE(s.ItemTypeFilter(11));
    EXPECT_FALSE(s.RaceFilter[raGallente]);
    EXPECT_TRUE(s.RaceFilter[raMinmatar]);
    EXPECT_EQ(s.PriceSetting, 2);
    EXPECT_EQ(s.ShopManufactureSortColumn, 6);
    EXPECT_EQ(s.SettingsPage, 3);
    EXPECT_TRUE(s.ResultsApplyFilter);
    EXPECT_EQ(s.ResultsSortColumn, 2);
    EXPECT_FALSE(s.ResultsSortAscending);
    EXPECT_EQ(s.PriceRegions[0], 1073741823.0);
    EXPECT_EQ(s.PriceRegions[2], 64.0);
    EXPECT_EQ(s.ApiUserID, QStringLiteral("1234567"));

    const InventionDefaults& d = *store->Defaults;
    EXPECT_EQ(d.DefaultDecryptor[ivShip][raGallente], 2002);
    EXPECT_EQ(d.DefaultRuns[ivRig], 9);
    EXPECT_TRUE(d.DefaultMaxRuns[ivShip]);
    EXPECT_FALSE(d.DefaultMaxRuns[ivRig]);
    EXPECT_EQ(d.DefaultMetaPrice[ivNormal], 1500.5);
    EXPECT_EQ(d.DefaultMetaLevel[ivRig], 4);

    const ColorSettings& c = *store->Colors;
    EXPECT_FALSE(c.ColorShowInfo);
    EXPECT_TRUE(c.ColorEditItems);
    EXPECT_EQ(c.TypeColor[12], 0xD0);
    EXPECT_EQ(c.CustomColors[15], QStringLiteral("ColorP=00FF15"));

    const ChanceFormula& f = *store->Success;
    // The file holds the formula with a point, and GetFormula shows it with the locale's mark, so
    // under the comma locale it reads "…*0,5".
    EXPECT_EQ(f.GetFormula(), QStringLiteral("%Base%*(1+%Meta%)*0") + DecimalSep + "5");
    EXPECT_FALSE(f.UseFormula);
    EXPECT_TRUE(f.UseDecryptorModifier);
    EXPECT_EQ(f.FixedChance[ivShip], 0.25);

    const SkillSettings& k = *store->Skills;
    EXPECT_EQ(k.SkillLevel(skAmarrEncryptionMethods), 0);
    // 23 % 6 is 5, the value the fixture wrote into the last of the 24 skill slots.
    EXPECT_EQ(k.SkillLevel(skProductionEfficiency), 23 % 6);
    EXPECT_EQ(k.Implants[imDraftsman], 1);

    EXPECT_EQ(store->Installation->CopyInstallationCost, 10.5);
    // 10.5·7 = 73.5, the seventh installation double.
    EXPECT_EQ(store->Installation->InventionTimeModifier, 10.5 * 7);
    EXPECT_EQ(store->Installation->ManufactureMaterialModifier, 126.0);
}

TEST_P(SettingsFileTest, SavingALoadedFileGivesTheSameBytes) {
    const QByteArray file = SettingsFile043();
    root.write(kSettingsFile, file);
    auto store = Load();
    // The bytes are compared in memory first and then on disk, so both the record layout and the
    // write path are checked.
    EXPECT_EQ(store->FileBytes(), file);
    ASSERT_TRUE(store->SaveToFile());
    EXPECT_EQ(root.read(kSettingsFile), file);
    EXPECT_TRUE(test.messages.boxes.empty());
}

TEST_P(SettingsFileTest, AVersion041FileLoadsAndIsSavedAs043) {
    root.write(kSettingsFile, SettingsFile041());
    auto store = Load();
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join('|').toStdString();
    const GeneralSettings& s = *store->Settings;
    EXPECT_EQ(s.MainColumns[9], 2);
    EXPECT_EQ(s.MainColumns[10], 0);  // the eleventh slot is new in 0.43
    EXPECT_EQ(s.PriceRegions, (std::array<double, 3>{0, 0, 0}));
    EXPECT_TRUE(s.ApiUserID.isEmpty());
    EXPECT_TRUE(s.ApiKey.isEmpty());
    ASSERT_TRUE(store->SaveToFile());
    // The same content as the 0.43 fixture, with the 0.43-only fields at their defaults.
    QByteArray expected = SettingsFile043(QString());
    QByteArray saved = root.read(kSettingsFile);
    ASSERT_EQ(saved.size(), UserSettings::kFileSize);
    EXPECT_EQ(RecordView(saved).f64(0), 0.43);
    // The three price-region doubles the 0.43 fixture fills are zero when saving from 0.41.
    for (int k = 128; k < 152; ++k) expected[kSettings + k] = 0;  // no price regions
    // The 0.43 fixture writes 1 into the eleventh column byte, but a 0.41 file has no such byte.
    expected[kSettings + 40 + 10] = 0;                            // slot 11 empty
    EXPECT_EQ(saved, expected);
}

TEST_P(SettingsFileTest, AFormulaWrittenWithEitherDecimalMarkIsKept) {
    // An older version wrote the formula with the decimal separator of its locale.
    for (const char* stored : {"%Base%*0,5", "%Base%*0.5"}) {
        SCOPED_TRACE(stored);
        Bytes file = SettingsFile043();
        file.str(kFormula, QString::fromLatin1(stored));
        root.write(kSettingsFile, file);
        // This drops any messages from the previous stored text, so each text is judged on its
        // own.
        test.messages.clear();
        auto store = Load();
        EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join('|').toStdString();
        EXPECT_EQ(store->Success->GetFormula(), QStringLiteral("%Base%*0") + DecimalSep + "5");
        store->Success->UseFormula = true;
        // With the formula in use, the result must be 0.5 times the formula's 0.5. That only holds
        // if the stored mark was read as a decimal point.
        EXPECT_EQ(store->Success->Chance(ivNormal, 0, 0.5, 0, 0, 0, 0, 1, 0), 0.25);
        // Written back with a point.
        EXPECT_EQ(RecordView(store->FileBytes()).shortString(kFormula, 255),
                  QStringLiteral("%Base%*0.5"));
    }
}

}  // namespace

// --- damaged files ------------------------------------------------------------------------

namespace {

// Which sections took the file's values: compared with a fresh store's defaults.
struct Loaded {
    bool settings, defaults, colors, formula, skills, installations;
};

// Each probe is a field the fixture sets differently from a fresh store: width 1024, rig runs 9,
// ColorShowInfo off, UseFormula off, Draftsman 1, copy cost 10.5. A true value means that section
// took the file's bytes.
Loaded SectionsLoaded(const UserSettings& s) {
    return {s.Settings->MainWidth == 1024,
            s.Defaults->DefaultRuns[ivRig] == 9,
            !s.Colors->ColorShowInfo,
            !s.Success->UseFormula,
            s.Skills->Implants[imDraftsman] == 1,
            s.Installation->CopyInstallationCost == 10.5};
}

}  // namespace

// Each size stops inside one section, and only the sections wholly before the cut are kept. Sizes
// 0 and 7 cannot hold the version double, and 263 is one byte short of the settings' end at 264.
// kColors+391 and kSkills+123 are one byte short of their sections, and 1283 is one byte short of
// 1284.
TEST(SettingsFileDamage, ACutFileKeepsItsLeadingSections) {
    const QString prefix = QStringLiteral("Error reading Settings.dat: ");
    struct Case {
        int size;
        const char* message;
        Loaded loaded;
    } cases[] = {
        {0, "invalid version information.", {false, false, false, false, false, false}},
        {7, "invalid version information.", {false, false, false, false, false, false}},
        {8, "invalid settings", {false, false, false, false, false, false}},
        {263, "invalid settings", {false, false, false, false, false, false}},
        {300, "invalid defaults", {true, false, false, false, false, false}},
        {kColors + 391, "invalid colors", {true, true, false, false, false, false}},
        {kFormula + 10, "invalid formula", {true, true, true, false, false, false}},
        {kSkills + 123, "invalid skills", {true, true, true, true, false, false}},
        {kInstallations, "invalid installations", {true, true, true, true, true, false}},
        {1283, "invalid installations", {true, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        TestPlatform test;
        TempRoot root;
        root.write(kSettingsFile, SettingsFile043().data().left(c.size));
        UserSettings store(test.platform, root.path());
        // Exactly one message is expected: the prefix, the section that failed, and the note about
        // the damaged copy, which an empty file does not get.
        EXPECT_EQ(test.messages.texts(),
                  QStringList{prefix + QLatin1String(c.message) +
                              // An empty file has nothing to keep.
                              (c.size > 0 ? DamagedCopyNote(root.path(), kSettingsFile) : "")})
            << c.size;
        const Loaded got = SectionsLoaded(store);
        EXPECT_EQ(got.settings, c.loaded.settings) << c.size;
        EXPECT_EQ(got.defaults, c.loaded.defaults) << c.size;
        EXPECT_EQ(got.colors, c.loaded.colors) << c.size;
        EXPECT_EQ(got.formula, c.loaded.formula) << c.size;
        EXPECT_EQ(got.skills, c.loaded.skills) << c.size;
        EXPECT_EQ(got.installations, c.loaded.installations) << c.size;
        // When the formula section is not read, the formula falls back to the default text instead
        // of staying empty.
        if (!c.loaded.formula) {
            EXPECT_EQ(store.Success->GetFormula(), DefaultFormula());
        }
        // The file is rewritten in full at exit.
        ASSERT_TRUE(store.SaveToFile());
        // However short the file was, it is written back at the full 0.43 size.
        EXPECT_EQ(root.read(kSettingsFile).size(), UserSettings::kFileSize) << c.size;
    }
}

TEST(SettingsFileDamage, AnUnknownVersionKeepsEveryDefault) {
    // Only 0.41 and 0.43 have a load function. These near misses, a later version and a negative
    // one are all refused, and every section keeps its defaults.
    for (double version : {0.42, 0.40, 1.0, -0.43}) {
        TestPlatform test;
        TempRoot root;
        Bytes file = SettingsFile043();
        file.f64(0, version);
        root.write(kSettingsFile, file);
        UserSettings store(test.platform, root.path());
        EXPECT_EQ(test.messages.texts(),
                  QStringList{"Error reading Settings.dat: no suitable load function found." +
                              DamagedCopyNote(root.path(), kSettingsFile)});
        const Loaded got = SectionsLoaded(store);
        EXPECT_FALSE(got.settings || got.defaults || got.colors || got.formula || got.skills ||
                     got.installations)
            << version;
    }
}

TEST(SettingsFileDamage, AMissingFileIsReportedAndWrittenWithTheDefaultsAtExit) {
    TestPlatform test;
    TempRoot root;
    UserSettings store(test.platform, root.path());
    EXPECT_EQ(test.messages.texts(),
              QStringList{QStringLiteral("Unable to locate the file ") + ProgramFolder() +
                          QStringLiteral("/user/Settings.dat.")});
    ASSERT_TRUE(store.SaveToFile());

    // The file written from an untouched store must equal the default bytes exactly.
    EXPECT_EQ(root.read(kSettingsFile), DefaultSettingsFileBytes());
}

TEST(SettingsFileDamage, AFailedWriteIsReported) {
    TestPlatform test;
    TempRoot root;
    UserSettings store(test.platform, root.path());
    // This clears the missing-file message from construction so that only the write's message is
    // counted.
    test.messages.clear();
    // A directory where the file should be.
    QDir(root.path()).mkpath(kSettingsFile);
    // A directory at the file's path makes the write fail; SaveToFile must return false and report
    // it once.
    EXPECT_FALSE(store.SaveToFile());
    EXPECT_EQ(test.messages.boxes.size(), 1u);
}

// --- derived factors ------------------------------------------------------------------------

TEST(SettingsFactors, SkillAndImplantFactors) {
    SkillSettings skills;
    // The pairs fit 1.25 − 0.05·level: level 3 gives 1.1 and level 5 gives 1.0.
    const std::pair<int, double> waste[] = {{0, 1.25}, {1, 1.2}, {3, 1.1}, {5, 1.0}};
    for (auto [level, factor] : waste) {
        skills.SkillLevels[skProductionEfficiency] = level;
        EXPECT_DOUBLE_EQ(skills.SkillWasteFactor(), factor) << level;
    }
}

// The implants shorten their jobs by the percentages of the game's own texts: Beancounter
// F40, F50, F60 (types 27170, 27167, 27171) "1% / 2% / 4% reduction in manufacturing
// time", K40, K50, K60 (types 27185, 27178, 27184) "1% / 3% / 5% Bonus to blueprint
// copying speed". Entry 0 is "None"; entries outside the list count as none.
TEST(SettingsFactors, ImplantsShortenTheirJobsByTheGamesPercentages) {
    struct Case {
        int entry;
        double fPercent, kPercent;
    };
    // Entries 1 to 3 are the three implants of each list, with F at 1, 2, 4 % and K at 1, 3, 5 %.
    // Entry 4 and entry -1 lie outside the list, so they give no reduction.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 3}, {3, 4, 5}, {4, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SkillSettings skills;
        skills.Implants[imBeancounterF] = c.entry;
        // For entry 3, the build time factor is 1 − 4/100 = 0.96.
        EXPECT_DOUBLE_EQ(skills.BuildTimeFactor(), 1.0 - c.fPercent / 100);
        EXPECT_EQ(skills.CopyTimeFactor(), 1.0);
        // Resetting the implants keeps the F entry from leaking into the copy-time check.
        skills.Implants = {};
        skills.Implants[imBeancounterK] = c.entry;
        EXPECT_DOUBLE_EQ(skills.CopyTimeFactor(), 1.0 - c.kPercent / 100);
        EXPECT_EQ(skills.BuildTimeFactor(), 1.0);
        // The other implant lists never touch a time.
        skills.Implants = {};
        for (int list : {imBeancounterG, imBeancounterCI, imShaman, imCleric, imDraftsman})
            skills.Implants[list] = c.entry;
        EXPECT_EQ(skills.BuildTimeFactor(), 1.0);
        EXPECT_EQ(skills.CopyTimeFactor(), 1.0);
    }
}

TEST(SettingsFactors, SkillLevelsOutsideTheSkillsAreZero) {
    SkillSettings skills;
    // Every slot is set to 3, including the one at kSkillCount. SkillLevel must still give 0 for
    // skOther and for indexes 25 and -1.
    for (int s = 0; s <= SkillSettings::kSkillCount; ++s) skills.SkillLevels[s] = 3;
    EXPECT_EQ(skills.SkillLevel(skOther), 0);
    EXPECT_EQ(skills.SkillLevel(skAmarrEncryptionMethods), 3);
    EXPECT_EQ(skills.SkillLevel(skProductionEfficiency), 3);
    EXPECT_EQ(skills.SkillLevel(25), 0);
    EXPECT_EQ(skills.SkillLevel(-1), 0);
    // Levels from a damaged file stay within what can be trained.
    skills.SkillLevels[skProductionEfficiency] = 40;
    // A stored 40 reads as 5, and the waste factor follows the clamped level: 1.0, as for level 5.
    EXPECT_EQ(skills.SkillLevel(skProductionEfficiency), 5);
    EXPECT_DOUBLE_EQ(skills.SkillWasteFactor(), 1.0);
    skills.SkillLevels[skScience] = -3;
    // A negative stored level reads as 0.
    EXPECT_EQ(skills.SkillLevel(skScience), 0);
}

TEST(SettingsFactors, ItemTypeColors) {
    ColorSettings colors;
    // Colour k is 0x010101·(k+1), so each expected value shows which of the thirteen entries a
    // type maps to. itT1Item maps to entry 0, itInterface to 11 and itNone to 12; itDecryptor and
    // any out-of-range type give clDefault.
    for (int k = 0; k < 13; ++k) colors.TypeColor[k] = 0x010101 * (k + 1);
    const std::pair<int, std::int32_t> cases[] = {
        {itT1Item, 0x010101},     {itInterface, 0x0C0C0C}, {itNone, 0x0D0D0D},
        {itDecryptor, clDefault}, {200, clDefault},        {-1, clDefault},
    };
    for (auto [type, color] : cases) EXPECT_EQ(colors.ItemTypeColor(type), color) << type;
    EXPECT_EQ(ColorSettings().ItemTypeColor(itDatacore), std::int32_t(0xFF000008u));
}

TEST(SettingsFactors, CustomColorTexts) {
    // The value is the hex after '=': "0000FF" gives 0xFF, and text without that form gives 0.
    EXPECT_EQ(ColorSettings::CustomColorValue(QStringLiteral("ColorA=0000FF")), 0xFF);
    EXPECT_EQ(ColorSettings::CustomColorValue(QStringLiteral("ColorB=FF8000")), 0xFF8000);
    EXPECT_EQ(ColorSettings::CustomColorValue(QStringLiteral("garbage")), 0);
    // The index picks the letter after "Color", so 2 gives C and 15 gives P. The value is written
    // as six hex digits.
    EXPECT_EQ(ColorSettings::CustomColorText(2, 0x00A0FF), QStringLiteral("ColorC=00A0FF"));
    EXPECT_EQ(ColorSettings::CustomColorText(15, 0), QStringLiteral("ColorP=000000"));
}

TEST(SettingsRecords, TextFieldsAreCutToTheirWidth) {
    GeneralSettings s;
    s.ApiUserID = QString(60, QLatin1Char('7'));
    s.ApiKey = QStringLiteral("secret");
    const QByteArray record = s.SaveToRecord();
    ASSERT_EQ(record.size(), GeneralSettings::kRecordSize);
    // The ID field holds a length byte and at most 50 characters, so a 60-character ID is cut to
    // 50.
    EXPECT_EQ(quint8(record[152]), 50);
    EXPECT_EQ(record.mid(153, 50), QByteArray(50, '7'));
    // Bytes 203 to 255 stay zero, so the key never reaches the 256-byte record even when one is
    // set.
    EXPECT_EQ(record.mid(203), QByteArray(53, '\0'));  // key field and filler empty
}
