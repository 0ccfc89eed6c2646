/*
 * Builds the bytes of each record file from small item descriptions and writes them under a
 * TempRoot. Plain, Tech1 and Tech2 fill an ItemFixture, and ItemBytes turns it into an item record
 * followed by its amount records. NewItemsBytes and UserItemsBytes join those records behind a
 * version header, and WriteProgramFolder puts every file in its place. The prices, times and
 * amounts here are the inputs of the figures the main window tests work out by hand, so changing
 * one changes those expected texts.
 */
#pragma once
// A small program folder for the main window: five Tech 1 items (two launchers in a
// subcategory with groups, a ship with two products in a category without
// subcategories, a rig of no race, an item placed nowhere), their Tech 2 products,
// datacores, three decryptors, the organisation tree, prices and a filter choosing
// every node. Laid out from the record tables with the byte builder.

#include <QByteArray>
#include <QString>
#include <vector>

#include "support/Bytes.h"
#include "support/CatalogueBytes.h"
#include "support/Fixtures.h"

namespace mainfixture {

// Type IDs.
constexpr int kLaserCore = 11, kQuantumCore = 12, kInterface = 13, kTritanium = 21;
constexpr int kLightLauncher = 100, kHeavyLauncher = 101, kRifter = 102, kRig = 103,
              kUnplaced = 104;
constexpr int kLightLauncherII = 200, kHeavyLauncherII = 201, kWolf = 202, kJaguar = 203,
              kRigII = 204;
// Organisation tree IDs.
constexpr int kModules = 1, kShips = 2, kRigs = 3, kLaunchers = 10, kLight = 100, kHeavy = 101;

// One amount record under an item: the type it needs, the activity code written as a byte, the
// amount, the waste flag and the damage factor.
struct Requirement {
    int typeId;
    int activity;
    int amount;
    bool waste;
    double damage;
};

// The fixture's counts are set from the vectors before the item record is written, so the counts
// in the record match the number of amount records that follow it: yields first, then
// requirements.
inline QByteArray ItemBytes(ItemFixture f, const std::vector<int>& yields,
                            const std::vector<Requirement>& requirements) {
    f.yieldCount = static_cast<int>(yields.size());
    f.requirementCount = static_cast<int>(requirements.size());
    QByteArray bytes = ItemRecordBytes(f);
    // Each product goes out as an amount record with activity 3, amount 1, no waste and damage
    // 1.0.
    for (int y : yields) bytes += AmountRecordBytes(y, 3, 1, false, 1.0);
    for (const Requirement& r : requirements)
        bytes += AmountRecordBytes(r.typeId, static_cast<std::uint8_t>(r.activity), r.amount,
                                   r.waste, r.damage);
    return bytes;
}

// Sets only the name, type ID and item type; every other field keeps the ItemFixture default.
inline ItemFixture Plain(const char* name, int typeId, int itemType) {
    ItemFixture f;
    f.name = QString::fromLatin1(name);
    f.typeId = typeId;
    f.itemType = static_cast<std::uint8_t>(itemType);
    return f;
}

// A Tech 1 item has item type 0; its race and invention type are written as single bytes.
inline ItemFixture Tech1(const char* name, int typeId, int inventionType, int race, int copyTime,
                         int productionLimit, int inventionTime) {
    ItemFixture f = Plain(name, typeId, 0);
    f.inventionType = static_cast<std::uint8_t>(inventionType);
    f.inventionRace = static_cast<std::uint8_t>(race);
    f.copyTime = copyTime;
    f.productionLimit = productionLimit;
    f.inventionTime = inventionTime;
    return f;
}

// Every Tech 2 product shares these values. For example, at PE -4 a run takes 3,000 s x (1 + 5 x
// 1,200 / 3,000) = 9,000 s, as used in the window tests.
inline ItemFixture Tech2(const char* name, int typeId, double baseChance) {
    ItemFixture f = Plain(name, typeId, 1);
    f.buildTime = 3000;
    f.productivityModifier = 1200;
    f.productionLimit = 100;
    f.baseChance = baseChance;
    f.wasteFactor = 10;
    return f;
}

inline QByteArray NewItemsBytes() {
    // All three entries use activity 2; the interface has damage 0.0, unlike the two datacores.
    const std::vector<Requirement> datacores = {{kLaserCore, 2, 8, false, 1.0},
                                                {kQuantumCore, 2, 2, false, 1.0},
                                                {kInterface, 2, 1, false, 0.0}};
    // Each Tech 2 product needs 1,000 Tritanium with waste, at activity 0.
    const std::vector<Requirement> build = {{kTritanium, 0, 1000, true, 1.0}};
    QByteArray b = VersionBytes(0.41);
    b += ItemBytes(Plain("Datacore - Laser Physics", kLaserCore, 6), {}, {});
    b += ItemBytes(Plain("Datacore - Quantum Physics", kQuantumCore, 6), {}, {});
    b += ItemBytes(Plain("Data Interface", kInterface, 11), {}, {});
    b += ItemBytes(Plain("Tritanium", kTritanium, 7), {}, {});
    b += ItemBytes(Tech1("Light Launcher I", kLightLauncher, 0, 0, 6000, 300, 3600),
                   {kLightLauncherII}, datacores);
    b += ItemBytes(Tech1("Heavy Launcher I", kHeavyLauncher, 0, 1, 9000, 100, 7200),
                   {kHeavyLauncherII}, datacores);
    // The Rifter yields two products, so its list cell shows the better of the two profits.
    b += ItemBytes(Tech1("Rifter", kRifter, 1, 3, 12000, 10, 3600), {kWolf, kJaguar}, datacores);
    b += ItemBytes(Tech1("alpha Rig", kRig, 2, 4, 1000, 50, 3600), {kRigII}, datacores);
    // No yields, no requirements and no user record follow, so nothing places this item.
    b += ItemBytes(Tech1("Unplaced Widget I", kUnplaced, 0, 2, 1000, 10, 3600), {}, {});
    b += ItemBytes(Tech2("Light Launcher II", kLightLauncherII, 0.4), {}, build);
    b += ItemBytes(Tech2("Heavy Launcher II", kHeavyLauncherII, 0.4), {}, build);
    b += ItemBytes(Tech2("Wolf", kWolf, 0.3), {}, build);
    b += ItemBytes(Tech2("Jaguar", kJaguar, 0.3), {}, build);
    b += ItemBytes(Tech2("alpha Rig II", kRigII, 0.4), {}, build);
    return b;
}

inline QByteArray UserItemsBytes() {
    QByteArray b = VersionBytes(0.41);
    // These IDs match the three decryptors written to res/decryptors.
    b += DecryptorPriceRecordBytes(900, 50000);
    b += DecryptorPriceRecordBytes(901, 70000);
    b += DecryptorPriceRecordBytes(910, 60000);
    b += UserItemRecordBytes(kLaserCore, 10000, false, 0);
    b += UserItemRecordBytes(kQuantumCore, 50000, false, 0);
    b += UserItemRecordBytes(kInterface, 400, false, 0);
    b += UserItemRecordBytes(kTritanium, 5, false, 0);
    // Tech 1 prices chosen so that the build profit column tells numbers from texts.
    b += UserItemRecordBytes(kLightLauncher, 999, false, 0, kModules, kLaunchers, kLight);
    b += UserItemRecordBytes(kHeavyLauncher, 1000, false, 0, kModules, kLaunchers, kHeavy);
    // The Rifter is placed by category alone, and so is the rig; only the launchers name a
    // subcategory and a group.
    b += UserItemRecordBytes(kRifter, 50, false, 0, kShips);
    b += UserItemRecordBytes(kRig, 20000, false, 0, kRigs);
    // The Tech 2 products are priced but not placed.
    b += UserItemRecordBytes(kLightLauncherII, 400000, false, 0);
    b += UserItemRecordBytes(kHeavyLauncherII, 900000, false, 0);
    b += UserItemRecordBytes(kWolf, 20000000, false, 0);
    b += UserItemRecordBytes(kJaguar, 22000000, false, 0);
    b += UserItemRecordBytes(kRigII, 100000, false, 0);
    return b;
}

// Eight bytes: the kind as a 32-bit value at offset 0 and the ID at offset 4.
inline QByteArray FilterRecord(int kind, int id) {
    return Bytes(8).i32(0, kind).i32(4, id);
}

// Kind 0 is used with category IDs, 1 with the subcategory and 2 with the groups. The closing test
// compares Filter.dat against these records with the group records left out.
inline QByteArray EverythingFilterBytes() {
    return FilterRecord(0, kModules) + FilterRecord(0, kShips) + FilterRecord(0, kRigs) +
           FilterRecord(1, kLaunchers) + FilterRecord(2, kLight) + FilterRecord(2, kHeavy);
}

// Writes the whole program folder.
inline void WriteProgramFolder(const TempRoot& root) {
    root.write(QStringLiteral("res/NewItems.dat"), NewItemsBytes());
    root.write(QStringLiteral("res/decryptors"), DecryptorsFileBytes({{900, "Occult Alpha", 0},
                                                                      {901, "Occult Beta", 0},
                                                                      {910, "Esoteric Alpha", 1}}));
    // Locations.dat holds only a version header, and Regions.dat uses 0.43 where the other files
    // use 0.41.
    root.write(QStringLiteral("res/Locations.dat"), VersionBytes(0.41));
    root.write(QStringLiteral("res/Regions.dat"), VersionBytes(0.43));
    root.write(QStringLiteral("res/Categories.dat"),
               CategoryRecordBytes(kModules, QStringLiteral("Modules")) +
                   CategoryRecordBytes(kShips, QStringLiteral("Ships")) +
                   CategoryRecordBytes(kRigs, QStringLiteral("Rigs")));
    // The subcategory's parent is the Modules category, and both groups hang under the
    // subcategory.
    root.write(QStringLiteral("res/Subcategories.dat"),
               ChildNodeRecordBytes(kLaunchers, QStringLiteral("Launchers"), kModules));
    root.write(QStringLiteral("res/Groups.dat"),
               ChildNodeRecordBytes(kLight, QStringLiteral("Light"), kLaunchers) +
                   ChildNodeRecordBytes(kHeavy, QStringLiteral("Heavy"), kLaunchers));
    root.write(QStringLiteral("res/Filter.dat"), EverythingFilterBytes());
    root.write(QStringLiteral("user/Settings.dat"), DefaultSettingsFileBytes());
    root.write(QStringLiteral("user/UserItems.dat"), UserItemsBytes());
    root.write(QStringLiteral("user/Shoppinglist.dat"), VersionBytes(0.41));
    // The results file is a version header plus a zero 32-bit count.
    root.write(QStringLiteral("user/InventionResults.dat"), VersionBytes(0.41) + Int32Bytes(0));
}

}  // namespace mainfixture
