// Reading the static data export: the zip entries, line by line, and the fields of each
// table's lines and their faults.

#include <gtest/gtest.h>

#include <QString>
#include <cstring>
#include <string>

#include "maintenance/LineReader.h"
#include "maintenance/SdeTables.h"
#include "maintenance/ZipArchive.h"
#include "support/Bytes.h"
#include "support/ZipBytes.h"

namespace {

// Every line of the entry, or the reader's fault as the last element.
QStringList EntryLines(const QString& zipPath, const QString& name) {
    // A fault is returned as one more element rather than thrown, so each test can compare a
    // single list; a failed Open or a missing entry gives a one-element list and stops there.
    ZipArchive zip;
    if (!zip.Open(zipPath)) return {QStringLiteral("not opened: ") + zip.Error()};
    // Find gives a null pointer when no entry carries the name; the folder test below shows that
    // the bare file name is enough to find an entry inside a folder.
    const ZipEntry* entry = zip.Find(name);
    if (!entry) return {QStringLiteral("no entry")};
    LineReader lines(zip.OpenEntry(*entry));
    QStringList out;
    std::string_view line;
    // Next returns false both at the end of the entry and on a fault, so the view is turned into a
    // QString at once, before the next call.
    while (lines.Next(&line))
        out << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    // Error is checked only after the loop, because it is what tells a clean end of the entry from
    // a reader that stopped on a fault.
    if (!lines.Error().isEmpty()) out << QStringLiteral("fault: ") + lines.Error();
    return out;
}

// The stored entry mixes "\r\n", "\n" and no final newline, and it still gives three lines, so
// each of these ends a line.
TEST(ZipArchive, ReadsStoredAndDeflatedEntriesLineByLine) {
    TempRoot t;
    // A long second line crosses the reader's chunks.
    const QByteArray longLine(700 * 1024, 'x');
    // The first entry passes false for its flag and is read as stored; the second leaves the flag
    // out.
    t.write(
        QStringLiteral("a.zip"),
        ZipBytes({{QStringLiteral("stored.jsonl"), "one\r\ntwo\nthree", false},
                  {QStringLiteral("folder/deflated.jsonl"), "first\n" + longLine + "\nlast\n"}}));
    const QString path = t.path() + QStringLiteral("/a.zip");
    EXPECT_EQ(EntryLines(path, QStringLiteral("stored.jsonl")),
              (QStringList{"one", "two", "three"}));
    // An entry in a folder of the zip is found by its file name.
    const QStringList deflated = EntryLines(path, QStringLiteral("deflated.jsonl"));
    // Three, not four: the newline after "last" ends that line and does not start an empty one.
    ASSERT_EQ(deflated.size(), 3);
    EXPECT_EQ(deflated[0], QStringLiteral("first"));
    // Only the length is compared, 700 * 1024 = 716800 bytes, so a failure does not print the
    // whole line.
    EXPECT_EQ(deflated[1].size(), longLine.size());
    EXPECT_EQ(deflated[2], QStringLiteral("last"));
}

// The last number of each fixture entry shifts the size its directory records. The 3 bytes of
// "{}\n" plus 5 give the 8 in the fault, and the 6 bytes of "{}\n{}\n" minus 2 give 4.
TEST(ZipArchive, RefusesWhatItCannotRead) {
    const struct {
        const char* what;
        ZipFixtureEntry entry;
        const char* fault;
    } cases[] = {
        {"encrypted", {QStringLiteral("e.jsonl"), "{}\n", true, 1}, "is encrypted"},
        {"another method", {QStringLiteral("e.jsonl"), "{}\n", false, 0, 99}, "cannot be read"},
        {"a size larger than the data",
         {QStringLiteral("e.jsonl"), "{}\n", true, 0, 0, 5},
         "holds 3 bytes, not the 8"},
        {"a size smaller than the data",
         {QStringLiteral("e.jsonl"), "{}\n{}\n", false, 0, 0, -2},
         "holds 6 bytes, not the 4 its directory gives"},
    };
    // Each case gets its own TempRoot, so one case's zip never replaces another's while it is
    // read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot t;
        t.write(QStringLiteral("a.zip"), ZipBytes({c.entry}));
        const QStringList lines = EntryLines(t.path() + QStringLiteral("/a.zip"), c.entry.name);
        ASSERT_FALSE(lines.isEmpty());
        // The fault must be the last element, and the joined lines show what was read before it.
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("fault: ")))
            << lines.join('|').toStdString();
        EXPECT_TRUE(lines.last().contains(QString::fromLatin1(c.fault)))
            << lines.last().toStdString();
    }
}

// A zip whose data is damaged after its checksum was taken: one byte of a stored entry,
// or of a deflated one.
TEST(ZipArchive, RefusesDamagedData) {
    // The content is two short JSON lines, read once from a stored entry and once from a deflated
    // one.
    const QByteArray content = "{\"_key\":34}\n{\"_key\":35}\n";
    for (const bool deflate : {false, true}) {
        SCOPED_TRACE(deflate ? "deflated" : "stored");
        // ZipBytes computes the checksum over the undamaged content. Flipping bit 0x10 of byte 30
        // + 7 + 2 = 39, the third data byte, afterwards leaves the headers intact but the data
        // wrong.
        QByteArray zip = ZipBytes({{QStringLiteral("d.jsonl"), content, deflate}});
        // The entry's data follows its 30-byte local header and its 7-byte name.
        zip[30 + 7 + 2] = static_cast<char>(zip[30 + 7 + 2] ^ 0x10);
        TempRoot t;
        t.write(QStringLiteral("a.zip"), zip);
        const QStringList lines =
            EntryLines(t.path() + QStringLiteral("/a.zip"), QStringLiteral("d.jsonl"));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("fault: the zip entry d.jsonl ")))
            << lines.join('|').toStdString();
        // Both outcomes are accepted in either mode; the message must still name the entry as
        // d.jsonl.
        EXPECT_TRUE(
            lines.last().endsWith(QStringLiteral("fails its checksum")) ||
            lines.last().endsWith(QStringLiteral("cannot be inflated: its data is damaged")))
            << lines.last().toStdString();
    }
}

TEST(ZipArchive, RefusesAFileThatIsNoZip) {
    // The four inputs are 100 'P' bytes, no bytes, the first half of a valid zip, and a valid zip
    // short of its last byte. Every one must be refused by Open with the same message.
    const QByteArray whole = ZipBytes({{QStringLiteral("a.jsonl"), QByteArray(5000, 'a')}});
    for (const QByteArray& bytes : {QByteArray(100, 'P'), QByteArray(),
                                    whole.left(whole.size() / 2), whole.left(whole.size() - 1)}) {
        TempRoot t;
        t.write(QStringLiteral("a.zip"), bytes);
        ZipArchive zip;
        EXPECT_FALSE(zip.Open(t.path() + QStringLiteral("/a.zip")));
        EXPECT_EQ(zip.Error(), QStringLiteral("it is not a zip file"));
    }
}

// The fields of one line of each table; unknown fields, nested values and languages are
// skipped, and 2050.0 stands for 2050.
TEST(ReadSdeLine, ReadsTheFieldsItUsesAndSkipsTheRest) {
    // Each ReadSdeLine call adds its line's fields to the same SdeData, so the expectations below
    // cover all the lines together.
    SdeData data;
    // The build number 3607705.0 has no fraction, so it is kept as the whole number 3607705.
    ReadSdeLine(SdeTable::Build,
                R"({"_key":"sde","buildNumber":3607705.0,"releaseDate":"2026-10-12"})", 1, data);
    // Of a name given by language, only the "en" text is kept.
    ReadSdeLine(SdeTable::Categories, R"({"_key":6,"name":{"de":"Schiff","en":"Ship"}})", 1, data);
    ReadSdeLine(SdeTable::Groups, R"({"_key":25,"categoryID":6,"name":"Frigate"})", 1, data);
    ReadSdeLine(SdeTable::MarketGroups, R"({"_key":64,"name":{"en":"Frigates"},"parentGroupID":4})",
                1, data);
    ReadSdeLine(
        SdeTable::Types,
        R"({"_key":587,"unknown":{"nested":[1,{"deep":"a\"]}"},true,null]},"groupID":25,)"
        R"("marketGroupID":64,"metaGroupID":1,"name":{"de":"Rifter","en":"Rift\u00e4r \"x\"\n"},)"
        R"("portionSize":2.0,"published":true,"volume":27289.5})",
        1, data);
    // Blanks around the object are accepted. A name with no "en" text gives an empty name.
    ReadSdeLine(SdeTable::Types, R"(  {"_key":34201,"groupID":1304,"name":{"de":"nur deutsch"}}  )",
                2, data);
    // The line number 7 is stored with the blueprint, and "research_time" is not among the
    // activities checked below. A skill's "level" lands in Quantity, and a time of 6000.0 is read
    // as 6000.
    ReadSdeLine(SdeTable::Blueprints,
                R"({"_key":691,"activities":{"copying":{"time":4800},"research_time":{"time":1},)"
                R"("invention":{"materials":[{"quantity":2,"typeID":20424}],"products":)"
                R"([{"probability":0.3,"quantity":1,"typeID":11372}],"skills":[{"level":1,)"
                R"("typeID":11452}],"time":63900},"manufacturing":{"materials":[{"quantity":32000,)"
                R"("typeID":34}],"products":[{"quantity":1,"typeID":587}],"time":6000.0}},)"
                R"("maxProductionLimit":30})",
                7, data);
    // Only a decryptor's dogma is kept, whichever field comes first.
    ReadSdeLine(SdeTable::TypeDogma,
                R"({"_key":587,"dogmaAttributes":[{"attributeID":1112,"value":99.0}]})", 1, data);
    // The asserts map attribute 1112 to Chance, 1113 to ME, 1114 to TE and 1124 to Runs; attribute
    // 4 is not stored.
    ReadSdeLine(SdeTable::TypeDogma,
                R"({"dogmaAttributes":[{"attributeID":1112,"value":1.2},{"attributeID":1113,)"
                R"("value":2},{"attributeID":1114,"value":10.0},{"attributeID":1124,"value":1.0},)"
                R"({"attributeID":4,"value":7.0}],"_key":34201})",
                2, data);
    // A line of only blanks adds nothing, which is why the type count below is still two.
    ReadSdeLine(SdeTable::Types, " \t\r", 3, data);

    EXPECT_EQ(data.BuildNumber, 3607705);
    EXPECT_EQ(data.ReleaseDate, "2026-10-12");
    EXPECT_EQ(data.Categories.at(6), "Ship");
    EXPECT_EQ(data.Groups.at(25).Name, "Frigate");
    EXPECT_EQ(data.Groups.at(25).CategoryID, 6);
    EXPECT_EQ(data.MarketGroups.at(64).Name, "Frigates");
    EXPECT_EQ(data.MarketGroups.at(64).ParentID, 4);
    ASSERT_EQ(data.Types.size(), 2u);
    const SdeType& rifter = data.Types.at(587);
    EXPECT_EQ(rifter.Name, "Rift\xC3\xA4r \"x\"\n");
    EXPECT_EQ(rifter.GroupID, 25);
    EXPECT_EQ(rifter.MarketGroupID, 64);
    EXPECT_EQ(rifter.MetaGroupID, 1);
    EXPECT_EQ(rifter.PortionSize, 2);
    EXPECT_DOUBLE_EQ(rifter.Volume, 27289.5);
    EXPECT_TRUE(rifter.Published);
    // No English name: empty, and the other fields keep their defaults.
    EXPECT_EQ(data.Types.at(34201).Name, "");
    EXPECT_FALSE(data.Types.at(34201).Published);
    // PortionSize defaults to 1 when the line gives none.
    EXPECT_EQ(data.Types.at(34201).PortionSize, 1);

    ASSERT_EQ(data.Blueprints.size(), 1u);
    const SdeBlueprint& bp = data.Blueprints[0];
    EXPECT_EQ(bp.TypeID, 691);
    EXPECT_EQ(bp.Line, 7);
    EXPECT_EQ(bp.MaxProductionLimit, 30);
    EXPECT_TRUE(bp.Copying.Present);
    EXPECT_EQ(bp.Copying.Time, 4800);
    EXPECT_EQ(bp.Invention.Time, 63900);
    ASSERT_EQ(bp.Invention.Materials.size(), 1u);
    EXPECT_EQ(bp.Invention.Materials[0].TypeID, 20424);
    EXPECT_EQ(bp.Invention.Materials[0].Quantity, 2);
    ASSERT_EQ(bp.Invention.Products.size(), 1u);
    EXPECT_EQ(bp.Invention.Products[0].TypeID, 11372);
    EXPECT_DOUBLE_EQ(bp.Invention.Products[0].Probability, 0.3);
    ASSERT_EQ(bp.Invention.Skills.size(), 1u);
    EXPECT_EQ(bp.Invention.Skills[0].TypeID, 11452);
    EXPECT_EQ(bp.Invention.Skills[0].Quantity, 1);
    EXPECT_EQ(bp.Manufacturing.Time, 6000);
    EXPECT_EQ(bp.Manufacturing.Materials[0].Quantity, 32000);
    EXPECT_EQ(bp.Manufacturing.Products[0].TypeID, 587);

    // Only type 34201's attributes were kept; the attribute line for 587 added no entry.
    ASSERT_EQ(data.Decryptors.size(), 1u);
    const SdeDecryptorAttributes& d = data.Decryptors.at(34201);
    EXPECT_DOUBLE_EQ(d.Chance, 1.2);
    EXPECT_DOUBLE_EQ(d.ME, 2.0);
    EXPECT_DOUBLE_EQ(d.TE, 10.0);
    EXPECT_DOUBLE_EQ(d.Runs, 1.0);
}

// A line that is no JSON object, or a field used with a value of the wrong kind, is
// refused with the column or the field.
TEST(ReadSdeLine, FaultsNameWhatIsWrong) {
    // Columns count from 1 at the line's first byte. An unclosed object is reported at column 1,
    // where it opens, and "01" fails at column 10, because the leading 0 ends the number. Faults
    // about a field's value name the field instead of a column.
    const struct {
        SdeTable table;
        const char* text;
        const char* fault;
    } cases[] = {
        {SdeTable::Types, R"({"_key":1,"groupID":2)", "column 1: the object is not closed"},
        {SdeTable::Types, R"({"_key":1,"groupID":2"name":"x"})", "column 22: ',' or '}' expected"},
        {SdeTable::Types, R"({"_key":1,})", "column 11: a field name was expected"},
        {SdeTable::Types, R"({"_key" 1})", "column 9: ':' expected after a field name"},
        {SdeTable::Types, R"({"_key":1,"name":"x)", "column 18: a text is not closed"},
        {SdeTable::Types, R"({"_key":1,"x":[1,2})", "column 19: '}' where a list needs ']'"},
        {SdeTable::Types, R"({"_key":1} x)", "column 12: more follows the end of the value"},
        {SdeTable::Types, R"(not json)", "column 1: an object was expected"},
        {SdeTable::Types, R"([1,2])", "column 1: an object was expected"},
        {SdeTable::Types, R"({"_key":01})", "column 10: ',' or '}' expected"},
        {SdeTable::Types, R"({"_key":1.})", "column 11: a digit must follow the decimal point"},
        {SdeTable::Types, R"({"_key":tru})", "column 9: unexpected character 't'"},
        {SdeTable::Types, R"({"_key":"1"})", "_key: a number was expected"},
        {SdeTable::Types, R"({"_key":1,"groupID":1.5})", "groupID: a whole number was expected"},
        {SdeTable::Types, R"({"_key":1,"groupID":3000000000})",
         "groupID: a number of at most 10 digits was expected"},
        {SdeTable::Types, R"({"_key":1,"published":1})", "published: true or false was expected"},
        {SdeTable::Types, R"({"_key":1,"name":5})",
         "name: a text or an object of texts by language was expected"},
        {SdeTable::Types, R"({"_key":1,"name":{"en":5}})", "en: a text was expected"},
        {SdeTable::Types, R"({"groupID":1})", "the record has no _key"},
        {SdeTable::Build, R"({"_key":"sde","releaseDate":7})", "releaseDate: a text was expected"},
        {SdeTable::Blueprints, R"({"_key":1,"activities":[]})",
         "activities: an object was expected"},
        {SdeTable::Blueprints, R"({"_key":1,"activities":{"invention":{"products":{}}}})",
         "products: a list was expected"},
        {SdeTable::Blueprints,
         R"({"_key":1,"activities":{"manufacturing":{"materials":[{"quantity":2}]}}})",
         "an entry of the activity has no typeID"},
    };
    // A line is parsed on its own, or where it lies, followed by bytes that would close
    // what it leaves open: the parser may read them, but they are no part of the line.
    std::string closing = "\"}]}\n";
    while (closing.size() < kSdeLinePadding) closing += R"({"_key":2,"name":"y"}]}")";
    // Each case runs twice, once with inPlace false and once with it true, against the same view.
    for (const auto& c : cases) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (inPlace ? " (in place)" : ""));
            // The view passed is only strlen(c.text) bytes of held. The closing bytes after it
            // would close an open text, list or object, so a parser that ran past the view's end
            // could succeed and miss the expected fault.
            const std::string held = c.text + closing;
            SdeData data;
            std::string fault;
            // If nothing is thrown, fault stays empty and the comparison below shows an empty
            // string against the expected text.
            try {
                ReadSdeLine(c.table, std::string_view(held.data(), std::strlen(c.text)), 1, data,
                            inPlace);
            } catch (const JsonError& e) {
                fault = e.Text;
            }
            EXPECT_EQ(fault, c.fault);
        }
    }
}

}  // namespace
