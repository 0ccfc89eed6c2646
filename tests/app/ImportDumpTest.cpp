/*
 * Drives the import-dump command of vexilon-cli end to end: each test builds a dump folder, either
 * a small hand-written one or the game's own, runs the command in an empty program folder through
 * CliSession, and checks the printed summary, the bytes written and what the info command reports
 * afterwards. ReadOutputs takes a snapshot of the six output files, so the failure tests can show
 * that a failed import leaves each of them exactly as it was. For the game's dump, the expected
 * counts are recomputed independently from the raw SQL rows with Records and Tail. They are then
 * compared both with the summary and with the item records walked in res/NewItems.dat.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <map>
#include <set>

#include "catalogue/Vocabulary.h"
#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/DumpFixtures.h"
#include "support/TestLocale.h"

namespace {

// Runs vexilon-cli commands in one program folder, as a maintainer would from a shell,
// keeping the last command's output.
class CliSession {
public:
    explicit CliSession(QString folder) : folder_(std::move(folder)) {}
    // Ending a session calls UsePointLocale, so the locale is reset after each test that used one.
    ~CliSession() { UsePointLocale(); }
    // Each call overwrites out and err, so a check always reads the latest command's output; the
    // result is the exit code.
    int operator()(const QStringList& args) {
        const CliRun run = RunCliIn(folder_, args);
        out = run.out;
        err = run.err;
        return run.code;
    }
    QString out;
    QString err;

private:
    QString folder_;
};

// The six files one import writes, in the order the summary lists them.
const char* const kResFiles[] = {"res/T1-T2.txt",     "res/NewItems.dat", "res/decryptors",
                                 "res/Locations.dat", "res/Regions.dat",  "user/UserItems.dat"};

std::map<QString, QByteArray> ReadOutputs(const TempRoot& folder) {
    // Keyed by path: comparing two snapshots compares all six files byte for byte.
    std::map<QString, QByteArray> files;
    for (const char* f : kResFiles)
        files[QString::fromLatin1(f)] = folder.read(QString::fromLatin1(f));
    return files;
}

// The import writes no organisation tree, no settings, no shopping list and no results log,
// so loading reports only those six files.
void ExpectCatalogueLoadsCleanly(const QString& err) {
    for (const char* name : {"NewItems", "UserItems", "decryptors", "Locations", "Regions"})
        EXPECT_FALSE(err.contains(QLatin1String(name))) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("Settings.dat"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("Shoppinglist.dat"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("InventionResults.dat"))) << err.toStdString();
    // Exactly six lines on the error stream: three are the reports checked above, and the loop
    // makes sure none of them names a catalogue file.
    EXPECT_EQ(err.count(QLatin1Char('\n')), 6) << err.toStdString();
}

// A whole small dump: one Tech 1 item with its Tech 2 product, a mineral, a data
// interface, decryptors, installations and regions.
void WriteSmallDump(const TempRoot& dump) {
    // A third column of 2 is what the game-dump test counts as a pair, with the Tech 2 type first:
    // 200 and 100 give the single pair in the summary, while 201 does not count.
    dump.write(QStringLiteral("dbo_invMetaTypes.sql"),
               DumpFile("invMetaTypes", {"200,100,2", "201,100,1"}));
    // Four types in all, the summary's 4 items: 100 is Tech 1 as a parent, 200 is Tech 2 as its
    // child, and 34 and 25851 are the 2 other.
    dump.write(QStringLiteral("dbo_invTypes.sql"),
               DumpFile("invTypes", {TypeRow{"100", "'Widget I'"}, TypeRow{"200", "'Widget II'"},
                                     TypeRow{"34", "'Tritanium'", "true", "18", "0.01"},
                                     TypeRow{"25851", "'Occult Data Interface'", "true", "980"}}));
    dump.write(QStringLiteral("dbo_invBlueprintTypes.sql"),
               DumpFile("invBlueprintTypes",
                        {BlueprintRow(681, 100, "600", "60", "60", "60", "10", "0", "300"),
                         BlueprintRow(682, 200, "600", "60", "60", "60", "10", "0.3", "10")}));
    // Blueprint 681 of type 100 uses type 34 and the data interface; blueprint 682 of type 200
    // uses type 34.
    dump.write(
        QStringLiteral("TL2MaterialsForTypeWithActivity.sql"),
        DumpFile("TL2MaterialsForTypeWithActivity",
                 {MaterialRow(681, "1", 34, "100", "1"), MaterialRow(681, "8", 25851, "1", "0"),
                  MaterialRow(682, "1", 34, "500", "1")}));
    // One family holding one decryptor, ID 23178, which is the summary's 1 families, 1 decryptors
    // and the decryptor price key in the next test.
    dump.write(
        QStringLiteral("decryptors.xml"),
        "<d><types><t><Name>Process</Name><ID>1</ID><Probability>1.1</Probability><ME>3</ME>"
        "<PE>3</PE><Runs>0</Runs></t></types><race Name=\"Amarr\"><x><Name>Formation Layout</Name>"
        "<ID>23178</ID><typeID>1</typeID></x></race></d>");
    // Two assembly lines, the summary's 2 locations.
    dump.write(QStringLiteral("dbo_ramAssemblyLineTypes.sql"),
               DumpFile("ramAssemblyLineTypes", {"5,'STATION copying','',1,1,1,5,null",
                                                 "6,'STATION manufacturing','',1,1,1,1,null"}));
    // One region, the summary's 1 regions.
    dump.write(QStringLiteral("dbo_mapRegions.sql"),
               DumpFile("mapRegions", {"10000002,'The Forge',1,2,3,4,5,6,7,8,9,500001,null"}));
}

TEST(ImportDump, BuildsTheCatalogueFilesFromADumpFolder) {
    TempRoot dump, program;
    WriteSmallDump(dump);
    CliSession cli(program.path());
    ASSERT_EQ(cli({"import-dump", dump.path()}), 0) << cli.err.toStdString();
    EXPECT_EQ(
        cli.out,
        QStringLiteral("res/T1-T2.txt: 1 pairs\n"
                       "res/NewItems.dat: 4 items (1 tech1, 1 tech2, 2 other; 0 yields naming no "
                       "item dropped)\n"
                       "res/decryptors: 1 families, 1 decryptors\n"
                       "res/Locations.dat: 2 locations\n"
                       "res/Regions.dat: 1 regions\n"
                       "user/UserItems.dat: 4 items, 1 decryptor prices\n"));
    // The tools' messages go to the error stream, the import's question answered No.
    EXPECT_TRUE(cli.err.contains(QStringLiteral("Written 1 lines to res/T1-T2.txt")));
    EXPECT_TRUE(cli.err.contains(QStringLiteral("Done!")));
    EXPECT_TRUE(cli.err.contains(QStringLiteral("Loaded 2 locations.")));
    // Nothing was written into the dump folder.
    EXPECT_EQ(QDir(dump.path()).entryList(QDir::Files).size(), 7);

    cli({"info"});
    ExpectCatalogueLoadsCleanly(cli.err);
    // info starts with the counts the import's summary gave.
    EXPECT_TRUE(cli.out.startsWith(QStringLiteral("items: 4\ntech1: 1\ntech2: 1\n")))
        << cli.out.toStdString();
    EXPECT_TRUE(cli.out.contains(QStringLiteral("locations: 2\nregions: 1\n")));
}

TEST(ImportDump, ReloadKeepsTheUserDataAndARunWithoutItResetsIt) {
    TempRoot dump, program;
    WriteSmallDump(dump);
    CliSession cli(program.path());
    ASSERT_EQ(cli({"import-dump", dump.path()}), 0);
    // user/UserItems.dat: version, one decryptor price, then an item record for type 34.
    const QByteArray priced =
        VersionBytes(0.41) + Bytes(16).i32(0, 23178).f64(8, 2.5e6).data() +
        Bytes(40).i32(0, 34).f64(8, 3.25).i32(24, -1).i32(28, -1).i32(32, -1).data();
    program.write(QStringLiteral("user/UserItems.dat"), priced);

    ASSERT_EQ(cli({"import-dump", dump.path(), "--reload"}), 0) << cli.err.toStdString();
    const QByteArray kept = program.read(QStringLiteral("user/UserItems.dat"));
    // Each check searches for the first 16 bytes of a record, that is its key and price, wherever
    // the rewritten file puts it.
    EXPECT_TRUE(kept.contains(Bytes(16).i32(0, 23178).f64(8, 2.5e6).data()));
    EXPECT_TRUE(kept.contains(Bytes(16).i32(0, 34).f64(8, 3.25).data()));

    // Without --reload, the price the user set for type 34 is gone.
    ASSERT_EQ(cli({"import-dump", dump.path()}), 0);
    const QByteArray reset = program.read(QStringLiteral("user/UserItems.dat"));
    EXPECT_FALSE(reset.contains(Bytes(16).i32(0, 34).f64(8, 3.25).data()));
    // Decryptor prices are loaded at start, not by the import: they stay.
    EXPECT_TRUE(reset.contains(Bytes(16).i32(0, 23178).f64(8, 2.5e6).data()));
}

TEST(ImportDump, AMissingDumpFileStopsBeforeTheCatalogueIsReplaced) {
    TempRoot dump, program;
    WriteSmallDump(dump);
    CliSession cli(program.path());
    ASSERT_EQ(cli({"import-dump", dump.path()}), 0);
    const auto before = ReadOutputs(program);
    QFile::remove(QDir(dump.path()).filePath(QStringLiteral("dbo_invBlueprintTypes.sql")));
    // Exit code 1 marks a failed import; argument errors give 2, as the arguments test shows.
    EXPECT_EQ(cli({"import-dump", dump.path()}), 1);
    EXPECT_TRUE(cli.err.contains(
        QStringLiteral("Unable to locate the file ") +
        QDir(dump.path()).filePath(QStringLiteral("dbo_invBlueprintTypes.sql")) + "."));
    EXPECT_TRUE(cli.out.isEmpty());
    EXPECT_EQ(ReadOutputs(program), before);
}

// A chain that fails half-way, or an import that would empty the catalogue, changes no
// file: res/T1-T2.txt and res/decryptors included, and the user's items stay.
TEST(ImportDump, AFailureAnywhereInTheChainReplacesNothing) {
    struct Case {
        const char* what;
        const char* file;
        QByteArray content;  // empty: the file is removed
    };
    const Case cases[] = {
        {"regions missing", "dbo_mapRegions.sql", {}},
        {"installations missing", "dbo_ramAssemblyLineTypes.sql", {}},
        {"empty type dump", "dbo_invTypes.sql", "-- nothing\r\n"},
        {"type rows that do not parse", "dbo_invTypes.sql",
         DumpFile("invTypes", {TypeRow{"1x", "'Widget I'"}, TypeRow{"2x", "'Widget II'"}})},
    };
    for (const Case& c : cases) {
        // Each case runs with and without --reload; the empty string adds no argument, as the
        // check below shows.
        for (const char* reload : {"--reload", ""}) {
            TempRoot dump, program;
            WriteSmallDump(dump);
            CliSession cli(program.path());
            ASSERT_EQ(cli({"import-dump", dump.path()}), 0) << cli.err.toStdString();
            // Prices the user set since.
            const QByteArray priced = VersionBytes(0.41) +
                                      Bytes(16).i32(0, 23178).f64(8, 2.5e6).data() +
                                      Bytes(40).i32(0, 100).f64(8, 3.25).i32(24, -1).data();
            program.write(QStringLiteral("user/UserItems.dat"), priced);
            // Another meta list, so that res/T1-T2.txt would change.
            dump.write(QStringLiteral("dbo_invMetaTypes.sql"),
                       DumpFile("invMetaTypes", {"200,100,2", "201,100,2"}));
            const auto before = ReadOutputs(program);
            if (c.content.isEmpty())
                QFile::remove(QDir(dump.path()).filePath(QString::fromLatin1(c.file)));
            else
                dump.write(QString::fromLatin1(c.file), c.content);
            QStringList args{"import-dump", dump.path()};
            if (*reload) args << reload;
            EXPECT_EQ(cli(args), 1) << c.what << " " << reload;
            // The message names the dump file that caused the failure.
            EXPECT_TRUE(cli.err.contains(QString::fromLatin1(c.file))) << cli.err.toStdString();
            EXPECT_EQ(ReadOutputs(program), before) << c.what << " " << reload;
        }
    }
}

TEST(ImportDump, RejectsAMissingFolderOrStrayArguments) {
    TempRoot program;
    CliSession cli(program.path());
    // No folder, a folder that does not exist, an unknown option and a second path all give exit
    // code 2, and none of them writes res/NewItems.dat.
    EXPECT_EQ(cli({"import-dump"}), 2);
    EXPECT_EQ(cli({"import-dump", program.path() + "/nowhere"}), 2);
    EXPECT_EQ(cli({"import-dump", program.path(), "--quick"}), 2);
    EXPECT_EQ(cli({"import-dump", program.path(), program.path()}), 2);
    EXPECT_FALSE(program.exists(QStringLiteral("res/NewItems.dat")));
}

// --- the game's data ---------------------------------------------------------------------

QString GameDump() {
    return QStringLiteral(VEXILON_SHARED_DATA_DIR "/gamedump");
}

// A file that cannot be opened gives an empty array, from which Records yields no rows.
QByteArray ReadWhole(const QString& name) {
    QFile f(QDir(GameDump()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of a dump, each cut whole from its "VALUES(" to the ")" that ends it before the
// next row. This reads the files differently from the import: by records, from their end.
QList<QByteArray> Records(const QByteArray& file) {
    QList<QByteArray> rows;
    // at points to the newline before "VALUES(", so at + 8 is the first byte after those 8
    // characters. A row runs up to the next "\nINSERT INTO" or to the file's end, which keeps a
    // value that spans lines inside one row.
    qsizetype at = file.indexOf("\nVALUES(");
    while (at >= 0) {
        const qsizetype next = file.indexOf("\nINSERT INTO", at + 1);
        QByteArray row = file.mid(at + 8, (next < 0 ? file.size() : next) - at - 8).trimmed();
        row.chop(1);  // the closing parenthesis
        rows << row;
        // The next search starts at the following INSERT, so every row is taken once, in file
        // order.
        at = next < 0 ? -1 : file.indexOf("\nVALUES(", next);
    }
    return rows;
}

// The plain columns that follow the last text value of a row.
QList<QByteArray> Tail(const QByteArray& row) {
    // Splitting after the last "'," keeps commas inside text values out of the result; for
    // 7,'a,b','c',1,2 the tail is 1 and 2.
    return row.mid(row.lastIndexOf("',") + 2).split(',');
}

TEST(ImportDump, TheGamesDumpGivesTheCatalogueItImplies) {
    if (!QFileInfo::exists(GameDump() + "/dbo_invTypes.sql"))
        GTEST_SKIP() << "The game's dump is not available at " << GameDump().toStdString();

    // Tech 2 / Tech 1 pairs.
    std::set<int> parents, children;
    std::vector<std::pair<int, int>> pairs;
    for (const QByteArray& row : Records(ReadWhole(QStringLiteral("dbo_invMetaTypes.sql")))) {
        const QList<QByteArray> v = row.split(',');
        // A third column of "2" marks a pair: the first column is the Tech 2 child, the second its
        // Tech 1 parent.
        if (v.size() == 3 && v[2] == "2") {
            pairs.emplace_back(v[0].toInt(), v[1].toInt());
            children.insert(v[0].toInt());
            parents.insert(v[1].toInt());
        }
    }
    // Published types and their kind.
    std::set<int> tech1, tech2, others;
    for (const QByteArray& row : Records(ReadWhole(QStringLiteral("dbo_invTypes.sql")))) {
        const QList<QByteArray> tail = Tail(row);
        // Every type row must have 11 plain trailing columns: index 8 says whether the type is
        // published and index 9 holds its group.
        ASSERT_EQ(tail.size(), 11) << row.left(60).toStdString();
        if (tail[8] != "true") continue;
        const int id = row.left(row.indexOf(',')).toInt();
        bool isGroup = false;
        const int group = tail[9].toInt(&isGroup);
        // A parent counts as Tech 1 even if it is also a child. Any other type counts only if its
        // group parses and MarketGroupItemType maps that group to something other than itNone.
        if (parents.count(id))
            tech1.insert(id);
        else if (children.count(id))
            tech2.insert(id);
        else if (isGroup && MarketGroupItemType(group) != itNone)
            others.insert(id);
    }
    int dropped = 0;
    // Pairs whose Tech 1 side is in the catalogue but whose Tech 2 side is in none of the three
    // sets: the summary's dropped yields.
    for (const auto& [t2, t1] : pairs)
        if (tech1.count(t1) && !tech1.count(t2) && !tech2.count(t2) && !others.count(t2)) ++dropped;
    int above = 0;
    // Counts catalogue types with IDs above 29136; the check after the import needs at least one.
    for (const auto* set : {&tech1, &tech2, &others})
        for (int id : *set) above += id > 29136;
    // Installations, also those whose description spans lines (the starbase arrays, with
    // every material multiplier other than 1); regions of faction 500005 are left out.
    int locations = 0, spanning = 0;
    for (const QByteArray& row :
         Records(ReadWhole(QStringLiteral("dbo_ramAssemblyLineTypes.sql")))) {
        // Rows that contain a newline; exactly 8 are expected.
        spanning += row.contains('\n');
        const QList<QByteArray> tail = Tail(row);
        const int id = row.left(row.indexOf(',')).toInt();
        bool t = false, m = false;
        // A line counts if its first two trailing columns parse as numbers, its fourth is activity
        // 1, 5 or 8, and its ID is not in the excluded set.
        tail.value(0).toDouble(&t);
        tail.value(1).toDouble(&m);
        const QByteArray activity = tail.value(3);
        if (t && m && (activity == "1" || activity == "5" || activity == "8") &&
            !std::set<int>{2, 13, 36, 37, 145, 150}.count(id))
            ++locations;
    }
    EXPECT_EQ(spanning, 8);
    int regions = 0;
    for (const QByteArray& row : Records(ReadWhole(QStringLiteral("dbo_mapRegions.sql"))))
        regions += row.split(',').value(11) != "500005";
    // The <type> and <decryptor> tags counted in this file are the family and decryptor counts
    // expected in the summary.
    const QByteArray xml = ReadWhole(QStringLiteral("decryptors.xml"));

    TempRoot program;
    CliSession cli(program.path());
    ASSERT_EQ(cli({"import-dump", GameDump()}), 0) << cli.err.toStdString();
    const int items = static_cast<int>(tech1.size() + tech2.size() + others.size());
    // %2 and %8 each appear twice: the user file must hold one entry for each item and one price
    // for each decryptor.
    EXPECT_EQ(cli.out,
              QStringLiteral("res/T1-T2.txt: %1 pairs\n"
                             "res/NewItems.dat: %2 items (%3 tech1, %4 tech2, %5 other; %6 yields "
                             "naming no item dropped)\n"
                             "res/decryptors: %7 families, %8 decryptors\n"
                             "res/Locations.dat: %9 locations\n"
                             "res/Regions.dat: %10 regions\n"
                             "user/UserItems.dat: %2 items, %8 decryptor prices\n")
                  .arg(pairs.size())
                  .arg(items)
                  .arg(tech1.size())
                  .arg(tech2.size())
                  .arg(others.size())
                  .arg(dropped)
                  .arg(xml.count("<type>"))
                  .arg(xml.count("<decryptor>"))
                  .arg(locations)
                  .arg(regions));
    EXPECT_GT(above, 0);  // the data holds catalogue items beyond the earlier fixed tables
    // res/NewItems.dat holds exactly the implied types: 184-byte item records (type ID at
    // 104, yield and requirement counts at 172 and 176), each followed by its 24-byte
    // amount records.
    std::set<int> implied = tech1, written;
    implied.insert(tech2.begin(), tech2.end());
    implied.insert(others.begin(), others.end());
    const QByteArray file = program.read(QStringLiteral("res/NewItems.dat"));
    auto i32 = [&file](qsizetype at) {
        return qFromLittleEndian<std::int32_t>(file.constData() + at);
    };
    // After the 8-byte header, each record spans 184 bytes plus 24 for each yield and requirement:
    // one with 2 yields and 3 requirements takes 184 + 24 * 5 = 304 bytes. The walk stops when
    // less than a whole record remains.
    for (qsizetype at = 8; at + 184 <= file.size();) {
        written.insert(i32(at + 104));
        at += 184 + 24 * (i32(at + 172) + i32(at + 176));
    }
    // Set equality: no implied type is missing and no other type is written.
    EXPECT_TRUE(written == implied)
        << written.size() << " written, " << implied.size() << " implied";

    cli({"info"});
    ExpectCatalogueLoadsCleanly(cli.err);
    EXPECT_TRUE(
        cli.out.startsWith(QStringLiteral("items: %1\ntech1: %2\n").arg(items).arg(tech1.size())))
        << cli.out.toStdString();

    // A second import of the same dump must write the same bytes into every output file.
    const auto first = ReadOutputs(program);
    ASSERT_EQ(cli({"import-dump", GameDump()}), 0) << cli.err.toStdString();
    const auto second = ReadOutputs(program);
    for (const char* f : kResFiles)
        EXPECT_TRUE(first.at(QString::fromLatin1(f)) == second.at(QString::fromLatin1(f))) << f;
}

}  // namespace
