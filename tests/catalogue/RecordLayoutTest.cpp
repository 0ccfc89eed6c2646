// The check every record table passes at compile time: a field outside its record or
// two fields sharing a byte would make a writer scribble past its buffer or one field
// overwrite another, faults the byte fixtures only meet when they set those very bytes.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "catalogue/RecordFile.h"

namespace {
struct Probe {
    std::int32_t Number = 0;
    double Fraction = 0.0;
    std::array<std::uint8_t, 3> Bytes{};
    QString Name;
    bool Flag = false;
};

bool Sound(const std::vector<RecordField<Probe>>& fields, int size) {
    return LayoutFault(RecordLayout<Probe>{size, fields}) == nullptr;
}
}  // namespace

TEST(RecordLayout, FieldsOutsideTheRecordOrSharingBytesAreFaults) {
    // A text of 4 characters takes 5 bytes (its length byte first): 19..23 here.
    const auto number = Field<&Probe::Number>(0);
    const auto fraction = Field<&Probe::Fraction>(8);
    const auto bytes = Fields<&Probe::Bytes>(16, 3);
    const auto name = Text<&Probe::Name>(19, 4);
    const auto flag = Field<&Probe::Flag>(24);
    struct Case {
        const char* what;
        std::vector<RecordField<Probe>> fields;
        int size;
        bool sound;
    };
    const Case cases[] = {
        {"every byte taken once", {number, fraction, bytes, name, flag}, 25, true},
        {"gaps are filler", {fraction, flag}, 40, true},
        {"the last field ends past the record", {number, fraction, bytes, name, flag}, 24, false},
        {"a double runs past the end", {Field<&Probe::Fraction>(20)}, 27, false},
        {"a negative offset", {Field<&Probe::Number>(-1)}, 8, false},
        {"a double over the number's last byte", {number, Field<&Probe::Fraction>(3)}, 16, false},
        {"the number inside the double", {fraction, Field<&Probe::Number>(10)}, 16, false},
        {"a flag on the array's last element", {bytes, Field<&Probe::Flag>(18)}, 25, false},
        {"the same, the flag listed first", {Field<&Probe::Flag>(18), bytes}, 25, false},
        {"a flag on the text's last character", {name, Field<&Probe::Flag>(23)}, 25, false},
        {"a flag just after the text", {name, Field<&Probe::Flag>(24)}, 25, true},
        {"two arrays interleaved", {bytes, Fields<&Probe::Bytes>(17, 1, 2)}, 25, false},
        {"an array without elements", {Fields<&Probe::Bytes>(0, 0)}, 25, false},
        {"a text without width", {Text<&Probe::Name>(0, 0)}, 25, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Sound(c.fields, c.size), c.sound) << c.what;
}

TEST(RecordLayout, OneTableReadsAndWritesArraysFromTheirFirstIndex) {
    // Elements 1..2 of the array at 0..1, the text at 2, a read-only number at 8.
    struct Slots {
        std::array<std::uint8_t, 3> Bytes{};
        QString Name;
        std::int32_t Key = 0;
    };
    const RecordField<Slots> fields[] = {
        Fields<&Slots::Bytes>(0, 2, 1),
        Text<&Slots::Name>(2, 5),
        Field<&Slots::Key>(8).ReadOnly(),
    };
    const RecordLayout<Slots> layout{12, fields};
    const QByteArray stored(
        "\x07\x09\x03"
        "abc\0\0"
        "\x2a\0\0\0",
        12);
    Slots read;
    read.Bytes = {5, 0, 0};
    ReadRecord(RecordView(stored), layout, read);
    EXPECT_EQ(read.Bytes, (std::array<std::uint8_t, 3>{5, 7, 9}));
    EXPECT_EQ(read.Name, QStringLiteral("abc"));
    EXPECT_EQ(read.Key, 42);
    // The read-only number is written as zero bytes; element 0 is not stored.
    EXPECT_EQ(RecordBytes(layout, read), QByteArray("\x07\x09\x03"
                                                    "abc\0\0"
                                                    "\0\0\0\0",
                                                    12));
}

TEST(RecordLayout, ATextIsStoredAsLatin1CutToItsWidth) {
    // A length byte, then up to 6 characters; outside Latin-1 each UTF-16 unit is a '?'.
    const RecordField<Probe> fields[] = {Text<&Probe::Name>(0, 6), Field<&Probe::Number>(7)};
    const RecordLayout<Probe> layout{11, fields};
    struct Case {
        QString name;
        QByteArray stored;  // the length byte and the characters
    };
    const Case cases[] = {
        {QString(), QByteArray(1, '\0')},
        {QStringLiteral("Dépôt"), QByteArray("\x05") + QStringLiteral("Dépôt").toLatin1()},
        {QStringLiteral("Ракеты"), QByteArray("\x06??????")},
        {QStringLiteral("Armor Plates"), QByteArray("\x06"
                                                    "Armor ")},
        {QStringLiteral("a\U0001F680b"), QByteArray("\x04"
                                                    "a??b")},
    };
    for (const Case& c : cases) {
        Probe probe;
        probe.Name = c.name;
        probe.Number = 7;
        QByteArray expected = c.stored.leftJustified(7, '\0');
        expected += QByteArray("\x07\0\0\0", 4);
        EXPECT_EQ(RecordBytes(layout, probe), expected) << c.name.toStdString();
        // Added behind other bytes, the record is the same.
        QByteArray appended("head");
        AppendRecord(appended, layout, probe);
        EXPECT_EQ(appended, QByteArray("head") + expected) << c.name.toStdString();
    }
}
