/*
 * Builds two catalogue fixture files from the per-record builders in Fixtures. The items file is a
 * version header followed by each item record and then that item's yield records.
 */
#include "support/CatalogueBytes.h"

#include <QString>

#include "support/Fixtures.h"

QByteArray ItemsFileBytes(const std::vector<FixtureItem>& items) {
    QByteArray bytes = VersionBytes(0.41);
    for (const FixtureItem& item : items) {
        ItemFixture record;
        record.name = QString::fromLatin1(item.name);
        record.typeId = item.typeId;
        record.itemType = item.itemType;
        // The count stored in the record must match the number of yield records appended right
        // after it.
        record.yieldCount = std::int32_t(item.yields.size());
        bytes += ItemRecordBytes(record);
        for (std::int32_t y : item.yields) bytes += AmountRecordBytes(y, 3, 1, false, 1.0);
    }
    return bytes;
}

QByteArray DecryptorsFileBytes(const std::vector<FixtureDecryptor>& decryptors) {
    QByteArray bytes =
        Int32Bytes(1) + DecryptorTypeRecordBytes(QStringLiteral("Process"), 1, 1.1, 3, 3, 0);
    for (const FixtureDecryptor& d : decryptors)
        bytes += DecryptorRecordBytes(d.typeId, 1, QString::fromLatin1(d.name), d.race);
    return bytes;
}
