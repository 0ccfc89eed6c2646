/*
 * Reads and writes the program's fixed-size binary data files: RecordReader slices content into
 * bounds-checked RecordViews, RecordWriter fills little-endian fields, and ReadVersion checks the
 * leading double header. ReadDataFile remembers each file's bytes in LastRead; a later
 * LoadFailureText marks that load failed and, for files written back, schedules a .damaged copy in
 * PendingCopies. Writes through WriteDataFile, WriteDataFiles and WriteFileInOneStep pass
 * KeepPendingCopy first, so those bytes are saved before the file is overwritten.
 * KeepAsReadWhileUnchanged lets a save put back the exact bytes read when the store would write
 * just what it loaded. This state lives in function-local statics shared by all calls.
 */
#include "catalogue/RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <thread>

#include "catalogue/Vocabulary.h"
#include "platform/BulkHeap.h"
#include "platform/Messages.h"

// An offset whose four bytes do not fit gives 0; e.g. offset 133 in a 136-byte view would need
// bytes 133 to 136 and returns 0.
std::int32_t RecordView::i32(int offset) const {
    if (offset < 0 || offset + 4 > bytes_.size()) return 0;
    return qFromLittleEndian<std::int32_t>(bytes_.constData() + offset);
}

// Reads the bits as a little-endian integer and copies them into a double, so the byte order on
// disk is the same on any host; an offset that does not fit gives 0.0.
double RecordView::f64(int offset) const {
    if (offset < 0 || offset + 8 > bytes_.size()) return 0.0;
    const quint64 bits = qFromLittleEndian<quint64>(bytes_.constData() + offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint8_t RecordView::u8(int offset) const {
    if (offset < 0 || offset >= bytes_.size()) return 0;
    return static_cast<std::uint8_t>(bytes_.at(offset));
}

// A length byte followed by the characters as Latin-1; the length is clamped to width and to the
// bytes left, so a damaged length byte of 200 with width 100 yields 100 characters and never reads
// past the view.
QString RecordView::shortString(int offset, int width) const {
    int length = u8(offset);
    if (length > width) length = width;
    const int available = static_cast<int>(bytes_.size()) - offset - 1;
    if (length > available) length = std::max(0, available);
    return QString::fromLatin1(bytes_.constData() + offset + 1, length);
}

// Moves the position only on success, so a failed call leaves it at the start of the short tail.
bool RecordReader::next(qsizetype size, RecordView* record) {
    if (size < 0 || remaining() < size) return false;
    *record = RecordView::Within(data_, pos_, size);
    pos_ += size;
    return true;
}

// A trailing piece shorter than size reports cutMessage through LoadFailureText and returns false;
// the whole records before it have already gone to onRecord.
bool ReadRecordsToEnd(RecordReader& reader, int size, const DataFile& file,
                      const QString& cutMessage, Messages& messages,
                      const std::function<void(const RecordView&)>& onRecord) {
    RecordView view;
    while (!reader.atEnd()) {
        if (!reader.next(size, &view)) {
            messages.error(LoadFailureText(file, cutMessage));
            return false;
        }
        onRecord(view);
    }
    return true;
}

// Unlike ReadRecordsToEnd it reports nothing: false means fewer than count records remained, after
// those that fit were handled; a count of zero or less succeeds at once.
bool ReadCountedRecords(RecordReader& reader, int size, std::int64_t count,
                        const std::function<void(const RecordView&)>& onRecord) {
    RecordView view;
    for (std::int64_t i = 0; i < count; ++i) {
        if (!reader.next(size, &view)) return false;
        onRecord(view);
    }
    return true;
}

void RecordWriter::setI32(int offset, std::int32_t value) {
    qToLittleEndian<std::int32_t>(value, data_ + offset);
}

void RecordWriter::setF64(int offset, double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, data_ + offset);
}

void RecordWriter::setU8(int offset, std::uint8_t value) {
    data_[offset] = static_cast<char>(value);
}

// Writes the length byte, then at most width characters; é (U+00E9) is stored as byte 0xE9, while
// € (U+20AC) becomes '?'.
void RecordWriter::setShortString(int offset, int width, const QString& text) {
    // As QString::toLatin1 does, unit by unit, without a copy of the text.
    const int length = static_cast<int>(std::min<qsizetype>(text.size(), width));
    setU8(offset, static_cast<std::uint8_t>(length));
    char* out = data_ + offset + 1;
    for (int i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        out[i] = c > 0xFF ? '?' : static_cast<char>(c);
    }
}

// Each code point above U+00FF once, in order of first appearance; decoding to UCS-4 keeps a
// surrogate pair as one character.
QString CharactersOutsideLatin1(const QString& text) {
    QList<char32_t> found;
    for (const char32_t c : text.toUcs4())
        if (c > 0xFF && !found.contains(c)) found << c;
    return QString::fromUcs4(found.constData(), found.size());
}

// Empty when every character fits Latin-1; otherwise the message listing each other character
// once, separated by spaces.
QString ShortStringRefusal(const QString& name, const DataFile& file) {
    const QString outside = CharactersOutsideLatin1(name);
    if (outside.isEmpty()) return {};
    QStringList shown;
    for (const char32_t c : outside.toUcs4()) shown << QString::fromUcs4(&c, 1);
    return QStringLiteral(
               "The name \"%1\" cannot be saved: %2 holds only Latin-1 characters "
               "(the letters of Western European languages), not these: %3")
        .arg(name, file.RelativePath(), shown.join(QLatin1Char(' ')));
}

// The 8-byte little-endian form that ReadVersion reads back with f64; NamedRecordList writes its
// version header with it.
QByteArray EncodeDouble(double value) {
    RecordWriter w(8);
    w.setF64(0, value);
    return w.bytes();
}

namespace {
// Empty until SetProgramFolder sets it; once set it takes precedence in ProgramFolder.
QString& ChosenProgramFolder() {
    static QString folder;
    return folder;
}
}  // namespace

void SetProgramFolder(const QString& folder) {
    ChosenProgramFolder() = folder;
}

// True only when the value was NaN or infinite and has been replaced by 0.
bool ZeroIfNotFinite(double& value) {
    if (std::isfinite(value)) return false;
    value = 0.0;
    return true;
}

// The folder set by SetProgramFolder, else the executable's folder once a QCoreApplication exists,
// else the current directory.
QString ProgramFolder() {
    if (!ChosenProgramFolder().isEmpty()) return ChosenProgramFolder();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString MissingFileMessage(DataFolder folder, const QString& fileName) {
    return QStringLiteral("Unable to locate the file ") + ProgramFolder() + QLatin1Char('/') +
           DataFolderPrefix(folder) + fileName + QLatin1Char('.');
}

QString MissingFileMessage(const DataFile& file) {
    return MissingFileMessage(file.Folder, file.FileName());
}

QString ReadErrorMessage(const DataFile& file, const QString& detail) {
    return QStringLiteral("Error reading ") + file.FileName() + QStringLiteral(": ") + detail;
}

QString NonFiniteMessage(const DataFile& file) {
    return ReadErrorMessage(file,
                            QStringLiteral("a value that is not a finite number was read as 0."));
}

QString DataFilePath(const QString& root, DataFolder folder, const QString& fileName) {
    return QDir(root).filePath(DataFolderPrefix(folder) + fileName);
}

QString DataFilePath(const QString& root, const DataFile& file) {
    return DataFilePath(root, file.Folder, file.FileName());
}

namespace {
struct FileBytes {
    QString Path;  // absolute
    QByteArray Bytes;
};
// The last bytes read of each data file, by its path relative to the program folder.
QHash<QString, FileBytes>& LastRead() {
    static QHash<QString, FileBytes> files;
    return files;
}
// Files whose load gave a message and that have not been written over since: their bytes
// as read and where the copy goes, by absolute path.
QHash<QString, FileBytes>& PendingCopies() {
    // The key is the damaged original; the value's Path is where its .damaged copy goes.
    static QHash<QString, FileBytes> files;
    return files;
}

// Absolute paths of the files whose last load gave a message.
QSet<QString>& FailedLoads() {
    // KeepAsReadWhileUnchanged skips these paths, so bytes that failed to load are never written
    // back verbatim; RememberFileRead clears a path on its next read.
    static QSet<QString> paths;
    return paths;
}
// Files written back as read while their store is unchanged (KeepAsReadWhileUnchanged),
// by absolute path: the bytes read and what the store made of them.
struct KeptFile {
    // The exact bytes last read from disk.
    QByteArray AsRead;
    // What the store would write from them; a write of exactly these bytes is swapped for AsRead.
    QByteArray Loaded;
};
QHash<QString, KeptFile>& KeptAsRead() {
    static QHash<QString, KeptFile> files;
    return files;
}

// The static catalogue is written only in maintenance mode (and res/decryptors only by a
// maintenance tool); every other file is written back at exit or when its window closes.
bool WrittenBack(const DataFile& file) {
    // A match on folder and name with one of the four maintenance-only files returns
    // MaintenanceMode; any other file returns true.
    for (const DataFile& onlyInMaintenance :
         {DataFiles::NewItems, DataFiles::Locations, DataFiles::Regions, DataFiles::Decryptors})
        if (file.Folder == onlyInMaintenance.Folder &&
            file.FileName() == onlyInMaintenance.FileName())
            return MaintenanceMode;
    return true;
}

// Compares sizes before reading; a missing or unreadable file never matches.
bool SameBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

// Writes the pending copy of a file about to be written over; false (with its message)
// when the copy could not be made.
bool KeepPendingCopy(const QString& path, Messages& messages) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const auto it = PendingCopies().constFind(absolute);
    // Files with no pending copy may be written at once.
    if (it == PendingCopies().constEnd()) return true;
    // Skips writing when the copy on disk already holds these bytes.
    if (!SameBytes(it->Path, it->Bytes)) {
        QSaveFile copy(it->Path);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(it->Bytes) != it->Bytes.size() ||
            !copy.commit()) {
            messages.error(WriteFailureMessage(it->Path, copy.errorString()));
            return false;
        }
    }
    // Only a written or already present copy clears the entry, so after a failed copy the next
    // write tries again and is refused until it succeeds.
    PendingCopies().erase(it);
    return true;
}
}  // namespace

// Tries path.damaged, then path.damaged.2, .3 and on, taking the first name that is free or
// already holds these bytes; e.g. with Locations.dat.damaged holding other bytes the result is
// Locations.dat.damaged.2.
QString DamagedCopyPath(const QString& path, const QByteArray& bytes) {
    const QString base = path + QStringLiteral(".damaged");
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? base : base + QLatin1Char('.') + QString::number(n);
        if (!QFileInfo::exists(candidate) || SameBytes(candidate, bytes)) return candidate;
    }
}

// With no LastRead entry (the file was never read) the message is returned unchanged and no state
// moves; otherwise the path is marked failed and its keep-as-read entry dropped.
QString LoadFailureText(const DataFile& file, const QString& message) {
    const auto it = LastRead().constFind(file.RelativePath());
    if (it != LastRead().constEnd()) {
        FailedLoads().insert(it->Path);
        KeptAsRead().remove(it->Path);
    }
    // An empty file has nothing to keep.
    if (it == LastRead().constEnd() || it->Bytes.isEmpty() || !WrittenBack(file)) return message;
    // Chosen now so the message can name the copy; KeepPendingCopy writes it before the next write
    // of this file.
    const QString copy = DamagedCopyPath(it->Path, it->Bytes);
    PendingCopies().insert(it->Path, FileBytes{copy, it->Bytes});
    return message + QStringLiteral("\n\nThe file as it was read is kept in ") + copy +
           QStringLiteral(" before the program writes it again.");
}

// A missing or unopenable file reports its message and returns false, leaving content and the
// tracking state untouched.
bool ReadDataFile(const QString& root, const DataFile& dataFile, Messages& messages,
                  QByteArray* content) {
    QFile file(DataFilePath(root, dataFile));
    if (!file.exists()) {
        messages.error(MissingFileMessage(dataFile));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        messages.error(ReadErrorMessage(dataFile, file.errorString()));
        return false;
    }
    *content = file.readAll();
    // Each successful read resets the failure and keep-as-read state of the path.
    RememberFileRead(root, dataFile, *content);
    return true;
}

void RememberFileRead(const QString& root, const DataFile& file, const QByteArray& content) {
    const QString path = QFileInfo(DataFilePath(root, file)).absoluteFilePath();
    LastRead().insert(file.RelativePath(), FileBytes{path, content});
    FailedLoads().remove(path);
    KeptAsRead().remove(path);
}

// Must follow the read it refers to, since that read clears KeptAsRead; it does nothing when the
// last read was under another root, was never made or failed.
void KeepAsReadWhileUnchanged(const QString& root, const DataFile& file, const QByteArray& loaded) {
    const QString path = QFileInfo(DataFilePath(root, file)).absoluteFilePath();
    const auto read = LastRead().constFind(file.RelativePath());
    if (read == LastRead().constEnd() || read->Path != path || FailedLoads().contains(path)) return;
    KeptAsRead().insert(path, KeptFile{read->Bytes, loaded});
}

std::optional<RecordReader> OpenOptionalRecordFile(const QString& root, const DataFile& file,
                                                   Messages& messages, int version) {
    // An absent file is no error: none, with no message; a present file that cannot be read or has
    // another version reports that and also gives none.
    if (!QFileInfo::exists(DataFilePath(root, file))) return std::nullopt;
    QByteArray content;
    if (!ReadDataFile(root, file, messages, &content)) return std::nullopt;
    RecordReader reader(std::move(content));
    if (ReadVersion(reader, file, messages, {version}) != version) return std::nullopt;
    return reader;
}

// Returns the matching accepted number, or 0 after reporting the failure through LoadFailureText.
int ReadVersion(RecordReader& reader, const DataFile& file, Messages& messages,
                std::initializer_list<int> accepted) {
    RecordView header;
    // Fewer than eight bytes cannot hold the header.
    if (!reader.next(8, &header)) {
        messages.error(LoadFailureText(
            file, ReadErrorMessage(file, QStringLiteral("invalid version information."))));
        return 0;
    }
    const double version = header.f64(0);
    // Rounding absorbs float error: 0.41 * 100 is 40.99999999999999 and rounds to 41.
    const double scaled = std::round(version * 100.0);
    const int number =
        (std::isfinite(scaled) && std::fabs(scaled) < 1e9) ? static_cast<int>(scaled) : -1;
    for (int v : accepted) {
        if (v == number) return number;
    }
    messages.error(LoadFailureText(
        file, ReadErrorMessage(file, QStringLiteral("no suitable load function found."))));
    return 0;
}

namespace {
// Where a data file goes, with its folder made.
QString DataFileTarget(const QString& root, const DataFile& file) {
    // The folder name is relative to root and is created before the write.
    if (!file.FolderName().isEmpty()) QDir(root).mkpath(file.FolderName());
    return DataFilePath(root, file);
}

// The bytes to write: those read from the file when what would be written is what was
// loaded from them.
const QByteArray& AsReadWhenUnchanged(const KeptFile* kept, const QByteArray& content) {
    // Returns a reference, so whichever array is chosen must outlive the write; kept points into
    // KeptAsRead.
    return kept && kept->Loaded == content ? kept->AsRead : content;
}

const KeptFile* KeptFileAt(const QString& path) {
    // A pointer into the KeptAsRead hash: inserting into or removing from it may leave this
    // pointer dangling, so it is used before those maps change.
    const auto kept = KeptAsRead().constFind(QFileInfo(path).absoluteFilePath());
    return kept == KeptAsRead().constEnd() ? nullptr : &*kept;
}

QString WriteFileBytes(const QString& path, const QByteArray& content);
}  // namespace

// Goes through WriteFileInOneStep, so a pending damaged copy is written first and a failed copy
// stops the write.
bool WriteDataFile(const QString& root, const DataFile& file, const QByteArray& content,
                   Messages& messages) {
    const QString path = DataFileTarget(root, file);
    return WriteFileInOneStep(path, AsReadWhenUnchanged(KeptFileAt(path), content), messages);
}

// Prepares targets and pending copies on this thread, then writes each ready file on its own
// thread; false when any copy or write failed.
bool WriteDataFiles(const QString& root, const std::vector<DataFileContent>& files,
                    Messages& messages) {
    std::vector<QString> paths;
    std::vector<const KeptFile*> kept;
    std::vector<bool> ready;
    for (const DataFileContent& f : files) {
        paths.push_back(DataFileTarget(root, *f.File));
        kept.push_back(KeptFileAt(paths.back()));
        // Copies are made here one after another before any writer starts, so the writer threads
        // never touch the shared maps.
        ready.push_back(KeepPendingCopy(paths.back(), messages));
    }
    std::vector<QString> errors(files.size());
    {
        // The jthreads join when this block ends, before errors is read below.
        std::vector<std::jthread> writers;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (ready[i])
                writers.emplace_back([&, i] {
                    BulkHeap::JoinThread();
                    errors[i] =
                        WriteFileBytes(paths[i], AsReadWhenUnchanged(kept[i], files[i].Content()));
                });
    }
    bool written = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Goes on after a failure so every write error is shown; copy failures were already
        // reported by KeepPendingCopy.
        written = written && ready[i] && errors[i].isEmpty();
        if (!errors[i].isEmpty()) messages.error(errors[i]);
    }
    return written;
}

// Shows the absolute path whatever form the caller passed.
QString WriteFailureMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Unable to write the file ") + QFileInfo(path).absoluteFilePath() +
           QStringLiteral(": ") + reason;
}

namespace {

// Writes over the existing file itself; for a folder that takes no new file.
bool WriteInPlace(const QString& path, const QByteArray& content, QString* error) {
    QFile file(path);
    // A missing file returns false without setting error, so the caller keeps QSaveFile's open
    // error.
    if (!file.exists()) return false;
    // Truncates and overwrites the file itself, unlike QSaveFile's write to a new file that then
    // replaces it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

namespace {
// The write of WriteFileInOneStep without its messages: the failure's message, or nothing.
QString WriteFileBytes(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    // A folder that takes no new file (read-only, while the file itself is writable) would
    // make the save fail and the run's changes be lost: write the file in place then.
    // QSaveFile does so when the folder denies access; a folder that refuses the new file
    // otherwise (immutable, some network mounts) gets the same through WriteInPlace.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        QString error = file.errorString();
        // The open error is reported only when the in-place write also fails or the file does not
        // exist.
        if (WriteInPlace(path, content, &error)) return {};
        return WriteFailureMessage(path, error);
    }
    // An unfinished QSaveFile is discarded, so a failure leaves the old file intact.
    if (file.write(content) != content.size() || !file.commit())
        return WriteFailureMessage(path, file.errorString());
    // An empty string means the write succeeded.
    return {};
}
}  // namespace

bool WriteFileInOneStep(const QString& path, const QByteArray& content, Messages& messages) {
    // A failed pending copy refuses the write before the file is touched, so the bytes read are
    // not lost.
    if (!KeepPendingCopy(path, messages)) return false;
    const QString error = WriteFileBytes(path, content);
    if (error.isEmpty()) return true;
    messages.error(error);
    return false;
}
