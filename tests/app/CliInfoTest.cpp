/*
 * Runs the command-line tool's `info` command, and its help and command dispatch, through RunCliIn
 * in a fresh TempRoot and checks the exit code, standard output and standard error. Each test lays
 * out its own program folder file by file, so the output shows the loader's behaviour on missing,
 * empty or complete files. The counts are printed even when loading fails, and the exit code alone
 * marks the failure. Reading commands are also checked to leave the folder's files and the secret
 * store exactly as they were.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "catalogue/RecordFile.h"
#include "catalogue/Vocabulary.h"
#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"

// With nothing in the folder, every file the loader looks for is reported missing, and the counts
// are still printed.
TEST(CliInfo, EmptyFolderPrintsEveryMissingFileAndZeroCounts) {
    TempRoot root;
    const CliRun run = RunCliIn(root.path(), {"info"});
    EXPECT_EQ(run.code, 1);
    // Each message joins the program folder, the relative path and a closing period, as in "Unable
    // to locate the file <folder>/res/Groups.dat.".
    const QString prefix = "Unable to locate the file " + ProgramFolder() + "/";
    // SkipEmptyParts drops the empty piece after the final newline; the list's order is the order
    // in which the loader reports the files.
    EXPECT_EQ(run.err.split('\n', Qt::SkipEmptyParts),
              (QStringList{prefix + "user/Settings.dat.", prefix + "user/Shoppinglist.dat.",
                           prefix + "res/Locations.dat.", prefix + "res/Regions.dat.",
                           prefix + "res/decryptors.", prefix + "res/Categories.dat.",
                           prefix + "res/Subcategories.dat.", prefix + "res/Groups.dat.",
                           prefix + "res/NewItems.dat.", prefix + "user/UserItems.dat.",
                           prefix + "user/InventionResults.dat."}));
    // Output still lists every count, all zero, although the exit code is 1.
    EXPECT_EQ(run.out,
              "items: 0\ntech1: 0\ntech2: 0\ndecryptor-families: 0\n"
              "decryptors: 0 (amarr 0, caldari 0, gallente 0, minmatar 0)\n"
              "locations: 0\nregions: 0\ncategories: 0\nsubcategories: 0\ngroups: 0\n");
    // UserItems.dat did not exist before the run, so its absence afterwards shows nothing was
    // created.
    EXPECT_FALSE(root.exists("user/UserItems.dat")) << "info never writes";
}

TEST(CliInfo, CompleteFolderPrintsTheCounts) {
    TempRoot root;
    // Two location records give "locations: 2".
    root.write("res/Locations.dat", VersionBytes(0.41) + LocationRecordBytes("L", 1, 1, 1, 0) +
                                        LocationRecordBytes("M", 2, 1, 1, 1));
    root.write("res/Regions.dat", VersionBytes(0.43) + RegionRecordBytes("R", 1, 1));
    // One family "F" and three decryptors, one Amarr and two Gallente, give "decryptors: 3 (amarr
    // 1, caldari 0, gallente 2, minmatar 0)" and "decryptor-families: 1".
    root.write("res/decryptors", Int32Bytes(1) + DecryptorTypeRecordBytes("F", 1, 1, 0, 0, 0) +
                                     DecryptorRecordBytes(10, 1, "a", raAmarr) +
                                     DecryptorRecordBytes(11, 1, "g", raGallente) +
                                     DecryptorRecordBytes(12, 1, "g2", raGallente));
    root.write("res/Categories.dat", CategoryRecordBytes(0, "C") + CategoryRecordBytes(1, "D"));
    root.write("res/Subcategories.dat", ChildNodeRecordBytes(0, "S", 1));
    // An empty Groups.dat counts as present, so there is no missing-file message, yet it yields
    // "groups: 0".
    root.write("res/Groups.dat", QByteArray());
    // The Tech 1 item yields one product, and the amount record that follows names type 101, the
    // Tech 2 item. With the mineral this gives items 3, tech1 1 and tech2 1.
    ItemFixture t1{"T1", 100, itT1Item};
    t1.yieldCount = 1;
    root.write("res/NewItems.dat", VersionBytes(0.41) + ItemRecordBytes(t1) +
                                       AmountRecordBytes(101, acNone, 1, false, 0) +
                                       ItemRecordBytes({"T2", 101, itT2Item}) +
                                       ItemRecordBytes({"M", 34, itMineral}));
    root.write("user/UserItems.dat", VersionBytes(0.41) + DecryptorPriceRecordBytes(10, 1) +
                                         DecryptorPriceRecordBytes(11, 1) +
                                         DecryptorPriceRecordBytes(12, 1));
    root.write("user/Settings.dat", DefaultSettingsFileBytes());
    root.write("user/Shoppinglist.dat", VersionBytes(0.41));
    root.write("user/InventionResults.dat", VersionBytes(0.41) + Int32Bytes(0));
    // The snapshot shows that even a fully loaded folder is not rewritten by `info`.
    const QByteArray userBefore = root.read("user/UserItems.dat");
    const CliRun run = RunCliIn(root.path(), {"info"});
    // An empty standard error means every file was found and read.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
              "items: 3\ntech1: 1\ntech2: 1\ndecryptor-families: 1\n"
              "decryptors: 3 (amarr 1, caldari 0, gallente 2, minmatar 0)\n"
              "locations: 2\nregions: 1\ncategories: 2\nsubcategories: 1\ngroups: 0\n");
    EXPECT_EQ(root.read("user/UserItems.dat"), userBefore);
}

// Help exits 0 and names `info`. An unknown command exits nonzero with its message only on
// standard error, and so does a run with no arguments.
TEST(Cli, HelpListsCommandsAndUnknownCommandsFail) {
    TempRoot root;
    const CliRun help = RunCliIn(root.path(), {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("info")) << help.out;
    const CliRun unknown = RunCliIn(root.path(), {"frobnicate"});
    EXPECT_NE(unknown.code, 0);
    EXPECT_TRUE(unknown.err.contains("unknown command")) << unknown.err;
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(RunCliIn(root.path(), {}).code, 0);
}

// Each usage stands whole on its own line with its description indented below it, and
// no line is wider than a terminal: a long usage must not run into its description.
TEST(Cli, HelpShowsEachUsageOnItsOwnLineAndItsDescriptionBelow) {
    TempRoot root;
    const CliRun help = RunCliIn(root.path(), {"--help"});
    ASSERT_EQ(help.code, 0);
    const QStringList lines = help.out.split('\n');
    // No help line may exceed 80 characters.
    for (const QString& line : lines) EXPECT_LE(line.size(), 80) << line.toStdString();
    struct Case {
        const char* usage;
        const char* descriptionStart;
    };
    const Case cases[] = {
        {"info", "load the catalogue"},
        {"profits [--all] [--decryptors] [--sort profit]", "print the invention figures"},
        {"formula \"TEXT\"", "test a chance formula"},
        {"results [--filter | configurations | add T2NAME ID ATTEMPTS SUCCESSES]",
         "print the invention results log"},
        {"seed FILE", "add the tree, filter"},
        {"import-dump DIR [--reload] [--force]", "rebuild the catalogue files"},
        {"prices [--kind K] [--region ID]... [--type T]... [--name TEXT] [--decryptors]",
         "import market prices"},
        {"shopping jobs|buy|manufacture|totals|add-build|add-invention|remove|clear",
         "show the shopping list"},
        {"--help", "show this text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        // A usage line is exactly two spaces followed by the usage. indexOf returns -1 when no
        // line matches, which the next assertion catches.
        const qsizetype at = lines.indexOf(QStringLiteral("  ") + c.usage);
        ASSERT_GE(at, 0) << help.out.toStdString();
        // Guards the read of the line below the usage.
        ASSERT_LT(at + 1, lines.size());
        const QString below = lines[at + 1];
        // The description sits at least six spaces in; only its start is compared, after trimming.
        EXPECT_TRUE(below.startsWith("      ")) << below.toStdString();
        EXPECT_TRUE(below.trimmed().startsWith(c.descriptionStart)) << below.toStdString();
    }
}

// A settings file with an API user ID makes the settings ask the secret store for the
// key. Where no Secret Service answers (a machine without a desktop session), that
// warning is printed, but the catalogue loaded and info succeeds; a load error still
// fails.
TEST(CliInfo, AnUnansweredSecretStoreIsANoticeNotAFailure) {
    TempRoot root;
    root.write("res/Locations.dat", VersionBytes(0.41) + LocationRecordBytes("L", 1, 1, 1, 0));
    root.write("res/Regions.dat", VersionBytes(0.43) + RegionRecordBytes("R", 1, 1));
    root.write("res/decryptors", Int32Bytes(0));
    root.write("res/Categories.dat", QByteArray());
    root.write("res/Subcategories.dat", QByteArray());
    root.write("res/Groups.dat", QByteArray());
    root.write("res/NewItems.dat", VersionBytes(0.41) + ItemRecordBytes({"M", 34, itMineral}));
    root.write("user/UserItems.dat", VersionBytes(0.41));
    QByteArray settings = DefaultSettingsFileBytes();
    // An 8-byte field holding the user ID text from offset 0, written over the default settings.
    const QByteArray userId = Bytes(8).str(0, QStringLiteral("1234567")).data();
    settings.replace(8 + 152, userId.size(), userId);  // ApiUserID of the settings section
    root.write("user/Settings.dat", settings);
    root.write("user/Shoppinglist.dat", VersionBytes(0.41));
    root.write("user/InventionResults.dat", VersionBytes(0.41) + Int32Bytes(0));

    // With `unavailable` set, the store reports that message instead of answering, and the CLI
    // passes it on in its notice.
    MemorySecretStore store;
    store.unavailable = QStringLiteral("The name org.freedesktop.secrets was not provided");
    const CliRun run = RunCliIn(root.path(), {"info"}, &store);
    // The notice alone must not change the exit code from 0.
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.startsWith("The desktop's secret store (Secret Service) did not answer: "
                           "The name org.freedesktop.secrets was not provided"))
        << run.err.toStdString();
    // The single mineral record still loads, so the counts begin with "items: 1".
    EXPECT_TRUE(run.out.startsWith("items: 1\n")) << run.out.toStdString();

    // A missing file beside the notice is a failure again.
    QFile::remove(QDir(root.path()).filePath("res/Groups.dat"));
    const CliRun missing = RunCliIn(root.path(), {"info"}, &store);
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("res/Groups.dat.")) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("did not answer")) << missing.err.toStdString();
}

// Reading commands write no file, and no secret either: an old settings file that holds
// the API key keeps it there until the desktop program writes the file.
TEST(CliInfo, AnOldSettingsFileWithTheKeyLeavesTheSecretStoreAlone) {
    TempRoot root;
    QByteArray settings = DefaultSettingsFileBytes();
    const QByteArray userId = Bytes(8).str(0, QStringLiteral("1234567")).data();
    // A 20-byte field with the key text, placed where older settings files kept it.
    const QByteArray key = Bytes(20).str(0, QStringLiteral("secret-key-1")).data();
    settings.replace(8 + 152, userId.size(), userId);  // ApiUserID of the settings section
    settings.replace(8 + 203, key.size(), key);        // the key field of old files
    root.write("user/Settings.dat", settings);
    // Both commands run against the same settings; their exit codes are not checked, only that no
    // secret was stored and the settings bytes are unchanged.
    for (const char* command : {"info", "profits"}) {
        MemorySecretStore store;
        RunCliIn(root.path(), {QString::fromLatin1(command)}, &store);
        EXPECT_TRUE(store.secrets.empty()) << command;
        EXPECT_EQ(root.read("user/Settings.dat"), settings) << command;
    }
}
