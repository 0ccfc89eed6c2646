#pragma once
// Reading the tables of a static data export (the zip or a folder of its .jsonl files)
// into SdeData on threads of its own, one per core up to four. Each file of the zip is a
// piece, and a file of the folder is cut at line ends into pieces of a few megabytes; the
// biggest pieces go first, so that the threads end together. The dogma of the decryptors
// needs the types, so it is read once every piece of the types is, beside the pieces of the
// other tables still left. A fault stops the pieces that
// come after it in the files' order and lets those before it finish, so that the fault
// reported is always the first one of the export, named by its line in the whole file, as
// a reading in one go would find it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "maintenance/SdeTables.h"
#include "maintenance/ZipArchive.h"

struct SdePiece;

class SdeReading {
public:
    // Opens the input (the zip's directory) and finds its files; reads nothing yet.
    explicit SdeReading(const QString& path);
    // Stops the reading and waits for its threads.
    ~SdeReading();
    SdeReading(const SdeReading&) = delete;
    SdeReading& operator=(const SdeReading&) = delete;

    // Why the input cannot be read: "PATH: no such file or folder", the zip's fault, or
    // "blueprints.jsonl: missing from NAME". Empty when it opened.
    const QString& OpenError() const { return openError_; }
    // Starts the threads; only the first call counts, and none after a failed open.
    void Start();
    // Calls `done` on the thread of `context` once every thread has ended (soon, when that
    // has already happened); dropped when `context` is gone by then.
    void NotifyWhenDone(QObject* context, std::function<void()> done);
    bool Done() const;
    qint64 BytesRead() const;
    qint64 TotalBytes() const { return totalBytes_; }

    // Once Done(): the first fault of the export, as "types.jsonl:12: column 3: ..." or
    // "types.jsonl: <a fault of reading>", else empty.
    QString Error() const;
    // Once Done() without a fault: all that was read, each table in the order of its lines.
    SdeData TakeData();
    // The optional files the export lacks.
    const QStringList& Missing() const { return missing_; }

private:
    void Work();
    SdePiece* Claim();
    void Read(SdePiece& piece);
    void Finish(SdePiece& piece);
    bool Stopped(const SdePiece& piece) const;
    void MergeTypes();
    std::int64_t LinesBefore(const SdePiece& piece) const;

    bool isZip_ = false;
    ZipArchive zip_;
    QString folder_;
    QString openError_;
    QStringList missing_;
    qint64 totalBytes_ = 0;
    std::vector<std::unique_ptr<SdePiece>> pieces_;  // in the files' order
    std::size_t threadCount_ = 1;
    SdeData types_;  // every type once all its pieces are read: what the dogma looks up

    mutable std::mutex mutex_;
    std::condition_variable typesMergedCondition_;
    std::size_t typesLeft_ = 0;  // the pieces of the types not yet read
    bool typesMerged_ = false;
    bool stop_ = false;
    std::size_t failedOrder_;  // the first piece in the files' order that failed
    std::size_t working_ = 0;
    QPointer<QObject> doneContext_;
    std::function<void()> done_;
    std::vector<std::thread> threads_;
};
