// vexilon-cli seed FILE: what it prints, its exit codes, and that a second run keeps
// every file of the first.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "catalogue/RecordFile.h"
#include "support/Bytes.h"
#include "support/CatalogueBytes.h"
#include "support/CliRunner.h"

namespace {

// The eight files a first run writes into a folder that holds only the four catalogue files of
// SetUp; both tests walk this list, and the failure test checks that none of them appears.
const QStringList kSeededFiles = {
    QStringLiteral("res/Categories.dat"),    QStringLiteral("res/Subcategories.dat"),
    QStringLiteral("res/Groups.dat"),        QStringLiteral("res/Filter.dat"),
    QStringLiteral("user/UserItems.dat"),    QStringLiteral("user/Settings.dat"),
    QStringLiteral("user/Shoppinglist.dat"), QStringLiteral("user/InventionResults.dat")};

class SeedCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Type 587 is the item the seed places; placing 11371 fails in the failure test as no Tech
        // 1 item of the catalogue.
        root.write(QStringLiteral("res/NewItems.dat"),
                   ItemsFileBytes({{587, "Rifter", 0, {11371}}, {11371, "Wolf", 1, {}}}));
        root.write(QStringLiteral("res/decryptors"),
                   DecryptorsFileBytes({{21590, "Calibration Data", 3}}));
        root.write(QStringLiteral("res/Locations.dat"), VersionBytes(0.41));
        root.write(QStringLiteral("res/Regions.dat"), VersionBytes(0.43));
        // One category, one subcategory under it, one placement and three prices, the last for
        // decryptor 21590, which the summary counts among the 3 prices set.
        root.write(QStringLiteral("seed.txt"),
                   "category Ships\nsubcategory Ships > Frigates\nplace 587 Ships > Frigates\n"
                   "price 587 600000\nprice 11371 42000000\nprice 21590 250000\n");
    }
    TempRoot root;
};

TEST_F(SeedCommandTest, FirstRunWritesEverySeededFileAndASecondRunKeepsThem) {
    const CliRun first =
        RunCliIn(root.path(), {QStringLiteral("seed"), QStringLiteral("seed.txt")});
    EXPECT_EQ(first.code, 0);
    // The files a new folder lacks are expected: their missing-file messages stay quiet.
    EXPECT_EQ(first.err, QString());
    for (const QString& f : kSeededFiles)
        EXPECT_TRUE(first.out.contains(f + QStringLiteral(": written\n")))
            << first.out.toStdString();
    // 0 groups because the seed names no group.
    EXPECT_TRUE(first.out.contains(QStringLiteral(
        "seed: 1 categories, 1 subcategories, 0 groups created; 1 Tech 1 items placed, "
        "3 prices set\n")))
        << first.out.toStdString();

    std::vector<QByteArray> before;
    for (const QString& f : kSeededFiles) before.push_back(root.read(f));
    // A different seed for the second run: every seeded file already exists, so its lines change
    // nothing and each file must keep the bytes of the first run.
    root.write(QStringLiteral("seed.txt"), "category Other\nprice 587 1\n");
    const CliRun second =
        RunCliIn(root.path(), {QStringLiteral("seed"), QStringLiteral("seed.txt")});
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.err, QString());
    for (int i = 0; i < kSeededFiles.size(); ++i) {
        EXPECT_TRUE(second.out.contains(kSeededFiles[i] + QStringLiteral(": kept\n")));
        EXPECT_EQ(root.read(kSeededFiles[i]), before[i]) << kSeededFiles[i].toStdString();
    }
}

TEST_F(SeedCommandTest, FailuresGiveTheirMessagesAndExitCodes) {
    root.write(QStringLiteral("bad.txt"), "category Ships\nplace 11371 Ships\n");
    struct Case {
        QStringList arguments;
        int code;
        QString err;
    };
    // A missing argument exits with 2, an unreadable or invalid seed with 1; the unreadable file's
    // message goes on with the system's reason, so only its start is compared.
    const Case cases[] = {
        {{QStringLiteral("seed")}, 2, QStringLiteral("seed takes one argument: the seed file\n")},
        {{QStringLiteral("seed"), QStringLiteral("missing.txt")},
         1,
         QStringLiteral("seed: cannot read missing.txt: ")},
        {{QStringLiteral("seed"), QStringLiteral("bad.txt")},
         1,
         QStringLiteral("seed: line 2: type ID 11371 is no Tech 1 item of the catalogue\n"
                        "seed: no file was written\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = RunCliIn(root.path(), c.arguments);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.startsWith(c.err)) << run.err.toStdString();
    }
    // After all three failures none of the seeded files exists.
    for (const QString& f : kSeededFiles) EXPECT_FALSE(root.exists(f)) << f.toStdString();
}

TEST_F(SeedCommandTest, AMissingCatalogueIsReported) {
    QFile::remove(QDir(root.path()).filePath(QStringLiteral("res/NewItems.dat")));
    const CliRun run = RunCliIn(root.path(), {QStringLiteral("seed"), QStringLiteral("seed.txt")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith(MissingFileMessage(DataFiles::NewItems) + QLatin1Char('\n')))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("seed: line 3: type ID 587 is no Tech 1 item")));
}

}  // namespace
