#include "maintenance/ZipArchive.h"

#include <zlib.h>

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr qint64 kEndSize = 22;
constexpr qint64 kMaxComment = 0xFFFF;
constexpr qint64 kChunk = 256 * 1024;

std::uint16_t U16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
std::uint32_t U32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
std::uint64_t U64(const char* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

QByteArray ReadAt(QFile& file, qint64 offset, qint64 size) {
    if (offset < 0 || !file.seek(offset)) return {};
    return file.read(size);
}

class FileSource : public ByteSource {
public:
    explicit FileSource(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly)) error_ = file_.errorString();
    }
    qint64 Read(char* data, qint64 max) override {
        if (!error_.isEmpty()) return -1;
        const qint64 n = file_.read(data, max);
        if (n < 0) error_ = file_.errorString();
        return n;
    }
    QString Error() const override { return error_; }
    qint64 TotalSize() const override { return file_.size(); }

private:
    QFile file_;
    QString error_;
};

// One entry's data, stored or deflated, checked against the directory's size and CRC.
class EntrySource : public ByteSource {
public:
    EntrySource(const QString& path, const ZipEntry& entry) : file_(path), entry_(entry) {}
    ~EntrySource() override {
        if (inflating_) inflateEnd(&stream_);
    }
    qint64 Read(char* data, qint64 max) override {
        if (!error_.isEmpty()) return -1;
        if (!started_ && !Start()) return -1;
        if (ended_) return 0;
        const qint64 n = entry_.Method == 0 ? ReadStored(data, max) : ReadDeflated(data, max);
        if (n < 0) return -1;
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
        produced_ += static_cast<std::uint64_t>(n);
        if (produced_ > entry_.Size) return Fail(QStringLiteral("holds more than its size"));
        if (ended_) {
            if (produced_ != entry_.Size)
                return Fail(QStringLiteral("holds %1 bytes, not the %2 its directory gives")
                                .arg(produced_)
                                .arg(entry_.Size));
            if (crc_ != entry_.Crc) return Fail(QStringLiteral("fails its checksum"));
        }
        return n;
    }
    QString Error() const override { return error_; }
    qint64 TotalSize() const override { return static_cast<qint64>(entry_.Size); }

private:
    qint64 Fail(const QString& what) {
        error_ = QStringLiteral("the zip entry ") + entry_.Name + QLatin1Char(' ') + what;
        return -1;
    }
    bool Refuse(const QString& what) {
        Fail(what);
        return false;
    }
    bool Start() {
        started_ = true;
        if (entry_.Flags & 1) return Refuse(QStringLiteral("is encrypted"));
        if (entry_.Method != 0 && entry_.Method != 8)
            return Refuse(QStringLiteral("is compressed with method %1, which cannot be read")
                              .arg(entry_.Method));
        if (!file_.open(QIODevice::ReadOnly)) return Refuse(file_.errorString());
        const QByteArray local = ReadAt(file_, static_cast<qint64>(entry_.LocalHeaderOffset), 30);
        if (local.size() < 30 || U32(local.constData()) != kLocalSignature)
            return Refuse(QStringLiteral("has no local header where its directory says"));
        const qint64 dataStart = static_cast<qint64>(entry_.LocalHeaderOffset) + 30 +
                                 U16(local.constData() + 26) + U16(local.constData() + 28);
        if (!file_.seek(dataStart) ||
            dataStart + static_cast<qint64>(entry_.CompressedSize) > file_.size())
            return Refuse(QStringLiteral("is cut short"));
        left_ = entry_.CompressedSize;
        crc_ = crc32(0L, Z_NULL, 0);
        if (entry_.Method == 8) {
            std::memset(&stream_, 0, sizeof stream_);
            if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK)
                return Refuse(QStringLiteral("cannot be inflated"));
            inflating_ = true;
            input_.resize(kChunk);
        }
        if (entry_.Size == 0 && entry_.Method == 0) ended_ = true;
        return true;
    }
    qint64 ReadStored(char* data, qint64 max) {
        const qint64 want = static_cast<qint64>(std::min<std::uint64_t>(left_, max));
        const qint64 n = file_.read(data, want);
        if (n <= 0 && want > 0) return Fail(QStringLiteral("is cut short"));
        left_ -= static_cast<std::uint64_t>(n);
        if (left_ == 0) ended_ = true;
        return n;
    }
    qint64 ReadDeflated(char* data, qint64 max) {
        stream_.next_out = reinterpret_cast<Bytef*>(data);
        stream_.avail_out = static_cast<uInt>(std::min<qint64>(max, 1 << 30));
        while (stream_.avail_out > 0) {
            if (stream_.avail_in == 0 && left_ > 0) {
                const qint64 want = static_cast<qint64>(std::min<std::uint64_t>(left_, kChunk));
                const qint64 n = file_.read(input_.data(), want);
                if (n <= 0) return Fail(QStringLiteral("is cut short"));
                left_ -= static_cast<std::uint64_t>(n);
                stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
                stream_.avail_in = static_cast<uInt>(n);
            }
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                ended_ = true;
                break;
            }
            if (status == Z_BUF_ERROR && stream_.avail_in == 0 && left_ == 0)
                return Fail(QStringLiteral("is cut short"));
            if (status != Z_OK && status != Z_BUF_ERROR)
                return Fail(QStringLiteral("cannot be inflated: ") +
                            QString::fromLatin1(stream_.msg ? stream_.msg : "bad data"));
        }
        return static_cast<qint64>(reinterpret_cast<char*>(stream_.next_out) - data);
    }

    QFile file_;
    ZipEntry entry_;
    QString error_;
    bool started_ = false;
    bool ended_ = false;
    bool inflating_ = false;
    z_stream stream_{};
    std::vector<char> input_;
    std::uint64_t left_ = 0;
    std::uint64_t produced_ = 0;
    uLong crc_ = 0;
};
}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const QString& path) {
    return std::make_unique<FileSource>(path);
}

bool ZipArchive::Open(const QString& path) {
    path_ = path;
    entries_.clear();
    error_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = file.errorString();
        return false;
    }
    if (!ReadDirectory(file)) {
        entries_.clear();
        if (error_.isEmpty()) error_ = QStringLiteral("it is not a zip file");
        return false;
    }
    return true;
}

bool ZipArchive::ReadDirectory(QFile& file) {
    const qint64 size = file.size();
    if (size < kEndSize) return false;
    // The end record lies within the last 22 bytes plus the longest comment.
    const qint64 tailStart = std::max<qint64>(0, size - kEndSize - kMaxComment);
    const QByteArray tail = ReadAt(file, tailStart, size - tailStart);
    qint64 at = -1;
    for (qint64 i = tail.size() - kEndSize; i >= 0; --i) {
        if (U32(tail.constData() + i) == kEndSignature) {
            at = i;
            break;
        }
    }
    if (at < 0) return false;
    const char* end = tail.constData() + at;
    std::uint64_t count = U16(end + 10);
    std::uint64_t directorySize = U32(end + 12);
    std::uint64_t directoryOffset = U32(end + 16);
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        const qint64 locatorAt = tailStart + at - 20;
        const QByteArray locator = ReadAt(file, locatorAt, 20);
        if (locator.size() < 20 || U32(locator.constData()) != kEnd64LocatorSignature) return false;
        const QByteArray end64 =
            ReadAt(file, static_cast<qint64>(U64(locator.constData() + 8)), 56);
        if (end64.size() < 56 || U32(end64.constData()) != kEnd64Signature) return false;
        count = U64(end64.constData() + 32);
        directorySize = U64(end64.constData() + 40);
        directoryOffset = U64(end64.constData() + 48);
    }
    if (directoryOffset + directorySize > static_cast<std::uint64_t>(size) ||
        count > directorySize / 46 + 1)
        return false;
    const QByteArray directory =
        ReadAt(file, static_cast<qint64>(directoryOffset), static_cast<qint64>(directorySize));
    if (static_cast<std::uint64_t>(directory.size()) != directorySize) return false;
    qint64 pos = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (pos + 46 > directory.size()) return false;
        const char* h = directory.constData() + pos;
        if (U32(h) != kCentralSignature) return false;
        const int nameLength = U16(h + 28);
        const int extraLength = U16(h + 30);
        const int commentLength = U16(h + 32);
        if (pos + 46 + nameLength + extraLength + commentLength > directory.size()) return false;
        ZipEntry entry;
        entry.Flags = U16(h + 8);
        entry.Method = U16(h + 10);
        entry.Crc = U32(h + 16);
        entry.CompressedSize = U32(h + 20);
        entry.Size = U32(h + 24);
        entry.LocalHeaderOffset = U32(h + 42);
        entry.Name = QString::fromUtf8(h + 46, nameLength);
        // Zip64: the sizes and offset that do not fit 32 bits follow in the extra field, in
        // this order.
        const char* extra = h + 46 + nameLength;
        for (int e = 0; e + 4 <= extraLength;) {
            const int id = U16(extra + e);
            const int length = U16(extra + e + 2);
            if (e + 4 + length > extraLength) break;
            if (id == 1) {
                const char* v = extra + e + 4;
                const char* vEnd = v + length;
                for (std::uint64_t* field :
                     {&entry.Size, &entry.CompressedSize, &entry.LocalHeaderOffset}) {
                    if (*field != 0xFFFFFFFF) continue;
                    if (v + 8 > vEnd) return false;
                    *field = U64(v);
                    v += 8;
                }
            }
            e += 4 + length;
        }
        entries_.push_back(std::move(entry));
        pos += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

const ZipEntry* ZipArchive::Find(const QString& fileName) const {
    for (const ZipEntry& e : entries_)
        if (e.Name == fileName) return &e;
    const QString inFolder = QLatin1Char('/') + fileName;
    for (const ZipEntry& e : entries_)
        if (e.Name.endsWith(inFolder)) return &e;
    return nullptr;
}

std::unique_ptr<ByteSource> ZipArchive::OpenEntry(const ZipEntry& entry) const {
    return std::make_unique<EntrySource>(path_, entry);
}
