#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <cstring>
#include <functional>
#include <map>

#include "calc/RulesToday.h"
#include "core/Vexilon.h"
#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"
#include "support/ZipBytes.h"

// The small export of tests/data/sde was written by hand: three inventable Tech 1 items
// (a cruise missile, the Rifter and a rig), their Tech 2 products, the components of the
// Jaguar and Wolf builds, datacores, skills, the eight decryptors and market groups. The
// expected values below are read off those lines.

namespace {

QString FixtureFolder() {
    return QStringLiteral(VEXILON_SOURCE_DIR "/tests/data/sde");
}

// A copy of the fixture's files, so that a test can change one.
void CopyFixture(const TempRoot& to) {
    const QDir from(FixtureFolder());
    for (const QString& name : from.entryList({QStringLiteral("*.jsonl")}, QDir::Files)) {
        QFile file(from.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        to.write(name, file.readAll());
    }
}

// Every file under res/ and user/ of the folder with its bytes.
std::map<QString, QByteArray> FolderFiles(const QString& root) {
    std::map<QString, QByteArray> files;
    for (const char* sub : {"res", "user"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(sub), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files[QDir(root).relativeFilePath(path)] = file.readAll();
        }
    }
    return files;
}

struct Loaded {
    explicit Loaded(const QString& root) : core(doubles.platform, root) {}
    TestPlatform doubles;
    Vexilon core;
};

class ImportSde : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { UsePointLocale(); }
    // The fixture as the test's parameter says: its folder or a zip of it.
    QString Input() {
        if (!GetParam()) return FixtureFolder();
        input_.write(QStringLiteral("eve-online-static-data-3607705-jsonl.zip"),
                     ZipOfFolder(FixtureFolder()));
        return input_.path() + QStringLiteral("/eve-online-static-data-3607705-jsonl.zip");
    }
    TempRoot input_;
    TempRoot program_;
};

const ItemAmount* Requirement(const CatalogueItem& item, std::int32_t typeId,
                              ActivityCode activity) {
    for (const auto& r : item.Requirements)
        if (r->TypeID == typeId && r->Activity == activity) return r.get();
    return nullptr;
}

TEST_P(ImportSde, BuildsTodaysCatalogue) {
    const CliRun run = RunCliIn(program_.path(), {"import-sde", Input()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // A new folder has none of the files a start reads: that is no fault of the import's.
    EXPECT_EQ(run.err, QString());
    EXPECT_TRUE(run.out.startsWith(
        QStringLiteral("res/NewItems.dat: 20 items (3 tech1, 4 tech2, 13 other)\n"
                       "res/decryptors: 8 families, 8 decryptors\n"
                       "res/Today.dat: sde build 3607705, 8 skills, 4 solar systems\n")))
        << run.out.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("mapSolarSystems"))) << run.err.toStdString();

    Loaded loaded(program_.path());
    Vexilon& core = loaded.core;
    EXPECT_EQ(core.Game(), GameCode::Today);
    EXPECT_EQ(core.ItemCount(), 20);
    EXPECT_EQ(core.T1ItemCount(), 3);
    // The unpublished test frigate's blueprint invents too, but is not imported.
    EXPECT_EQ(core.FindItem(40000), nullptr);

    const CatalogueItem* rifter = core.FindItem(587);
    ASSERT_NE(rifter, nullptr);
    EXPECT_EQ(rifter->Name, QStringLiteral("Rifter"));
    EXPECT_EQ(rifter->ItemType, itT1Item);
    EXPECT_EQ(rifter->CopyTime, 4800);
    EXPECT_EQ(rifter->InventionTime, 63900);
    EXPECT_EQ(rifter->BuildTime, 6000);
    EXPECT_EQ(rifter->ProductionLimit, 30);
    EXPECT_EQ(rifter->PortionSize, 1);
    EXPECT_EQ(rifter->InventionType, ivShip);
    EXPECT_EQ(rifter->InventionRace, raNone);
    EXPECT_DOUBLE_EQ(rifter->Volume, 27289.0);
    EXPECT_EQ(rifter->YieldCount(), 2);
    ASSERT_NE(Requirement(*rifter, 34, acManufacturing), nullptr);
    EXPECT_EQ(Requirement(*rifter, 34, acManufacturing)->Amount, 32000);
    ASSERT_NE(Requirement(*rifter, 20172, acInvention), nullptr);
    EXPECT_EQ(Requirement(*rifter, 20172, acInvention)->Amount, 2);

    const CatalogueItem* missile = core.FindItem(202);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->Name, QStringLiteral("Mjolnir Cruise Missile"));
    EXPECT_EQ(missile->InventionType, ivNormal);
    EXPECT_EQ(missile->PortionSize, 100);
    EXPECT_EQ(missile->ProductionLimit, 200);
    ASSERT_EQ(missile->YieldCount(), 1);
    EXPECT_EQ(missile->GetYield(0)->TypeID, 24535);
    EXPECT_EQ(missile->GetYield(0)->Amount, 10);  // the invented copy's runs
    EXPECT_DOUBLE_EQ(core.FindItem(24535)->BaseChance, 0.34);
    EXPECT_EQ(core.FindItem(31055)->InventionType, ivRig);

    // The Tech 2 build and, below it, the components the shopping list can build.
    const CatalogueItem* jaguar = core.FindItem(11400);
    ASSERT_NE(jaguar, nullptr);
    EXPECT_EQ(jaguar->ItemType, itT2Item);
    EXPECT_DOUBLE_EQ(jaguar->BaseChance, 0.3);
    EXPECT_EQ(jaguar->BuildTime, 18000);  // written 18000.0
    EXPECT_EQ(jaguar->ProductionLimit, 10);
    ASSERT_NE(Requirement(*jaguar, 11542, acManufacturing), nullptr);
    EXPECT_EQ(Requirement(*jaguar, 11542, acManufacturing)->Amount, 120);
    EXPECT_EQ(Requirement(*jaguar, 587, acManufacturing)->Item, rifter);
    const CatalogueItem* plate = core.FindItem(11542);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->ItemType, itComponent);
    EXPECT_EQ(plate->BuildTime, 1200);
    EXPECT_EQ(plate->ProductionLimit, 1500);
    ASSERT_NE(Requirement(*plate, 16672, acManufacturing), nullptr);
    EXPECT_EQ(Requirement(*plate, 16672, acManufacturing)->Amount, 22);
    EXPECT_TRUE(plate->IsBuildable());
    EXPECT_EQ(core.FindItem(11478)->ItemType, itRAM);
    EXPECT_EQ(core.FindItem(11478)->PortionSize, 100);
    EXPECT_EQ(core.FindItem(34)->ItemType, itMineral);
    EXPECT_EQ(core.FindItem(20418)->ItemType, itDatacore);
    EXPECT_EQ(core.FindItem(16672)->ItemType, itAdvancedMaterial);

    // The decryptors, from their dogma attributes.
    ASSERT_EQ(core.DecryptorCount(), 8);
    const DecryptorItem* attainment = core.FindDecryptor(34202);
    ASSERT_NE(attainment, nullptr);
    EXPECT_EQ(attainment->Name, QStringLiteral("Attainment Decryptor"));
    EXPECT_EQ(attainment->Race, raNone);
    ASSERT_NE(attainment->DecryptorType, nullptr);
    EXPECT_EQ(attainment->DecryptorType->Name, QStringLiteral("Attainment"));
    EXPECT_DOUBLE_EQ(attainment->Probability(), 1.8);
    EXPECT_EQ(attainment->ME(), -1);
    EXPECT_EQ(attainment->PE(), 4);
    EXPECT_EQ(attainment->Runs(), 4);
    EXPECT_EQ(core.FindDecryptor(34204)->PE(), -2);  // written -2, a whole number

    // res/Today.dat.
    const TodayCatalogue& today = core.Today();
    EXPECT_EQ(today.BuildNumber, 3607705);
    EXPECT_EQ(today.ReleaseDate, QStringLiteral("2026-10-12T11:05:00Z"));
    EXPECT_EQ(today.Skills.size(), 8u);
    ASSERT_NE(today.FindSkill(21790), nullptr);
    EXPECT_EQ(today.FindSkill(21790)->Name, QStringLiteral("Caldari Encryption Methods"));
    const TodayInventionSkills* missileSkills = today.InventionSkillsOf(202);
    ASSERT_NE(missileSkills, nullptr);
    EXPECT_EQ(missileSkills->Science1, 11453);
    EXPECT_EQ(missileSkills->Science2, 11449);
    EXPECT_EQ(missileSkills->Encryption, 21790);
    // The rig's blueprint lists its encryption skill between the sciences.
    const TodayInventionSkills* rigSkills = today.InventionSkillsOf(31055);
    ASSERT_NE(rigSkills, nullptr);
    EXPECT_EQ(rigSkills->Science1, 11452);
    EXPECT_EQ(rigSkills->Science2, 11453);
    EXPECT_EQ(rigSkills->Encryption, 21791);
    const std::vector<TodayBuildSkill> jaguarSkills = today.BuildSkillsOf(11400);
    ASSERT_EQ(jaguarSkills.size(), 3u);
    EXPECT_EQ(jaguarSkills[1].SkillTypeID, 3395);
    EXPECT_EQ(jaguarSkills[1].Level, 1);
    EXPECT_EQ(today.BuildSkillsOf(11542).size(), 1u);
    // The solar systems by ID, named in English, with their security status.
    ASSERT_EQ(today.SolarSystems.size(), 4u);
    EXPECT_EQ(today.SolarSystems[0].ID, 30000142);
    EXPECT_EQ(today.SolarSystems[0].Name, QStringLiteral("Jita"));
    EXPECT_DOUBLE_EQ(today.SolarSystems[0].Security, 0.945913);
    ASSERT_NE(today.FindSolarSystem(QStringLiteral("amamake")), nullptr);
    EXPECT_DOUBLE_EQ(today.FindSolarSystem(QStringLiteral("amamake"))->Security, 0.36);
    ASSERT_NE(today.FindSolarSystem(30004759), nullptr);
    EXPECT_EQ(today.FindSolarSystem(30004759)->Name, QStringLiteral("1DQ1-A"));
    EXPECT_DOUBLE_EQ(today.FindSolarSystem(30004759)->Security, -0.38);

    // The tree from the market groups: three levels, the fourth folded into the third.
    ASSERT_EQ(core.CategoryCount(), 3);
    EXPECT_EQ(core.GetCategory(0)->Name, QStringLiteral("Ammunition & Charges"));
    EXPECT_EQ(core.GetCategory(1)->Name, QStringLiteral("Ships"));
    EXPECT_EQ(core.GetCategory(2)->Name, QStringLiteral("Rigs"));
    ASSERT_NE(rifter->Group, nullptr);
    EXPECT_EQ(rifter->Group->Name, QStringLiteral("Standard Frigates"));
    EXPECT_EQ(rifter->Subcategory->Name, QStringLiteral("Frigates"));
    EXPECT_EQ(jaguar->Group, rifter->Group);
    EXPECT_EQ(core.FindItem(31055)->Subcategory->Name, QStringLiteral("Armor Rigs"));
    EXPECT_EQ(core.FindItem(31055)->Group, nullptr);

    EXPECT_EQ(core.Settings().Success->GetFormula(), RulesToday::TodayDefaultFormula());
}

INSTANTIATE_TEST_SUITE_P(FolderAndZip, ImportSde, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Zip" : "Folder"; });

TEST(ImportSdeInfo, NamesTheGameAndTheBuild) {
    TempRoot program;
    ASSERT_EQ(RunCliIn(program.path(), {"import-sde", FixtureFolder()}).code, 0);
    const CliRun info = RunCliIn(program.path(), {"info"});
    EXPECT_TRUE(
        info.out.startsWith(QStringLiteral("game: today\nitems: 20\ntech1: 3\ntech2: 4\n"
                                           "decryptor-families: 8\ndecryptors: 8\n")))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.endsWith(QStringLiteral("sde build: 3607705\n")))
        << info.out.toStdString();
}

// vexilon-cli ends its own process as soon as an import is done, without freeing what it
// built: what it prints and writes must be all there, as when the command runs in a caller's
// process and returns.
TEST(ImportSdeProgram, EndsWithAllItsOutputAndFiles) {
    struct Case {
        const char* what;
        QString input;
        int code;
    };
    TempRoot missing;
    const Case cases[] = {
        {"an import", FixtureFolder(), 0},
        {"a refused import", missing.path() + QStringLiteral("/none.zip"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot inProcess, program;
        const CliRun expected = RunCliIn(inProcess.path(), {"import-sde", c.input});
        ASSERT_EQ(expected.code, c.code);
        QProcess cli;
        cli.setWorkingDirectory(program.path());
        cli.start(QStringLiteral(VEXILON_CLI_PROGRAM), {QStringLiteral("import-sde"), c.input});
        ASSERT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), c.code);
        EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()), expected.out);
        EXPECT_EQ(QString::fromUtf8(cli.readAllStandardError()), expected.err);
        EXPECT_EQ(FolderFiles(program.path()), FolderFiles(inProcess.path()));
    }
}

// Bad input is refused with the file and line, and leaves every file of the folder as it
// was (here a folder already imported, so that there is something to keep).
TEST(ImportSdeRefusal, NamesFileAndLineAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<QString(TempRoot&)> make;  // writes the input, returns its path
        const char* message;
    };
    auto replaceIn = [](TempRoot& t, const char* file, const char* from, const char* to) {
        QByteArray bytes = t.read(QString::fromLatin1(file));
        EXPECT_TRUE(bytes.contains(from));
        t.write(QString::fromLatin1(file), bytes.replace(from, to));
    };
    const Case cases[] = {
        {"a line that is not JSON",
         [&](TempRoot& t) {
             CopyFixture(t);
             replaceIn(t, "types.jsonl", "{\"_key\":35,\"groupID\":18,",
                       "{\"_key\":35,\"groupID\":18");
             return t.path();
         },
         "types.jsonl:2: column 24: ',' or '}' expected"},
        {"a field of the wrong type",
         [&](TempRoot& t) {
             CopyFixture(t);
             replaceIn(t, "groups.jsonl", "\"_key\":25,\"categoryID\":6,",
                       "\"_key\":25,\"categoryID\":\"6\",");
             return t.path();
         },
         "groups.jsonl:2: categoryID: a number was expected"},
        {"a fraction where a whole number belongs",
         [&](TempRoot& t) {
             CopyFixture(t);
             replaceIn(t, "blueprints.jsonl", "\"maxProductionLimit\":200",
                       "\"maxProductionLimit\":200.5");
             return t.path();
         },
         "blueprints.jsonl:2: maxProductionLimit: a whole number was expected"},
        {"a product that names no type",
         [&](TempRoot& t) {
             CopyFixture(t);
             replaceIn(t, "blueprints.jsonl", "{\"quantity\":100,\"typeID\":202}",
                       "{\"quantity\":100,\"typeID\":99999}");
             return t.path();
         },
         "blueprints.jsonl:2: the manufacturing product 99999 of blueprint 803 names no type"},
        {"a solar system without its key",
         [&](TempRoot& t) {
             CopyFixture(t);
             replaceIn(t, "mapSolarSystems.jsonl", "{\"_key\":30002537,", "{");
             return t.path();
         },
         "mapSolarSystems.jsonl:3: the record has no _key"},
        {"a missing file",
         [&](TempRoot& t) {
             CopyFixture(t);
             QFile::remove(t.path() + QStringLiteral("/typeDogma.jsonl"));
             return t.path();
         },
         "typeDogma.jsonl: missing"},
        {"a file that is not a zip",
         [&](TempRoot& t) {
             t.write(QStringLiteral("sde.zip"), "{\"_key\":\"sde\"}\n");
             return t.path() + QStringLiteral("/sde.zip");
         },
         "sde.zip: it is not a zip file"},
        {"a zip cut short",
         [&](TempRoot& t) {
             const QByteArray zip = ZipOfFolder(FixtureFolder());
             t.write(QStringLiteral("sde.zip"), zip.left(zip.size() / 2));
             return t.path() + QStringLiteral("/sde.zip");
         },
         "sde.zip: it is not a zip file"},
        {"a zip entry whose size differs from its directory's",
         [&](TempRoot& t) {
             std::vector<ZipFixtureEntry> entries;
             const QDir dir(FixtureFolder());
             for (const QString& name : dir.entryList({QStringLiteral("*.jsonl")}, QDir::Files)) {
                 QFile file(dir.filePath(name));
                 file.open(QIODevice::ReadOnly);
                 entries.push_back({name, file.readAll()});
                 if (name == QLatin1String("groups.jsonl")) entries.back().sizeDelta = 7;
             }
             t.write(QStringLiteral("sde.zip"), ZipBytes(entries));
             return t.path() + QStringLiteral("/sde.zip");
         },
         "groups.jsonl: the zip entry groups.jsonl holds"},
    };
    TempRoot program;
    ASSERT_EQ(RunCliIn(program.path(), {"import-sde", FixtureFolder()}).code, 0);
    // Prices and a place the user set, which a refused import must keep too.
    const std::map<QString, QByteArray> before = FolderFiles(program.path());
    ASSERT_TRUE(before.count(QStringLiteral("res/Today.dat")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot input;
        const QString path = c.make(input);
        const CliRun run = RunCliIn(program.path(), {"import-sde", path, "--force"});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(FolderFiles(program.path()), before);
    }
}

// The solar systems are the one table an export may lack: the import notes it and goes on.
TEST(ImportSdeSolarSystems, AnExportWithoutThemImportsWithANote) {
    TempRoot input, program;
    CopyFixture(input);
    ASSERT_TRUE(QFile::remove(input.path() + QStringLiteral("/mapSolarSystems.jsonl")));
    const CliRun run = RunCliIn(program.path(), {"import-sde", input.path()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("sde build 3607705, 8 skills, 0 solar systems\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("mapSolarSystems.jsonl"))) << run.err.toStdString();
    Loaded loaded(program.path());
    EXPECT_EQ(loaded.core.ItemCount(), 20);
    EXPECT_TRUE(loaded.core.Today().SolarSystems.empty());
}

TEST(ImportSdeForce, ReplacingA2011CatalogueNeedsForce) {
    TempRoot program;
    // A folder of the 2011 game: its item file, no res/Today.dat.
    program.write(QStringLiteral("res/NewItems.dat"), VersionBytes(0.41));
    const std::map<QString, QByteArray> before = FolderFiles(program.path());
    const CliRun refused = RunCliIn(program.path(), {"import-sde", FixtureFolder()});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("2011 game"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--force")));
    EXPECT_EQ(FolderFiles(program.path()), before);

    EXPECT_EQ(RunCliIn(program.path(), {"import-sde", FixtureFolder(), "--force"}).code, 0);
    EXPECT_TRUE(program.exists(QStringLiteral("res/Today.dat")));
    // A today's folder takes a new build without leave.
    EXPECT_EQ(RunCliIn(program.path(), {"import-sde", FixtureFolder()}).code, 0);
}

TEST(ImportSdeForce, DroppingMostPricedItemsNeedsForceAndKeepsTheOthersPrices) {
    TempRoot program, smaller;
    ASSERT_EQ(RunCliIn(program.path(), {"import-sde", FixtureFolder()}).code, 0);
    {
        Loaded loaded(program.path());
        // The import placed the 3 Tech 1 items and their 4 Tech 2 products in its tree;
        // prices go to the missile, its Tech 2 product, a datacore only it uses and
        // Tritanium: 9 items the user has given something.
        for (std::int32_t id : {202, 24535, 20420}) loaded.core.FindItem(id)->Price = 100.0;
        loaded.core.FindItem(34)->Price = 4.25;
        loaded.core.FindDecryptor(34202)->Price = 1234.5;
        ASSERT_TRUE(loaded.core.SaveUserItems());
    }
    CopyFixture(smaller);
    QByteArray blueprints = smaller.read(QStringLiteral("blueprints.jsonl"));
    QList<QByteArray> lines = blueprints.split('\n');
    lines.removeIf([](const QByteArray& l) {
        return l.startsWith("{\"_key\":803,") || l.startsWith("{\"_key\":31056,");
    });
    smaller.write(QStringLiteral("blueprints.jsonl"), lines.join('\n'));

    const std::map<QString, QByteArray> before = FolderFiles(program.path());
    const CliRun refused = RunCliIn(program.path(), {"import-sde", smaller.path()});
    EXPECT_EQ(refused.code, 1);
    // Without the missile's and the rig's blueprints 5 of them go (the missile, the rig,
    // their Tech 2 products, the datacore); the Rifter, the Jaguar, the Wolf and
    // Tritanium stay.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("keeps only 4 of the 9 items")))
        << refused.err.toStdString();
    EXPECT_EQ(FolderFiles(program.path()), before);

    ASSERT_EQ(RunCliIn(program.path(), {"import-sde", smaller.path(), "--force"}).code, 0);
    Loaded loaded(program.path());
    EXPECT_EQ(loaded.core.FindItem(202), nullptr);
    EXPECT_DOUBLE_EQ(loaded.core.FindItem(34)->Price, 4.25);
    EXPECT_DOUBLE_EQ(loaded.core.FindDecryptor(34202)->Price, 1234.5);
    // The Rifter keeps the place the first import gave it.
    ASSERT_NE(loaded.core.FindItem(587)->Group, nullptr);
    EXPECT_EQ(loaded.core.FindItem(587)->Group->Name, QStringLiteral("Standard Frigates"));
}

}  // namespace

// A types file of many megabytes is read in two halves at once: the catalogue is the one a
// zip of the same lines gives (which is read in one go), a type that a later line repeats
// takes the later line, and a fault in the second half names its line in the whole file.
TEST(ImportSdeLargeTypes, ASplitFileReadsAsOne) {
    UsePointLocale();
    TempRoot source;
    CopyFixture(source);
    QByteArray types = source.read(QStringLiteral("types.jsonl"));
    const QByteArray filler(400, 'x');
    int lines = static_cast<int>(types.count('\n'));
    for (int i = 0; types.size() < (12 << 20); ++i, ++lines)
        types += "{\"_key\":" + QByteArray::number(900000 + i) +
                 ",\"groupID\":18,\"name\":{\"en\":\"Filler " + QByteArray::number(i) +
                 "\"},\"description\":{\"en\":\"" + filler + "\"},\"published\":false}\n";
    // Pyerite again near the end, under another name.
    types +=
        "{\"_key\":35,\"groupID\":18,\"name\":{\"en\":\"Pyerite Renamed\"},\"portionSize\":1,"
        "\"published\":true,\"volume\":0.01}\n";
    ++lines;
    source.write(QStringLiteral("types.jsonl"), types);
    source.write(QStringLiteral("sde.zip"), ZipOfFolder(source.path()));

    TempRoot fromFolder;
    TempRoot fromZip;
    ASSERT_EQ(RunCliIn(fromFolder.path(), {"import-sde", source.path()}).code, 0);
    ASSERT_EQ(RunCliIn(fromZip.path(), {"import-sde", source.path() + "/sde.zip"}).code, 0);
    for (const char* file : {"res/NewItems.dat", "res/Today.dat", "res/decryptors"}) {
        SCOPED_TRACE(file);
        const QString name = QString::fromLatin1(file);
        EXPECT_FALSE(fromFolder.read(name).isEmpty());
        EXPECT_EQ(fromFolder.read(name), fromZip.read(name));
    }
    EXPECT_TRUE(fromFolder.read(QStringLiteral("res/NewItems.dat")).contains("Pyerite Renamed"));

    // The line before Pyerite's repeat is cut short: it is line `lines - 1` of the file.
    const int cut = types.lastIndexOf("\"published\":false}\n");
    types.remove(cut, static_cast<int>(std::strlen("\"published\":false}")));
    source.write(QStringLiteral("types.jsonl"), types);
    const std::map<QString, QByteArray> before = FolderFiles(fromFolder.path());
    const CliRun run = RunCliIn(fromFolder.path(), {"import-sde", source.path()});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("types.jsonl:%1: ").arg(lines - 1)))
        << run.err.toStdString();
    EXPECT_EQ(FolderFiles(fromFolder.path()), before);
}

namespace {

// Lines of `filler` appended to the file until it passes 12 MB: large enough to be read in
// pieces on several threads. Returns the number of lines the file then has.
int PadFile(const TempRoot& source, const QString& name,
            const std::function<QByteArray(int)>& filler) {
    QByteArray file = source.read(name);
    int lines = static_cast<int>(file.count('\n'));
    for (int i = 0; file.size() < (12 << 20); ++i, ++lines) file += filler(i) + '\n';
    source.write(name, file);
    return lines;
}

void AppendLine(const TempRoot& source, const QString& name, const QByteArray& line) {
    source.write(name, source.read(name) + line + '\n');
}

}  // namespace

// Large files are read in pieces on several threads, the dogma of the decryptors after
// every type. Whatever the pieces, a fault is named by its line in the whole file, and of
// several faults the one reported is the first of the export in the order of its files, as
// a reading in one go finds it. Nothing is written.
TEST(ImportSdeLargeFiles, FaultsAreNamedAsInOneReading) {
    UsePointLocale();
    const QString dogma = QStringLiteral("typeDogma.jsonl");
    const QString blueprints = QStringLiteral("blueprints.jsonl");
    const QByteArray filler(300, 'x');
    // Dogma of types that do not exist (skipped unread), then a decryptor's line cut short.
    const auto brokenDogma = [&](const TempRoot& source) {
        const int lines = PadFile(source, dogma, [&](int i) {
            return "{\"_key\":" + QByteArray::number(800000 + i) +
                   ",\"dogmaAttributes\":[{\"attributeID\":9,\"value\":1.0}],\"note\":\"" + filler +
                   "\"}";
        });
        AppendLine(source, dogma, "{\"_key\":34202,\"dogmaAttributes\":[{\"attributeID\":1112,");
        return lines + 1;
    };
    struct Case {
        const char* name;
        std::function<int(const TempRoot&)> change;  // returns the line the fault names
        QString expected;                            // with %1 for that line
    };
    const std::vector<Case> cases = {
        {"a decryptor's dogma cut short far down the file", brokenDogma,
         QStringLiteral("typeDogma.jsonl:%1: ")},
        {"a published blueprint far down the file makes a type that does not exist",
         [&](const TempRoot& source) {
             const int lines = PadFile(source, blueprints, [&](int i) {
                 return "{\"_key\":" + QByteArray::number(810000 + i) +
                        ",\"activities\":{\"copying\":{\"time\":1}},\"note\":\"" + filler + "\"}";
             });
             AppendLine(source, blueprints,
                        "{\"_key\":691,\"activities\":{\"manufacturing\":{\"products\":[{"
                        "\"quantity\":1,\"typeID\":999999}],\"time\":1}}}");
             return lines + 1;
         },
         QStringLiteral(
             "blueprints.jsonl:%1: the manufacturing product 999999 of blueprint 691 names no "
             "type")},
        {"a fault in the groups comes before one in the dogma",
         [&](const TempRoot& source) {
             brokenDogma(source);
             QByteArray groups = source.read(QStringLiteral("groups.jsonl"));
             groups.replace("{\"_key\":25,", "{\"_key\":\"25\",");
             source.write(QStringLiteral("groups.jsonl"), groups);
             return 2;
         },
         QStringLiteral("groups.jsonl:%1: _key: a number was expected")},
        {"a fault in the dogma comes before one in the solar systems",
         [&](const TempRoot& source) {
             const int line = brokenDogma(source);
             AppendLine(source, QStringLiteral("mapSolarSystems.jsonl"), "{\"_key\":");
             return line;
         },
         QStringLiteral("typeDogma.jsonl:%1: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRoot source;
        CopyFixture(source);
        const int line = c.change(source);
        TempRoot program;
        const CliRun run = RunCliIn(program.path(), {"import-sde", source.path()});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(c.expected.arg(line))) << run.err.toStdString();
        EXPECT_TRUE(FolderFiles(program.path()).empty());
    }
}
