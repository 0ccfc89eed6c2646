// The invention results store and its file, and what the results windows compute from it,
// on program folders built byte by byte.

#include <gtest/gtest.h>

#include "catalogue/DecryptorItem.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/RecordFile.h"
#include "core/ResultsLog.h"
#include "core/ResultsView.h"
#include "core/Vexilon.h"
#include "formula/ChanceFormula.h"
#include "support/CatalogueBytes.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"
#include "support/ResultsBytes.h"
#include "support/TestLocale.h"

namespace {

// Type IDs of Widget I, Widget II and Gadget II, the installation IDs of the lab and the factory,
// and the decryptor family ID that configurations refer to.
constexpr std::int32_t kWidget = 100, kWidget2 = 200, kGadget2 = 201;
constexpr std::int32_t kLab = 30, kFactory = 40, kProcess = 1;

// A configuration named C<id> with no decryptor (-1), meta level 0, not max runs, one run, ME 0,
// PE 0, at the lab. The argument order matches the fields ReadsEveryField reads back from the
// bytes.
QByteArray PlainConfiguration(std::int32_t id) {
    return ConfigurationBytes(QStringLiteral("C%1").arg(id), id, -1, 0, false, 1, 0, 0, kLab);
}

// A Tech 1 item yielding one of two Tech 2 items, one decryptor family, an invention
// lab and a factory.
void WriteFolder(const TempRoot& root) {
    root.write("res/NewItems.dat", ItemsFileBytes({{kWidget, "Widget I", 0, {kWidget2}},
                                                   {kWidget2, "Widget II", 1, {}},
                                                   {kGadget2, "Gadget II", 1, {}}}));
    root.write("res/decryptors", DecryptorsFileBytes({{900, "Occult Process", 0}}));
    root.write("res/Locations.dat",
               VersionBytes(0.41) + LocationRecordBytes("Lab", kLab, 1.0, 1.0, acInvention) +
                   LocationRecordBytes("Factory", kFactory, 1.0, 1.0, acManufacturing));
    // A settings file in its default form for the core to load.
    root.write("user/Settings.dat", DefaultSettingsFileBytes());
}

QString ResultsMessage(const char* detail) {
    return QStringLiteral("Error reading InventionResults.dat: ") + detail;
}

// Owns one program folder, the platform doubles and the core loaded over them. The constructor
// writes the catalogue files before any Load.
struct Folder {
    Folder() { WriteFolder(root); }
    // Loads a core over the folder with the given results file (none: no file).
    Vexilon& Load(const QByteArray& results = QByteArray()) {
        // A default QByteArray is null and writes nothing, which leaves the log missing.
        // ResultsFile(0, {}) is not null, so it is written.
        if (!results.isNull()) root.write("user/InventionResults.dat", results);
        // Each call builds a new core, which reads every file afresh and replaces the core loaded
        // before.
        core = std::make_unique<Vexilon>(test.platform, root.path());
        return *core;
    }
    // The messages of the results file only (the folder lacks other user files).
    // The messages about the log, without the note on the copy of a damaged file.
    QStringList ResultsMessages() const {
        QStringList messages;
        for (const QString& text :
             test.messages.texts().filter(QStringLiteral("InventionResults.dat")))
            messages << text.section(QStringLiteral("\n\n"), 0, 0);
        return messages;
    }
    // How many messages name the copy the damaged log is kept in.
    qsizetype CopyNotes() const {
        return test.messages.texts()
            .filter(root.path() + QStringLiteral("/user/InventionResults.dat.damaged"))
            .size();
    }
    // Members are destroyed in reverse order, so the core goes before the platform and the folder
    // it was built on.
    TempRoot root;
    TestPlatform test;
    std::unique_ptr<Vexilon> core;
};

// Configuration IDs in the store's order, which ReadsEveryField shows is the file's order.
std::vector<std::int32_t> Ids(const ResultsLog& results) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < results.ConfigurationCount(); ++i)
        ids.push_back(results.GetConfiguration(i)->ID);
    return ids;
}

std::vector<double> Dates(const InventionResultList& list) {
    std::vector<double> dates;
    for (const InventionResult* r : list) dates.push_back(r->Date);
    return dates;
}

}  // namespace

// --- the file --------------------------------------------------------------------------

TEST(ResultsFile, ReadsEveryFieldAndWritesTheSameBytesBack) {
    // Three configurations with IDs 5, 2 and 9 in that order, then results under 9, 9 and 5. The
    // load keeps the file order rather than sorting by ID.
    Folder f;
    const QByteArray file = ResultsFile(
        3, ConfigurationBytes("Five", 5, kProcess, 2, false, 7, -4, 3, kLab) +
               ConfigurationBytes("Two", 2, -1, 0, true, 0, 0, 0, kLab) +
               ConfigurationBytes("Nine", 9, -1, 1, false, 10, 2, 5, kLab) +
               ResultBytes(kWidget2, 9, true, 45000.25) + ResultBytes(kGadget2, 9, false, 45001.5) +
               ResultBytes(kWidget2, 5, true, 45002.0));
    ResultsLog& results = f.Load(file).Results();
    EXPECT_TRUE(f.ResultsMessages().isEmpty()) << f.ResultsMessages().join("\n").toStdString();
    EXPECT_EQ(Ids(results), (std::vector<std::int32_t>{5, 2, 9}));

    const InventionConfiguration* five = results.FindConfiguration(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->Name, "Five");
    ASSERT_NE(five->DecryptorType, nullptr);
    EXPECT_EQ(five->DecryptorType->Name, "Process");
    EXPECT_EQ(five->MetaLevel, 2);
    EXPECT_FALSE(five->MaxRuns);
    EXPECT_EQ(five->Runs, 7);
    EXPECT_EQ(five->ME, -4);
    EXPECT_EQ(five->PE, 3);
    ASSERT_NE(five->Location, nullptr);
    EXPECT_EQ(five->Location->Name, "Lab");
    EXPECT_TRUE(results.FindConfiguration(2)->MaxRuns);
    EXPECT_EQ(results.FindConfiguration(2)->DecryptorType, nullptr);

    const InventionConfiguration* nine = results.FindConfiguration(9);
    // Only the two results under 9, in file order; the Widget II result under 5 is not among them.
    const InventionResultList underNine = results.ResultsOfConfiguration(nine);
    ASSERT_EQ(underNine.size(), 2u);
    EXPECT_EQ(underNine[0]->Item->TypeID, kWidget2);
    EXPECT_TRUE(underNine[0]->Success);
    EXPECT_EQ(underNine[0]->Date, 45000.25);
    EXPECT_EQ(underNine[1]->Item->TypeID, kGadget2);
    EXPECT_FALSE(underNine[1]->Success);
    EXPECT_EQ(Dates(results.ResultsOfItem(f.core->FindItem(kWidget2))),
              (std::vector<double>{45000.25, 45002.0}));
    // Widget II, whose result comes first in the file, is listed first.
    ASSERT_EQ(results.ItemsWithResults().size(), 2u);
    EXPECT_EQ(results.ItemsWithResults()[0]->TypeID, kWidget2);

    // For this file reading and writing are exact inverses, both in memory and through the core's
    // Save to disk.
    EXPECT_EQ(results.SaveToBytes(), file);
    ASSERT_TRUE(f.core->Save());
    EXPECT_EQ(f.root.read("user/InventionResults.dat"), file);
}

// A result whose item or configuration is not found (the catalogue missing or damaged)
// is not listed, but written back; its configuration stays, and its configuration ID is
// not given to a new configuration.
TEST(ResultsFile, KeepsResultsWhoseItemOrConfigurationIsUnknown) {
    Folder f;
    const QByteArray unknownItem = ResultBytes(999, 0, true, 45000.0);
    const QByteArray unknownConfiguration = ResultBytes(kWidget2, 1, true, 45001.0);
    // Item 999 is not in the catalogue and configuration 1 is not in the file, so only the last
    // result is listed, yet all three go back into the saved bytes.
    const QByteArray file =
        ResultsFile(1, PlainConfiguration(0) + unknownItem + unknownConfiguration +
                           ResultBytes(kWidget2, 0, false, 45003.0));
    ResultsLog& results = f.Load(file).Results();
    EXPECT_TRUE(f.ResultsMessages().isEmpty());
    ASSERT_EQ(results.ResultCount(), 1);
    EXPECT_EQ(results.GetResult(0)->Date, 45003.0);
    ASSERT_TRUE(f.core->Save());
    EXPECT_EQ(f.root.read("user/InventionResults.dat"), file);

    InventionConfiguration* zero = results.FindConfiguration(0);
    // Removes the one listed failure with removeEmpty set. Configuration 0 still survives because
    // the unlisted result of item 999 names it.
    results.RemoveResults(f.core->FindItem(kWidget2), zero, 0, 1, true);
    EXPECT_EQ(results.ConfigurationCount(), 1);
    // ID 0 is taken and ID 1 is still named by an unlisted result, so the new configuration gets
    // 2.
    EXPECT_EQ(results.AddConfiguration("New", nullptr, 0, false, 1, 0, 0, nullptr)->ID, 2);
    // The unlisted results are written after the listed ones, here after none.
    EXPECT_TRUE(results.SaveToBytes().endsWith(unknownItem + unknownConfiguration));
}

// The file has no value for "no installation" or "no decryptor": an ID that is not in the
// catalogue (an installation the next import may bring back) is written back as read.
TEST(ResultsFile, KeepsTheIdsOfAnInstallationAndAFamilyThatAreNotFound) {
    Folder f;
    // Decryptor family 77 and installation 555 are not in the catalogue, so both pointers are
    // null, but both IDs reappear in the saved bytes.
    const QByteArray file =
        ResultsFile(1, ConfigurationBytes("Gone", 0, 77, 0, false, 1, 0, 0, 555));
    ResultsLog& results = f.Load(file).Results();
    ASSERT_EQ(results.ConfigurationCount(), 1);
    EXPECT_EQ(results.GetConfiguration(0)->Location, nullptr);
    EXPECT_EQ(results.GetConfiguration(0)->DecryptorType, nullptr);
    EXPECT_EQ(results.SaveToBytes(), file);
}

TEST(ResultsFile, ReportsEachDamageAndKeepsWhatWasRead) {
    // Each case gives the file, the messages expected, the configuration IDs kept and the number
    // of results kept. With a count too large, the result bytes are read as a second configuration
    // and fail, so no result is kept. With the last result cut, the result before it stays.
    const struct {
        const char* name;
        QByteArray file;
        QStringList messages;
        std::vector<std::int32_t> ids;
        int results;
    } cases[] = {
        {"empty body", ResultsFile(0, {}), {}, {}, 0},
        {"no count", VersionBytes(0.41), {ResultsMessage("invalid configuration")}, {}, 0},
        {"cut second configuration",
         ResultsFile(2, PlainConfiguration(3) + PlainConfiguration(4).left(100)),
         {ResultsMessage("invalid configuration")},
         {3},
         0},
        {"huge count",
         ResultsFile(0x7fffffff, PlainConfiguration(3) + ResultBytes(kWidget2, 3, true, 1.0)),
         {ResultsMessage("invalid configuration")},
         {3},
         0},
        {"negative count",
         ResultsFile(-1, ResultBytes(kWidget2, 3, true, 1.0)),
         {ResultsMessage("invalid configuration")},
         {},
         0},
        {"wrong version",
         VersionBytes(0.43) + Int32Bytes(0),
         {ResultsMessage("no suitable load function found.")},
         {},
         0},
        {"short version",
         Bytes(4).i32(0, 0),
         {ResultsMessage("invalid version information.")},
         {},
         0},
        {"cut result at the end",
         ResultsFile(1, PlainConfiguration(3) + ResultBytes(kWidget2, 3, true, 1.0) +
                            ResultBytes(kWidget2, 3, true, 2.0).left(10)),
         {ResultsMessage("invalid result")},
         {3},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        ResultsLog& results = f.Load(c.file).Results();
        EXPECT_EQ(f.ResultsMessages(), c.messages);
        // Every reported damage comes with exactly one note naming the .damaged copy, and an
        // intact file comes with none.
        EXPECT_EQ(f.CopyNotes(), c.messages.size());
        EXPECT_EQ(Ids(results), c.ids);
        EXPECT_EQ(results.ResultCount(), c.results);
    }
}

TEST(ResultsFile, AMissingFileIsReportedAndWrittenFreshAtExit) {
    Folder f;
    Vexilon& core = f.Load();
    // The message names the path under ProgramFolder(). Save then writes a fresh empty log in
    // place of the missing one.
    EXPECT_EQ(f.ResultsMessages(), QStringList{"Unable to locate the file " + ProgramFolder() +
                                               "/user/InventionResults.dat."});
    core.Save();
    EXPECT_EQ(f.root.read("user/InventionResults.dat"), ResultsFile(0, {}));
}

TEST(ResultsFile, NamesAreCutTo255Characters) {
    Folder f;
    ResultsLog& results = f.Load(ResultsFile(0, {})).Results();
    // 300 characters, so the first 255 (250 a's and 5 b's) are kept.
    const QString name = QString(250, QLatin1Char('a')) + QString(50, QLatin1Char('b'));
    results.AddConfiguration(name, nullptr, 0, false, 1, 0, 0, f.core->Locations().find(kLab));
    EXPECT_EQ(results.GetConfiguration(0)->Name, name.left(255));
    const QByteArray bytes = results.SaveToBytes();
    // The name's length byte sits at offset 12 of the saved bytes, with the 255 Latin-1 characters
    // right after it.
    EXPECT_EQ(std::uint8_t(bytes[12]), 255);
    EXPECT_EQ(bytes.mid(13, 255), name.left(255).toLatin1());
}

// A result recorded with date 0 carries the clock's local time as a day count since
// 30 December 1899: 16 December 2026 is day 46372, 18:00 is 0.75 of it.
TEST(ResultsFile, ADateOfZeroIsTheMomentOfRecordingOrOfLoading) {
    Folder f;
    f.test.clock.set(QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    ResultsLog& results =
        f.Load(ResultsFile(1, PlainConfiguration(0) + ResultBytes(kWidget2, 0, true, 0.0)))
            .Results();
    ASSERT_EQ(results.ResultCount(), 1);
    // A date of 0 in the file is replaced by the clock's time while loading.
    EXPECT_DOUBLE_EQ(results.GetResult(0)->Date, 46372.75);

    f.test.clock.set(QDateTime(QDate(2027, 1, 1), QTime(6, 0)));
    results.AddResult(f.core->FindItem(kWidget2), results.GetConfiguration(0), 0.0, false);
    // 1 January 2027 is 16 days after 16 December 2026, so day 46388, and 06:00 is 0.25 of it.
    EXPECT_DOUBLE_EQ(results.GetResult(1)->Date, 46388.25);
    ASSERT_TRUE(results.SaveToFile());
    Folder again;
    again.root.write("user/InventionResults.dat", f.root.read("user/InventionResults.dat"));
    ResultsLog& reread = again.Load().Results();
    // The filled-in dates are what the file now holds, so a second load reads them back unchanged
    // instead of taking the clock's time.
    EXPECT_EQ(Dates(reread.ResultsOfItem(again.core->FindItem(kWidget2))),
              (std::vector<double>{results.GetResult(0)->Date, results.GetResult(1)->Date}));
}

// --- the store -------------------------------------------------------------------------

TEST(ResultsStore, ANewConfigurationTakesTheSmallestFreeId) {
    // The new ID is the smallest non-negative number that no configuration has. Negative IDs and
    // duplicates are ignored, so {-1, 0} gives 1 and {1, 1, 0} gives 2.
    const struct {
        std::vector<std::int32_t> ids;
        std::int32_t next;
    } cases[] = {
        {{}, 0}, {{0, 1, 2}, 3}, {{5, 2, 9}, 0}, {{0, 1, 3}, 2}, {{-1, 0}, 1}, {{1, 1, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        Folder f;
        QByteArray body;
        for (std::int32_t id : c.ids) body += PlainConfiguration(id);
        ResultsLog& results =
            f.Load(ResultsFile(static_cast<std::int32_t>(c.ids.size()), body)).Results();
        EXPECT_EQ(results.AddConfiguration("new", nullptr, 0, false, 1, 0, 0, nullptr)->ID, c.next);
    }
}

TEST(ResultsStore, TheIdOfARemovedConfigurationIsTakenAgain) {
    Folder f;
    ResultsLog& results = f.Load(ResultsFile(0, {})).Results();
    CatalogueItem* item = f.core->FindItem(kWidget2);
    for (int i = 0; i < 3; ++i) results.AddConfiguration("c", nullptr, 0, false, 1, 0, 0, nullptr);
    InventionConfiguration* one = results.FindConfiguration(1);
    results.AddResult(item, one, 1.0, true);
    // Removing the only result of configuration 1 with removeEmpty set also removes the
    // configuration, which frees ID 1.
    results.RemoveResults(item, one, 1, 0, true);
    EXPECT_EQ(Ids(results), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(results.AddConfiguration("d", nullptr, 0, false, 1, 0, 0, nullptr)->ID, 1);
}

// Results S, F, S, S of one item (dates 1 to 4, oldest first) and one success of another
// item, all under one configuration.
TEST(ResultsStore, RemoveResultsTakesTheOldestOfEachKind) {
    // Traced with the pattern S F S S at dates 1 to 4: 2 successes remove dates 1 and 3, 1 failure
    // removes date 2, a negative count removes none, and asking for more than exist removes what
    // there is. The configuration goes only when removeEmpty is set and no result remains under
    // it, which the other item's result prevents.
    const struct {
        std::int32_t successes, failures;
        bool removeEmpty;
        bool otherItem;
        std::vector<double> left;
        bool configurationLeft;
    } cases[] = {
        {2, 0, true, false, {2, 4}, true},     {0, 1, true, false, {1, 3, 4}, true},
        {-3, 1, true, false, {1, 3, 4}, true}, {1, 5, true, false, {3, 4}, true},
        {9, 9, true, false, {}, false},        {9, 9, false, false, {}, true},
        {9, 9, true, true, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.successes << "/" << c.failures << " empty "
                                          << c.removeEmpty << " other " << c.otherItem);
        Folder f;
        ResultsLog& results = f.Load(ResultsFile(0, {})).Results();
        CatalogueItem* item = f.core->FindItem(kWidget2);
        CatalogueItem* other = f.core->FindItem(kGadget2);
        InventionConfiguration* configuration =
            results.AddConfiguration("c", nullptr, 0, false, 1, 0, 0, nullptr);
        const bool pattern[] = {true, false, true, true};
        for (int i = 0; i < 4; ++i) results.AddResult(item, configuration, i + 1.0, pattern[i]);
        if (c.otherItem) results.AddResult(other, configuration, 9.0, true);
        results.RemoveResults(item, configuration, c.successes, c.failures, c.removeEmpty);
        EXPECT_EQ(Dates(results.ResultsOfItem(item)), c.left);
        EXPECT_EQ(results.ConfigurationCount(), c.configurationLeft ? 1 : 0);
        // A call for item never removes the other item's result.
        EXPECT_EQ(results.ResultsOfItem(other).size(), c.otherItem ? 1u : 0u);
    }
}

TEST(ResultsStore, ClearAllEmptiesBothLists) {
    Folder f;
    ResultsLog& results =
        f.Load(ResultsFile(1, PlainConfiguration(0) + ResultBytes(kWidget2, 0, true, 1.0)))
            .Results();
    results.ClearAll();
    EXPECT_EQ(results.ConfigurationCount(), 0);
    EXPECT_EQ(results.ResultCount(), 0);
    EXPECT_TRUE(results.ItemsWithResults().empty());
}

// --- what the windows show -------------------------------------------------------------

TEST(ResultsView, TalliesFollowTheFirstOccurrenceOfEachConfiguration) {
    // Widget II's results fall under configurations 1, 0, 1, 1 in date order. So configuration 1
    // leads with 3 attempts and 1 success, then configuration 0 with a single failure; the Gadget
    // II result is not counted.
    Folder f;
    ResultsLog& results = f.Load(ResultsFile(2, PlainConfiguration(0) + PlainConfiguration(1) +
                                                    ResultBytes(kWidget2, 1, true, 1.0) +
                                                    ResultBytes(kWidget2, 0, false, 2.0) +
                                                    ResultBytes(kGadget2, 0, true, 3.0) +
                                                    ResultBytes(kWidget2, 1, false, 4.0) +
                                                    ResultBytes(kWidget2, 1, false, 5.0)))
                              .Results();
    const auto tallies = TallyResults(results.ResultsOfItem(f.core->FindItem(kWidget2)));
    ASSERT_EQ(tallies.size(), 2u);
    EXPECT_EQ(tallies[0].Configuration->ID, 1);
    EXPECT_EQ(tallies[0].Amount, 3);
    EXPECT_EQ(tallies[0].Successes, 1);
    EXPECT_EQ(tallies[0].Failures, 2);
    EXPECT_DOUBLE_EQ(tallies[0].SuccessRatio, 1.0 / 3.0);
    EXPECT_EQ(tallies[1].Configuration->ID, 0);
    EXPECT_EQ(tallies[1].Amount, 1);
    EXPECT_EQ(tallies[1].SuccessRatio, 0.0);
}

// Five significant digits, then two decimals: 1234.567 becomes 1234.6, shown as 1,234.60, and
// 12345.678 becomes 12346, shown as 12,346.00.
TEST(ResultsView, PercentagesHaveTwoDecimalsAndAtMostFiveSignificantDigits) {
    const struct {
        double value;
        const char* point;
        const char* comma;
    } cases[] = {
        {30.0, "30.00", "30,00"},           {100.0 / 3.0, "33.33", "33,33"},
        {100.0, "100.00", "100,00"},        {0.0, "0.00", "0,00"},
        {1234.567, "1,234.60", "1.234,60"}, {12345.678, "12,346.00", "12.346,00"},
        {200.0 / 3.0, "66.67", "66,67"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each pass starts in the point locale; the comma scope below lasts until the end of the
        // pass.
        UsePointLocale();
        EXPECT_EQ(PercentText(c.value), c.point);
        CommaLocaleScope comma;
        EXPECT_EQ(PercentText(c.value), c.comma);
    }
}

// With the formula "%Base% * %Decryptor% * (1 + %Meta%) * %Datacore1% / %Datacore2%":
// Widget II's base chance and Widget I's datacores are not in the fixture's records, so
// the items get them first.
TEST(ResultsView, ExpectedChanceUsesTheConfigurationsFamilyMetaLevelAndDatacores) {
    Folder f;
    Vexilon& core =
        f.Load(ResultsFile(2, ConfigurationBytes("with", 0, kProcess, 1, false, 1, 0, 0, kLab) +
                                  ConfigurationBytes("without", 1, -1, 0, false, 1, 0, 0, kLab)));
    core.Settings().Success->SetFormula(
        "%Base% * %Decryptor% * (1 + %Meta%) * %Datacore1% / %Datacore2%", false);
    core.FindItem(kWidget2)->BaseChance = 0.25;
    core.FindItem(kWidget)->DatacoreAmount1 = 2;
    core.FindItem(kWidget)->DatacoreAmount2 = 4;
    ResultsLog& results = core.Results();
    // 0.25 * 1.1 * 2 * 2 / 4 and 0.25 * 1 * 1 * 2 / 4.
    EXPECT_DOUBLE_EQ(*ExpectedChance(core, *core.FindItem(kWidget2), *results.GetConfiguration(0)),
                     0.275);
    EXPECT_DOUBLE_EQ(*ExpectedChance(core, *core.FindItem(kWidget2), *results.GetConfiguration(1)),
                     0.125);
    // Gadget II, which no item in the fixture lists as its product, gets no value.
    EXPECT_FALSE(ExpectedChance(core, *core.FindItem(kGadget2), *results.GetConfiguration(0)));
}

TEST(ResultsView, DetailsListEveryFieldLineByLine) {
    Folder f;
    ResultsLog& results =
        f.Load(ResultsFile(2, ConfigurationBytes("Max", 0, kProcess, 3, true, 0, -2, 4, kLab) +
                                  ConfigurationBytes("Plain", 1, -1, 0, false, 12, 0, 0, kLab)))
            .Results();
    // A max-runs configuration shows True and its run count of 0 as it stands. With no family, the
    // decryptor line says No decryptor.
    EXPECT_EQ(ConfigurationDetails(*results.GetConfiguration(0)),
              "Details for configuration Max:\n\nDecryptor type: Process\nMeta-item level: 3\n"
              "BPC is max runs: True\nBPC runs: 0\nBPC ME: -2\nBPC PE: 4\nLocation: Lab\n");
    EXPECT_EQ(ConfigurationDetails(*results.GetConfiguration(1)),
              "Details for configuration Plain:\n\nDecryptor type: No decryptor\n"
              "Meta-item level: 0\nBPC is max runs: False\nBPC runs: 12\nBPC ME: 0\n"
              "BPC PE: 0\nLocation: Lab\n");
}

// AddAttempts first records as many successes as asked, at most the number of attempts, and
// records the rest as failures. 5 attempts with 7 successes give 5 successes, -1 successes give
// only failures, and no attempts or a negative count record nothing.
TEST(ResultsView, AddAttemptsRecordsTheSuccessesFirst) {
    const struct {
        std::int32_t attempts, successes;
        std::vector<bool> recorded;
    } cases[] = {
        {3, 1, {true, false, false}},
        {5, 7, {true, true, true, true, true}},
        {2, -1, {false, false}},
        {0, 0, {}},
        {-2, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attempts << "/" << c.successes);
        Folder f;
        // Each case starts from a fresh folder with one configuration and no results, so only this
        // call's records are counted.
        ResultsLog& results = f.Load(ResultsFile(1, PlainConfiguration(0))).Results();
        AddAttempts(results, f.core->FindItem(kWidget2), results.GetConfiguration(0), c.attempts,
                    c.successes);
        std::vector<bool> recorded;
        for (int i = 0; i < results.ResultCount(); ++i)
            recorded.push_back(results.GetResult(i)->Success);
        EXPECT_EQ(recorded, c.recorded);
    }
}
