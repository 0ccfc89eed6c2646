/*
 * Builds zip archives in memory from a list of entries whose flags, method and declared size a
 * test can set to unusual values, and zips a folder's .jsonl files.
 */
#include "support/ZipBytes.h"

#include <zlib.h>

#include <QDir>
#include <QFile>

#include "support/Bytes.h"

namespace {
// Uses raw deflate (negative window bits, so no zlib header or trailer), which is the bare stream
// a zip entry holds. The output is sized by deflateBound so that one Z_FINISH call can finish,
// then cut to total_out.
QByteArray Deflated(const QByteArray& raw) {
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(raw.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    s.avail_in = static_cast<uInt>(raw.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(static_cast<qsizetype>(s.total_out));
    deflateEnd(&s);
    return out;
}
}  // namespace

// Each entry goes into body as a 30-byte local header, then its name and data, and into directory
// as a 46-byte header pointing back at that local header's offset. The end record gives the count,
// the directory's size and its offset, which equals body's size. Times and extra lengths stay
// zero.
QByteArray ZipBytes(const std::vector<ZipFixtureEntry>& entries) {
    QByteArray body, directory;
    for (const ZipFixtureEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        const QByteArray data = e.deflate ? Deflated(e.content) : e.content;
        // A nonzero method is written as given; otherwise the method is 8 when deflated and 0 when
        // stored.
        const std::uint16_t method = e.method ? e.method : (e.deflate ? 8 : 0);
        // The CRC and the uncompressed size describe the content before deflating; sizeDelta skews
        // only that size, so 100 bytes with delta 5 are declared as 105.
        const auto crc = static_cast<std::int32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.content.constData()),
                  static_cast<uInt>(e.content.size())));
        const auto size = static_cast<std::int32_t>(e.content.size() + e.sizeDelta);
        const auto offset = static_cast<std::int32_t>(body.size());
        body += Bytes(30)
                    .i32(0, 0x04034b50)
                    .u16(4, 20)
                    .u16(6, e.flags)
                    .u16(8, method)
                    .i32(14, crc)
                    .i32(18, static_cast<std::int32_t>(data.size()))
                    .i32(22, size)
                    .u16(26, static_cast<std::uint16_t>(name.size()))
                    .data() +
                name + data;
        directory += Bytes(46)
                         .i32(0, 0x02014b50)
                         .u16(4, 20)
                         .u16(6, 20)
                         .u16(8, e.flags)
                         .u16(10, method)
                         .i32(16, crc)
                         .i32(20, static_cast<std::int32_t>(data.size()))
                         .i32(24, size)
                         .u16(28, static_cast<std::uint16_t>(name.size()))
                         .i32(42, offset)
                         .data() +
                     name;
    }
    const auto count = static_cast<std::uint16_t>(entries.size());
    return body + directory +
           Bytes(22)
               .i32(0, 0x06054b50)
               .u16(8, count)
               .u16(10, count)
               .i32(12, static_cast<std::int32_t>(directory.size()))
               .i32(16, static_cast<std::int32_t>(body.size()))
               .data();
}

// Takes only *.jsonl files directly in the folder, each deflated under its bare name.
QByteArray ZipOfFolder(const QString& folder) {
    std::vector<ZipFixtureEntry> entries;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.jsonl")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        entries.push_back({name, file.readAll()});
    }
    return ZipBytes(entries);
}
