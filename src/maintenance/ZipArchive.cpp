/*
 * Loads libarchive on first use and builds two kinds of byte source on it: a range of a plain
 * file, and the inflated data of one zip entry. ZipArchive::Open reads every header once to list
 * names and sizes. OpenEntry returns an EntrySource that, on its first Read, opens its own reader
 * on the same path, walks the headers to the matching name and then streams blocks. The table of
 * library functions is shared by the whole process and filled once. Each reader owns one
 * libarchive handle. libarchive's fault messages are turned into short texts that name the entry.
 */
#include "maintenance/ZipArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <QLibrary>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
// The block size passed to archive_read_open_filename: 256 KiB.
constexpr std::size_t kBlock = 256 * 1024;

// libarchive, loaded when the first zip is opened: the programs do not map it and the
// libraries it brings at every start, for the one command that reads a zip.
#define VEXILON_LIBARCHIVE_FUNCTIONS(F)         \
    F(archive_read_new)                         \
    F(archive_read_free)                        \
    F(archive_read_support_format_zip_seekable) \
    F(archive_read_open_filename)               \
    F(archive_error_string)                     \
    F(archive_read_next_header)                 \
    F(archive_read_data_block)                  \
    F(archive_read_data_skip)                   \
    F(archive_entry_pathname_utf8)              \
    F(archive_entry_pathname)                   \
    F(archive_entry_is_data_encrypted)          \
    F(archive_entry_size_is_set)                \
    F(archive_entry_size)

// The library's functions, under their own names.
struct LibArchive {
// Each listed name becomes a field typed as a pointer to that libarchive function, so this struct
// and the resolve step below follow the one list.
#define VEXILON_DECLARE(name) decltype(&::name) name;
    VEXILON_LIBARCHIVE_FUNCTIONS(VEXILON_DECLARE)
#undef VEXILON_DECLARE
};

// The library's functions, or null with *error saying why it cannot be loaded.
const LibArchive* Archive(QString* error) {
    // Loading runs once per process. Later calls only read loaded and fault, so a failed load is
    // not tried again and every caller gets the same text.
    static std::once_flag once;
    static LibArchive functions;
    static const LibArchive* loaded = nullptr;
    static QString fault;
    // Never unloaded: readers may be open until the program ends.
    static QLibrary* library = nullptr;
    std::call_once(once, [] {
        // With a version number, QLibrary looks for that major version of the library, such as
        // libarchive.so.13.
        library = new QLibrary(QStringLiteral("archive"), 13);
        if (!library->load()) {
            fault = QStringLiteral("libarchive cannot be loaded: ") + library->errorString();
            return;
        }
        // Every listed function must resolve; if any is missing, loaded stays null, so no caller
        // gets a half-filled table.
        bool complete = true;
#define VEXILON_RESOLVE(name)                                                      \
    functions.name = reinterpret_cast<decltype(&::name)>(library->resolve(#name)); \
    complete = complete && functions.name;
        VEXILON_LIBARCHIVE_FUNCTIONS(VEXILON_RESOLVE)
#undef VEXILON_RESOLVE
        if (complete)
            loaded = &functions;
        else
            fault = QStringLiteral("libarchive cannot be loaded: ") + library->fileName() +
                    QStringLiteral(" lacks a function Vexilon needs");
    });
    // error may be null; after any failed load, every call returns null.
    if (!loaded && error) *error = fault;
    return loaded;
}

// A fault in opening or seeking is kept, and the first Read returns -1 with it.
class FileSource : public ByteSource {
public:
    // length < 0: to the end of the file.
    FileSource(const QString& path, qint64 offset, qint64 length) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            error_ = file_.errorString();
            return;
        }
        if (offset > 0 && !file_.seek(offset)) error_ = file_.errorString();
        // For a 1000-byte file from offset 200 with length -1, left_ is 800. Read never asks for
        // more than left_, so it returns 0 once the range is used up.
        left_ = length < 0 ? file_.size() - offset : length;
        size_ = left_;
    }
    qint64 Read(char* data, qint64 max) override {
        if (!error_.isEmpty()) return -1;
        const qint64 n = file_.read(data, std::min(max, left_));
        if (n < 0) {
            error_ = file_.errorString();
            return n;
        }
        left_ -= n;
        return n;
    }
    QString Error() const override { return error_; }
    qint64 TotalSize() const override { return size_; }

private:
    QFile file_;
    QString error_;
    qint64 left_ = 0;
    qint64 size_ = 0;
};

// One libarchive reader of a zip through its central directory, so that a file cut short
// is refused at once and entries are skipped by seeking.
struct ArchiveReader {
    // Members are set up in declaration order: loadError must come before api so that Archive can
    // fill it, and api before a.
    QString loadError;
    const LibArchive* api = Archive(&loadError);
    archive* a = api ? api->archive_read_new() : nullptr;
    ~ArchiveReader() {
        if (a) api->archive_read_free(a);
    }
    ArchiveReader() = default;
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // Only the seekable zip reader is enabled, so other archive formats are not accepted.
    bool Open(const QString& path) {
        if (!a) return false;
        api->archive_read_support_format_zip_seekable(a);
        return api->archive_read_open_filename(a, QFile::encodeName(path).constData(), kBlock) ==
               ARCHIVE_OK;
    }
    QString Error() const {
        // Without a handle, the load fault is the text to give; the generic text covers
        // archive_read_new returning null after a good load.
        if (!a) return loadError.isEmpty() ? QStringLiteral("libarchive failed") : loadError;
        const char* text = api->archive_error_string(a);
        return text ? QString::fromUtf8(text).trimmed() : QStringLiteral("unknown fault");
    }
};

// Takes the UTF-8 name first, then the raw name (also decoded as UTF-8), else an empty string.
QString EntryName(const LibArchive& api, archive_entry* entry) {
    const char* name = api.archive_entry_pathname_utf8(entry);
    if (!name) name = api.archive_entry_pathname(entry);
    return name ? QString::fromUtf8(name) : QString();
}

// One entry's data, checked against the directory's size; libarchive checks the CRC.
class EntrySource : public ByteSource {
public:
    // Nothing is opened here: Start runs on the first Read, so an entry that cannot be read fails
    // there.
    EntrySource(const QString& path, const ZipEntry& entry) : path_(path), entry_(entry) {}
    // Copies from the current block and fetches more blocks as needed. A warning that came with
    // the last block is held back: the call that still returns bytes stops at them, and the next
    // call, with nothing pending, returns -1 with the warning.
    qint64 Read(char* data, qint64 max) override {
        if (!error_.isEmpty()) return -1;
        if (!started_ && !Start()) return -1;
        qint64 n = 0;
        while (n < max) {
            if (pendingSize_ == 0) {
                // Stops at the end of the entry, or before a held warning once some bytes have
                // been copied in this call.
                if (ended_ || (n > 0 && !warning_.isEmpty())) break;
                if (!warning_.isEmpty()) return Refuse();
                if (!NextBlock()) return -1;
                continue;
            }
            const qint64 take = std::min<qint64>(max - n, static_cast<qint64>(pendingSize_));
            std::memcpy(data + n, pending_, static_cast<std::size_t>(take));
            pending_ += take;
            pendingSize_ -= static_cast<std::size_t>(take);
            n += take;
        }
        if (n == 0 && !warning_.isEmpty()) return Refuse();
        return n;
    }
    QString Error() const override { return error_; }
    // entry_.Size is -1 when not known; that is reported as 0.
    qint64 TotalSize() const override { return std::max<qint64>(0, entry_.Size); }

private:
    qint64 Fail(const QString& what) {
        error_ = QStringLiteral("the zip entry ") + entry_.Name + QLatin1Char(' ') + what;
        return -1;
    }
    bool Stop(const QString& what) {
        Fail(what);
        return false;
    }
    // A fault libarchive found at the end of the entry, once its bytes are handed out.
    qint64 Refuse() { return Fail(warning_); }
    // Opens a fresh reader and compares each header's full stored name with the entry's; a warning
    // on another entry is passed over.
    bool Start() {
        started_ = true;
        if (!reader_.Open(path_)) return Stop(QStringLiteral("cannot be read: ") + reader_.Error());
        archive_entry* entry = nullptr;
        for (;;) {
            const int r = reader_.api->archive_read_next_header(reader_.a, &entry);
            if (r == ARCHIVE_EOF) return Stop(QStringLiteral("is missing"));
            // Codes below ARCHIVE_WARN (ARCHIVE_FAILED, ARCHIVE_FATAL) end the search.
            if (r < ARCHIVE_WARN) return Stop(QStringLiteral("cannot be read: ") + reader_.Error());
            if (EntryName(*reader_.api, entry) != entry_.Name) continue;
            // Such as a compression method libarchive does not know.
            if (r == ARCHIVE_WARN)
                return Stop(QStringLiteral("cannot be read: ") + reader_.Error());
            break;
        }
        if (reader_.api->archive_entry_is_data_encrypted(entry))
            return Stop(QStringLiteral("is encrypted"));
        // The size from this header replaces the listed one, so the check at the end uses what
        // this reader saw.
        if (reader_.api->archive_entry_size_is_set(entry))
            entry_.Size = reader_.api->archive_entry_size(entry);
        return true;
    }
    // At EOF, the bytes produced are compared with the known size: 900 produced against a
    // directory size of 1000 gives "holds 900 bytes, not the 1000 its directory gives". A block
    // that comes with a warning is handed out first.
    bool NextBlock() {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int r = reader_.api->archive_read_data_block(reader_.a, &block, &size, &offset);
        if (r == ARCHIVE_EOF) {
            ended_ = true;
            if (entry_.Size >= 0 && produced_ != static_cast<std::uint64_t>(entry_.Size))
                return Stop(SizeFault());
            return true;
        }
        pending_ = static_cast<const char*>(block);
        // On a failure, the block pointer is not used, so nothing is pending.
        pendingSize_ = r >= ARCHIVE_WARN ? size : 0;
        produced_ += pendingSize_;
        if (r == ARCHIVE_OK) return true;
        // The last block of the entry comes with what is wrong with it.
        if (r == ARCHIVE_WARN && entry_.Size >= 0 &&
            produced_ != static_cast<std::uint64_t>(entry_.Size))
            warning_ = SizeFault();
        else
            warning_ = Describe(reader_.Error());
        // A failure, or a warning with no bytes to hand out first, is reported at once.
        if (r < ARCHIVE_WARN || pendingSize_ == 0) return Stop(warning_);
        return true;
    }
    QString SizeFault() const {
        return QStringLiteral("holds %1 bytes, not the %2 its directory gives")
            .arg(produced_)
            .arg(entry_.Size);
    }
    // Matches fragments of libarchive's messages; "runcated" and "remature" match both
    // capitalisations of the first letter.
    static QString Describe(const QString& fault) {
        if (fault.contains(QLatin1String("CRC"))) return QStringLiteral("fails its checksum");
        if (fault.contains(QLatin1String("decompression failed")))
            return QStringLiteral("cannot be inflated: its data is damaged");
        if (fault.contains(QLatin1String("runcated")) || fault.contains(QLatin1String("remature")))
            return QStringLiteral("is cut short");
        return QStringLiteral("cannot be read: ") + fault;
    }

    QString path_;
    ZipEntry entry_;
    // Each source has its own reader and handle, so several entries can be read at once, each
    // opening the file anew.
    ArchiveReader reader_;
    QString error_;
    QString warning_;
    bool started_ = false;
    bool ended_ = false;
    const char* pending_ = nullptr;
    std::size_t pendingSize_ = 0;
    // Counted when a block arrives, not when its bytes are copied out.
    std::uint64_t produced_ = 0;
};
}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const QString& path) {
    return std::make_unique<FileSource>(path, 0, -1);
}

std::unique_ptr<ByteSource> OpenFileSource(const QString& path, qint64 offset, qint64 length) {
    return std::make_unique<FileSource>(path, offset, length);
}

// State is cleared first, so a failed Open leaves no entries from an earlier file.
bool ZipArchive::Open(const QString& path) {
    path_ = path;
    entries_.clear();
    error_.clear();
    // Opening with QFile first gives the system's reason, such as a missing file or no permission,
    // rather than libarchive's.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = file.errorString();
        return false;
    }
    file.close();
    ArchiveReader reader;
    if (!reader.api) {
        error_ = reader.loadError;
        return false;
    }
    if (!reader.Open(path)) {
        error_ = QStringLiteral("it is not a zip file");
        return false;
    }
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = reader.api->archive_read_next_header(reader.a, &entry);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) {
            // Nothing read yet: no zip's central directory was found.
            error_ = entries_.empty()
                         ? QStringLiteral("it is not a zip file")
                         : QStringLiteral("its directory cannot be read: ") + reader.Error();
            // Entries already listed are dropped, so a failed Open always leaves the list empty.
            entries_.clear();
            return false;
        }
        ZipEntry e;
        e.Name = EntryName(*reader.api, entry);
        // Otherwise Size stays -1.
        if (reader.api->archive_entry_size_is_set(entry))
            e.Size = reader.api->archive_entry_size(entry);
        entries_.push_back(std::move(e));
        // An entry's data is skipped, not inflated.
        reader.api->archive_read_data_skip(reader.a);
    }
    return true;
}

// The exact name wins; otherwise "data.csv" matches "export/data.csv" but not "olddata.csv". Among
// several folders, the first in directory order is taken.
const ZipEntry* ZipArchive::Find(const QString& fileName) const {
    for (const ZipEntry& e : entries_)
        if (e.Name == fileName) return &e;
    const QString inFolder = QLatin1Char('/') + fileName;
    for (const ZipEntry& e : entries_)
        if (e.Name.endsWith(inFolder)) return &e;
    return nullptr;
}

// The entry is copied and the path kept, so the source does not refer to this ZipArchive
// afterwards.
std::unique_ptr<ByteSource> ZipArchive::OpenEntry(const ZipEntry& entry) const {
    return std::make_unique<EntrySource>(path_, entry);
}
