// The commands on a folder of today's game: the facilities, the skills the rules use, one
// price at a time, the profits by today's rules and a build on the shopping list with
// materials rounded per job; and the same commands on a 2011 folder where they apply.
// Figures are worked by hand from the folder of support/TodayFolder.h: no skills, an NPC
// station in high-sec with index 0 and tax 0.25 % for every activity.

#include <gtest/gtest.h>

#include "core/Vexilon.h"
#include "settings/AdjustedPrices.h"
#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"
#include "support/TodayFolder.h"
#include "ui/MainWindowFixture.h"

using namespace todayfolder;

namespace {

class TodayCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(WriteTodayFolder(root.path()), QString()); }
    CliRun Run(const QStringList& args) { return RunCliIn(root.path(), args); }
    // Runs a command that must succeed without a word on the error stream.
    QString Ok(const QStringList& args) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.code, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(run.err, QString()) << args.join(' ').toStdString();
        return run.out;
    }
    // The CSV line of the output that starts with `start`.
    static QString Line(const QString& out, const QString& start) {
        for (const QString& line : out.split(QLatin1Char('\n')))
            if (line.startsWith(start)) return line;
        return QString();
    }
    TempRoot root;
};

// --- facility ----------------------------------------------------------------------------

TEST_F(TodayCommandsTest, FacilitiesPrintAndChange) {
    EXPECT_EQ(Ok({"facility"}),
              "activity,structure,rig,security,cost_index,tax,system\n"
              "manufacturing,station,none,high,0,0.25,\n"
              "invention,station,none,high,0,0.25,\n"
              "copying,station,none,high,0,0.25,\n");
    // Keywords in any case; the index as the game gives it, the tax in percent.
    EXPECT_EQ(Ok({"facility", "Invention", "--structure", "SOTIYO", "--rig", "T2", "--security",
                  "Low", "--cost-index", "0.0456", "--tax", "1.1"}),
              "activity,structure,rig,security,cost_index,tax,system\n"
              "invention,sotiyo,t2,low,0.0456,1.1,\n");
    EXPECT_EQ(Ok({"facility", "copying", "--tax", "0"}),
              "activity,structure,rig,security,cost_index,tax,system\n"
              "copying,station,none,high,0,0,\n");
    EXPECT_EQ(Ok({"facility"}),
              "activity,structure,rig,security,cost_index,tax,system\n"
              "manufacturing,station,none,high,0,0.25,\n"
              "invention,sotiyo,t2,low,0.0456,1.1,\n"
              "copying,station,none,high,0,0,\n");
    // What the rules read: 0.0456 and 1.1 % kept as fractions.
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    const Facility& f = core.TodayUserSettings().FacilityOf(acInvention);
    EXPECT_DOUBLE_EQ(f.CostIndex, 0.0456);
    EXPECT_DOUBLE_EQ(f.Tax, 0.011);
    EXPECT_EQ(f.Structure, StructureCode::Sotiyo);
}

// A facility's solar system by name in any case or by ID; the system's security status
// sets the security band unless --security gives one.
TEST_F(TodayCommandsTest, FacilitySystemsByNameOrID) {
    const struct {
        QStringList options;
        const char* row;
    } cases[] = {
        {{"--system", "jITA"}, "manufacturing,station,none,high,0,0.25,Jita"},
        {{"--system", "30002537"}, "manufacturing,station,none,low,0,0.25,Amamake"},
        {{"--system", "1dq1-a"}, "manufacturing,station,none,null,0,0.25,1DQ1-A"},
        {{"--security", "high", "--system", "Amamake"},
         "manufacturing,station,none,high,0,0.25,Amamake"},
        {{"--system", "none"}, "manufacturing,station,none,high,0,0.25,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        EXPECT_EQ(Ok(QStringList{"facility", "manufacturing"} + c.options),
                  QStringLiteral("activity,structure,rig,security,cost_index,tax,system\n") +
                      QString::fromUtf8(c.row) + QLatin1Char('\n'));
    }
    Ok({"facility", "invention", "--system", "Amamake"});
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_EQ(core.TodayUserSettings().FacilityOf(acInvention).SolarSystemID, 30002537);
    EXPECT_EQ(core.TodayUserSettings().FacilityOf(acManufacturing).SolarSystemID, 0);
}

TEST_F(TodayCommandsTest, BadFacilityValuesSaveNothing) {
    Ok({"facility", "manufacturing", "--rig", "t1"});
    const QByteArray before = root.read("user/TodaySettings.dat");
    const struct {
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {{"facility", "reprocessing"}, 1, "unknown activity"},
        {{"facility", "invention", "--structure", "keepstar"}, 1, "unknown structure"},
        {{"facility", "invention", "--rig", "t3"}, 1, "unknown rig"},
        {{"facility", "invention", "--security", "wormhole"}, 1, "unknown security"},
        {{"facility", "invention", "--cost-index", "4.56%"}, 1, "--cost-index"},
        {{"facility", "invention", "--cost-index", "-0.1"}, 1, "--cost-index"},
        {{"facility", "invention", "--cost-index", "1.5"}, 1, "--cost-index"},
        {{"facility", "invention", "--tax", "abc"}, 1, "--tax"},
        {{"facility", "invention", "--tax", "101"}, 1, "--tax"},
        {{"facility", "invention", "--system", "Perimeter"}, 1, "unknown solar system 'Perimeter'"},
        {{"facility", "invention", "--system", "30000144"}, 1, "unknown solar system"},
        {{"facility", "invention", "--system"}, 2, "needs a value"},
        // A bad value after a good one saves neither.
        {{"facility", "invention", "--rig", "t2", "--tax", "-1"}, 1, "--tax"},
        {{"facility", "invention", "--rig"}, 2, "needs a value"},
        {{"facility", "invention", "--colour", "red"}, 2, "unknown argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(root.read("user/TodaySettings.dat"), before);
    }
}

// --- skills ------------------------------------------------------------------------------

TEST_F(TodayCommandsTest, SkillsListAndSet) {
    // Every skill the catalogue names, by name.
    EXPECT_EQ(Ok({"skills", "list"}),
              "type_id,skill,level\n"
              "3388,Advanced Industry,0\n"
              "3395,Advanced Small Ship Construction,0\n"
              "21790,Caldari Encryption Methods,0\n"
              "11453,Electronic Engineering,0\n"
              "3380,Industry,0\n"
              "11452,Mechanical Engineering,0\n"
              "21791,Minmatar Encryption Methods,0\n"
              "11445,Minmatar Starship Engineering,0\n"
              "11449,Rocket Science,0\n"
              "3402,Science,0\n");
    EXPECT_EQ(Ok({"skills", "set", "rocket science", "4"}), QString());
    EXPECT_EQ(Ok({"skills", "set", "3380", "5"}), QString());
    const QString list = Ok({"skills", "list"});
    EXPECT_TRUE(list.contains("\n11449,Rocket Science,4\n")) << list.toStdString();
    EXPECT_TRUE(list.contains("\n3380,Industry,5\n")) << list.toStdString();

    const QByteArray before = root.read("user/TodaySettings.dat");
    for (const QStringList& args :
         {QStringList{"skills", "set", "Underwater Basket Weaving", "3"},
          QStringList{"skills", "set", "3380", "6"}, QStringList{"skills", "set", "3380", "-1"},
          QStringList{"skills", "set", "99999", "1"},
          QStringList{"skills", "set", "Industry", "high"}}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.code, 1) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(Run({"skills", "set", "Industry"}).code, 2);
    EXPECT_EQ(root.read("user/TodaySettings.dat"), before);
}

TEST(SkillsCommand2011, ListsAndSetsTheTableOfTwentyFour) {
    TempRoot root;
    mainfixture::WriteProgramFolder(root);
    const CliRun list = RunCliIn(root.path(), {"skills", "list"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_EQ(list.out.count(QLatin1Char('\n')), 25);
    EXPECT_TRUE(list.out.startsWith("type_id,skill,level\n23087,Amarr Encryption Methods,0\n"));
    EXPECT_TRUE(list.out.contains("\n11447,Laser Physics,0\n"));

    const CliRun set = RunCliIn(root.path(), {"skills", "set", "11447", "3"});
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_TRUE(
        RunCliIn(root.path(), {"skills", "list"}).out.contains("\n11447,Laser Physics,3\n"));
    // Facilities belong to today's game.
    const CliRun facility = RunCliIn(root.path(), {"facility"});
    EXPECT_EQ(facility.code, 1);
    EXPECT_TRUE(facility.err.contains("2011")) << facility.err.toStdString();
    EXPECT_EQ(facility.out, QString());
    EXPECT_FALSE(root.exists("user/TodaySettings.dat"));
}

// --- prices ------------------------------------------------------------------------------

TEST_F(TodayCommandsTest, PricesSetOneItemOrDecryptor) {
    EXPECT_EQ(Ok({"prices", "set", "Wolf", "46,500,000"}), QString());
    EXPECT_EQ(Ok({"prices", "set", "34", "4.75"}), QString());
    EXPECT_EQ(Ok({"prices", "set", "optimized attainment decryptor", "1.5M"}), QString());
    EXPECT_EQ(Ok({"prices", "set", "34201", "2k"}), QString());
    {
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        EXPECT_DOUBLE_EQ(core.FindItem(kWolf)->Price, 46500000.0);
        EXPECT_DOUBLE_EQ(core.FindItem(kTritanium)->Price, 4.75);
        EXPECT_DOUBLE_EQ(core.FindDecryptor(kOptimizedAttainment)->Price, 1500000.0);
        EXPECT_DOUBLE_EQ(core.FindDecryptor(kAccelerant)->Price, 2000.0);
        EXPECT_DOUBLE_EQ(core.FindItem(kJaguar)->Price, kJaguarPrice);
    }
    const QByteArray before = root.read("user/UserItems.dat");
    for (const QStringList& args :
         {QStringList{"prices", "set", "Avatar", "5"}, QStringList{"prices", "set", "Wolf", "lots"},
          QStringList{"prices", "set", "Wolf", "-5"}}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.code, 1) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    EXPECT_EQ(Run({"prices", "set", "Wolf"}).code, 2);
    EXPECT_EQ(root.read("user/UserItems.dat"), before);
}

// --- profits -----------------------------------------------------------------------------

TEST_F(TodayCommandsTest, ProfitsByTodaysRules) {
    AdjustedPrices adjusted;
    adjusted.SetPrice(kTritanium, 4.5);
    adjusted.SetPrice(kMorphite, 8000);
    TestPlatform test;
    ASSERT_TRUE(adjusted.Save(root.path(), test.messages));

    const QString out = Ok({"profits", "--all"});
    EXPECT_TRUE(out.startsWith(
        "t1_id,t1_name,t2_id,t2_name,invention_type,invention_race,decryptor_id,meta_level,runs,"
        "chance,attempts,materials_cost,decryptor_cost,copy_time,copy_cost,invention_time,"
        "invention_cost,cost_per_job,output_runs,output_me,output_pe,output_build_cost,"
        "output_build_time,manufacture_cost,success_revenue,cost_per_success,profit_per_success,"
        "profit_per_job,total_cost_per_item\n"));
    // Scourge Fury, no decryptor, the copy's 10 runs: chance 0.34 (no skills), 1 / 0.34
    // attempts; datacores 60,000 + 90,000. Copying one run: value 3,084 × 4.5 = 13,878,
    // base 2 % 277.56 → 278, tax 0.695 → 1, surcharge 11.12 → 11: 12 ISK in 720 s.
    // Invention: value 2,000 × 4.5 + 15 × 8,000 = 129,000, base 2,580, tax 6.45 → 6,
    // surcharge 103.2 → 103: 109 ISK in 68,100 s. Per job 150,121.
    // The copy at ME 2, TE 4: 19,600 Tritanium × 5 + 147 Morphite × 10,000 = 1,568,000 in
    // 10 × 1,200 × 0.96 = 11,520 s; its job on 1,290,000: tax 3,225 + surcharge 51,600 =
    // 54,825. 1,000 missiles at 1,500: 1,500,000 − 1,568,000 − 54,825 = −122,825, less 2 %
    // taxes: −120,368.5. Per success 150,121 / 0.34 = 441,532.352941; profit per success
    // −561,900.852941, per job 0.34 × −120,368.5 − 150,121 = −191,046.29; per missile
    // (441,532.352941 + 54,825 + 1,568,000) / 1,000.
    EXPECT_EQ(Line(out, "202,"),
              "202,Scourge Cruise Missile,24535,Scourge Fury Cruise Missile,Normal,n/a,-1,0,10,"
              "0.34,2.94117647059,150000,0,720,12,68100,109,150121,10,2,4,1568000,11520,54825,"
              "-120368.5,441532.352941,-561900.852941,-191046.29,2064.35735294");
}

TEST_F(TodayCommandsTest, ProfitsListEveryDecryptorForEveryItem) {
    const QString out = Ok({"profits", "--all", "--decryptors"});
    // None and the eight for each of Fury, Wolf, Jaguar and Damage Control II.
    EXPECT_EQ(out.count(QLatin1Char('\n')), 1 + 4 * 9);
    // Attainment on Damage Control II: 14 runs at ME 1, TE 8, all of them built.
    const QString line =
        Line(out, "2046,Damage Control I,2048,Damage Control II,Normal,n/a,34202,");
    const QStringList cells = line.split(QLatin1Char(','));
    ASSERT_EQ(cells.size(), 29) << line.toStdString();
    EXPECT_EQ(cells[8], "14");
    EXPECT_EQ(cells[18], "14");
    EXPECT_EQ(cells[19], "1");
    EXPECT_EQ(cells[20], "8");
}

// --- shopping ----------------------------------------------------------------------------

TEST_F(TodayCommandsTest, ABuildTakesTodaysRoundingAndBuysComponentsUnlessBuilt) {
    // Damage Control II at ME 2: 10 × 1 × 0.98 = 9.8 → 10 Damage Control I, 10 R.A.M.,
    // 10 × 3 × 0.98 = 29.4 → 30 Morphite.
    EXPECT_EQ(Ok({"shopping", "add-build", "Damage Control II", "10", "--me", "2"}), QString());
    const QString buy = Ok({"shopping", "buy"});
    EXPECT_TRUE(Line(buy, "10,Damage Control I,").size() > 0) << buy.toStdString();
    EXPECT_TRUE(Line(buy, "10,R.A.M.- Armor/Hull Tech,").size() > 0) << buy.toStdString();
    EXPECT_TRUE(Line(buy, "30,Morphite,").size() > 0) << buy.toStdString();
    EXPECT_EQ(buy.count(QLatin1Char('\n')), 4);
    EXPECT_EQ(Ok({"shopping", "clear"}), QString());

    // The user builds the R.A.M. (at its blueprint's ME 0): one run makes 100, enough for
    // the 10 needed, of 50 Tritanium, 30 Pyerite, 20 Mexallon, 10 Isogen. At ME 10 the
    // Damage Control I is 9 but never less than one a run: 10; Morphite 27.
    {
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        core.FindItem(kRamArmorHull)->Manufacture = true;
        ASSERT_TRUE(core.SaveUserItems());
    }
    EXPECT_EQ(Ok({"shopping", "add-build", "damage control ii", "10", "--me", "10"}), QString());
    const QString built = Ok({"shopping", "buy"});
    for (const char* start : {"10,Damage Control I,", "27,Morphite,", "50,Tritanium,",
                              "30,Pyerite,", "20,Mexallon,", "10,Isogen,"})
        EXPECT_TRUE(Line(built, QLatin1String(start)).size() > 0) << start << built.toStdString();
    EXPECT_EQ(built.count(QLatin1Char('\n')), 7);
    EXPECT_TRUE(Line(Ok({"shopping", "manufacture"}), "10,R.A.M.- Armor/Hull Tech,").size() > 0);
}

TEST_F(TodayCommandsTest, ABuildsMeIsOneOfTheGames) {
    for (const char* me : {"11", "-1"}) {
        const CliRun run = Run({"shopping", "add-build", "Wolf", "1", "--me", me});
        EXPECT_EQ(run.code, 1) << me;
        EXPECT_TRUE(run.err.contains("0 to 10")) << run.err.toStdString();
    }
    EXPECT_EQ(Ok({"shopping", "jobs"}), "amount,name,shop_type,decryptor\n");
    // Without --me the invented copy's ME 2: 20,000 × 0.98 = 19,600 Tritanium.
    Ok({"shopping", "add-build", "Wolf", "1"});
    EXPECT_TRUE(Line(Ok({"shopping", "buy"}), "19600,Tritanium,").size() > 0);
}

}  // namespace
