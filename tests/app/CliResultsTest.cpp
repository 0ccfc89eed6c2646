// `vexilon-cli results` on a small program folder laid out byte by byte: the log as CSV,
// the configurations, recording results, and the exit codes.

#include <gtest/gtest.h>

#include "catalogue/Vocabulary.h"
#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/Fixtures.h"
#include "support/ResultsBytes.h"

namespace {

// Type IDs for the Tech 1 item and the two Tech 2 items, plus the lab's location ID and the
// category the filter selects.
constexpr std::int32_t kWidget = 100, kWidget2 = 200, kGadget2 = 201, kLab = 30, kMods = 1;

// Builds one item record. A nonzero yield sets yieldCount to 1 and appends an amount record naming
// that type as the product; zero leaves the item without a product.
QByteArray Item(const char* name, std::int32_t typeId, std::uint8_t type, double baseChance,
                std::int32_t yield = 0) {
    ItemFixture f;
    f.name = QString::fromLatin1(name);
    f.typeId = typeId;
    f.itemType = type;
    f.inventionType = 0;
    f.baseChance = baseChance;
    f.yieldCount = yield ? 1 : 0;
    QByteArray bytes = ItemRecordBytes(f);
    if (yield) bytes += AmountRecordBytes(yield, 3, 1, false, 1.0);
    return bytes;
}

// Widget I yields Widget II (base chance 0.4, placed in the filtered category); no Tech 1
// item yields Gadget II (placed nowhere). With the default formula and no skills the
// expected chance is the base chance times the family's 1.1.
void WriteFolder(const TempRoot& root, const QByteArray& results) {
    root.write("res/NewItems.dat",
               VersionBytes(0.41) + Item("Widget I", kWidget, 0, 0.0, kWidget2) +
                   Item("Widget II", kWidget2, 1, 0.4) + Item("Gadget II", kGadget2, 1, 0.3));
    root.write("res/decryptors",
               Int32Bytes(1) + DecryptorTypeRecordBytes("Process", 1, 1.1, 3, 3, 0));
    root.write("res/Locations.dat",
               VersionBytes(0.41) + LocationRecordBytes("Lab", kLab, 1.0, 1.0, acInvention));
    root.write("res/Regions.dat", VersionBytes(0.43));
    root.write("res/Categories.dat", CategoryRecordBytes(kMods, "Mods"));
    root.write("res/Subcategories.dat", QByteArray());
    root.write("res/Groups.dat", QByteArray());
    // An 8-byte filter file holding two int32 values, the second being the Mods category.
    root.write("res/Filter.dat", Bytes(8).i32(0, 0).i32(4, kMods));
    root.write("user/Settings.dat", DefaultSettingsFileBytes());
    // Places Widget II in Mods, which is why `--filter` keeps only Widget II's rows.
    root.write("user/UserItems.dat",
               VersionBytes(0.41) + UserItemRecordBytes(kWidget2, 0, false, 0, kMods));
    root.write("user/Shoppinglist.dat", VersionBytes(0.41));
    // A null array skips writing the log, so the folder has no InventionResults.dat at all.
    if (!results.isNull()) root.write("user/InventionResults.dat", results);
}

// Configurations "Plain" (ID 3) and "Proc, max" (ID 1); Widget II: one success under 1,
// then S, F, F, F under 3; Gadget II: two failures under 3.
QByteArray LogFile() {
    // Per configuration the log tallies Widget II as 1 of 1 under ID 1 and 1 of 4 under ID 3, and
    // Gadget II as 0 of 2 under ID 3.
    return ResultsFile(
        2, ConfigurationBytes("Plain", 3, -1, 0, false, 10, -1, 2, kLab) +
               ConfigurationBytes("Proc, max", 1, 1, 1, true, 0, 0, 0, kLab) +
               ResultBytes(kGadget2, 3, false, 45000.0) + ResultBytes(kWidget2, 1, true, 45000.0) +
               ResultBytes(kWidget2, 3, true, 45001.0) + ResultBytes(kWidget2, 3, false, 45001.0) +
               ResultBytes(kGadget2, 3, false, 45002.0) + ResultBytes(kWidget2, 3, false, 45002.0) +
               ResultBytes(kWidget2, 3, false, 45003.0));
}

const QString kHeader = QStringLiteral(
    "t2_id,item,configuration_id,configuration,attempts,successes,failures,success_pct,"
    "expected_pct\n");
// 0 of 2 gives 0 %, and the expected column is empty because nothing yields Gadget II.
const QString kGadgetRow = QStringLiteral("201,Gadget II,3,Plain,2,0,2,0,\n");
// Success 1/1 = 100 and 1/4 = 25. Expected with the Process decryptor is 0.4 × 1.1 = 0.44, giving
// 44; without a decryptor it is 0.4, giving 40. The comma in "Proc, max" makes the field quoted.
const QString kWidgetRows = QStringLiteral(
    "200,Widget II,1,\"Proc, max\",1,1,0,100,44\n"
    "200,Widget II,3,Plain,4,1,3,25,40\n");

}  // namespace

// Gadget II sorts before Widget II by name; `--filter` drops Gadget II, which sits in no category.
TEST(CliResults, ListsItemsByNameWithTheirConfigurationsInTallyOrder) {
    TempRoot root;
    WriteFolder(root, LogFile());
    const CliRun all = RunCliIn(root.path(), {"results"});
    EXPECT_EQ(all.code, 0) << all.err.toStdString();
    EXPECT_EQ(all.out, kHeader + kGadgetRow + kWidgetRows);
    const CliRun filtered = RunCliIn(root.path(), {"results", "--filter"});
    EXPECT_EQ(filtered.code, 0) << filtered.err.toStdString();
    EXPECT_EQ(filtered.out, kHeader + kWidgetRows);
}

// Rows follow the order the configurations were written, 3 before 1, and not their IDs. A
// decryptor ID of -1 leaves decryptor_type empty.
TEST(CliResults, ListsConfigurationsInStoreOrder) {
    TempRoot root;
    WriteFolder(root, LogFile());
    const CliRun run = RunCliIn(root.path(), {"results", "configurations"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              "id,name,decryptor_type,meta_level,max_runs,runs,me,pe,installation\n"
              "3,Plain,,0,false,10,-1,2,Lab\n"
              "1,\"Proc, max\",Process,1,true,0,0,0,Lab\n");
}

// One success in three is 33.3333333333 %: twelve significant digits, not the double's
// 33.333333333333336.
TEST(CliResults, AddRecordsTheSuccessesFirstAndSavesTheFile) {
    // Records 3 attempts with 1 success for Gadget II under configuration 1.
    TempRoot root;
    WriteFolder(root, LogFile());
    const CliRun add = RunCliIn(root.path(), {"results", "add", "Gadget II", "1", "3", "1"});
    ASSERT_EQ(add.code, 0) << add.err.toStdString();
    const QByteArray file = root.read("user/InventionResults.dat");
    // Three new records of 24 bytes each are appended after the untouched original bytes.
    ASSERT_EQ(file.size(), LogFile().size() + 3 * 24);
    const bool expected[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QByteArray record = file.mid(LogFile().size() + 24 * i, 24);
        // Only the first nine bytes of each record are compared, which is where type,
        // configuration and success differ: success first, then the two failures.
        EXPECT_EQ(record.left(9), ResultBytes(kGadget2, 1, expected[i], 0.0).left(9));
    }
    const CliRun list = RunCliIn(root.path(), {"results"});
    EXPECT_EQ(list.out, kHeader + kGadgetRow +
                            "201,Gadget II,1,\"Proc, max\",3,1,2,33.3333333333,\n" + kWidgetRows);
}

// With no log file, listing prints just the header and exits 0.
TEST(CliResults, AFolderWithoutALogStartsOne) {
    TempRoot root;
    WriteFolder(root, QByteArray());
    const CliRun list = RunCliIn(root.path(), {"results"});
    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_EQ(list.out, kHeader);
    // Without a configuration nothing can be recorded, but the log is not damaged.
    const CliRun add = RunCliIn(root.path(), {"results", "add", "Widget II", "0", "1", "1"});
    // Exit 1 with a message naming the configuration, since the new log has none to record under.
    EXPECT_EQ(add.code, 1);
    EXPECT_TRUE(add.err.contains("configuration")) << add.err.toStdString();
}

// Exit 1 for a name or configuration that does not resolve, including a Tech 1 item; exit 2 for
// malformed numbers, a missing argument, an unknown subcommand or `--filter` combined with
// `configurations`. No case may change the log's bytes.
TEST(CliResults, ExitCodes) {
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{"results", "add", "Nothing II", "1", "1", "1"}, 1},
        {{"results", "add", "Widget I", "1", "1", "1"}, 1},
        {{"results", "add", "Gadget II", "42", "1", "1"}, 1},
        {{"results", "add", "Gadget II", "x", "1", "1"}, 2},
        {{"results", "add", "Gadget II", "1", "1.5", "1"}, 2},
        {{"results", "add", "Gadget II", "1", "1"}, 2},
        {{"results", "bogus"}, 2},
        {{"results", "--filter", "configurations"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        TempRoot root;
        WriteFolder(root, LogFile());
        const CliRun run = RunCliIn(root.path(), c.args);
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        EXPECT_EQ(root.read("user/InventionResults.dat"), LogFile());
    }
}

// A log that did not load whole is reported, and never saved over with what was read.
TEST(CliResults, ADamagedLogIsReportedAndLeftAsItIs) {
    // The log is cut short so that its first configuration still reads while a later part fails.
    TempRoot root;
    const QByteArray damaged = LogFile().left(8 + 4 + 288 + 100);
    WriteFolder(root, damaged);
    const CliRun list = RunCliIn(root.path(), {"results", "configurations"});
    EXPECT_EQ(list.code, 1);
    EXPECT_TRUE(list.err.contains("Error reading InventionResults.dat: invalid configuration"));
    // What loaded before the damage is still listed, though the exit code is 1.
    EXPECT_TRUE(list.out.contains("3,Plain")) << list.out.toStdString();
    const CliRun add = RunCliIn(root.path(), {"results", "add", "Gadget II", "3", "1", "1"});
    EXPECT_EQ(add.code, 1);
    // The refused add leaves the truncated bytes exactly as written.
    EXPECT_EQ(root.read("user/InventionResults.dat"), damaged);
}
