// Reading the static data export: the zip entries, line by line, and the JSON scanner's
// values and faults.

#include <gtest/gtest.h>

#include <QString>

#include "maintenance/JsonScanner.h"
#include "maintenance/LineReader.h"
#include "maintenance/ZipArchive.h"
#include "support/Bytes.h"
#include "support/ZipBytes.h"

namespace {

// Every line of the entry, or the reader's fault as the last element.
QStringList EntryLines(const QString& zipPath, const QString& name) {
    ZipArchive zip;
    if (!zip.Open(zipPath)) return {QStringLiteral("not opened: ") + zip.Error()};
    const ZipEntry* entry = zip.Find(name);
    if (!entry) return {QStringLiteral("no entry")};
    LineReader lines(zip.OpenEntry(*entry));
    QStringList out;
    std::string_view line;
    while (lines.Next(&line))
        out << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    if (!lines.Error().isEmpty()) out << QStringLiteral("fault: ") + lines.Error();
    return out;
}

TEST(ZipArchive, ReadsStoredAndDeflatedEntriesLineByLine) {
    TempRoot t;
    // A long second line crosses the reader's chunks.
    const QByteArray longLine(700 * 1024, 'x');
    t.write(
        QStringLiteral("a.zip"),
        ZipBytes({{QStringLiteral("stored.jsonl"), "one\r\ntwo\nthree", false},
                  {QStringLiteral("folder/deflated.jsonl"), "first\n" + longLine + "\nlast\n"}}));
    const QString path = t.path() + QStringLiteral("/a.zip");
    EXPECT_EQ(EntryLines(path, QStringLiteral("stored.jsonl")),
              (QStringList{"one", "two", "three"}));
    // An entry in a folder of the zip is found by its file name.
    const QStringList deflated = EntryLines(path, QStringLiteral("deflated.jsonl"));
    ASSERT_EQ(deflated.size(), 3);
    EXPECT_EQ(deflated[0], QStringLiteral("first"));
    EXPECT_EQ(deflated[1].size(), longLine.size());
    EXPECT_EQ(deflated[2], QStringLiteral("last"));
}

TEST(ZipArchive, RefusesWhatItCannotRead) {
    const struct {
        const char* what;
        ZipFixtureEntry entry;
        const char* fault;
    } cases[] = {
        {"encrypted", {QStringLiteral("e.jsonl"), "{}\n", true, 1}, "is encrypted"},
        {"another method", {QStringLiteral("e.jsonl"), "{}\n", false, 0, 14}, "method 14"},
        {"a size larger than the data",
         {QStringLiteral("e.jsonl"), "{}\n", true, 0, 0, 5},
         "holds 3 bytes, not the 8"},
        {"a size smaller than the data",
         {QStringLiteral("e.jsonl"), "{}\n{}\n", false, 0, 0, -2},
         "holds more than its size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot t;
        t.write(QStringLiteral("a.zip"), ZipBytes({c.entry}));
        const QStringList lines = EntryLines(t.path() + QStringLiteral("/a.zip"), c.entry.name);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("fault: ")))
            << lines.join('|').toStdString();
        EXPECT_TRUE(lines.last().contains(QString::fromLatin1(c.fault)))
            << lines.last().toStdString();
    }
}

TEST(ZipArchive, RefusesAFileThatIsNoZip) {
    TempRoot t;
    t.write(QStringLiteral("a.zip"), QByteArray(100, 'P'));
    ZipArchive zip;
    EXPECT_FALSE(zip.Open(t.path() + QStringLiteral("/a.zip")));
    EXPECT_EQ(zip.Error(), QStringLiteral("it is not a zip file"));
}

TEST(JsonScanner, ReadsTheValuesAskedForAndSkipsTheRest) {
    JsonScanner json(
        R"({"_key":34,"unknown":{"nested":[1,{"deep":"a\"]}"},true,null]},"time":2050.0,)"
        R"("name":{"de":"Tritanium","en":"Trit\u00e4nium \"x\"\n"},"list":[{"n":1},{"n":-2e1}]})");
    std::int64_t key = 0, time = 0;
    std::string name;
    std::vector<double> list;
    json.Fields([&](std::string_view field) {
        if (field == "_key")
            key = json.Integer();
        else if (field == "time")
            time = json.Integer();
        else if (field == "name")
            name = json.EnglishText();
        else if (field == "list")
            json.Elements(
                [&] { json.Fields([&](std::string_view) { list.push_back(json.Number()); }); });
        else
            json.Skip();
    });
    json.End();
    EXPECT_EQ(key, 34);
    EXPECT_EQ(time, 2050);
    EXPECT_EQ(name, "Trit\xC3\xA4nium \"x\"\n");
    EXPECT_EQ(list, (std::vector<double>{1.0, -20.0}));
}

TEST(JsonScanner, FaultsNameWhatIsWrong) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"a":1)", "column 7: the text ends before '}'"},
        {R"({"a":1,})", "column 8: a field name was expected"},
        {R"({"a" 1})", "column 6: ':' expected after a field name"},
        {R"({"a":01})", "column 7: ',' or '}' expected"},
        {R"({"a":1.})", "column 8: a digit must follow the decimal point"},
        {R"({"a":"x)", "column 6: a text is not closed"},
        {R"({"a":[1,2})", "column 10: '}' where a list needs ']'"},
        {R"({"a":[1,{"b":2})", "column 6: the list is not closed"},
        {R"({"a":tru})", "column 6: unexpected character 't'"},
        {R"({"a":1} x)", "column 9: more follows the end of the value"},
        {R"(not json)", "column 1: an object was expected"},
        {R"({"n":"1"})", "n: a number was expected"},
        {R"({"n":1.5})", "n: a whole number was expected"},
        {R"({"n":3000000000})", "n: a number of at most 10 digits was expected"},
        {R"({"n":{"en":5}})", "en: a text was expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JsonScanner json(c.text);
        std::string fault;
        try {
            json.Fields([&](std::string_view field) {
                if (field == "n" && json.Next() == JsonScanner::Kind::Object)
                    json.EnglishText();
                else if (field == "n")
                    json.Integer32();
                else
                    json.Skip();
            });
            json.End();
        } catch (const JsonError& e) {
            fault = e.Text;
        }
        EXPECT_EQ(fault, c.fault);
    }
}

}  // namespace
