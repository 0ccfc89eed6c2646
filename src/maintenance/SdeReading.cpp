#include "maintenance/SdeReading.h"

#include <pthread.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <type_traits>

#include "maintenance/LineReader.h"
#include "platform/BulkHeap.h"

namespace {
// A file of the folder is read in pieces of about this size, cut at line ends: enough of
// them that the threads end together, whatever else the machine does meanwhile.
constexpr qint64 kPieceBytes = 4 << 20;
constexpr unsigned kMaxThreads = 4;
// The lines are parsed where the reader holds them.
static_assert(LineReader::kReadablePast >= kSdeLinePadding);

// Where the first line after `at` starts, or -1 when none does.
qint64 LineStartAfter(QFile& file, qint64 at) {
    if (!file.seek(at)) return -1;
    char chunk[4096];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n <= 0) return -1;
        if (const void* newline = std::memchr(chunk, '\n', static_cast<std::size_t>(n)))
            return at + (static_cast<const char*>(newline) - chunk) + 1;
        at += n;
    }
}

// The offsets at which the file's pieces start.
std::vector<qint64> PieceStarts(const QString& path, qint64 size) {
    std::vector<qint64> starts{0};
    QFile file(path);
    if (size < 2 * kPieceBytes || !file.open(QIODevice::ReadOnly)) return starts;
    for (qint64 at = kPieceBytes; at < size - kPieceBytes / 2; at = starts.back() + kPieceBytes) {
        const qint64 next = LineStartAfter(file, at);
        if (next <= starts.back() || next >= size) break;
        starts.push_back(next);
    }
    return starts;
}

// The entries of a table read in parts, where an entry of a later part wins over one of
// the same key: the export's later line is the one that counts. From the last part back,
// each moves in only the entries not yet there.
template <typename Map>
Map MergeLaterWins(const std::vector<Map*>& parts) {
    Map merged;
    if (parts.empty()) return merged;
    merged.swap(*parts.back());
    for (auto part = parts.rbegin() + 1; part != parts.rend(); ++part) merged.merge(**part);
    return merged;
}
}  // namespace

// A file, or a share of its lines, with what was read of it.
struct SdePiece {
    SdeTable Table = SdeTable::Build;
    const char* FileName = "";
    std::size_t Order = 0;    // in the files' order, a file's pieces one after another
    bool NeedsTypes = false;  // the dogma: read once every type is
    qint64 Offset = 0;
    qint64 Length = -1;  // -1: to the end
    qint64 Size = 0;
    bool Claimed = false;
    SdeData Data;
    std::int64_t Lines = 0;
    bool Failed = false;
    QString Error;
    std::int64_t ErrorLine = 0;  // within the piece; 0 when the fault is no line's
    std::atomic<qint64> Bytes{0};
};

SdeReading::SdeReading(const QString& path)
    : failedOrder_(std::numeric_limits<std::size_t>::max()) {
    const QFileInfo input(path);
    if (input.isDir()) {
        folder_ = path;
    } else if (!input.exists()) {
        openError_ = path + QStringLiteral(": no such file or folder");
        return;
    } else {
        isZip_ = true;
        if (!zip_.Open(path)) {
            openError_ = input.fileName() + QStringLiteral(": ") + zip_.Error();
            return;
        }
    }
    threadCount_ = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    for (const SdeTableFile& file : SdeTableFiles()) {
        const QString name = QString::fromLatin1(file.FileName);
        const ZipEntry* entry = isZip_ ? zip_.Find(name) : nullptr;
        const QString filePath = QDir(folder_).filePath(name);
        const bool present = isZip_ ? entry != nullptr : QFileInfo::exists(filePath);
        if (!present) {
            if (file.Optional) {
                missing_.push_back(name);
                continue;
            }
            // Every file first: a missing one would otherwise be found after minutes.
            openError_ = name + QStringLiteral(": missing from ") + input.fileName();
            pieces_.clear();
            return;
        }
        const qint64 size = isZip_ ? std::max<qint64>(0, entry->Size) : QFileInfo(filePath).size();
        const std::vector<qint64> starts =
            isZip_ ? std::vector<qint64>{0} : PieceStarts(filePath, size);
        for (std::size_t k = 0; k < starts.size(); ++k) {
            auto piece = std::make_unique<SdePiece>();
            piece->Table = file.Table;
            piece->FileName = file.FileName;
            piece->Order = pieces_.size();
            piece->NeedsTypes = file.Table == SdeTable::TypeDogma;
            piece->Offset = starts[k];
            const qint64 end = k + 1 < starts.size() ? starts[k + 1] : size;
            piece->Length = starts.size() > 1 ? end - starts[k] : -1;
            piece->Size = end - starts[k];
            totalBytes_ += piece->Size;
            if (file.Table == SdeTable::Types) ++typesLeft_;
            pieces_.push_back(std::move(piece));
        }
    }
}

SdeReading::~SdeReading() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    typesMergedCondition_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void SdeReading::Start() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!openError_.isEmpty() || !threads_.empty() || stop_) return;
    const std::size_t count = std::max<std::size_t>(1, std::min(threadCount_, pieces_.size()));
    working_ = count;
    for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

void SdeReading::NotifyWhenDone(QObject* context, std::function<void()> done) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!threads_.empty() && working_ == 0) {
        QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
        return;
    }
    doneContext_ = context;
    done_ = std::move(done);
}

bool SdeReading::Done() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !threads_.empty() && working_ == 0;
}

qint64 SdeReading::BytesRead() const {
    qint64 bytes = 0;
    for (const auto& piece : pieces_) bytes += piece->Bytes.load(std::memory_order_relaxed);
    return bytes;
}

void SdeReading::Work() {
    pthread_setname_np(pthread_self(), "sde-reader");
    BulkHeap::JoinThread();
    while (SdePiece* piece = Claim()) {
        Read(*piece);
        Finish(*piece);
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (--working_ == 0 && done_) {
        if (doneContext_)
            QMetaObject::invokeMethod(doneContext_.data(), std::move(done_), Qt::QueuedConnection);
        done_ = nullptr;
    }
}

SdePiece* SdeReading::Claim() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stop_) return nullptr;
        SdePiece* biggest = nullptr;
        bool waiting = false;
        for (const auto& piece : pieces_) {
            if (piece->Claimed) continue;
            if (piece->NeedsTypes && !typesMerged_) {
                waiting = true;
                continue;
            }
            if (!biggest || piece->Size > biggest->Size) biggest = piece.get();
        }
        if (biggest) {
            biggest->Claimed = true;
            return biggest;
        }
        if (!waiting) return nullptr;
        // Only the dogma is left, and the types are still being read.
        typesMergedCondition_.wait(lock);
    }
}

bool SdeReading::Stopped(const SdePiece& piece) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return stop_ || failedOrder_ < piece.Order;
}

void SdeReading::Read(SdePiece& piece) {
    if (Stopped(piece)) return;
    const QString name = QString::fromLatin1(piece.FileName);
    std::unique_ptr<ByteSource> source =
        isZip_ ? zip_.OpenEntry(*zip_.Find(name))
               : OpenFileSource(QDir(folder_).filePath(name), piece.Offset, piece.Length);
    if (piece.NeedsTypes) piece.Data.Earlier = &types_;
    // One buffer for all the pieces a thread reads.
    thread_local LineBuffer buffer;
    LineReader reader(std::move(source), &buffer);
    std::string_view line;
    // A fault found before this many lines more is still reported if another piece fails.
    constexpr int kStopCheckLines = 64;
    try {
        int sinceCheck = 0;
        while (reader.Next(&line)) {
            ReadSdeLine(piece.Table, line, reader.LineNumber(), piece.Data, true);
            piece.Bytes.store(reader.BytesRead(), std::memory_order_relaxed);
            if (++sinceCheck == kStopCheckLines) {
                sinceCheck = 0;
                if (Stopped(piece)) return;
            }
        }
        if (!reader.Error().isEmpty()) {
            piece.Failed = true;
            piece.Error = reader.Error();
        }
    } catch (const JsonError& e) {
        piece.Failed = true;
        piece.Error = QString::fromStdString(e.Text);
        piece.ErrorLine = reader.LineNumber();
    } catch (const std::exception& e) {
        piece.Failed = true;
        piece.Error = QString::fromLocal8Bit(e.what());
    }
    piece.Lines = reader.LineNumber();
}

void SdeReading::Finish(SdePiece& piece) {
    bool lastTypes = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (piece.Failed) failedOrder_ = std::min(failedOrder_, piece.Order);
        lastTypes = piece.Table == SdeTable::Types && --typesLeft_ == 0;
    }
    if (!lastTypes) return;
    // The last piece of the types merges them for the dogma, outside the lock, while the
    // other threads go on with the other tables.
    MergeTypes();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        typesMerged_ = true;
    }
    typesMergedCondition_.notify_all();
}

void SdeReading::MergeTypes() {
    std::vector<std::unordered_map<std::int32_t, SdeType>*> parts;
    for (const auto& piece : pieces_)
        if (piece->Table == SdeTable::Types) parts.push_back(&piece->Data.Types);
    types_.Types = MergeLaterWins(parts);
}

std::int64_t SdeReading::LinesBefore(const SdePiece& piece) const {
    std::int64_t lines = 0;
    for (const auto& earlier : pieces_)
        if (earlier->Order < piece.Order && earlier->Table == piece.Table) lines += earlier->Lines;
    return lines;
}

QString SdeReading::Error() const {
    for (const auto& piece : pieces_) {
        if (!piece->Failed) continue;
        const QString where =
            piece->ErrorLine > 0
                ? QLatin1Char(':') + QString::number(LinesBefore(*piece) + piece->ErrorLine)
                : QString();
        return QString::fromLatin1(piece->FileName) + where + QStringLiteral(": ") + piece->Error;
    }
    return {};
}

SdeData SdeReading::TakeData() {
    // The parts of each table, in the files' order.
    auto parts = [&](SdeTable table, auto member) {
        std::vector<std::remove_reference_t<decltype(SdeData().*member)>*> found;
        for (const auto& piece : pieces_)
            if (piece->Table == table) found.push_back(&(piece->Data.*member));
        return found;
    };
    SdeData data;
    data.Types = std::move(types_.Types);
    data.Categories = MergeLaterWins(parts(SdeTable::Categories, &SdeData::Categories));
    data.Groups = MergeLaterWins(parts(SdeTable::Groups, &SdeData::Groups));
    data.MarketGroups = MergeLaterWins(parts(SdeTable::MarketGroups, &SdeData::MarketGroups));
    data.Decryptors = MergeLaterWins(parts(SdeTable::TypeDogma, &SdeData::Decryptors));
    data.SolarSystems = MergeLaterWins(parts(SdeTable::SolarSystems, &SdeData::SolarSystems));
    for (const auto& piece : pieces_) {
        SdeData& part = piece->Data;
        if (piece->Table == SdeTable::Build) {
            data.BuildNumber = part.BuildNumber;
            data.ReleaseDate = std::move(part.ReleaseDate);
        } else if (piece->Table == SdeTable::Blueprints) {
            const std::int64_t before = LinesBefore(*piece);
            for (SdeBlueprint& bp : part.Blueprints) {
                bp.Line += before;
                data.Blueprints.push_back(std::move(bp));
            }
            part.Blueprints.clear();
        }
    }
    return data;
}
