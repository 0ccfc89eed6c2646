#pragma once
// A small byte builder for test fixtures: files are laid out from the offset tables,
// independently of the production writer, so a layout error cannot hide.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>

class Bytes {
public:
    explicit Bytes(int size = 0) : data_(size, '\0') {}
    Bytes& i32(int offset, std::int32_t v) {
        grow(offset + 4);
        for (int i = 0; i < 4; ++i) data_[offset + i] = char((std::uint32_t(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& f64(int offset, double v) {
        grow(offset + 8);
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) data_[offset + i] = char((bits >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& u16(int offset, std::uint16_t v) {
        grow(offset + 2);
        data_[offset] = char(v & 0xFF);
        data_[offset + 1] = char(v >> 8);
        return *this;
    }
    Bytes& u8(int offset, std::uint8_t v) {
        grow(offset + 1);
        data_[offset] = char(v);
        return *this;
    }
    // Length byte then Latin-1 text.
    Bytes& str(int offset, const QString& text) {
        const QByteArray latin = text.toLatin1();
        u8(offset, std::uint8_t(latin.size()));
        grow(offset + 1 + latin.size());
        std::memcpy(data_.data() + offset + 1, latin.constData(), latin.size());
        return *this;
    }
    operator QByteArray() const { return data_; }
    const QByteArray& data() const { return data_; }

private:
    void grow(int size) {
        if (data_.size() < size) data_.resize(size, '\0');
    }
    QByteArray data_;
};

inline QByteArray VersionBytes(double version) {
    return Bytes(8).f64(0, version);
}

// A temporary program folder with res/ and user/.
class TempRoot {
public:
    TempRoot();
    QString path() const { return dir_.path(); }
    void write(const QString& relative, const QByteArray& content) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;

private:
    QTemporaryDir dir_;
};
