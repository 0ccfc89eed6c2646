/*
 * Checks which static data build is newest online and, when it is newer than the folder's,
 * downloads its zip and hands it to SdeImport. The steps run one after another through Qt signals:
 * Start asks for latest.jsonl, LatestRead compares builds, Download and Downloaded fetch the zip
 * into a part file, and Import and Imported run the import. Only one HttpCall or one SdeImport is
 * live at a time, held in call_ or import_. End closes every path except the import's own ending,
 * and each run emits finished exactly once.
 */
#include "maintenance/SdeLatest.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>
#include <limits>

#include "catalogue/NumberText.h"
#include "catalogue/PlainNumber.h"
#include "catalogue/RecordFile.h"
#include "catalogue/TodayCatalogue.h"
#include "catalogue/Vocabulary.h"
#include "catalogue/WebService.h"
#include "core/Vexilon.h"
#include "maintenance/ZipArchive.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Platform.h"

namespace {
// Appended to failures that happen before any import starts, so the user knows the folder is
// untouched.
const QString kNothingChanged = QStringLiteral(" Nothing was imported.");
constexpr qint64 kMegabyte = 1 << 20;
// latest.jsonl is a single short line, so its answer is capped at 64 KiB.
constexpr qint64 kLatestMaxBytes = 64 * 1024;
constexpr int kLatestTimeoutMs = 60 * 1000;
// The whole download, however slow the line: a time-out only ends one that hangs.
constexpr int kDownloadTimeoutMs = 4 * 60 * 60 * 1000;

QString UserAgent() {
    return QStringLiteral("Vexilon/") + PlainNumberText(ProgramVersion);
}

// A failure's text as the end of a sentence: with one full stop.
QString Sentence(QString text) {
    while (text.endsWith(QLatin1Char('.'))) text.chop(1);
    // For example, "Timed out.." becomes "Timed out." and "Host not found" becomes "Host not
    // found.".
    return text + QLatin1Char('.');
}

QString Megabytes(qint64 bytes) {
    // For example, 157286400 bytes gives "150.0 MB".
    return QString::number(static_cast<double>(bytes) / kMegabyte, 'f', 1) + QStringLiteral(" MB");
}

// The first line of latest.jsonl: its build number, or a fault.
std::int32_t ReadLatest(const QByteArray& body, QString* fault) {
    QByteArray line = body.trimmed();
    // Only the first non-blank line counts, so a body of "{\"buildNumber\": 5}\n{...}" reads as
    // build 5.
    if (const qsizetype end = line.indexOf('\n'); end >= 0) line = line.left(end).trimmed();
    // An answer starting with '<' is taken for a web page, such as an error page served in place
    // of the file.
    if (line.startsWith('<')) {
        *fault = QStringLiteral("it is an HTML page, not a line of JSON");
        return 0;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        *fault = error.error != QJsonParseError::NoError
                     ? QStringLiteral("it is not a line of JSON (%1 at character %2)")
                           .arg(error.errorString())
                           .arg(error.offset + 1)
                     : QStringLiteral("it is not a JSON object");
        return 0;
    }
    const QJsonValue build = document.object().value(QStringLiteral("buildNumber"));
    // The -1 default fails the checks below when the key is missing. A value of 0, 12.5, or one
    // above the int32 range is refused, so a valid build is never 0. The caller relies on that to
    // read 0 as a fault.
    const double number = build.toDouble(-1.0);
    if (!build.isDouble() || number < 1 || number != std::floor(number) ||
        number > std::numeric_limits<std::int32_t>::max()) {
        *fault = QStringLiteral("it names no build number");
        return 0;
    }
    return static_cast<std::int32_t>(number);
}

// "bytes 100-199/1000": the first byte and the whole size (-1 when unknown); false when
// the header says something else.
bool ReadContentRange(const QByteArray& header, qint64* first, qint64* total) {
    const QByteArray text = header.trimmed();
    if (!text.startsWith("bytes ")) return false;
    const qsizetype dash = text.indexOf('-');
    const qsizetype slash = text.indexOf('/');
    if (dash < 0 || slash < dash) return false;
    bool ok = false;
    *first = text.mid(6, dash - 6).trimmed().toLongLong(&ok);
    if (!ok) return false;
    const QByteArray whole = text.mid(slash + 1).trimmed();
    *total = whole == "*" ? -1 : whole.toLongLong(&ok);
    return ok;
}

bool IsZip(const QString& path, QString* fault) {
    QFile file(path);
    // The first four bytes must be a zip local-file signature before the archive is opened at all.
    // This rejects HTML or empty files quickly with a plain message.
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != QByteArray("PK\x03\x04", 4)) {
        *fault = QStringLiteral("it is not a zip file");
        return false;
    }
    // The probe file is closed before ZipArchive opens the same path.
    file.close();
    ZipArchive zip;
    if (zip.Open(path)) return true;
    *fault = zip.Error();
    return false;
}
}  // namespace

SdeLatestImport::SdeLatestImport(Vexilon& core, LargeDrop overwrite, QObject* parent)
    : QObject(parent), core_(core), overwrite_(overwrite) {}

SdeLatestImport::~SdeLatestImport() {
    // Ends a running request or import. A part file with bytes in it stays on disk for the next
    // run.
    Abort();
}

QString SdeLatestImport::ZipName() const {
    // Built from latest_, so it names a real file only once LatestRead has set the build.
    return QStringLiteral("eve-online-static-data-%1-jsonl.zip").arg(latest_);
}

QUrl SdeLatestImport::SiteUrl() const {
    return ServiceBaseUrl(core_.Root(), WebServices::Sde);
}

QString SdeLatestImport::ZipPath() const {
    return core_.Root() + QLatin1Char('/') + ZipName();
}

QString SdeLatestImport::PartPath() const {
    return ZipPath() + QStringLiteral(".part");
}

// Every path except Imported ends here. The call is deleted later because End often runs inside
// that call's own finished signal. Only Failed and Refused messages are shown as errors, and
// finished is emitted last, after status and message are set.
void SdeLatestImport::End(SdeLatestStatus status, const QString& message) {
    status_ = status;
    message_ = message;
    if (call_) {
        call_->disconnect(this);
        call_.release()->deleteLater();
    }
    if (part_.isOpen()) part_.close();
    if ((status == SdeLatestStatus::Failed || status == SdeLatestStatus::Refused) &&
        !message.isEmpty())
        core_.Msg().error(message);
    emit finished();
}

void SdeLatestImport::Start() {
    if (IsRunning()) return;
    // Running is set first so that a second Start, or one made from a finished() slot, returns at
    // once.
    status_ = SdeLatestStatus::Running;
    latest_ = 0;
    restarted_ = false;
    keptZip_.clear();
    counts_ = SdeImportCounts();
    const QString& root = core_.Root();
    const bool today = TodayCatalogue::PresentIn(root);
    // With no today catalogue the folder counts as build 0, so any published build is newer.
    folderBuild_ = today ? core_.Today().BuildNumber : 0;
    // Refused before a hundred megabytes are fetched for nothing.
    if (overwrite_ == LargeDrop::Refuse && !today &&
        QFileInfo::exists(DataFilePath(root, DataFiles::NewItems))) {
        End(SdeLatestStatus::Refused, Replace2011Text(overwrite_));
        return;
    }
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = ServiceUrl(SiteUrl(), QStringLiteral("/latest.jsonl"));
    request.userAgent = UserAgent();
    request.maxBytes = kLatestMaxBytes;
    request.timeoutMs = kLatestTimeoutMs;
    request.sameOriginRedirectsOnly = true;
    // The phase total of 1 matches the single advanced() that LatestRead emits.
    emit phaseStarted(QStringLiteral("latest.jsonl read"), 1);
    call_ = core_.GetPlatform().http->start(request);
    connect(call_.get(), &HttpCall::finished, this, &SdeLatestImport::LatestRead);
}

void SdeLatestImport::Abort() {
    if (!IsRunning()) return;
    // While an import runs, cancelling is left to SdeImport; its finished signal reaches Imported,
    // which records Aborted.
    if (import_) {
        import_->Abort();
        return;
    }
    if (call_) {
        // Disconnecting before abort keeps the aborted call's finished from reaching LatestRead or
        // Downloaded after End.
        call_->disconnect(this);
        call_->abort();
    }
    QString text = QStringLiteral("The import of the newest static data was cancelled.");
    if (part_.isOpen()) {
        part_.flush();
        // A non-empty part is kept for a later Range request; an empty one is deleted.
        if (part_.size() > 0)
            text += QStringLiteral(
                        " The %1 downloaded are kept in %2; the next run continues "
                        "the download.")
                        .arg(Megabytes(part_.size()), part_.fileName());
        else
            part_.remove();
    }
    End(SdeLatestStatus::Aborted, text);
}

void SdeLatestImport::LatestRead() {
    const HttpResult result = call_->result();
    call_->disconnect(this);
    call_.release()->deleteLater();
    const QString where = ServiceUrl(SiteUrl(), QStringLiteral("/latest.jsonl")).toString();
    if (!result.ok) {
        End(SdeLatestStatus::Failed,
            QStringLiteral("Could not read %1: %2").arg(where, Sentence(result.error)) +
                kNothingChanged);
        return;
    }
    QString fault;
    latest_ = ReadLatest(result.body, &fault);
    if (!latest_) {
        End(SdeLatestStatus::Failed, QStringLiteral("%1: %2.").arg(where, fault) + kNothingChanged);
        return;
    }
    emit advanced();
    // A newer folder build also counts as up to date.
    if (latest_ <= folderBuild_) {
        End(SdeLatestStatus::UpToDate,
            QStringLiteral("The folder holds static data build %1; the newest is build %2: it "
                           "is up to date.")
                .arg(folderBuild_)
                .arg(latest_));
        return;
    }
    // A zip downloaded whole before, whose import was refused or cancelled.
    QString ignored;
    // A whole zip left by a refused or cancelled import is imported without downloading it again.
    // A file of that name that fails the zip check is deleted.
    if (QFileInfo::exists(ZipPath())) {
        if (IsZip(ZipPath(), &ignored)) {
            Import();
            return;
        }
        QFile::remove(ZipPath());
    }
    Download(true);
}

void SdeLatestImport::Download(bool resume) {
    part_.setFileName(PartPath());
    // ReadWrite opens without truncating, so the bytes kept from an earlier run survive.
    if (!part_.open(QIODevice::ReadWrite)) {
        End(SdeLatestStatus::Failed,
            QStringLiteral("Could not write %1: %2.").arg(part_.fileName(), part_.errorString()) +
                kNothingChanged);
        return;
    }
    // A restart (resume false) drops the old bytes. Otherwise the answer is appended at the end of
    // the part.
    if (!resume) part_.resize(0);
    resumedAt_ = part_.size();
    part_.seek(resumedAt_);
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = ServiceUrl(SiteUrl(), QLatin1Char('/') + ZipName());
    request.userAgent = UserAgent();
    if (resumedAt_ > 0)
        request.headers = {{"Range", "bytes=" + QByteArray::number(resumedAt_) + '-'}};
    // The limit covers the whole file: with 30 MB already held, this answer may bring at most
    // kMaxZipBytes minus 30 MB.
    request.maxBytes = kMaxZipBytes - resumedAt_;
    request.timeoutMs = kDownloadTimeoutMs;
    request.sameOriginRedirectsOnly = true;
    request.output = &part_;
    // Reset so the first progress report of this request opens the download phase.
    phaseShown_ = false;
    reportedMegabytes_ = 0;
    call_ = core_.GetPlatform().http->start(request);
    connect(call_.get(), &HttpCall::progress, this, &SdeLatestImport::DownloadProgress);
    connect(call_.get(), &HttpCall::finished, this, &SdeLatestImport::Downloaded);
}

void SdeLatestImport::DownloadProgress(qint64 received, qint64 total) {
    const qint64 have = resumedAt_ + received;
    // The call reports only this answer's bytes; adding resumedAt_ gives figures for the whole
    // file. With 40 MB held, 10 MB received of a 60 MB answer reports 50 MB of 100 MB.
    const qint64 whole = total < 0 ? -1 : resumedAt_ + total;
    if (!phaseShown_) {
        phaseShown_ = true;
        emit phaseStarted(QStringLiteral("MB of ") + ZipName() + QStringLiteral(" downloaded"),
                          whole < 0 ? 0 : static_cast<int>((whole + kMegabyte - 1) / kMegabyte));
        // A slot on phaseStarted may have called Abort, which already ended the run.
        if (!IsRunning()) return;
    }
    emit downloadProgress(have, whole);
    // One advanced() per whole megabyte. After a resume, the first report catches up on the
    // megabytes already held, so 50 MB held gives 50 steps at once.
    while (IsRunning() && reportedMegabytes_ < have / kMegabyte) {
        ++reportedMegabytes_;
        emit advanced();
    }
}

void SdeLatestImport::Downloaded() {
    const HttpResult result = call_->result();
    call_->disconnect(this);
    call_.release()->deleteLater();
    // Flushed before the size is read, and closed before the file is checked or renamed.
    part_.flush();
    const qint64 size = part_.size();
    part_.close();
    const QString url = ServiceUrl(SiteUrl(), QLatin1Char('/') + ZipName()).toString();
    const auto fail = [&](const QString& why, bool keep) {
        QString text = QStringLiteral("The download of %1 failed: %2").arg(url, Sentence(why));
        // Keeping the bytes is only worth it when some arrived; otherwise the part is deleted.
        if (keep && size > 0)
            text += QStringLiteral(
                        " The %1 downloaded are kept in %2; run the import again to "
                        "continue it.")
                        .arg(Megabytes(size), part_.fileName());
        else
            QFile::remove(part_.fileName());
        End(SdeLatestStatus::Failed, text + kNothingChanged);
    };
    // The server has no such range of the part kept: it is not the start of this file.
    if (result.status == 416 && resumedAt_ > 0 && !restarted_) {
        restarted_ = true;
        Download(false);
        return;
    }
    if (!result.ok) {
        if (result.failure == HttpFailure::TooLarge) {
            fail(QStringLiteral("it is larger than %1, the limit").arg(Megabytes(kMaxZipBytes)),
                 false);
            return;
        }
        const bool redirected = result.status >= 300 && result.status < 400;
        if (redirected) {
            fail(QStringLiteral("it was redirected to another address (%1)").arg(result.error),
                 false);
            return;
        }
        // A transfer that broke off: what arrived is the start of the file.
        const bool brokeOff = result.failure == HttpFailure::Network ||
                              result.failure == HttpFailure::TimedOut ||
                              (result.failure == HttpFailure::Status &&
                               (result.status == 200 || result.status == 206));
        fail(result.error, brokeOff);
        return;
    }
    qint64 expected = -1;
    // A 206 must begin exactly where the part ends; otherwise the download restarts from zero
    // once, and a second mismatch fails.
    if (result.status == 206) {
        qint64 first = 0;
        if (!ReadContentRange(result.header("Content-Range"), &first, &expected) ||
            first != resumedAt_) {
            if (!restarted_) {
                restarted_ = true;
                Download(false);
                return;
            }
            fail(QStringLiteral("the server sent another part than the one asked for"), false);
            return;
        }
    } else {
        bool ok = false;
        // Without a parsable Content-Length, expected stays -1 and the length check below is
        // skipped.
        expected = result.header("Content-Length").toLongLong(&ok);
        if (!ok) expected = -1;
    }
    // For example, with "bytes 40-99/100" and 70 bytes held, this fails with "70 of 100 bytes" and
    // keeps the part.
    if (expected >= 0 && size < expected) {
        fail(QStringLiteral("it ended after %1 of %2 bytes").arg(size).arg(expected), true);
        return;
    }
    if (result.header("Content-Type").toLower().contains("html")) {
        fail(QStringLiteral("it is an HTML page, not a zip file"), false);
        return;
    }
    QString fault;
    if (!IsZip(part_.fileName(), &fault)) {
        fail(fault, false);
        return;
    }
    // Any old zip of this name is removed first so the rename can take its place.
    QFile::remove(ZipPath());
    if (!QFile::rename(part_.fileName(), ZipPath())) {
        fail(QStringLiteral("it could not be renamed to %1").arg(ZipPath()), false);
        return;
    }
    Import();
}

void SdeLatestImport::Import() {
    // The import is a child of this object, and its progress signals pass straight through to this
    // object's listeners.
    import_ = new SdeImport(core_, ZipPath(), overwrite_, this);
    connect(import_, &SdeImport::catalogueReplacing, this, &SdeLatestImport::catalogueReplacing);
    connect(import_, &SdeImport::phaseStarted, this, &SdeLatestImport::phaseStarted);
    connect(import_, &SdeImport::advanced, this, &SdeLatestImport::advanced);
    connect(import_, &SdeImport::finished, this, &SdeLatestImport::Imported);
    import_->Start();
}

void SdeLatestImport::Imported() {
    SdeImport* import = import_;
    // Cleared first so that a later Abort no longer forwards to an import that has finished.
    import_ = nullptr;
    import->deleteLater();
    // deleteLater defers the deletion, so the import can still be read below.
    counts_ = import->Counts();
    // Any other import status counts as Failed.
    SdeLatestStatus status = SdeLatestStatus::Failed;
    switch (import->Status()) {
        case SdeImportStatus::Done:
            status = SdeLatestStatus::Done;
            break;
        case SdeImportStatus::Refused:
            status = SdeLatestStatus::Refused;
            break;
        case SdeImportStatus::Aborted:
            status = SdeLatestStatus::Aborted;
            break;
        default:
            break;
    }
    QString message = import->Message();
    // A whole zip whose import was refused or cancelled serves the next run.
    const bool keep = status == SdeLatestStatus::Refused || status == SdeLatestStatus::Aborted;
    if (keep) {
        keptZip_ = ZipPath();
        const QString kept =
            QStringLiteral("The download is kept in %1 for the next run.").arg(keptZip_);
        message = message.isEmpty() ? kept : message + QLatin1Char(' ') + kept;
    } else {
        // A done or failed import leaves no zip behind.
        QFile::remove(ZipPath());
    }
    // The import showed its own failure.
    status_ = status;
    message_ = message;
    emit finished();
}
