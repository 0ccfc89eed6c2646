// `vexilon-cli profits` on a small catalogue laid out byte by byte in a temporary program
// folder: which rows it prints, in which order, and the figures of each, worked by hand.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <map>

#include "app/Cli.h"
#include "app/CliProfits.h"
#include "core/Vexilon.h"
#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"
#include "support/TestLocale.h"

namespace {

// The 29 columns of the CSV in the order the command writes them. The tests check that the output
// starts with this line and a newline, and `Read` expects every data row to have exactly as many
// fields.
const QString kHeader = QStringLiteral(
    "t1_id,t1_name,t2_id,t2_name,invention_type,invention_race,decryptor_id,meta_level,runs,"
    "chance,attempts,materials_cost,decryptor_cost,copy_time,copy_cost,invention_time,"
    "invention_cost,cost_per_job,output_runs,output_me,output_pe,output_build_cost,"
    "output_build_time,manufacture_cost,success_revenue,cost_per_success,profit_per_success,"
    "profit_per_job,total_cost_per_item");

// --- the catalogue ---------------------------------------------------------------------

struct ItemSpec {
    // One catalogue record as the tests need it. `ItemsFile` copies each field onto an
    // `ItemFixture`, and the defaults let `WriteCatalogue` brace-initialise only name, ID, type,
    // race and invention type.
    QString name;
    std::int32_t typeId;
    ItemTypeCode type;
    RaceCode inventionRace = raNone;
    InventionTypeCode inventionType = ivNone;
    // Productivity defaults to 1, not 0. The worked build time of Launcher II adds 3 x its
    // productivity of 120 to the build time of 601.
    std::int32_t buildTime = 0, productivity = 1, inventionTime = 0, copyTime = 0,
                 productionLimit = 0;
    double baseChance = 0;
    std::int32_t wasteFactor = 0, portionSize = 1;
    // One requirement line of an item. In the worked figures, Prime's Widget, with waste off and
    // damage 0.0, is charged once per job rather than once per run.
    struct Amount {
        std::int32_t typeId;
        ActivityCode activity;
        std::int32_t amount;
        bool waste;
        double damage;
    };
    // Type IDs of the items invented from this one. A yield that names no catalogue item, like the
    // rig's 9999, gets no row in the output.
    std::vector<std::int32_t> yields = {};
    std::vector<Amount> requirements = {};
};

// Builds res/NewItems.dat: a version header, then each item's record followed at once by its
// amount records. The counts in the record come from the vector sizes, so they always match the
// number of records written after it.
QByteArray ItemsFile(const std::vector<ItemSpec>& items) {
    QByteArray file = VersionBytes(0.41);
    for (const ItemSpec& s : items) {
        ItemFixture f;
        f.name = s.name;
        f.typeId = s.typeId;
        f.itemType = s.type;
        f.buildTime = s.buildTime;
        f.productivityModifier = s.productivity;
        f.inventionTime = s.inventionTime;
        f.inventionType = s.inventionType;
        f.inventionRace = s.inventionRace;
        f.copyTime = s.copyTime;
        f.productionLimit = s.productionLimit;
        f.baseChance = s.baseChance;
        f.wasteFactor = s.wasteFactor;
        f.portionSize = s.portionSize;
        f.yieldCount = int(s.yields.size());
        f.requirementCount = int(s.requirements.size());
        file += ItemRecordBytes(f);
        // Yields go before requirements. Each yield is written as an amount record with no
        // activity, amount 1, no waste and damage 1.0.
        for (std::int32_t y : s.yields) file += AmountRecordBytes(y, acNone, 1, false, 1.0);
        for (const auto& a : s.requirements)
            file += AmountRecordBytes(a.typeId, a.activity, a.amount, a.waste, a.damage);
    }
    return file;
}

// Taxes off, the race switch of Caldari off, the Amarr decryptor 901 preselected for
// Normal items, the formula Base x Decryptor, Science, Industry and Production Efficiency
// at 5, and installations whose hourly cost of 3600 makes a job cost its seconds plus
// the installation cost (100 copying, 200 invention, 300 manufacturing).
QByteArray SettingsFile() {
    // A fixed 1284-byte buffer with absolute offsets. Each setter returns the buffer, so writes
    // chain.
    Bytes f(1284);
    f.f64(0, 0.43);
    // Offset of the block that follows the leading double at 0.
    const int s = 8;
    f.u8(s + 0, 0).f64(s + 8, 0.01).f64(s + 16, 0.01);
    f.i32(s + 24, 100).i32(s + 28, 100).i32(s + 32, 813).i32(s + 36, 671);
    f.u8(s + 40, 2).u8(s + 41, 8).u8(s + 51, 2).u8(s + 52, 1).i32(s + 56, 1).u8(s + 60, 1);
    for (int i = 0; i < 13; ++i) f.u8(s + 61 + i, 1);
    f.u8(s + 74, 1).u8(s + 75, 0).u8(s + 76, 1).u8(s + 77, 1);
    f.i32(s + 80, 7).i32(s + 84, 1).u8(s + 88, 1).i32(s + 92, 1).u8(s + 96, 1);
    f.i32(s + 100, 1).u8(s + 104, 1).i32(s + 108, 0).u8(s + 112, 0).i32(s + 116, 0);
    f.u8(s + 120, 1);
    // The per-invention-type block: three groups at 0, 36 and 76. Each group holds four race slots
    // for a preselected decryptor, a run count and a flag.
    const int d = 264;
    const std::int32_t runs[3] = {300, 1, 1000};
    const bool maxRuns[3] = {true, false, true};
    const int group[3] = {0, 36, 76};
    // Every race slot is set to -1 before 901 is written at d + 0. In the other order, the loop
    // would overwrite the preselection of the first slot. As the tests check, the Normal launcher
    // then runs its production limit of 100 copy runs, and the Ship hull runs 1.
    for (int t = 0; t < 3; ++t) {
        for (int race = 0; race < 4; ++race) f.i32(d + group[t] + 4 * race, -1);
        f.i32(d + group[t] + 16, runs[t]).u8(d + group[t] + 20, maxRuns[t]);
    }
    f.i32(d + 0, 901);
    // Three flag bytes, 13 four-byte values and 16 fixed 21-byte string slots, laid out as the
    // loop strides show.
    const int c = 384;
    f.u8(c, 1).u8(c + 1, 1).u8(c + 2, 1);
    for (int k = 0; k < 13; ++k) f.i32(c + 4 + 4 * k, std::int32_t(0xFF000008u));
    for (int k = 0; k < 16; ++k) f.str(c + 56 + 21 * k, QStringLiteral("ColorA=000000"));
    // The formula text fills the 256 bytes before the flag byte at formula + 256. With it,
    // Launcher II's chance is 0.3 x 1.2 = 0.36 with decryptor 901.
    const int formula = 776;
    f.str(formula, QStringLiteral("%Base%*%Decryptor%")).u8(formula + 256, 1);
    f.f64(formula + 264, 0.4).f64(formula + 272, 0.2).f64(formula + 280, 0.3);
    const int skills = 1064;
    // Skill levels are stored at 4 x (skill - 1), so skills 22, 23 and 24 land at 1064 + 84, + 88
    // and + 92.
    for (int skill : {22, 23, 24}) f.i32(skills + 4 * (skill - 1), 5);  // Science .. PE
    // Three 32-byte installation records: copying, invention and manufacturing. With the hourly
    // cost at 3600, Launcher II's 769 s build costs 769 + 300 = 1069 ISK.
    const int inst = 1188;
    const double installation[3] = {100, 200, 300};
    for (int a = 0; a < 3; ++a)
        f.f64(inst + 32 * a, installation[a])
            .f64(inst + 32 * a + 8, 3600)
            .f64(inst + 32 * a + 16, 1.0)
            .f64(inst + 32 * a + 24, 1.0);
    return f.data();
}

// Builds res/decryptors: a family count of 2 at 0, two 80-byte families from offset 4, then three
// 60-byte decryptors from offset 164.
QByteArray DecryptorsFile() {
    Bytes f;
    f.i32(0, 2);
    // A family's name slot is followed by its ID at +52, its probability multiplier, and its ME,
    // PE and runs modifiers. Accelerant (1.2, +1, +2, +1) turns the base 0.3 chance, -4 ME, -4 PE
    // and 1 run into 0.36, -3, -2 and 2.
    auto family = [&f](int at, const QString& name, int id, double p, int me, int pe, int runs) {
        f.str(at, name)
            .i32(at + 52, id)
            .f64(at + 56, p)
            .i32(at + 64, me)
            .i32(at + 68, pe)
            .i32(at + 72, runs);
        f.i32(at + 76, 0);
    };
    family(4, QStringLiteral("Accelerant"), 1, 1.2, 1, 2, 1);
    family(84, QStringLiteral("Attainment"), 2, 1.8, -1, 4, 4);
    // A decryptor names its family by ID and keeps its race in the byte at +59. The Amarr 901 and
    // 902 serve the Amarr launcher, and the Caldari 903 only the hull.
    auto decryptor = [&f](int at, int typeId, int familyId, const QString& name, RaceCode race) {
        f.i32(at, typeId).i32(at + 4, familyId).str(at + 8, name).u8(at + 59, race);
    };
    decryptor(164, 901, 1, QStringLiteral("Occult Alpha"), raAmarr);
    decryptor(224, 902, 2, QStringLiteral("Occult Beta"), raAmarr);
    decryptor(284, 903, 1, QStringLiteral("Esoteric Gamma"), raCaldari);
    return f.data();
}

// Builds user/UserItems.dat: a version header, three 16-byte decryptor prices, then 40-byte item
// records. Neither list carries a count.
QByteArray UserItemsFile() {
    QByteArray file = VersionBytes(0.41);
    // 901's price of 10000 is the decryptor_cost of the listed rows.
    for (auto [id, price] : {std::pair{901, 10000.0}, {902, 30000.0}, {903, 5000.0}})
        file += Bytes(16).i32(0, id).f64(8, price).data();
    struct User {
        std::int32_t id;
        double price;
        std::int32_t category, subcategory;
    };
    // The Tech 1 items get a category and subcategory: the launcher 0/0, the hull 0/-1, the rig
    // 1/-1. 1003 has no record and so no place. The prices of products and materials feed the
    // worked figures, for example Tritanium at 4: 1400 x 4 = 5600 a run.
    const User users[] = {
        {1000, 0, 0, 0},        {1001, 0, 0, -1},       {1002, 0, 1, -1},
        {2000, 200000, -1, -1}, {2001, 150000, -1, -1}, {2002, 1000000, -1, -1},
        {2003, 90000, -1, -1},  {3001, 1000, -1, -1},   {3002, 4, -1, -1},
        {3003, 700, -1, -1},
    };
    for (const User& u : users)
        file += Bytes(40)
                    .i32(0, u.id)
                    .f64(8, u.price)
                    .i32(24, u.category)
                    .i32(28, u.subcategory)
                    .i32(32, -1)
                    .data();
    return file;
}

// Four Tech 1 items: a launcher with two products listed by the filter, a Caldari hull
// hidden by the race switch, a rig in a category the filter does not choose (with a
// product the catalogue lacks), and an item placed nowhere.
void WriteCatalogue(const TempRoot& root) {
    using A = ItemSpec::Amount;
    std::vector<ItemSpec> items;
    // The launcher's production limit of 100 sets its copy runs. Its two Tech 2 products share the
    // copy and invention costs, and its datacore requirement of 2 at 1000 each gives
    // materials_cost 2000.
    ItemSpec launcher{QStringLiteral("Launcher I, \"Mk\""), 1000, itT1Item, raAmarr, ivNormal};
    launcher.copyTime = 4000;
    launcher.productionLimit = 100;
    launcher.inventionTime = 1000;
    launcher.yields = {2000, 2001};
    launcher.requirements = {A{3001, acInvention, 2, false, 1.0}};
    items.push_back(launcher);
    ItemSpec hull{QStringLiteral("Hull I"), 1001, itT1Item, raCaldari, ivShip};
    hull.copyTime = 1000;
    hull.productionLimit = 5;
    hull.inventionTime = 100;
    hull.yields = {2002};
    items.push_back(hull);
    ItemSpec rig{QStringLiteral("Rig I"), 1002, itT1Item, raNone, ivRig};
    // The rig has no copy or invention time. Its first yield, 9999, is absent from the catalogue,
    // so only 2003 can give it a row.
    rig.productionLimit = 10;
    rig.yields = {9999, 2003};
    items.push_back(rig);
    items.push_back(ItemSpec{QStringLiteral("Unsorted I"), 1003, itT1Item, raAmarr, ivNormal});

    // Build time, productivity and waste factor are the inputs of the hand-worked 769 s build and
    // the 1400-unit Tritanium need, at ME -3.
    ItemSpec l2{QStringLiteral("Launcher II"), 2000, itT2Item};
    l2.productionLimit = 10;
    l2.buildTime = 601;
    l2.productivity = 120;
    l2.baseChance = 0.3;
    l2.wasteFactor = 10;
    l2.requirements = {A{3002, acManufacturing, 1000, true, 1.0}};
    items.push_back(l2);
    ItemSpec prime{QStringLiteral("Launcher II Prime"), 2001, itT2Item};
    prime.productionLimit = 20;
    prime.buildTime = 1201;
    prime.productivity = 300;
    prime.baseChance = 0.25;
    prime.wasteFactor = 10;
    // A portion size of 2 doubles Prime's revenue and units: 3 runs x 2 = 6 items per job.
    prime.portionSize = 2;
    prime.requirements = {A{3002, acManufacturing, 500, true, 1.0},
                          A{3003, acManufacturing, 1, false, 0.0}};
    items.push_back(prime);
    ItemSpec h2{QStringLiteral("Hull II"), 2002, itT2Item};
    h2.productionLimit = 10;
    h2.buildTime = 1000;
    h2.productivity = 100;
    h2.baseChance = 0.2;
    items.push_back(h2);
    ItemSpec r2{QStringLiteral("Rig II"), 2003, itT2Item};
    r2.productionLimit = 100;
    r2.baseChance = 0.5;
    items.push_back(r2);
    items.push_back(ItemSpec{QStringLiteral("Datacore - Laser Physics"), 3001, itDatacore});
    items.push_back(ItemSpec{QStringLiteral("Tritanium"), 3002, itMineral});
    items.push_back(ItemSpec{QStringLiteral("Widget"), 3003, itComponent});

    root.write(QStringLiteral("res/NewItems.dat"), ItemsFile(items));
    root.write(QStringLiteral("res/decryptors"), DecryptorsFile());
    root.write(QStringLiteral("res/Locations.dat"), VersionBytes(0.41));
    root.write(QStringLiteral("res/Regions.dat"), VersionBytes(0.43));
    // Two 56-byte category records (ID, then name) and one 60-byte subcategory record whose parent
    // category, at +56, is 0.
    root.write(QStringLiteral("res/Categories.dat"),
               Bytes(56).i32(0, 0).str(4, QStringLiteral("Modules")).data() +
                   Bytes(56).i32(0, 1).str(4, QStringLiteral("Rigs")).data());
    root.write(QStringLiteral("res/Subcategories.dat"),
               Bytes(60).i32(0, 0).str(4, QStringLiteral("Launchers")).i32(56, 0).data());
    root.write(QStringLiteral("res/Groups.dat"), QByteArray());
    // Two 8-byte filter records. Without this file nothing is listed (see
    // WithoutAFilterFileOnlyAllListsItems).
    root.write(QStringLiteral("res/Filter.dat"),
               Bytes(8).i32(0, 0).i32(4, 0).data() + Bytes(8).i32(0, 1).i32(4, 0).data());
    root.write(QStringLiteral("user/Settings.dat"), SettingsFile());
    root.write(QStringLiteral("user/UserItems.dat"), UserItemsFile());
    root.write(QStringLiteral("user/Shoppinglist.dat"), VersionBytes(0.41));
    root.write(QStringLiteral("user/InventionResults.dat"), Bytes(12).f64(0, 0.41).data());
}

// --- reading the output back -------------------------------------------------------------

// Splits RFC 4180 text into rows of fields.
std::vector<QStringList> ParseCsv(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    // Inside quotes, commas and newlines are field text. Outside, they end a field or a row.
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote and consumes both
            // characters.
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row << field;
            field.clear();
        } else if (ch == u'\n') {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
        } else if (ch != u'\r') {
            field += ch;
        }
    }
    // Flushes a last row that has no newline after it. Text that ends in a newline adds no empty
    // row, and empty text gives no rows.
    if (!field.isEmpty() || !row.isEmpty()) rows.push_back(row << field);
    return rows;
}

struct Output {
    QStringList header;
    std::vector<std::map<QString, QString>> rows;  // column -> field
};

// Keys each data row by the first row's column names. Fields past the header are dropped, and
// missing ones are absent, so a later `at()` on them throws.
Output Read(const QString& text) {
    Output out;
    const std::vector<QStringList> rows = ParseCsv(text);
    if (rows.empty()) return out;
    out.header = rows.front();
    for (size_t r = 1; r < rows.size(); ++r) {
        std::map<QString, QString> row;
        for (int c = 0; c < out.header.size() && c < rows[r].size(); ++c)
            row[out.header[c]] = rows[r][c];
        // A short or long row is reported but still kept, so the other checks run on what is
        // there.
        EXPECT_EQ(rows[r].size(), out.header.size()) << "row " << r;
        out.rows.push_back(row);
    }
    return out;
}

// Reduces each row to "t1/t2/decryptor" so that row sets and orders compare as one string list.
QStringList Pairs(const Output& out) {
    QStringList pairs;
    for (const auto& row : out.rows)
        pairs << row.at(QStringLiteral("t1_id")) + u'/' + row.at(QStringLiteral("t2_id")) + u'/' +
                     row.at(QStringLiteral("decryptor_id"));
    return pairs;
}

class ProfitsTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder. `Run` builds a new `Vexilon` on every call, so changes made
    // to the folder between calls are read.
    ProfitsTest() { WriteCatalogue(root); }

    // Loads the folder as the command does and writes the CSV.
    QString Run(const ProfitsOptions& options) {
        Vexilon core(test.platform, root.path());
        QString text;
        QTextStream out(&text);
        // Messages from every run of a test accumulate in `test.messages`.
        WriteProfits(core, test.messages, options, out);
        return text;
    }

    TempRoot root;
    TestPlatform test;
};

// The figures of the two listed rows, worked by hand (see the comments in the table).
TEST_F(ProfitsTest, ListedProductsCarryTheHandWorkedFigures) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma locale" : "point locale");
        // The point locale is restored before any ASSERT can return early, so a failure never
        // leaves the comma locale for later tests.
        if (comma) UseCommaLocale();
        const QString text = Run({});
        UsePointLocale();
        EXPECT_EQ(test.messages.texts(), QStringList());
        ASSERT_TRUE(text.startsWith(kHeader + u'\n'));
        const Output out = Read(text);
        ASSERT_EQ(out.rows.size(), 2u);

        // Shared by both products: 100 runs (the production limit) with decryptor 901.
        // Copy: 0.75 x 4000 / 100 x 2 = 60 s a run, 6000 s, 6100 ISK. Invention 1000 s,
        // 1200 ISK. Materials 2 x 1000. Per job 2000 + 10000 + 6100 + 1200 = 19300.
        // Launcher II: chance 0.3 x 1.2; runs 1 x 100 / 100 + 1 = 2; ME -3 (waste 0.4):
        // 1400 x 4 = 5600 a run; PE -2: (601 + 3 x 120) x 0.8 = 768.8 -> 769 s, 1069 ISK;
        // revenue 2 x 200000 - 11200 - 2138 = 386662; profit per job 0.36 x 386662 - 19300.
        // Prime: chance 0.25 x 1.2; runs 2 + 1 = 3; 700 x 4 + 700 (not consumed, once) a
        // run; (1201 + 900) x 0.8 = 1680.8 -> 1681 s; revenue 3 x 150000 x 2 - (8400 + 700)
        // - 3 x 1981 = 884957; per unit (19300 / 0.3 + 5943 + 9100) / 6.
        struct Expect {
            const char* column;
            double launcher, prime;
        };
        // In total_cost_per_item, Prime's materials are 3 x 2800 + 700 = 9100, with the Widget
        // counted once per job. output_build_cost shows one run with it: 2800 + 700 = 3500.
        const Expect figures[] = {
            {"t1_id", 1000, 1000},
            {"t2_id", 2000, 2001},
            {"decryptor_id", 901, 901},
            {"meta_level", 0, 0},
            {"runs", 100, 100},
            {"chance", 0.36, 0.3},
            {"attempts", 1 / 0.36, 1 / 0.3},
            {"materials_cost", 2000, 2000},
            {"decryptor_cost", 10000, 10000},
            {"copy_time", 6000, 6000},
            {"copy_cost", 6100, 6100},
            {"invention_time", 1000, 1000},
            {"invention_cost", 1200, 1200},
            {"cost_per_job", 19300, 19300},
            {"output_runs", 2, 3},
            {"output_me", -3, -3},
            {"output_pe", -2, -2},
            {"output_build_cost", 5600, 3500},
            {"output_build_time", 769, 1681},
            {"manufacture_cost", 1069, 1981},
            {"success_revenue", 386662, 884957},
            {"cost_per_success", 19300 / 0.36, 19300 / 0.3},
            {"profit_per_success", 386662 - 19300 / 0.36, 884957 - 19300 / 0.3},
            {"profit_per_job", 0.36 * 386662 - 19300, 0.3 * 884957 - 19300},
            {"total_cost_per_item", (19300 / 0.36 + 2 * 1069 + 11200) / 2,
             (19300 / 0.3 + 3 * 1981 + 9100) / 6},
        };
        for (const Expect& e : figures) {
            SCOPED_TRACE(e.column);
            const QString column = QString::fromLatin1(e.column);
            for (int r = 0; r < 2; ++r) {
                const QString field = out.rows[r].at(column);
                // A comma here would mean the number followed the comma locale rather than a fixed
                // point.
                EXPECT_FALSE(field.contains(u',')) << field.toStdString();
                bool ok = false;
                const double value = field.toDouble(&ok);  // C locale
                ASSERT_TRUE(ok) << field.toStdString();
                const double expected = r == 0 ? e.launcher : e.prime;
                // The tolerance is relative, with a floor of 1, which covers the 12 significant
                // digits `CsvNumber` writes.
                EXPECT_NEAR(value, expected, 1e-6 * std::max(1.0, std::fabs(expected)));
            }
        }
        for (const auto& row : out.rows) {
            EXPECT_EQ(row.at(QStringLiteral("t1_name")), QStringLiteral("Launcher I, \"Mk\""));
            EXPECT_EQ(row.at(QStringLiteral("invention_type")), QStringLiteral("Normal"));
            EXPECT_EQ(row.at(QStringLiteral("invention_race")), QStringLiteral("Amarr (Occult)"));
        }
        EXPECT_EQ(out.rows[1].at(QStringLiteral("t2_name")), QStringLiteral("Launcher II Prime"));
        // The name with a comma and a quote is quoted and its quote doubled.
        EXPECT_TRUE(text.contains(QStringLiteral("1000,\"Launcher I, \"\"Mk\"\"\",2000,")));
    }
}

TEST_F(ProfitsTest, OptionsChooseTheRowsAndTheirOrder) {
    struct Case {
        const char* what;
        ProfitsOptions options;
        QStringList pairs;  // t1/t2/decryptor
    };
    // The braces set All, Decryptors and SortByProfit in that order, as ProfitsOptionsTest
    // confirms. Prime sorts first, since 0.3 x 884957 - 19300 = 246187.1 beats 0.36 x 386662 -
    // 19300 = 119898.32.
    const Case cases[] = {
        {"listed items, default decryptor", {}, {"1000/2000/901", "1000/2001/901"}},
        {"every Tech 1 item; a product the catalogue lacks has no row",
         {true, false, false},
         {"1000/2000/901", "1000/2001/901", "1001/2002/-1", "1002/2003/-1"}},
        {"none, then every decryptor of the race",
         {false, true, false},
         {"1000/2000/-1", "1000/2000/901", "1000/2000/902", "1000/2001/-1", "1000/2001/901",
          "1000/2001/902"}},
        {"by profit per job, highest first",
         {false, false, true},
         {"1000/2001/901", "1000/2000/901"}},
        {"all items with decryptors",
         {true, true, false},
         {"1000/2000/-1", "1000/2000/901", "1000/2000/902", "1000/2001/-1", "1000/2001/901",
          "1000/2001/902", "1001/2002/-1", "1001/2002/903", "1002/2003/-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Output out = Read(Run(c.options));
        EXPECT_EQ(out.header.join(u','), kHeader);
        EXPECT_EQ(Pairs(out), c.pairs);
    }
}

// Without a filter file nothing is chosen, so the main list, and the command with it,
// lists nothing; --all does not look at the filter.
TEST_F(ProfitsTest, WithoutAFilterFileOnlyAllListsItems) {
    QFile::remove(root.path() + QStringLiteral("/res/Filter.dat"));
    const QString listed = Run({});
    EXPECT_EQ(listed, kHeader + u'\n');
    ProfitsOptions all;
    all.All = true;
    // One row per product in the catalogue: 2000, 2001, 2002 and 2003.
    EXPECT_EQ(Read(Run(all)).rows.size(), 4u);
    EXPECT_EQ(test.messages.texts(), QStringList());
}

TEST_F(ProfitsTest, SortingByProfitOrdersEveryRowFromHighestToLowest) {
    ProfitsOptions options;
    options.All = options.Decryptors = options.SortByProfit = true;
    const Output out = Read(Run(options));
    ASSERT_EQ(out.rows.size(), 9u);
    // Equal neighbours pass, so ties may keep any order.
    for (size_t r = 1; r < out.rows.size(); ++r)
        EXPECT_GE(out.rows[r - 1].at(QStringLiteral("profit_per_job")).toDouble(),
                  out.rows[r].at(QStringLiteral("profit_per_job")).toDouble());
}

// A decryptor choice changes chance, price, ME, PE and runs of the invented copy.
TEST_F(ProfitsTest, EachDecryptorChoiceHasItsOwnFigures) {
    ProfitsOptions options;
    options.Decryptors = true;
    const Output out = Read(Run(options));
    ASSERT_EQ(out.rows.size(), 6u);
    struct Expect {
        int row;
        const char* decryptor;
        double chance, cost;
        const char *runs, *me, *pe;
    };
    // Rows 0 to 2 are Launcher II with no decryptor, Accelerant 901 and Attainment 902. Attainment
    // (1.8, -1, +4, +4) gives 0.54, -5, 0 and 5 from the base 0.3, -4, -4 and 1.
    const Expect cases[] = {
        {0, "-1", 0.3, 0, "1", "-4", "-4"},
        {1, "901", 0.36, 10000, "2", "-3", "-2"},
        {2, "902", 0.54, 30000, "5", "-5", "0"},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.decryptor);
        const auto& row = out.rows[e.row];
        EXPECT_EQ(row.at(QStringLiteral("decryptor_id")), QString::fromLatin1(e.decryptor));
        EXPECT_NEAR(row.at(QStringLiteral("chance")).toDouble(), e.chance, 1e-12);
        EXPECT_EQ(row.at(QStringLiteral("decryptor_cost")).toDouble(), e.cost);
        EXPECT_EQ(row.at(QStringLiteral("output_runs")), QString::fromLatin1(e.runs));
        EXPECT_EQ(row.at(QStringLiteral("output_me")), QString::fromLatin1(e.me));
        EXPECT_EQ(row.at(QStringLiteral("output_pe")), QString::fromLatin1(e.pe));
    }
}

// The hull: a Ship item runs one copy run, no decryptor is preselected, and the one
// run of a 5-run blueprint still gives one run of the invented copy.
TEST_F(ProfitsTest, AShipItemRunsOneCopyRun) {
    ProfitsOptions options;
    options.All = true;
    const Output out = Read(Run(options));
    ASSERT_EQ(out.rows.size(), 4u);
    // With --all, the rows follow the products 2000, 2001, 2002 and 2003, so the hull is the
    // third.
    const auto& hull = out.rows[2];
    EXPECT_EQ(hull.at(QStringLiteral("invention_type")), QStringLiteral("Ship"));
    // The word in brackets matches the first word of the race's decryptor names in
    // `DecryptorsFile`, as "Amarr (Occult)" does for the launcher.
    EXPECT_EQ(hull.at(QStringLiteral("invention_race")), QStringLiteral("Caldari (Esoteric)"));
    EXPECT_EQ(hull.at(QStringLiteral("runs")), QStringLiteral("1"));
    EXPECT_EQ(hull.at(QStringLiteral("output_runs")), QStringLiteral("1"));
    // 0.75 x 1000 / 5 x 2 = 300 s for the one run, plus 100 installation.
    EXPECT_EQ(hull.at(QStringLiteral("copy_time")), QStringLiteral("300"));
    EXPECT_EQ(hull.at(QStringLiteral("copy_cost")), QStringLiteral("400"));
    // With no decryptor preselected for Ship items, the chance is the bare base chance, written in
    // its shortest form.
    EXPECT_EQ(hull.at(QStringLiteral("chance")), QStringLiteral("0.2"));
}

TEST(CsvNumberTest, TwelveSignificantDigitsInTheirShortestFormInEveryLocale) {
    struct Case {
        double value;
        const char* text;
    };
    // Numbers are rounded to 12 significant digits, trailing zeros are dropped, negative zero
    // prints as 0 and very large or small values use an exponent. The decimal point is the same in
    // every locale of `TestLocales`.
    const Case cases[] = {
        {0.4, "0.4"},
        {84277.75, "84277.75"},
        // The noise that sums and products leave in the last digits of a double.
        {0.1 + 0.6, "0.7"},  // 0.7000000000000001
        {0.160000000000004, "0.16"},
        {0.7999999999997, "0.8"},
        {1.0 / 3, "0.333333333333"},
        {2.0 / 3, "0.666666666667"},
        {123456.789012345, "123456.789012"},
        {-0.0, "0"},
        {-980, "-980"},
        {-2147483647.0, "-2147483647"},
        {123456789012345.67, "123456789012000"},
        {1e20, "1e+20"},
        {2.5e-7, "2.5e-07"},
    };
    for (const LocaleCase& locale : TestLocales()) {
        const LocaleScope scope(locale.locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " in " + locale.name);
            EXPECT_EQ(CsvNumber(c.value), QString::fromLatin1(c.text));
        }
    }
}

TEST(CsvFieldTest, QuotesOnlyFieldsThatNeedIt) {
    struct Case {
        const char *text, *expected;
    };
    // Only a comma, a quote or a newline makes a field quoted, and quotes inside are doubled. The
    // empty string stays empty, not "".
    const Case cases[] = {
        {"Launcher II", "Launcher II"},
        {"Amarr (Occult)", "Amarr (Occult)"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected));
}

TEST(ProfitsOptionsTest, UnknownArgumentsAreRefused) {
    struct Case {
        QStringList args;
        bool ok;
        bool all, decryptors, sort;
    };
    // --sort takes its value as the next argument or after '='. Only "profit" is accepted, and a
    // missing value or an unknown flag fails.
    const Case cases[] = {
        {{}, true, false, false, false},
        {{"--all", "--decryptors"}, true, true, true, false},
        {{"--sort", "profit"}, true, false, false, true},
        {{"--sort=profit", "--all"}, true, true, false, true},
        {{"--sort", "name"}, false, false, false, false},
        {{"--sort"}, false, false, false, false},
        {{"--everything"}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        ProfitsOptions options;
        QString error;
        EXPECT_EQ(ParseProfitsOptions(c.args, &options, &error), c.ok);
        // An error text is set exactly when parsing fails. The option fields are checked only on
        // success.
        EXPECT_EQ(error.isEmpty(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(options.All, c.all);
        EXPECT_EQ(options.Decryptors, c.decryptors);
        EXPECT_EQ(options.SortByProfit, c.sort);
    }
}

// Every file of a folder with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& path) {
    // Keys are full paths and hidden files are included, so a snapshot compares only with another
    // of the same folder.
    std::map<QString, QByteArray> files;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        files[file] = f.readAll();
    }
    return files;
}

// The command as run from the program folder: the rows on standard output, nothing
// written to disk, and usage errors with exit code 2.
TEST_F(ProfitsTest, TheCommandRunsInTheCurrentFolderAndWritesNothing) {
    // The snapshots bracket the real run, so any file the command creates or changes shows up in
    // the comparison.
    const auto before = Snapshot(root.path());
    const CliRun run = RunCliIn(root.path(), {QStringLiteral("profits"), QStringLiteral("--sort"),
                                              QStringLiteral("profit")});
    const auto after = Snapshot(root.path());
    const CliRun usage = RunCliIn(
        root.path(), {QStringLiteral("profits"), QStringLiteral("--sort"), QStringLiteral("name")});
    UsePointLocale();

    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    // Without --all the filter lists only the launcher's two products, and --sort profit puts
    // Prime first.
    EXPECT_EQ(Pairs(Read(run.out)), (QStringList{"1000/2001/901", "1000/2000/901"}));
    EXPECT_TRUE(before == after) << "the command changed files of the program folder";
    // A bad --sort value is a usage error: exit code 2, the bad value named on standard error and
    // nothing on standard output.
    EXPECT_EQ(usage.code, 2);
    EXPECT_TRUE(usage.err.contains(QStringLiteral("name")));
    EXPECT_EQ(usage.out, QString());
}

// The game's catalogue, imported from its dump into a fresh program folder: every Tech 1
// item with every product gives a complete row of finite figures, and nothing is
// reported.
TEST(ProfitsGameDataTest, EveryTech1ItemOfTheGameCatalogueRunsWithoutAMessage) {
    const QString dump = QStringLiteral(VEXILON_SHARED_DATA_DIR "/gamedump");
    // The test is skipped, not failed, on a machine without the game's dump.
    if (!QFileInfo::exists(dump + QStringLiteral("/dbo_invTypes.sql")))
        GTEST_SKIP() << "the game's dump is not at " << dump.toStdString();
    TempRoot root;
    // What the import does not make: the settings (shipped defaults with a stored
    // formula), an empty organisation tree and empty user stores.
    root.write(QStringLiteral("user/Settings.dat"), SettingsFile());
    root.write(QStringLiteral("user/Shoppinglist.dat"), VersionBytes(0.41));
    root.write(QStringLiteral("user/InventionResults.dat"), Bytes(12).f64(0, 0.41).data());
    for (const char* file : {"res/Categories.dat", "res/Subcategories.dat", "res/Groups.dat"})
        root.write(QString::fromLatin1(file), QByteArray());
    const CliRun import = RunCliIn(root.path(), {QStringLiteral("import-dump"), dump});
    ASSERT_EQ(import.code, 0) << import.err.toStdString();

    const CliRun run = RunCliIn(root.path(), {QStringLiteral("profits"), QStringLiteral("--all")});
    UsePointLocale();
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.code, 0);
    const Output out = Read(run.out);
    EXPECT_EQ(out.header.join(u','), kHeader);
    // Only a lower bound: the exact row count depends on the dump.
    EXPECT_GT(out.rows.size(), 500u);
    int bad = 0;
    for (const auto& row : out.rows) {
        for (const auto& [column, field] : row) {
            // Skips the columns that hold text. Every other field must parse as a finite number.
            if (column.endsWith(QStringLiteral("_name")) ||
                column == QStringLiteral("invention_type") ||
                column == QStringLiteral("invention_race"))
                continue;
            bool ok = false;
            const double value = field.toDouble(&ok);
            // The post-increment counts every bad field but prints only the first five, so a
            // broken run does not flood the log.
            if ((!ok || !std::isfinite(value)) && bad++ < 5)
                ADD_FAILURE() << column.toStdString() << " = " << field.toStdString();
        }
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
