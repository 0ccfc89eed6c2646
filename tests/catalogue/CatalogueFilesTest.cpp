// Loading and saving the small catalogues: locations, regions, decryptors and the
// versioned framing they share.

#include <gtest/gtest.h>

#include "catalogue/DecryptorItem.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/RecordFile.h"
#include "catalogue/Region.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"

namespace {
// Builds a version 0.41 Locations file whose records are deliberately out of name order and where
// two records share ID 2, so the sorting and lookup tests have something to reorder and
// disambiguate.
QByteArray ThreeLocations() {
    // The version header is the first 8 bytes, so other cases splice a different header onto
    // good.mid(8) and keep the three records unchanged.
    return VersionBytes(0.41) + LocationRecordBytes("Zeta Lab", 1, 1.0, 0.75, acInvention) +
           LocationRecordBytes("alpha Factory", 2, 0.98, 1.0, acManufacturing) +
           LocationRecordBytes("Mid Copy", 2, 1.0, 0.65, acCopying);
}
}  // namespace

// Each case gives a file body, the number of locations expected after loading and the single
// message box expected, with an empty message meaning no box at all.
TEST(VersionedFiles, VersionMessagesAndCutRecords) {
    struct Case {
        const char* what;
        QByteArray content;
        int loaded;
        QString message;
    };
    const QByteArray good = ThreeLocations();
    // Versions are compared after scaling by 100 and rounding, so 0.4100001 loads as version 41.
    // Only 0.41 has a location loader here: 0.42 and 0.43 are valid versions but are refused. A
    // record cut short keeps the whole records before it, and a file with only a header loads
    // nothing without complaint.
    const Case cases[] = {
        {"empty file", QByteArray(), 0,
         "Error reading Locations.dat: invalid version information."},
        {"short version", QByteArray(5, '\0'), 0,
         "Error reading Locations.dat: invalid version information."},
        {"version 0.42", VersionBytes(0.42) + good.mid(8), 0,
         "Error reading Locations.dat: no suitable load function found."},
        {"version 0.43", VersionBytes(0.43) + good.mid(8), 0,
         "Error reading Locations.dat: no suitable load function found."},
        {"version 0.4100001 rounds to 41", VersionBytes(0.4100001) + good.mid(8), 3, QString()},
        {"ends 10 bytes into the third record", good.left(8 + 2 * 136 + 10), 2,
         "Error reading Locations.dat: invalid location"},
        {"version only", VersionBytes(0.41), 0, QString()},
    };
    // Each case gets a fresh temporary root and message recorder, so a message box or location
    // from one case cannot carry over into the next.
    for (const Case& c : cases) {
        TempRoot root;
        root.write("res/Locations.dat", c.content);
        ScriptedMessages messages;
        ProductionLocationList locations;
        locations.load(root.path(), messages);
        EXPECT_EQ(locations.count(), c.loaded) << c.what;
        // When no message is expected, the failure output lists any boxes that did appear.
        if (c.message.isEmpty())
            EXPECT_TRUE(messages.boxes.empty()) << c.what << ": " << messages.texts().join("|");
        else
            EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.what;
    }
}

// No Regions.dat is written. The error names the path under ProgramFolder(), not the temporary
// root that was searched.
TEST(VersionedFiles, MissingFileNamesTheProgramFolder) {
    TempRoot root;
    ScriptedMessages messages;
    RegionList regions;
    regions.load(root.path(), messages);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.boxes[0].text,
              "Unable to locate the file " + ProgramFolder() + "/res/Regions.dat.");
}

// The names are sorted with their case ignored, so "alpha Factory" sorts ahead of "Mid Copy" and
// "Zeta Lab".
TEST(Locations, SortedByNameAndFoundFromTheEnd) {
    TempRoot root;
    root.write("res/Locations.dat", ThreeLocations());
    ScriptedMessages messages;
    ProductionLocationList locations;
    locations.load(root.path(), messages);
    ASSERT_EQ(locations.count(), 3);
    EXPECT_EQ(locations.value(0)->Name, "alpha Factory");
    EXPECT_EQ(locations.value(1)->Name, "Mid Copy");
    EXPECT_EQ(locations.value(2)->Name, "Zeta Lab");
    // An index past the end returns null instead of failing.
    EXPECT_EQ(locations.value(3), nullptr);
    // With duplicate IDs, find returns the match nearest the end of the sorted list, so find works
    // from the last entry back.
    EXPECT_EQ(locations.find(2)->Name, "Mid Copy");  // the later of two in sorted order
    EXPECT_EQ(locations.find(9), nullptr);
    EXPECT_EQ(locations.value(2)->Activity, acInvention);
    EXPECT_DOUBLE_EQ(locations.value(0)->MaterialMultiplier, 0.98);
}

// Loading a file that is already sorted and saving it again gives the same bytes: an 8-byte header
// followed by 136 bytes per location.
TEST(Locations, SavedBytesMatchTheLayoutAndCutLongNames) {
    TempRoot root;
    const QByteArray sorted = VersionBytes(0.41) +
                              LocationRecordBytes("alpha Factory", 2, 0.98, 1.0, acManufacturing) +
                              LocationRecordBytes("Mid Copy", 2, 1.0, 0.65, acCopying) +
                              LocationRecordBytes("Zeta Lab", 1, 1.0, 0.75, acInvention);
    root.write("res/Locations.dat", sorted);
    ScriptedMessages messages;
    ProductionLocationList locations;
    locations.load(root.path(), messages);
    EXPECT_EQ(locations.fileBytes(), sorted);

    // A 150-character name is cut when saved. The record keeps its fixed 136-byte size, and its
    // leading length byte reads 100.
    auto longName = std::make_unique<ProductionLocation>();
    longName->Name = QString(150, 'L');
    locations.append(std::move(longName));
    const QByteArray saved = locations.fileBytes();
    EXPECT_EQ(saved.size(), 8 + 4 * 136);
    // The record at 8 + 3 * 136 is the appended fourth location. Its first byte holds the stored
    // name length.
    EXPECT_EQ(static_cast<unsigned char>(saved.at(8 + 3 * 136)), 100);
}

// An activity byte no activity has (a damaged file) reads, and is written back, as none.
TEST(Locations, AnUnknownActivityByteIsNone) {
    // Activity byte 7 belongs to no activity. The sorted order is "Lab" and then "Odd".
    TempRoot root;
    root.write("res/Locations.dat", VersionBytes(0.41) +
                                        LocationRecordBytes("Odd", 4, 1.0, 1.0, 7) +
                                        LocationRecordBytes("Lab", 5, 1.0, 1.0, acInvention));
    ScriptedMessages messages;
    ProductionLocationList locations;
    locations.load(root.path(), messages);
    ASSERT_EQ(locations.count(), 2);
    EXPECT_EQ(locations.find(4)->Activity, acNone);
    EXPECT_EQ(locations.find(5)->Activity, acInvention);
    // "Odd" is the second record after sorting. Its activity byte, at offset 128 inside the
    // record, is written as 3, which is the byte that acNone saves as.
    EXPECT_EQ(locations.fileBytes().mid(8 + 136 + 128, 1), QByteArray(1, char(3)));
}

// Region files use version 0.43 and records of 264 bytes. Unlike locations, region names longer
// than 100 characters are saved in full.
TEST(Regions, SortedCaseInsensitivelyAndLongNamesKept) {
    TempRoot root;
    const QByteArray file = VersionBytes(0.43) + RegionRecordBytes("b", 10000002, 1) +
                            RegionRecordBytes("A", 10000001, 9) +
                            RegionRecordBytes("C", 10000003, 0);
    root.write("res/Regions.dat", file);
    ScriptedMessages messages;
    RegionList regions;
    regions.load(root.path(), messages);
    ASSERT_EQ(regions.count(), 3);
    EXPECT_EQ(regions.value(0)->Name, "A");
    EXPECT_EQ(regions.value(1)->Name, "b");
    EXPECT_EQ(regions.value(2)->Name, "C");  // before "b" by character code
    EXPECT_EQ(regions.find(10000001)->Faction, 9);
    EXPECT_TRUE(messages.boxes.empty());

    // A region built in memory saves with its unset ID and faction written as zero.
    RegionList named;
    auto region = std::make_unique<Region>();
    region->Name = QString(150, 'R');
    named.append(std::move(region));
    const QByteArray saved = named.fileBytes();
    EXPECT_EQ(saved.left(8), VersionBytes(0.43));
    // The whole 150-character name comes back, so nothing is cut.
    EXPECT_EQ(RegionRecordBytes(QString(150, 'R'), 0, 0), saved.mid(8));

    // Cutting the file 100 bytes into the second region keeps the first region and reports
    // "invalid region", which carries no trailing period.
    root.write("res/Regions.dat", file.left(8 + 264 + 100));
    RegionList cut;
    messages.clear();
    cut.load(root.path(), messages);
    EXPECT_EQ(cut.count(), 1);
    EXPECT_EQ(messages.texts(), QStringList{"Error reading Regions.dat: invalid region"});
}

// A decryptor file has no version header. It starts with a 32-bit family count, then the family
// records, then decryptor records up to the end of the file.
TEST(Decryptors, FamiliesDecryptorsAndRaceCounters) {
    TempRoot root;
    const QByteArray file = Int32Bytes(2) +
                            DecryptorTypeRecordBytes("Occult Accelerant", 1, 1.2, 2, 1, 1) +
                            DecryptorTypeRecordBytes("Occult Augmentation", 2, 0.6, -2, 1, 9) +
                            DecryptorRecordBytes(23183, 1, "Occult Accelerant", raAmarr) +
                            DecryptorRecordBytes(23184, 2, "Occult Augmentation", raAmarr) +
                            DecryptorRecordBytes(21573, 1, "Cryptic Data Analyzer", raMinmatar) +
                            DecryptorRecordBytes(30000, 7, "Stray", 4);
    root.write("res/decryptors", file);
    ScriptedMessages messages;
    DecryptorSet catalogue;
    catalogue.Load(root.path(), messages);
    EXPECT_TRUE(messages.boxes.empty());
    ASSERT_EQ(catalogue.Types.size(), 2u);
    ASSERT_EQ(catalogue.Decryptors.size(), 4u);
    // Two Amarr decryptors and one Minmatar decryptor give counts of 2 and 1. The stray
    // decryptor's race byte 4 maps to raNone and is not counted.
    EXPECT_EQ(catalogue.RaceCounts, (std::array<std::int32_t, 4>{2, 0, 0, 1}));
    const DecryptorItem& augmentation = *catalogue.Decryptors[1];
    EXPECT_EQ(augmentation.ItemType, itDecryptor);
    EXPECT_DOUBLE_EQ(augmentation.Volume, 1.0);
    // Probability, ME and Runs are read through the decryptor's family, here family 2 with 0.6, -2
    // and 9.
    EXPECT_DOUBLE_EQ(augmentation.Probability(), 0.6);
    EXPECT_EQ(augmentation.ME(), -2);
    EXPECT_EQ(augmentation.Runs(), 9);
    // The stray decryptor names family 7, which does not exist, so it keeps no family and gets
    // neutral values.
    const DecryptorItem& stray = *catalogue.Decryptors[3];
    EXPECT_EQ(stray.Race, raNone);
    EXPECT_EQ(stray.DecryptorType, nullptr);
    EXPECT_DOUBLE_EQ(stray.Probability(), 1.0);  // no family: changes nothing
    EXPECT_EQ(stray.ME(), 0);
    // Saving writes a missing family as -1 in place of the 7 that was read. The stray decryptor is
    // the last record of the file and is 60 bytes long.
    EXPECT_EQ(catalogue.SaveToBytes(),
              file.left(file.size() - 60) + DecryptorRecordBytes(30000, -1, "Stray", 4));
}

// Each case checks how many families and decryptors survive a damaged file and which messages are
// shown.
TEST(Decryptors, DamagedFiles) {
    struct Case {
        const char* what;
        QByteArray content;
        std::size_t types;
        std::size_t decryptors;
        QStringList messages;
    };
    const QByteArray family = DecryptorTypeRecordBytes("F", 1, 1.0, 0, 0, 0);
    const QByteArray decryptor = DecryptorRecordBytes(23183, 1, "D", raCaldari);
    // A family count that the remaining bytes cannot satisfy is rejected before any family is
    // kept, even when one whole family is present. A negative count loads no families but still
    // reads the decryptors after it, without a message. A decryptor cut short keeps the whole ones
    // before it.
    const Case cases[] = {
        {"no families, no decryptors", Int32Bytes(0), 0, 0, {}},
        {"count cut short", QByteArray(3, '\0'), 0, 0, {"Error reading decryptor type count"}},
        {"decryptor cut short",
         Int32Bytes(1) + family + decryptor + decryptor.left(20),
         1,
         1,
         {"Error loading Decryptor"}},
        // A family count beyond the bytes left would read the decryptors as families.
        {"huge family count",
         Int32Bytes(0x7fffffff) + family + decryptor,
         0,
         0,
         {"Error reading decryptor type count"}},
        {"cut inside the families",
         Int32Bytes(2) + family + decryptor,
         0,
         0,
         {"Error reading decryptor type count"}},
        {"negative family count", Int32Bytes(-5) + decryptor, 0, 1, {}},
    };
    // Each case loads into a fresh DecryptorSet, so the family and decryptor counts come only from
    // that case's file.
    for (const Case& c : cases) {
        TempRoot root;
        root.write("res/decryptors", c.content);
        ScriptedMessages messages;
        DecryptorSet catalogue;
        catalogue.Load(root.path(), messages);
        EXPECT_EQ(catalogue.Types.size(), c.types) << c.what;
        EXPECT_EQ(catalogue.Decryptors.size(), c.decryptors) << c.what;
        EXPECT_EQ(messages.texts(), c.messages) << c.what;
    }
}
