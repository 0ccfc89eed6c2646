#pragma once
// Byte-level reading and writing of the fixed-layout record files: little-endian
// numbers and short strings at explicit offsets, the versioned framing (a Double
// version, then records to the end of the file) and writing a file in one step.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

class Messages;

// A read-only view of one whole record.
class RecordView {
public:
    RecordView() = default;
    explicit RecordView(QByteArray bytes) : bytes_(std::move(bytes)) {}
    std::int32_t i32(int offset) const;
    double f64(int offset) const;
    std::uint8_t u8(int offset) const;
    bool boolean(int offset) const { return u8(offset) != 0; }
    // A short string of `width` characters at offset: a length byte (clamped to the
    // width) then Latin-1 characters.
    QString shortString(int offset, int width) const;
    qsizetype size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
};

// A cursor over a whole file's content.
class RecordReader {
public:
    explicit RecordReader(QByteArray data = {}) : data_(std::move(data)) {}
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    // Takes the next `size` bytes as one record. Returns false, and leaves the position,
    // when fewer bytes are left.
    bool next(qsizetype size, RecordView* record);

private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

// Hands every record of `size` bytes from the reader's position to the end of the data
// to `onRecord`. When the data ends inside a record, shows `cutMessage` and returns
// false; the records before it have been handed on.
bool ReadRecordsToEnd(RecordReader& reader, int size, const QString& cutMessage, Messages& messages,
                      const std::function<void(const RecordView&)>& onRecord);

// Builds one record of a fixed size; bytes not set (padding, filler) stay zero.
class RecordWriter {
public:
    explicit RecordWriter(int size) : bytes_(size, '\0') {}
    void setI32(int offset, std::int32_t value);
    void setF64(int offset, double value);
    void setU8(int offset, std::uint8_t value);
    void setBool(int offset, bool value) { setU8(offset, value ? 1 : 0); }
    // Cut to `width` characters; characters outside Latin-1 become '?'.
    void setShortString(int offset, int width, const QString& text);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

QByteArray EncodeDouble(double value);

// The folder of the executable, without a trailing separator; messages name it.
QString ProgramFolder();

// "Unable to locate the file <program folder>/<folder>/<fileName>."
QString MissingFileMessage(const QString& folder, const QString& fileName);

// Reads root/folder/fileName whole. When the file is missing, shows the missing-file
// message and returns false.
bool ReadDataFile(const QString& root, const QString& folder, const QString& fileName,
                  Messages& messages, QByteArray* content);

// Reads the 8-byte version and checks it against the accepted versions (version × 100,
// rounded). Shows the version messages for `fileName` and returns 0 on failure.
int ReadVersion(RecordReader& reader, const QString& fileName, Messages& messages,
                std::initializer_list<int> accepted);

// Writes the content in one step, replacing the file; where the folder takes no new
// file but the file is writable, the file is written in place instead. A failure shows
// WriteFailureMessage in an error box and returns false (the old file stays intact when
// it was written in one step).
bool WriteDataFile(const QString& root, const QString& folder, const QString& fileName,
                   const QByteArray& content, Messages& messages);

// "Unable to write the file <absolute path>: <reason>"
QString WriteFailureMessage(const QString& path, const QString& reason);

// The same for a file named by its path; its folder must exist.
bool WriteFileInOneStep(const QString& path, const QByteArray& content, Messages& messages);

QString DataFilePath(const QString& root, const QString& folder, const QString& fileName);
