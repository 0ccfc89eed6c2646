#pragma once
// Reading a zip file entry by entry, streamed, through libarchive: the central directory
// says which entries it holds, and an entry is read in chunks, never whole and never
// unpacked to disk. Reaching an entry skips the others' data without inflating it.
// Refused: a file that is not a zip (or has lost its central directory), encrypted
// entries, and an entry that cannot be inflated, is cut short, or whose size or checksum
// differs from the directory's.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct ZipEntry {
    QString Name;            // as stored, with '/' between folders
    std::int64_t Size = -1;  // -1: not known
};

// Something that hands out bytes in chunks: a plain file or a zip entry.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `max` bytes into `data`; 0 at the end, -1 on a fault (Error() says which).
    virtual qint64 Read(char* data, qint64 max) = 0;
    virtual QString Error() const = 0;
    // The bytes it holds in all, for progress (0 when not known).
    virtual qint64 TotalSize() const = 0;
};

class ZipArchive {
public:
    // False with Error() when the file cannot be read or is not a zip.
    bool Open(const QString& path);
    QString Error() const { return error_; }
    const std::vector<ZipEntry>& Entries() const { return entries_; }
    // The entry of that file name at the zip's root, else the first in any folder; none
    // when it holds no such file.
    const ZipEntry* Find(const QString& fileName) const;
    // A reader of the entry's content. Its first Read fails when the entry cannot be
    // read (encrypted, a method libarchive does not know).
    std::unique_ptr<ByteSource> OpenEntry(const ZipEntry& entry) const;

private:
    QString path_;
    QString error_;
    std::vector<ZipEntry> entries_;
};

// A plain file as a byte source.
std::unique_ptr<ByteSource> OpenFileSource(const QString& path);
// The `length` bytes of a plain file from `offset` on.
std::unique_ptr<ByteSource> OpenFileSource(const QString& path, qint64 offset, qint64 length);
