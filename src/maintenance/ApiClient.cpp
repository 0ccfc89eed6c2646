/*
 * Fetches either a user's character list or one character's skill levels from the game's web API,
 * with an on-disk cache per user ID. Start validates its inputs and creates the cache folder, then
 * uses the cached answer if its cachedUntil time has not yet passed; otherwise it starts an HTTP
 * call. The call's finished signal reaches Answered through a queued connection; Answered writes
 * the body to the cache in one step and then parses it. Every path ends in Finish, directly or
 * through Fail, which sets finished_ and emits finished once outcome_ has been filled.
 */
#include "maintenance/ApiClient.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include "catalogue/RecordFile.h"
#include "catalogue/WebService.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace {

const QString kCharactersPath = QStringLiteral("/account/Characters.xml.aspx");
const QString kCharacterSheetPath = QStringLiteral("/char/CharacterSheet.xml.aspx");

// An empty text counts as not a number, so an empty user ID never names a folder.
bool OnlyDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !text.isEmpty();
}

QDomElement FirstChild(const QDomElement& parent, const char* name) {
    return parent.firstChildElement(QLatin1String(name));
}

// The rows of the first rowset under "result", in document order.
std::vector<QDomElement> Rows(const QDomElement& root) {
    std::vector<QDomElement> rows;
    // When "result" or "rowset" is missing, the null elements yield no children, so the list is
    // empty.
    const QDomElement rowset = FirstChild(FirstChild(root, "result"), "rowset");
    for (QDomElement row = rowset.firstChildElement(); !row.isNull();
         row = row.nextSiblingElement())
        rows.push_back(row);
    return rows;
}

}  // namespace

const std::array<ApiSkill, 24>& ApiSkillTable() {
    return SkillTypeTable();
}

QString ApiCacheFolder(const QString& root, const QString& userId) {
    return root + QStringLiteral("/res/API/") + userId;
}

QString ApiCharactersFile(const QString& root, const QString& userId) {
    return ApiCacheFolder(root, userId) + QStringLiteral("/Characters.xml");
}

QString ApiCharacterSheetFile(const QString& root, const QString& userId,
                              std::int64_t characterId) {
    return ApiCacheFolder(root, userId) + QStringLiteral("/CharacterSheet-") +
           QString::number(characterId) + QStringLiteral(".xml");
}

QString ApiFailureMessage(const HttpResult& result) {
    QString text = result.error;
    // A 404 whose error text does not say so is given the prefix, so both cases below get the
    // API-down note. For example, status 404 with "Not Found" becomes "HTTP 404 Not Found: Not
    // Found" followed by the note.
    if (result.status == 404 && !text.contains(QLatin1String("404 Not Found"), Qt::CaseInsensitive))
        text = QStringLiteral("HTTP 404 Not Found: ") + text;
    if (text.contains(QLatin1String("404 Not Found"), Qt::CaseInsensitive))
        text += QStringLiteral("\n\r\n\r") + ApiTexts::kApiDown;
    return text;
}

ApiRetrieval::ApiRetrieval(const Platform& platform, const QString& root, const QUrl& base,
                           Kind kind, const QString& userId, const QString& apiKey,
                           std::optional<std::int64_t> characterId)
    : platform_(platform),
      root_(root),
      base_(base),
      kind_(kind),
      userId_(userId),
      apiKey_(apiKey),
      characterId_(characterId) {}

ApiRetrieval::~ApiRetrieval() = default;

// characterId_ is dereferenced only for Skills. Start fails before reaching this point when Skills
// has no character ID.
QString ApiRetrieval::CacheFile() const {
    return kind_ == Kind::Characters ? ApiCharactersFile(root_, userId_)
                                     : ApiCharacterSheetFile(root_, userId_, *characterId_);
}

HttpRequest ApiRetrieval::Request() const {
    HttpRequest request;
    request.userAgent = QStringLiteral("Vexilon");
    request.maxBytes = MaxBytes;
    request.timeoutMs = TimeoutMs;
    request.fields = {{QStringLiteral("userID"), userId_}, {QStringLiteral("apiKey"), apiKey_}};
    // Both kinds send userID and apiKey. Only the character sheet adds characterID.
    if (kind_ == Kind::Characters) {
        request.url = ServiceUrl(base_, kCharactersPath);
    } else {
        request.url = ServiceUrl(base_, kCharacterSheetPath);
        request.fields.append({QStringLiteral("characterID"), QString::number(*characterId_)});
    }
    return request;
}

void ApiRetrieval::Start() {
    // Runs once: it returns when already finished or when a call is pending.
    if (finished_ || call_) return;
    const bool noCharacter = kind_ == Kind::Skills && !characterId_;
    if (userId_.isEmpty() || apiKey_.isEmpty() || noCharacter)
        return Fail(kind_ == Kind::Characters ? ApiTexts::kMissingAccount
                                              : ApiTexts::kMissingCharacter);
    // The user ID names a folder: only a number may, so nothing is sent or written for
    // any other text.
    if (!OnlyDigits(userId_)) return Fail(ApiTexts::kBadUserId);
    const QString folder = ApiCacheFolder(root_, userId_);
    if (!QDir().mkpath(folder))
        return Fail(QStringLiteral("Unable to create the folder ") +
                    QFileInfo(folder).absoluteFilePath() + QLatin1Char('.'));

    QFile cache(CacheFile());
    if (cache.exists()) {
        if (!cache.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("Unable to read the file ") +
                        QFileInfo(cache).absoluteFilePath() + QStringLiteral(": ") +
                        cache.errorString());
        const QByteArray bytes = cache.readAll();
        QDomDocument document;
        // A file that is not well-formed (a proxy's error page) counts as expired.
        if (document.setContent(bytes)) {
            const QString until =
                FirstChild(document.documentElement(), "cachedUntil").text().trimmed();
            const QDateTime now =
                platform_.clock ? platform_.clock->nowUtc() : QDateTime::currentDateTimeUtc();
            // An answer that names no time to keep it until is asked for again.
            if (!until.isEmpty() && !IsPastUtcTime(until, now)) {
                outcome_.FromCache = true;
                ReadAnswer(bytes);
                return Finish();
            }
        }
    }
    if (!platform_.http) return Fail(QStringLiteral("No connection to the web is available."));
    call_ = platform_.http->start(Request());
    // Queued, so Answered runs from the event loop after start has returned and call_ has been
    // assigned.
    connect(call_.get(), &HttpCall::finished, this, &ApiRetrieval::Answered, Qt::QueuedConnection);
}

void ApiRetrieval::Abort() {
    if (call_) call_->abort();
}

void ApiRetrieval::Answered() {
    if (!call_) return;
    const HttpResult result = call_->result();
    // The call object is deleted later rather than at once, because its finished signal is what
    // led here. call_ is empty from this point, so a repeated Answered returns at the first check.
    call_.release()->deleteLater();
    if (!result.ok) {
        // Only an aborted call counts as cancelled. Every other failure is reported with its
        // message.
        outcome_.Cancelled = result.failure == HttpFailure::Aborted;
        return Fail(ApiFailureMessage(result));
    }
    CapturedMessages messages;
    // The body is cached before parsing, so an answer holding an error element is written to the
    // cache as well.
    if (!WriteFileInOneStep(CacheFile(), result.body, messages)) return Fail(messages.last);
    ReadAnswer(result.body);
    Finish();
}

void ApiRetrieval::ReadAnswer(const QByteArray& bytes) {
    QDomDocument document;
    QString parseError;
    // On a parse error or an API error element, Message is set and Ok stays false, but the caller
    // still calls Finish.
    if (!document.setContent(bytes, &parseError)) {
        outcome_.Message =
            QStringLiteral("The answer of the game's API could not be read: ") + parseError;
        return;
    }
    const QDomElement root = document.documentElement();
    const QString error = FirstChild(root, "error").text();
    if (!error.isEmpty()) {
        outcome_.Message = error;
        return;
    }
    if (kind_ == Kind::Characters) {
        for (const QDomElement& row : Rows(root)) {
            bool ok = false;
            const std::int64_t id = row.attribute(QStringLiteral("characterID")).toLongLong(&ok);
            // A row whose characterID is not a number is kept, with ID 0.
            outcome_.Characters.push_back({row.attribute(QStringLiteral("name")), ok ? id : 0});
        }
    } else {
        for (const QDomElement& row : Rows(root)) {
            bool typeOk = false, levelOk = false;
            const int typeId = row.attribute(QStringLiteral("typeID")).toInt(&typeOk);
            const int level = row.attribute(QStringLiteral("level")).toInt(&levelOk);
            // Rows lacking a numeric typeID or level are skipped. Each table entry with a matching
            // TypeID receives the level.
            if (!typeOk || !levelOk) continue;
            for (const ApiSkill& skill : ApiSkillTable())
                if (skill.TypeID == typeId) outcome_.Levels[skill.Skill] = level;
        }
    }
    outcome_.Ok = true;
}

// Resets Ok, so a failure after a cached read still reports as failed.
void ApiRetrieval::Fail(const QString& message) {
    outcome_.Ok = false;
    outcome_.Message = message;
    Finish();
}

// Emitted directly, so slots connected directly run before this call returns.
void ApiRetrieval::Finish() {
    finished_ = true;
    emit finished();
}
