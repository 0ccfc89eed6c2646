#include "support/CatalogueBytes.h"

#include <QString>

#include "support/Bytes.h"

QByteArray ItemsFileBytes(const std::vector<FixtureItem>& items) {
    QByteArray bytes = VersionBytes(0.41);
    for (const FixtureItem& item : items) {
        Bytes record(184);
        record.str(0, QString::fromLatin1(item.name))
            .i32(104, item.typeId)
            .u8(108, item.itemType)
            .u8(120, 4)   // race none
            .i32(128, 1)  // productivity modifier
            .u8(136, 3)   // invention type none
            .u8(137, 4)   // invention race none
            .i32(168, 1)  // portion size
            .i32(172, std::int32_t(item.yields.size()))
            .i32(176, 0);  // no requirements
        bytes += record.data();
        for (std::int32_t y : item.yields)
            bytes += Bytes(24).i32(0, y).u8(4, 3).i32(8, 1).f64(16, 1.0).data();
    }
    return bytes;
}

QByteArray DecryptorsFileBytes(const std::vector<FixtureDecryptor>& decryptors) {
    Bytes family(80);
    family.str(0, QStringLiteral("Process")).i32(52, 1).f64(56, 1.1).i32(64, 3).i32(68, 3);
    QByteArray bytes = Bytes(4).i32(0, 1).data() + family.data();
    for (const FixtureDecryptor& d : decryptors) {
        bytes += Bytes(60)
                     .i32(0, d.typeId)
                     .i32(4, 1)
                     .str(8, QString::fromLatin1(d.name))
                     .u8(59, d.race)
                     .data();
    }
    return bytes;
}
