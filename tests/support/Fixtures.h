#pragma once
// Record bytes for test fixtures, laid out from the offset tables of each file format
// with the byte builder (never with the production writer).

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "support/Bytes.h"

struct ItemFixture {
    QString name;
    std::int32_t typeId = 0;
    std::uint8_t itemType = 13;
    double volume = 0.0;
    std::uint8_t race = 4;
    std::int32_t buildTime = 0;
    std::int32_t productivityModifier = 1;
    std::int32_t inventionTime = 0;
    std::uint8_t inventionType = 3;
    std::uint8_t inventionRace = 4;
    std::int32_t copyTime = 0;
    std::int32_t productionLimit = 0;
    double baseChance = 0.0;
    std::int32_t wasteFactor = 0;
    bool componentWaste = false;
    std::int32_t portionSize = 1;
    std::int32_t yieldCount = 0;
    std::int32_t requirementCount = 0;
};

// An item record, 184 bytes.
inline QByteArray ItemRecordBytes(const ItemFixture& f) {
    return Bytes(184)
        .str(0, f.name)
        .i32(104, f.typeId)
        .u8(108, f.itemType)
        .f64(112, f.volume)
        .u8(120, f.race)
        .i32(124, f.buildTime)
        .i32(128, f.productivityModifier)
        .i32(132, f.inventionTime)
        .u8(136, f.inventionType)
        .u8(137, f.inventionRace)
        .i32(140, f.copyTime)
        .i32(144, f.productionLimit)
        .f64(152, f.baseChance)
        .i32(160, f.wasteFactor)
        .u8(164, f.componentWaste ? 1 : 0)
        .i32(168, f.portionSize)
        .i32(172, f.yieldCount)
        .i32(176, f.requirementCount);
}

// A yield or requirement record, 24 bytes. Yields carry activity 3.
inline QByteArray AmountRecordBytes(std::int32_t typeId, std::uint8_t activity, std::int32_t amount,
                                    bool subjectToWaste, double damage) {
    return Bytes(24)
        .i32(0, typeId)
        .u8(4, activity)
        .i32(8, amount)
        .u8(12, subjectToWaste ? 1 : 0)
        .f64(16, damage);
}

// A record of user/UserItems.dat, 40 bytes.
inline QByteArray UserItemRecordBytes(std::int32_t typeId, double price, bool manufacture,
                                      std::int32_t bpoMe, std::int32_t categoryId = -1,
                                      std::int32_t subcategoryId = -1, std::int32_t groupId = -1) {
    return Bytes(40)
        .i32(0, typeId)
        .f64(8, price)
        .u8(16, manufacture ? 1 : 0)
        .i32(20, bpoMe)
        .i32(24, categoryId)
        .i32(28, subcategoryId)
        .i32(32, groupId);
}

// A record of user/Shoppinglist.dat, 40 bytes; list 0 jobs, 1 buy, 2 manufacture.
inline QByteArray ShoppingRecordBytes(std::int32_t decryptor, std::int32_t item,
                                      std::int32_t amount, std::uint8_t shopType, std::int32_t me,
                                      double factor, std::uint8_t list) {
    return Bytes(40)
        .i32(0, decryptor)
        .i32(4, item)
        .i32(8, amount)
        .u8(12, shopType)
        .i32(16, me)
        .f64(24, factor)
        .u8(32, list);
}

// A decryptor price record, 16 bytes.
inline QByteArray DecryptorPriceRecordBytes(std::int32_t typeId, double price) {
    return Bytes(16).i32(0, typeId).f64(8, price);
}

// A location record, 136 bytes.
inline QByteArray LocationRecordBytes(const QString& name, std::int32_t id, double material,
                                      double time, std::uint8_t activity) {
    return Bytes(136).str(0, name).i32(104, id).f64(112, material).f64(120, time).u8(128, activity);
}

// A region record, 264 bytes.
inline QByteArray RegionRecordBytes(const QString& name, std::int32_t regionId,
                                    std::uint8_t faction) {
    return Bytes(264).str(0, name).i32(256, regionId).u8(260, faction);
}

// A decryptor family record, 80 bytes.
inline QByteArray DecryptorTypeRecordBytes(const QString& name, std::int32_t id, double probability,
                                           std::int32_t me, std::int32_t pe, std::int32_t runs) {
    return Bytes(80)
        .str(0, name)
        .i32(52, id)
        .f64(56, probability)
        .i32(64, me)
        .i32(68, pe)
        .i32(72, runs);
}

// A decryptor record, 60 bytes.
inline QByteArray DecryptorRecordBytes(std::int32_t typeId, std::int32_t familyId,
                                       const QString& name, std::uint8_t race) {
    return Bytes(60).i32(0, typeId).i32(4, familyId).str(8, name).u8(59, race);
}

inline QByteArray Int32Bytes(std::int32_t value) {
    return Bytes(4).i32(0, value);
}

// A category record, 56 bytes.
inline QByteArray CategoryRecordBytes(std::int32_t id, const QString& name) {
    return Bytes(56).i32(0, id).str(4, name);
}

// A subcategory or group record, 60 bytes.
inline QByteArray ChildNodeRecordBytes(std::int32_t id, const QString& name,
                                       std::int32_t parentId) {
    return Bytes(60).i32(0, id).str(4, name).i32(56, parentId);
}

// user/Settings.dat of version 0.43 (1284 bytes) holding every default, as a store that
// never changed anything writes it (the formula with decimal points, in every locale).
QByteArray DefaultSettingsFileBytes();
