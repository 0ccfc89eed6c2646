// Every file the user's work lives in, loaded and saved again with the catalogue it refers
// to missing or damaged, or itself damaged: it is never replaced by less.

#include <gtest/gtest.h>

#include <QFile>

#include "catalogue/RecordFile.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"
#include "support/CatalogueBytes.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"
#include "support/ResultsBytes.h"

namespace {

constexpr std::int32_t kTritanium = 34, kPyerite = 35, kHeatSink = 2363, kHeatSink2 = 2364;
constexpr std::int32_t kOccult = 23183, kCryptic = 23184, kLab = 30, kLab2 = 31;

// A shopping list record, 40 bytes.
// An 8-byte record of res/Filter.dat.
QByteArray FilterRecord(std::int32_t kind, std::int32_t id) {
    return Bytes(8).i32(0, kind).i32(4, id);
}

// The catalogue and the tree. Loaded only in part (the damaged column), each file loads
// its first records: the Tech 2 item, the first decryptor, the first lab, the category
// "Modules". What the user files name of the rest is then kept among what loaded.
struct Catalogue {
    const char* file;
    QByteArray content;
    int damagedSize;  // the first bytes of the file, cut inside a record
};
const std::vector<Catalogue>& CatalogueFiles() {
    static const std::vector<Catalogue> files = {
        {"res/NewItems.dat",
         ItemsFileBytes({{kHeatSink2, "Heat Sink II", 1, {}},
                         {kHeatSink, "Heat Sink I", 0, {kHeatSink2}},
                         {kTritanium, "Tritanium", 7, {}},
                         {kPyerite, "Pyerite", 7, {}}}),
         8 + 184 + 50},
        {"res/decryptors",
         DecryptorsFileBytes({{kOccult, "Occult Accelerant", 0}, {kCryptic, "Cryptic", 3}}),
         4 + 80 + 60 + 30},
        {"res/Locations.dat",
         VersionBytes(0.41) + LocationRecordBytes("Lab", kLab, 1.0, 1.0, acInvention) +
             LocationRecordBytes("Lab 2", kLab2, 1.0, 1.0, acInvention),
         8 + 136 + 40},
        {"res/Regions.dat", VersionBytes(0.43) + RegionRecordBytes("The Forge", 10000002, 2),
         8 + 100},
        {"res/Categories.dat", CategoryRecordBytes(0, "Modules") + CategoryRecordBytes(1, "Ships"),
         56 + 30},
        // Subcategory 0 is a child of the category "Ships", group 0 of subcategory 0.
        {"res/Subcategories.dat",
         ChildNodeRecordBytes(0, "Frigates", 1) + ChildNodeRecordBytes(1, "Engineering", 0),
         60 + 30},
        {"res/Groups.dat",
         ChildNodeRecordBytes(0, "Amarr", 0) + ChildNodeRecordBytes(1, "Heat Sinks", 1), 60 + 30},
    };
    return files;
}

struct UserFile {
    const char* file;
    QByteArray content;
    QByteArray damaged;  // cut inside a record, or of another version
};
const std::vector<UserFile>& UserFiles() {
    static const QByteArray userItems = VersionBytes(0.41) +
                                        DecryptorPriceRecordBytes(kOccult, 250000.0) +
                                        DecryptorPriceRecordBytes(kCryptic, 125.5) +
                                        UserItemRecordBytes(kTritanium, 2.5, false, 0) +
                                        UserItemRecordBytes(kPyerite, 5.0, false, 0) +
                                        UserItemRecordBytes(kHeatSink, 1000.0, true, 4, 0, 1, 1) +
                                        UserItemRecordBytes(kHeatSink2, 90000.0, false, 0, 1, 0, 0);
    static const QByteArray shopping = VersionBytes(0.41) +
                                       ShoppingRecordBytes(kOccult, kHeatSink, 3, 0, 0, 1.0, 0) +
                                       ShoppingRecordBytes(-1, kHeatSink2, 10, 1, -4, 1.25, 0) +
                                       ShoppingRecordBytes(-1, kTritanium, 1875, 1, 0, 1.25, 1) +
                                       ShoppingRecordBytes(-1, kPyerite, 10, 1, 0, 1.25, 1);
    static const QByteArray results =
        ResultsFile(2, ConfigurationBytes("Occult", 0, 1, 0, false, 10, -1, 2, kLab) +
                           ConfigurationBytes("Plain", 1, -1, 1, true, 0, -4, 0, kLab2)) +
        ResultBytes(kHeatSink2, 1, true, 45000.5) + ResultBytes(kHeatSink2, 0, false, 45001.25) +
        ResultBytes(kHeatSink, 0, true, 45002.0);
    static const QByteArray filter = FilterRecord(0, 1) + FilterRecord(0, 0) + FilterRecord(1, 0) +
                                     FilterRecord(1, 1) + FilterRecord(2, 0) + FilterRecord(2, 1);
    static const std::vector<UserFile> files = {
        {"user/UserItems.dat", userItems, userItems + QByteArray(7, '\1')},
        {"user/Shoppinglist.dat", shopping, shopping + QByteArray(20, '\1')},
        {"user/InventionResults.dat", results, results + QByteArray(10, '\1')},
        {"user/Settings.dat", DefaultSettingsFileBytes(), DefaultSettingsFileBytes().left(300)},
        {"res/Filter.dat", filter, filter + QByteArray(4, '\1')},
        {"res/Categories.dat", CatalogueFiles()[4].content,
         CatalogueFiles()[4].content + QByteArray(30, '\1')},
        {"res/Subcategories.dat", CatalogueFiles()[5].content,
         CatalogueFiles()[5].content + QByteArray(30, '\1')},
        {"res/Groups.dat", CatalogueFiles()[6].content,
         CatalogueFiles()[6].content + QByteArray(30, '\1')},
    };
    return files;
}

enum class Damage { CatalogueMissing, CatalogueDamaged, UserFileDamaged };

const char* Name(Damage damage) {
    switch (damage) {
        case Damage::CatalogueMissing:
            return "catalogue missing";
        case Damage::CatalogueDamaged:
            return "catalogue damaged";
        case Damage::UserFileDamaged:
            return "user file damaged";
    }
    return "";
}

// A run of the program: everything loaded, then everything written back that the
// program writes, as at exit and when the organisation window closes.
void LoadAndSave(const TempRoot& root, TestPlatform& test) {
    Vexilon core(test.platform, root.path());
    ItemFilter filter;
    filter.LoadFilter(core, core.Msg());
    core.SaveOrganisation();
    ASSERT_TRUE(filter.SaveFilter(core, core.Msg()));
    ASSERT_TRUE(core.Save());
}

}  // namespace

TEST(UserFiles, AreNeverReplacedByLess) {
    for (const UserFile& user : UserFiles()) {
        for (const Damage damage :
             {Damage::CatalogueMissing, Damage::CatalogueDamaged, Damage::UserFileDamaged}) {
            SCOPED_TRACE(std::string(user.file) + ", " + Name(damage));
            TempRoot root;
            for (const UserFile& other : UserFiles()) root.write(other.file, other.content);
            // The tree files are the catalogue of the filter and of each other.
            for (const Catalogue& c : CatalogueFiles()) {
                if (QString(c.file) == user.file || damage == Damage::UserFileDamaged)
                    root.write(c.file, c.content);
                else if (damage == Damage::CatalogueDamaged)
                    root.write(c.file, c.content.left(c.damagedSize));
                else
                    QFile::remove(root.path() + "/" + c.file);
            }
            const QByteArray original =
                damage == Damage::UserFileDamaged ? user.damaged : user.content;
            root.write(user.file, original);

            TestPlatform test;
            LoadAndSave(root, test);

            if (damage != Damage::UserFileDamaged) {
                EXPECT_EQ(root.read(user.file).toHex(), original.toHex());
                continue;
            }
            // Told once, and the bytes kept beside before the file was written again.
            const QString name = QString(user.file).section('/', 1);
            EXPECT_EQ(test.messages.texts().filter(name).size(), 1)
                << test.messages.texts().join("\n");
            EXPECT_EQ(root.read(QString(user.file) + ".damaged"), original);
        }
    }
}
