#pragma once
// Small catalogue files for tests, laid out from the record tables: res/NewItems.dat with
// items and their yields, res/decryptors with one family and its decryptors.

#include <QByteArray>
#include <cstdint>
#include <vector>

struct FixtureItem {
    std::int32_t typeId;
    const char* name;
    std::uint8_t itemType;  // 0 Tech 1, 1 Tech 2, 7 mineral, ...
    std::vector<std::int32_t> yields;
};

// Version 0.41, then each item's 184-byte record and its 24-byte yield records.
QByteArray ItemsFileBytes(const std::vector<FixtureItem>& items);

struct FixtureDecryptor {
    std::int32_t typeId;
    const char* name;
    std::uint8_t race;
};

// One family "Process" (ID 1) and the given decryptors of that family.
QByteArray DecryptorsFileBytes(const std::vector<FixtureDecryptor>& decryptors);
