// Seeding a program folder: the tree, the filter, the places and prices, and the rule
// that files which exist are never replaced.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "catalogue/DecryptorItem.h"
#include "catalogue/ItemCategory.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"
#include "maintenance/Seed.h"
#include "support/Bytes.h"
#include "support/CatalogueBytes.h"
#include "support/Doubles.h"

namespace {

// Type IDs used in the items file and the seed text; the fixture lists kWolf and kJaguar with
// kRifter, and kDamageControl2 with kDamageControl1, which is how they follow those items into the
// tree below.
constexpr std::int32_t kRifter = 587, kWolf = 11371, kJaguar = 11377;
constexpr std::int32_t kDamageControl1 = 2046, kDamageControl2 = 2048, kTritanium = 34;
constexpr std::int32_t kDecryptor = 23300;

// The sample text tries comments after '#', a blank line, a category without subcategories and a
// CRLF end on the last line. It yields 2 categories, 1 subcategory, 1 group, 2 place lines and 4
// price lines; 11371 may be priced though it cannot be placed, and 23300 prices the decryptor.
const char* const kSeedText =
    "# sample tree\n"
    "category Ships\n"
    "subcategory Ships > Frigates\n"
    "group Ships > Frigates > Minmatar\n"
    "category Modules   # a category without subcategories\n"
    "\n"
    "place 587 Ships > Frigates > Minmatar  # Rifter\n"
    "place 2046 Modules\n"
    "price 587 600000\n"
    "price 11371 45000000.5\n"
    "price 34 4.62\n"
    "price 23300 350000\r\n";

// Each test gets a new fixture, so a new temporary root holding only the catalogue inputs: items,
// decryptors and the two version files.
class SeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.write(QStringLiteral("res/NewItems.dat"),
                   ItemsFileBytes({{kRifter, "Rifter", 0, {kWolf, kJaguar}},
                                   {kWolf, "Wolf", 1, {}},
                                   {kJaguar, "Jaguar", 1, {}},
                                   {kDamageControl1, "Damage Control I", 0, {kDamageControl2}},
                                   {kDamageControl2, "Damage Control II", 1, {}},
                                   {kTritanium, "Tritanium", 7, {}}}));
        root.write(QStringLiteral("res/decryptors"),
                   DecryptorsFileBytes({{kDecryptor, "Formation Layout", 0}}));
        root.write(QStringLiteral("res/Locations.dat"), VersionBytes(0.41));
        root.write(QStringLiteral("res/Regions.dat"), VersionBytes(0.43));
    }

    // A new Vexilon is built on each call, so it reads the folder as it is at that moment,
    // including any files a test wrote first.
    SeedReport Seed(const QString& text = QString::fromLatin1(kSeedText)) {
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        return SeedProgramFolder(core, text);
    }

    TempRoot root;
};

// Also the exact order in which the seed reports what it wrote, since the first test compares
// Written with this list as a whole.
const QStringList kSeededFiles = {
    QStringLiteral("res/Categories.dat"),    QStringLiteral("res/Subcategories.dat"),
    QStringLiteral("res/Groups.dat"),        QStringLiteral("res/Filter.dat"),
    QStringLiteral("user/UserItems.dat"),    QStringLiteral("user/Settings.dat"),
    QStringLiteral("user/Shoppinglist.dat"), QStringLiteral("user/InventionResults.dat")};

TEST_F(SeedTest, NewFolderGetsTreePlacesPricesAndAFilterOfEveryNode) {
    const SeedReport report = Seed();
    ASSERT_TRUE(report.ok()) << report.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(report.Written, kSeededFiles);
    EXPECT_TRUE(report.Kept.isEmpty());
    // Modules counts as its own category, hence 2 although only Ships has children.
    EXPECT_EQ(report.Categories, 2);
    EXPECT_EQ(report.Subcategories, 1);
    EXPECT_EQ(report.Groups, 1);
    EXPECT_EQ(report.Placed, 2);
    EXPECT_EQ(report.Priced, 4);

    // The tree files, record by record (ID, name, parent ID).
    EXPECT_EQ(root.read(QStringLiteral("res/Categories.dat")),
              Bytes(56).i32(0, 0).str(4, QStringLiteral("Ships")).data() +
                  Bytes(56).i32(0, 1).str(4, QStringLiteral("Modules")).data());
    // Category records are 56 bytes with no parent; subcategory and group records are 60, with the
    // parent's ID at offset 56. Frigates' parent 0 is Ships and Minmatar's parent 0 is Frigates,
    // since IDs count from 0 in the order the text gives each level.
    EXPECT_EQ(root.read(QStringLiteral("res/Subcategories.dat")),
              Bytes(60).i32(0, 0).str(4, QStringLiteral("Frigates")).i32(56, 0).data());
    EXPECT_EQ(root.read(QStringLiteral("res/Groups.dat")),
              Bytes(60).i32(0, 0).str(4, QStringLiteral("Minmatar")).i32(56, 0).data());
    // The filter: both categories, the subcategory and the group (kind, node ID).
    EXPECT_EQ(root.read(QStringLiteral("res/Filter.dat")), Bytes(32)
                                                               .i32(0, 0)
                                                               .i32(4, 0)
                                                               .i32(8, 0)
                                                               .i32(12, 1)
                                                               .i32(16, 1)
                                                               .i32(20, 0)
                                                               .i32(24, 2)
                                                               .i32(28, 0)
                                                               .data());

    // A new start reads everything back without a message.
    TestPlatform test;
    // Loading the seeded folder must raise no message.
    Vexilon core(test.platform, root.path());
    EXPECT_TRUE(test.messages.texts().isEmpty()) << test.messages.texts().join('\n').toStdString();
    struct Expected {
        std::int32_t typeId;
        const char* category;
        const char* subcategory;
        const char* group;
        double price;
    };
    // Prices go by type ID: Jaguar takes Rifter's place but stays at 0, Damage Control II follows
    // its Tech 1 into Modules with no subcategory or group, and Tritanium is priced but placed
    // nowhere.
    const Expected table[] = {
        {kRifter, "Ships", "Frigates", "Minmatar", 600000.0},
        {kWolf, "Ships", "Frigates", "Minmatar", 45000000.5},  // Tech 2 goes with its Tech 1
        {kJaguar, "Ships", "Frigates", "Minmatar", 0.0},
        {kDamageControl1, "Modules", nullptr, nullptr, 0.0},
        {kDamageControl2, "Modules", nullptr, nullptr, 0.0},
        {kTritanium, nullptr, nullptr, nullptr, 4.62},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.typeId);
        const CatalogueItem* item = core.FindItem(e.typeId);
        ASSERT_NE(item, nullptr);
        // A null name in the table means no node; QString::fromLatin1(nullptr) gives an empty
        // string, equal to QString() for an absent pointer.
        EXPECT_EQ(item->Category ? item->Category->Name : QString(),
                  QString::fromLatin1(e.category));
        EXPECT_EQ(item->Subcategory ? item->Subcategory->Name : QString(),
                  QString::fromLatin1(e.subcategory));
        EXPECT_EQ(item->Group ? item->Group->Name : QString(), QString::fromLatin1(e.group));
        EXPECT_DOUBLE_EQ(item->Price, e.price);
    }
    ASSERT_NE(core.FindDecryptor(kDecryptor), nullptr);
    EXPECT_DOUBLE_EQ(core.FindDecryptor(kDecryptor)->Price, 350000.0);

    // The filter written from every node lets items of both categories through with all four race
    // flags set.
    ItemFilter filter;
    filter.LoadFilter(core, test.messages);
    const std::array<bool, 4> everyRace{true, true, true, true};
    EXPECT_TRUE(filter.Passes(*core.FindItem(kRifter), everyRace));
    EXPECT_TRUE(filter.Passes(*core.FindItem(kDamageControl1), everyRace));
}

TEST_F(SeedTest, FilesThatExistAreKeptAndTheOthersWritten) {
    const QByteArray own = QByteArrayLiteral("the user's own bytes");
    struct Case {
        const char* name;
        QStringList existing;
    };
    const Case cases[] = {
        {"categories only", {QStringLiteral("res/Categories.dat")}},
        {"groups only", {QStringLiteral("res/Groups.dat")}},
        {"filter", {QStringLiteral("res/Filter.dat")}},
        {"user items", {QStringLiteral("user/UserItems.dat")}},
        {"settings", {QStringLiteral("user/Settings.dat")}},
        {"results log", {QStringLiteral("user/InventionResults.dat")}},
        {"everything", kSeededFiles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with none of the seeded files, then writes the user's bytes to the
        // ones it names.
        for (const QString& f : kSeededFiles) QFile::remove(QDir(root.path()).filePath(f));
        for (const QString& f : c.existing) root.write(f, own);

        const SeedReport report = Seed();
        EXPECT_TRUE(report.ok()) << report.Errors.join('\n').toStdString();
        // Categories.dat or Groups.dat alone is enough to make the whole tree the user's.
        const bool treeKept = c.existing.contains(QStringLiteral("res/Categories.dat")) ||
                              c.existing.contains(QStringLiteral("res/Groups.dat"));
        for (const QString& f : kSeededFiles) {
            SCOPED_TRACE(f.toStdString());
            // The suffix matches both Categories.dat and Subcategories.dat.
            const bool treeFile = f.endsWith(QLatin1String("ategories.dat")) ||
                                  f.endsWith(QLatin1String("Groups.dat"));
            if (c.existing.contains(f)) {
                EXPECT_EQ(root.read(f), own);
                EXPECT_TRUE(report.Kept.contains(f));
            } else if (treeFile && treeKept) {
                // Part of the tree is there: the tree is the user's, nothing is added to it.
                EXPECT_FALSE(root.exists(f));
            } else {
                // Any other file is written fresh: present, different from the user's bytes and
                // listed as written.
                EXPECT_TRUE(root.exists(f));
                EXPECT_NE(root.read(f), own);
                EXPECT_TRUE(report.Written.contains(f));
            }
        }
        // A kept tree adds no categories; a new one adds the sample's 2.
        EXPECT_EQ(report.Categories, treeKept ? 0 : 2);
    }
}

TEST_F(SeedTest, PlacesGoIntoTheFoldersOwnTreeByName) {
    // The user's tree has other IDs and no Minmatar group: the module finds its category
    // by name, the Rifter (placed in that group) stays unassigned.
    root.write(QStringLiteral("res/Categories.dat"),
               Bytes(56).i32(0, 4).str(4, QStringLiteral("Modules")).data() +
                   Bytes(56).i32(0, 7).str(4, QStringLiteral("Ships")).data());
    root.write(QStringLiteral("res/Subcategories.dat"),
               Bytes(60).i32(0, 2).str(4, QStringLiteral("Frigates")).i32(56, 7).data());
    root.write(QStringLiteral("res/Groups.dat"), QByteArray());

    const SeedReport report = Seed();
    ASSERT_TRUE(report.ok()) << report.Errors.join('\n').toStdString();
    EXPECT_EQ(report.Placed, 1);
    // The Rifter's place line names a group the folder lacks, so the whole place fails rather than
    // stopping at Ships > Frigates.
    EXPECT_EQ(report.Unplaced, 1);

    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_EQ(core.FindItem(kRifter)->Category, nullptr);
    ASSERT_NE(core.FindItem(kDamageControl2)->Category, nullptr);
    // Damage Control II follows its Tech 1 to the folder's own ID 4 for Modules, not the 1 a new
    // tree would give.
    EXPECT_EQ(core.FindItem(kDamageControl2)->Category->ID, 4);
    // The filter is built from the folder's tree as it stands: eight bytes per node, kind then ID,
    // giving categories 4 and 7 and subcategory 2; Groups.dat is empty, so there is no group node.
    EXPECT_EQ(root.read(QStringLiteral("res/Filter.dat")),
              Bytes(24).i32(0, 0).i32(4, 4).i32(8, 0).i32(12, 7).i32(16, 1).i32(20, 2).data());
}

TEST_F(SeedTest, MistakesInTheTextAreReportedByLineAndNothingIsWritten) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"categroy Ships", "line 1: unknown command 'categroy'"},
        {"category Ships\nsubcategory Ships", "line 2: subcategory needs a path of 2"},
        {"group Ships > Frigates > Minmatar", "line 1: no subcategory 'Ships > Frigates'"},
        {"category Ships\ncategory Ships", "line 2: category 'Ships' is given twice"},
        {"category Ships\nsubcategory Ships > A\nsubcategory Ships > A",
         "line 3: subcategory 'Ships > A' is given twice"},
        {"category Ships\nplace 587 Ships > Cruisers",
         "line 2: the tree has no 'Ships > Cruisers'"},
        {"category Ships\nplace 587 Ships >  > X", "line 2: place needs a path of 1 to 3"},
        {"category Ships\nplace 11371 Ships", "line 2: type ID 11371 is no Tech 1 item"},
        {"category Ships\nplace 999 Ships", "line 2: type ID 999 is no Tech 1 item"},
        {"place Rifter Ships", "line 1: place needs a type ID"},
        {"price 34", "line 1: price needs an amount of ISK"},
        {"price 34 4,62", "line 1: price needs an amount of ISK"},
        {"price 34 -1", "line 1: price needs an amount of ISK"},
        {"price 424242 5", "line 1: type ID 424242 is no item or decryptor"},
        {"category 123456789012345678901234567890123456789012345678901",
         "line 1: the name '123456789012345678901234567890123456789012345678901' is longer than "
         "50"},
        // The tree files keep Latin-1 names ("Dépôt" is one).
        {"category Dépôt\nsubcategory Dépôt > Ракеты",
         "line 2: The name \"Ракеты\" cannot be saved: res/Subcategories.dat holds only Latin-1 "
         "characters (the letters of Western European languages), not these: Р а к е т ы"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A valid price line follows each case; exactly one error must come back, so the mistake
        // alone stops every write, and line numbers still count from the case's first line.
        const SeedReport report = Seed(QString::fromUtf8(c.text) + QStringLiteral("\nprice 34 5"));
        ASSERT_EQ(report.Errors.size(), 1) << report.Errors.join('\n').toStdString();
        // Only the start of the message is compared.
        EXPECT_TRUE(report.Errors.front().startsWith(QString::fromUtf8(c.error)))
            << report.Errors.front().toStdString();
        EXPECT_TRUE(report.Written.isEmpty());
        // Nothing is written in any case, so the files stay absent across iterations of the loop.
        for (const QString& f : kSeededFiles) EXPECT_FALSE(root.exists(f)) << f.toStdString();
    }
}

}  // namespace
