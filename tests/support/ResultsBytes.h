#pragma once
// user/InventionResults.dat for test fixtures, laid out from the record tables with the
// byte builder: a 288-byte record per configuration, a 24-byte record per result.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "support/Bytes.h"
#include "support/Fixtures.h"

inline QByteArray ConfigurationBytes(const QString& name, std::int32_t id,
                                     std::int32_t decryptorType, std::int32_t meta, bool maxRuns,
                                     std::int32_t runs, std::int32_t me, std::int32_t pe,
                                     std::int32_t location) {
    return Bytes(288)
        .str(0, name)
        .i32(256, id)
        .i32(260, decryptorType)
        .i32(264, meta)
        .u8(268, maxRuns ? 1 : 0)
        .i32(272, runs)
        .i32(276, me)
        .i32(280, pe)
        .i32(284, location);
}

inline QByteArray ResultBytes(std::int32_t typeId, std::int32_t configuration, bool success,
                              double date) {
    return Bytes(24).i32(0, typeId).i32(4, configuration).u8(8, success ? 1 : 0).f64(16, date);
}

// Version 0.41, the configuration count, then the records.
inline QByteArray ResultsFile(std::int32_t count, const QByteArray& records) {
    return VersionBytes(0.41) + Int32Bytes(count) + records;
}
