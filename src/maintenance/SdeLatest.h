#pragma once
// Importing the newest build of today's static data from the export's site: latest.jsonl
// names the newest build; when it is newer than the folder's, its zip
// (eve-online-static-data-<build>-jsonl.zip) is downloaded into the program folder beside
// res/ and user/, checked to be a zip, and imported by SdeImport as a zip chosen by hand
// would be. The download goes to "<zip>.part" as it arrives; when it breaks off (network,
// time-out, Cancel, an answer cut short) the part is kept and the next run asks for the
// rest with a Range header, or starts over when the server sends the whole file again.
// A download that is no zip, too large, or redirected to another host is deleted. The
// zip is deleted after the import, except when the import was refused: then it is kept,
// and the next run (say with --force) imports it without downloading it again.

#include <QFile>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

#include "maintenance/DumpImport.h"
#include "maintenance/SdeImport.h"

class HttpCall;
class Vexilon;

enum class SdeLatestStatus { Idle, Running, UpToDate, Done, Failed, Refused, Aborted };

class SdeLatestImport : public QObject {
    Q_OBJECT
public:
    // Larger than any export so far (about 100 MB) by far, but bounded.
    static constexpr qint64 kMaxZipBytes = qint64(2) * 1024 * 1024 * 1024;

    SdeLatestImport(Vexilon& core, LargeDrop overwrite, QObject* parent = nullptr);
    ~SdeLatestImport() override;

    // finished() may come within Start, when the folder is refused at once.
    void Start();
    // Ends the request or the import under way; the part downloaded is kept.
    void Abort();
    bool IsRunning() const { return status_ == SdeLatestStatus::Running; }
    bool IsFinished() const {
        return status_ != SdeLatestStatus::Idle && status_ != SdeLatestStatus::Running;
    }
    SdeLatestStatus Status() const { return status_; }
    // Why it failed or was refused; that the folder is up to date; what it imported.
    const QString& Message() const { return message_; }
    // Of the import, when it ran.
    const SdeImportCounts& Counts() const { return counts_; }
    // The newest build latest.jsonl names (0 before it is read) and the folder's (0 for a
    // folder of the 2011 game).
    std::int32_t LatestBuild() const { return latest_; }
    std::int32_t FolderBuild() const { return folderBuild_; }
    // The zip's file name, once the newest build is known.
    QString ZipName() const;
    // The whole zip kept after a refused or cancelled import; empty when none was kept.
    const QString& KeptZip() const { return keptZip_; }
    // Where latest.jsonl and the zips are read.
    QUrl SiteUrl() const;

signals:
    void catalogueReplacing();
    void phaseStarted(const QString& text, int total);
    void advanced();
    // While the zip downloads: the bytes the file holds and its whole size (-1 unknown).
    void downloadProgress(qint64 received, qint64 total);
    void finished();

private:
    void End(SdeLatestStatus status, const QString& message);
    void LatestRead();
    void Download(bool resume);
    void Downloaded();
    void DownloadProgress(qint64 received, qint64 total);
    void Import();
    void Imported();
    QString ZipPath() const;
    QString PartPath() const;

    Vexilon& core_;
    LargeDrop overwrite_;
    SdeLatestStatus status_ = SdeLatestStatus::Idle;
    QString message_;
    SdeImportCounts counts_;
    std::int32_t latest_ = 0;
    std::int32_t folderBuild_ = 0;
    std::unique_ptr<HttpCall> call_;
    QFile part_;
    qint64 resumedAt_ = 0;  // the bytes the part held when this request asked for the rest
    bool restarted_ = false;
    int reportedMegabytes_ = 0;
    bool phaseShown_ = false;
    SdeImport* import_ = nullptr;
    QString keptZip_;
};
