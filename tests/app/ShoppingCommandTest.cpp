// vexilon-cli shopping: a plan built from the command line, read back as CSV, and its
// exit codes. The figures are worked by hand from the folder below with the default
// settings: no skills (material factor 1.25), no implants, installation factors 1, no
// default decryptor (the invented copy's ME is -4).

#include <gtest/gtest.h>

#include "support/Bytes.h"
#include "support/CatalogueBytes.h"
#include "support/CliRunner.h"
#include "support/Fixtures.h"

namespace {

struct Need {
    std::int32_t typeId;
    std::uint8_t activity;
    std::int32_t amount;
    bool waste;
    double damage;
};

QByteArray Item(ItemFixture f, const std::vector<std::int32_t>& yields,
                const std::vector<Need>& needs) {
    f.yieldCount = static_cast<std::int32_t>(yields.size());
    f.requirementCount = static_cast<std::int32_t>(needs.size());
    QByteArray bytes = ItemRecordBytes(f);
    for (std::int32_t y : yields) bytes += AmountRecordBytes(y, 3, 1, false, 1.0);
    for (const Need& n : needs)
        bytes += AmountRecordBytes(n.typeId, n.activity, n.amount, n.waste, n.damage);
    return bytes;
}

ItemFixture Fixture(const char* name, std::int32_t typeId, std::uint8_t type, double volume) {
    ItemFixture f;
    f.name = QString::fromLatin1(name);
    f.typeId = typeId;
    f.itemType = type;
    f.volume = volume;
    return f;
}

// Module I is invented (8 datacores used up, an interface kept) into Module II, which is
// built from 100 Tritanium (with waste) and 2 Plates; the user builds Plates himself,
// each from 10 Tritanium (with waste).
void WriteFolder(const TempRoot& root) {
    ItemFixture t1 = Fixture("Module I", 1000, 0, 5.0);
    t1.inventionType = 0;
    t1.inventionRace = 0;
    t1.productionLimit = 10;
    ItemFixture t2 = Fixture("Module II", 2000, 1, 5.0);
    t2.wasteFactor = 10;
    t2.buildTime = 3000;
    t2.productivityModifier = 1200;
    ItemFixture plate = Fixture("Plate", 900, 3, 1.0);
    plate.wasteFactor = 10;
    plate.buildTime = 600;
    plate.productivityModifier = 150;
    const QByteArray items = VersionBytes(0.41) + Item(Fixture("Tritanium", 34, 7, 0.25), {}, {}) +
                             Item(Fixture("Datacore - Laser Physics", 11, 6, 0.5), {}, {}) +
                             Item(Fixture("Data Interface", 13, 11, 1.0), {}, {}) +
                             Item(plate, {}, {{34, 0, 10, true, 1.0}}) +
                             Item(t1, {2000}, {{11, 2, 8, false, 1.0}, {13, 2, 1, false, 0.0}}) +
                             Item(t2, {}, {{34, 0, 100, true, 1.0}, {900, 0, 2, false, 1.0}});
    root.write("res/NewItems.dat", items);
    root.write("res/decryptors", DecryptorsFileBytes({{950, "Occult Alpha", 0}}));
    root.write("res/Locations.dat", VersionBytes(0.41));
    root.write("res/Regions.dat", VersionBytes(0.43));
    for (const char* f : {"res/Categories.dat", "res/Subcategories.dat", "res/Groups.dat"})
        root.write(f, QByteArray());
    root.write("user/Settings.dat", DefaultSettingsFileBytes());
    root.write("user/InventionResults.dat", Bytes(12).f64(0, 0.41).data());
    root.write("user/UserItems.dat", VersionBytes(0.41) + DecryptorPriceRecordBytes(950, 50000) +
                                         UserItemRecordBytes(34, 5, false, 0) +
                                         UserItemRecordBytes(11, 10000, false, 0) +
                                         UserItemRecordBytes(13, 400, false, 0) +
                                         UserItemRecordBytes(900, 1000, true, 0) +
                                         UserItemRecordBytes(2000, 500000, false, 0));
}

class ShoppingCommandTest : public ::testing::Test {
protected:
    void SetUp() override { WriteFolder(root); }
    CliRun Run(const QStringList& args) {
        return RunCliIn(root.path(), QStringList{"shopping"} + args);
    }
    // Runs a command that must succeed without a word on the error stream.
    QString Ok(const QStringList& args) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.code, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(run.err, QString()) << args.join(' ').toStdString();
        return run.out;
    }
    TempRoot root;
};

TEST_F(ShoppingCommandTest, APlanBuiltFromTheCommandLineReadsBackWithItsFigures) {
    // Module II at ME -4 (waste 0.5): 100 * 1.5 * 1.25 = 187.5 rounds to 188 Tritanium a
    // run; 20 Plates at ME 0 (waste 0.1) take round(10 * 1.1 * 1.25) = 14 each.
    EXPECT_EQ(Ok({"add-build", "Module II", "10"}), QString());
    EXPECT_EQ(Ok({"add-invention", "Module I", "3", "--decryptor", "Occult Alpha"}), QString());

    EXPECT_EQ(Ok({"jobs"}),
              "amount,name,shop_type,decryptor\n"
              "10,Module II,Manufacturing,\n"
              "3,Module I,Invention,Occult Alpha\n");
    // The jobs' 24 datacores and 3 decryptors (a decryptor takes 1 m3) first, then the
    // store's 1880 + 280 Tritanium.
    EXPECT_EQ(Ok({"buy"}),
              "amount,name,type,volume,total_price\n"
              "24,Datacore - Laser Physics,Datacore,12,240000\n"
              "3,Occult Alpha,Decryptor,3,150000\n"
              "2160,Tritanium,Mineral,540,10800\n");
    // 20 Plates: 280 Tritanium at 5 ISK; (1 - 150/600) * 600 = 450 seconds each.
    EXPECT_EQ(Ok({"manufacture"}),
              "amount,name,type,build_cost,value,profit,build_time\n"
              "20,Plate,Component,1400,20000,18600,9000\n");
    EXPECT_EQ(Ok({"totals"}),
              "buy_volume: 555\nbuy_cost: 400800\nbuild_time: 9000\nmanufacturing_profit: 18600\n");

    EXPECT_EQ(Ok({"remove", "1"}), QString());
    EXPECT_EQ(Ok({"jobs"}), "amount,name,shop_type,decryptor\n3,Module I,Invention,Occult Alpha\n");
    EXPECT_EQ(Ok({"manufacture"}), "amount,name,type,build_cost,value,profit,build_time\n");

    EXPECT_EQ(Ok({"clear"}), QString());
    EXPECT_EQ(root.read("user/Shoppinglist.dat"), VersionBytes(0.41));
}

TEST_F(ShoppingCommandTest, AGivenMeReplacesTheInventedCopys) {
    // ME 2 wastes 0.1 / 3: round(100 * 31/30 * 1.25) = 129 a run, plus the Plates' 280.
    Ok({"add-build", "Module II", "10", "--me", "2"});
    EXPECT_TRUE(Ok({"buy"}).endsWith("\n1570,Tritanium,Mineral,392.5,7850\n"));
}

TEST_F(ShoppingCommandTest, NamesThatMatchNothingAndWrongArgumentsFail) {
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{"add-build", "Module III", "1"}, 1},
        {{"add-build", "Module I", "1"}, 1},  // a Tech 1 item is not built from the list
        {{"add-invention", "Module I", "1", "--decryptor", "Nothing"}, 1},
        {{"remove", "1"}, 1},  // no such job
        {{}, 2},
        {{"show"}, 2},
        {{"jobs", "extra"}, 2},
        {{"add-build", "Module II"}, 2},
        {{"add-build", "Module II", "ten"}, 2},
        {{"add-build", "Module II", "0"}, 2},
        {{"add-build", "Module II", "1", "--decryptor", "Occult Alpha"}, 2},
        {{"add-invention", "Module I", "1", "--me", "2"}, 2},
        {{"remove", "0"}, 2},
    };
    for (const auto& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_FALSE(root.exists("user/Shoppinglist.dat")) << c.args.join(' ').toStdString();
    }
}

// A load message names the file and fails every command alike: what loaded is still
// printed, and nothing is changed.
TEST_F(ShoppingCommandTest, ALoadMessageFailsEveryCommandAfterPrintingWhatLoaded) {
    // Shopping list records: a build of 10 Module II at ME -4, then a record cut short.
    const QByteArray damaged =
        VersionBytes(0.41) +
        Bytes(40).i32(0, -1).i32(4, 2000).i32(8, 10).u8(12, 1).i32(16, -4).f64(24, 1.25).data() +
        Bytes(20).data();
    root.write("user/Shoppinglist.dat", damaged);
    const struct {
        QStringList args;
        const char* firstLine;
    } shows[] = {
        {{"shopping", "jobs"}, "amount,name,shop_type,decryptor\n10,Module II,Manufacturing,\n"},
        {{"shopping", "buy"}, "amount,name,type,volume,total_price\n"},
        {{"shopping", "totals"}, "buy_volume: "},
        {{"results"}, "t2_id,item,"},
        {{"results", "configurations"}, "id,name,"},
        {{"profits", "--all"}, "t1_id,t1_name,"},
        {{"info"}, "items: 6\n"},
    };
    for (const auto& c : shows) {
        const CliRun run = RunCliIn(root.path(), c.args);
        EXPECT_EQ(run.code, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("Error reading Shoppinglist.dat: invalid item\n"))
            << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(c.firstLine))
            << c.args.join(' ').toStdString() << ": " << run.out.toStdString();
    }
    const CliRun change = Run({"add-invention", "Module I", "1"});
    EXPECT_EQ(change.code, 1);
    EXPECT_TRUE(change.err.contains("shopping: nothing changed")) << change.err.toStdString();
    EXPECT_EQ(root.read("user/Shoppinglist.dat"), damaged);
}

}  // namespace
