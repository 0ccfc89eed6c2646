/*
 * Fetches JSON from a web service's routes and keeps their answers in a disk cache. Get files a
 * Request and either answers it from a kept entry that is still fresh or queues page asks.
 * Dispatch sends up to MaxInFlight of those asks unless a pause is running. Landed takes each HTTP
 * result and handles throttling and the error budget, and TakePage stores the pages and, for a
 * paged route, queues the remaining pages. Complete joins the pages into one answered signal and
 * stages the entry, which ReadEntry prefers over the file until CommitCache writes it. answered is
 * never emitted from within Get, and generation_, which Abort bumps, makes callbacks of an earlier
 * generation do nothing.
 */
#include "maintenance/EsiClient.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <algorithm>

#include "catalogue/PlainNumber.h"
#include "catalogue/RecordFile.h"
#include "catalogue/Vocabulary.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Messages.h"

namespace {

// Appended to the user agent by EsiUserAgent.
const QString kHomePage = QStringLiteral("https://github.com/vexilon/vexilon");
// A cache file: this mark, the layout's version, the key, then the pages.
constexpr quint32 kCacheMark = 0x56584531;  // "VXE1"
// ReadEntry ignores a file whose version differs, so a change to the layout CommitCache writes
// needs a new number here.
constexpr qint32 kCacheVersion = 1;
// The wait used when a throttled answer or a low error budget names no number of seconds.
constexpr int kSecondsWithoutHint = 60;

// Parses an HTTP date header such as Expires; an empty or unreadable text gives an invalid time,
// and an entry with an invalid expiry is never fresh.
QDateTime HttpTime(const QByteArray& text) {
    if (text.isEmpty()) return {};
    // "Wed, 16 Dec 2026 12:05:00 GMT", always in English and in UTC.
    const QDateTime time = QLocale::c().toDateTime(
        QString::fromLatin1(text.trimmed()), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!time.isValid()) return {};
    // The parse yields local time, so the same date and clock fields are relabelled as UTC rather
    // than converted, since the text names GMT.
    return QDateTime(time.date(), time.time(), QTimeZone::utc());
}

// A whole number of seconds the server names; none when absent or not a number.
std::optional<int> Seconds(const QByteArray& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Negative values are refused too, so "-5" counts as no hint at all.
    if (!ok || value < 0) return std::nullopt;
    return value;
}

// Why a body is not the JSON every route answers; empty when it is.
QString JsonFault(const QByteArray& body) {
    // The quick checks look only at the first 40 non-blank bytes; a body of only whitespace counts
    // as empty.
    const QByteArray start = body.trimmed().left(40);
    if (start.isEmpty()) return QStringLiteral("it is empty");
    if (start.startsWith('<'))
        return QStringLiteral("it is a web page, not JSON (it begins \"%1\")")
            .arg(QString::fromUtf8(start.left(20)));
    // The parsed document is thrown away; only the error is used to classify the fault.
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) return {};
    if (error.error == QJsonParseError::IllegalNumber)
        return QStringLiteral(
                   "it holds a number that cannot be read (such as NaN or 1e400) "
                   "at byte %1")
            .arg(error.offset);
    // A fault at the last byte, or an unterminated array, object or string, is reported as the
    // body ending early.
    if (error.offset >= body.size() - 1 || error.error == QJsonParseError::UnterminatedArray ||
        error.error == QJsonParseError::UnterminatedObject ||
        error.error == QJsonParseError::UnterminatedString)
        return QStringLiteral("its JSON ends early, at byte %1 (%2)")
            .arg(error.offset)
            .arg(error.errorString());
    return QStringLiteral("it is not valid JSON: %1 at byte %2")
        .arg(error.errorString())
        .arg(error.offset);
}

// The text of an error answer: ESI's {"error": "..."} when it is one.
QString ErrorText(const HttpResult& result) {
    // A body that is not a JSON object, or an object without a string "error", falls back to the
    // transport's own error text.
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    const QString text = document.object().value(QStringLiteral("error")).toString();
    if (!text.isEmpty()) return text;
    return result.error;
}

}  // namespace

// Gives the program name, its version and its home page in the form name/version (+page).
QString EsiUserAgent() {
    return QStringLiteral("Vexilon/") + PlainNumberText(ProgramVersion) + QStringLiteral(" (+") +
           kHomePage + QLatin1Char(')');
}

QString EsiCacheFile(const QString& folder, const QString& key) {
    // Builds a readable stem from the key: letters and digits are kept, each run of other
    // characters becomes one underscore, no underscore leads, and the stem stops once it reaches
    // 80 characters.
    QString readable;
    for (const QChar c : key) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (plain)
            readable += c;
        else if (!readable.endsWith(QLatin1Char('_')) && !readable.isEmpty())
            readable += QLatin1Char('_');
        if (readable.size() >= 80) break;
    }
    while (readable.endsWith(QLatin1Char('_'))) readable.chop(1);
    // The first 16 hex digits of the key's SHA-256 keep apart keys that share a stem; the key
    // /markets/10000002/orders/?type_id=34 gives markets_10000002_orders_type_id_34, a dash, those
    // digits and .esi.
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return folder + QLatin1Char('/') + readable + QLatin1Char('-') + QString::fromLatin1(hash) +
           QStringLiteral(".esi");
}

// Uses the ESI service, with its cache under res/ESI of the root folder.
EsiClient::EsiClient(const Platform& platform, QString root, QObject* parent)
    : EsiClient(platform, std::move(root), WebServices::Esi, QStringLiteral("ESI"), parent) {}

EsiClient::EsiClient(const Platform& platform, QString root, const WebService& service,
                     const QString& cacheFolder, QObject* parent)
    : QObject(parent),
      platform_(platform),
      root_(std::move(root)),
      base_(ServiceBaseUrl(root_, service)),
      cacheFolder_(root_ + QStringLiteral("/res/") + cacheFolder) {
    // The pause timer holds back Dispatch while throttled; its timeout resumes sending the queue.
    pause_.setSingleShot(true);
    pause_.setTimerType(Qt::PreciseTimer);
    connect(&pause_, &QTimer::timeout, this, &EsiClient::Dispatch);
}

EsiClient::~EsiClient() {
    // Each call still in flight is disconnected from this client and aborted before flights_ and
    // its owning pointers go away.
    for (Flight& flight : flights_) {
        flight.call->disconnect(this);
        flight.call->abort();
    }
}

// Counts the requests not yet answered, including those answered from the cache whose delivery is
// still posted.
int EsiClient::Queued() const {
    return static_cast<int>(requests_.size());
}

int EsiClient::Get(const QString& pathAndQuery, bool allPages, const QByteArray& bearer,
                   const QString& cacheKey) {
    Request request;
    request.id = nextId_++;
    // Path and query are split at the first question mark, so Send can append a page parameter to
    // the query.
    const qsizetype question = pathAndQuery.indexOf(QLatin1Char('?'));
    request.path = question < 0 ? pathAndQuery : pathAndQuery.left(question);
    request.query = question < 0 ? QString() : pathAndQuery.mid(question + 1);
    request.allPages = allPages;
    request.bearer = bearer;
    // Without a cacheKey the whole path and query is the key, so the same route with other query
    // values is cached apart.
    request.key = cacheKey.isEmpty() ? pathAndQuery : cacheKey;
    // The kept entry is read even when stale, because its etags make the page asks conditional.
    request.kept = ReadEntry(request.key);
    const int id = request.id;
    const QDateTime now =
        platform_.clock ? platform_.clock->nowUtc() : QDateTime::currentDateTimeUtc();
    // Fresh only with at least one page and a valid expiry still ahead, by the platform clock or,
    // when none is set, the system clock.
    const bool fresh = request.kept && !request.kept->pages.empty() &&
                       request.kept->expires.isValid() && now < request.kept->expires;
    // Stored before either path so that the deferred answer below, or Send, can find it by id.
    requests_.emplace(id, std::move(request));
    if (fresh) {
        // Answered from the kept answer, on the next turn of the event loop.
        QMetaObject::invokeMethod(
            this,
            [this, id, generation = generation_] {
                // An Abort in between bumps the generation and drops the request, so nothing is
                // delivered.
                if (generation != generation_) return;
                const auto it = requests_.find(id);
                if (it == requests_.end()) return;
                EsiAnswer answer;
                answer.ok = true;
                answer.status = 200;
                answer.fromCache = true;
                answer.expires = it->second.kept->expires;
                for (const Page& page : it->second.kept->pages) answer.pages.push_back(page.body);
                Emit(it->second, answer);
                // A slot of answered may have called Abort; CheckIdle is then left to the new
                // generation.
                if (generation != generation_) return;
                CheckIdle();
            },
            Qt::QueuedConnection);
        return id;
    }
    Request& queued = requests_.at(id);
    // The page slots start at one; TakePage widens them once page 1 names the page count.
    queued.pages.resize(1);
    queued.missing = 1;
    // The first ask: page 1, no waits counted yet, conditional on a kept etag.
    queue_.push_back({id, 1, 0, true});
    Dispatch();
    return id;
}

void EsiClient::Dispatch() {
    // While paused nothing is sent; the timer's timeout calls Dispatch again.
    if (pause_.isActive()) return;
    while (static_cast<int>(flights_.size()) < MaxInFlight && !queue_.empty()) {
        const PageAsk ask = queue_.front();
        queue_.pop_front();
        Send(ask);
    }
}

void EsiClient::Send(const PageAsk& ask) {
    Request& request = requests_.at(ask.id);
    // Without a web connection the ask is not added to flights_, and the whole request fails on
    // the next turn of the loop.
    if (!platform_.http) {
        // Reported from the event loop, as every answer is.
        QMetaObject::invokeMethod(
            this,
            [this, id = ask.id, generation = generation_] {
                if (generation != generation_) return;
                const auto it = requests_.find(id);
                if (it == requests_.end()) return;
                Fail(it->second, 0, QStringLiteral("No connection to the web is available."));
                if (generation == generation_) CheckIdle();
            },
            Qt::QueuedConnection);
        return;
    }
    HttpRequest wire;
    wire.method = HttpMethod::Get;
    wire.url = ServiceUrl(base_, request.path);
    QString query = request.query;
    // Later pages add a page parameter: a query type_id=34 for page 3 becomes type_id=34&page=3,
    // while page 1 is asked without one.
    if (ask.page > 1) {
        if (!query.isEmpty()) query += QLatin1Char('&');
        query += QStringLiteral("page=") + QString::number(ask.page);
    }
    if (!query.isEmpty()) wire.url.setQuery(query);
    wire.userAgent = EsiUserAgent();
    wire.headers.append({QByteArray("X-Compatibility-Date"), QByteArray(kEsiCompatibilityDate)});
    wire.headers.append({QByteArray("Accept"), QByteArray("application/json")});
    // If-None-Match is sent only for a conditional ask whose page exists in the kept entry and has
    // an etag; a 304 answer then reuses that kept page.
    if (ask.conditional && request.kept &&
        ask.page <= static_cast<int>(request.kept->pages.size())) {
        const QByteArray& etag = request.kept->pages[ask.page - 1].etag;
        if (!etag.isEmpty()) wire.headers.append({"If-None-Match", etag});
    }
    if (!request.bearer.isEmpty())
        wire.headers.append({"Authorization", "Bearer " + request.bearer});
    wire.maxBytes = MaxBytes;
    wire.timeoutMs = TimeoutMs;
    wire.sameOriginRedirectsOnly = true;
    std::unique_ptr<HttpCall> call = platform_.http->start(wire);
    ++sent_;
    HttpCall* raw = call.get();
    // Queued, with the call as context: the answer is taken from the event loop, and a call
    // that was dropped meanwhile delivers nothing. An aborted call lives on until its
    // deferred deletion, so the client may be gone by the time its answer is delivered.
    const QPointer<EsiClient> self(this);
    connect(
        raw, &HttpCall::finished, raw,
        [self, raw] {
            if (self) self->Landed(raw);
        },
        Qt::QueuedConnection);
    flights_.push_back({ask, std::move(call)});
    // A call that finished inside start emitted finished before the connection above existed, so
    // its landing is posted here; a second landing finds no flight and is ignored.
    if (raw->isFinished()) {
        QMetaObject::invokeMethod(
            raw,
            [self, raw] {
                if (self) self->Landed(raw);
            },
            Qt::QueuedConnection);
    }
}

void EsiClient::Landed(HttpCall* call) {
    // Only calls still in flights_ count; a call that Fail or Abort already removed, or a repeated
    // delivery, stops here.
    const auto found = std::find_if(flights_.begin(), flights_.end(), [call](const Flight& flight) {
        return flight.call.get() == call;
    });
    if (found == flights_.end()) return;
    const PageAsk ask = found->ask;
    std::unique_ptr<HttpCall> owned = std::move(found->call);
    flights_.erase(found);
    const HttpResult result = owned->result();
    // The call is handed to deleteLater rather than deleted here.
    owned.release()->deleteLater();

    // Fail and the emitted signals below can reach slots that call Abort; comparing against this
    // copy stops the work of a generation that has ended.
    const unsigned generation = generation_;
    const auto it = requests_.find(ask.id);
    // A request already failed or answered takes no further pages, but the landing has still freed
    // a slot for Dispatch.
    if (it != requests_.end() && !it->second.done) {
        Request& request = it->second;
        // The error budget: stop asking while it is nearly spent, until it is renewed.
        const std::optional<int> remain = Seconds(result.header("X-ESI-Error-Limit-Remain"));
        const std::optional<int> reset = Seconds(result.header("X-ESI-Error-Limit-Reset"));
        const bool throttled = result.status == 429 || result.status == 420;
        if (throttled) {
            // Retry-After first, then for 420 the error budget's reset time, else
            // kSecondsWithoutHint; a 429 without Retry-After waits 60 seconds and fails if that
            // exceeds MaxWaitSeconds.
            std::optional<int> wait = Seconds(result.header("Retry-After"));
            if (!wait && result.status == 420) wait = reset;
            const int seconds = wait.value_or(kSecondsWithoutHint);
            if (seconds > MaxWaitSeconds || ask.waits >= MaxWaits) {
                Fail(request, result.status,
                     QStringLiteral("%1 was refused (HTTP %2: %3); the server asks to wait %4 "
                                    "seconds. Try again later.")
                         .arg(Describe(request))
                         .arg(result.status)
                         .arg(ErrorText(result))
                         .arg(seconds));
            } else {
                // The same page goes back to the front of the queue with one more wait counted, so
                // MaxWaits bounds the retries of each page ask.
                PageAsk again = ask;
                ++again.waits;
                queue_.push_front(again);
                PauseFor(seconds);
                emit waiting(seconds);
            }
        } else if (remain && *remain <= 10 && reset && *reset > MaxWaitSeconds) {
            Fail(request, result.status,
                 QStringLiteral("The server's error budget is nearly spent (%1 left) and is "
                                "renewed only in %2 seconds. Try again later.")
                     .arg(*remain)
                     .arg(*reset));
        } else {
            // A low budget with a near reset pauses all sending until the reset, yet this answer
            // is still taken.
            if (remain && *remain <= 10) {
                PauseFor(reset.value_or(kSecondsWithoutHint));
                emit waiting(reset.value_or(kSecondsWithoutHint));
            }
            // Skipped when a slot of waiting called Abort.
            if (generation == generation_) {
                if (!result.ok) {
                    // A status failure shows the service's error text; any other failure shows the
                    // transport's message.
                    const QString reason = result.failure == HttpFailure::Status
                                               ? QStringLiteral("HTTP %1: %2")
                                                     .arg(result.status)
                                                     .arg(ErrorText(result))
                                               : result.error;
                    Fail(request, result.status,
                         QStringLiteral("%1 failed: %2").arg(Describe(request), reason));
                } else {
                    TakePage(request, ask, result);
                }
            }
        }
    }
    if (generation != generation_) return;
    Dispatch();
    CheckIdle();
}

void EsiClient::TakePage(Request& request, const PageAsk& ask, const HttpResult& result) {
    Page page;
    // Whether the kept entry has this page, which a 304 needs and which sets the page count of a
    // 304 without X-Pages.
    const bool kept = request.kept && ask.page <= static_cast<int>(request.kept->pages.size());
    if (result.status == 304) {
        if (!kept) {
            Fail(request, 304,
                 QStringLiteral("%1 says \"not modified\" for an answer that is not kept.")
                     .arg(Describe(request)));
            return;
        }
        // The kept page is copied whole; the 304's headers below overwrite its etag and
        // Last-Modified only when they are sent.
        page = request.kept->pages[ask.page - 1];
    } else {
        const QString fault = JsonFault(result.body);
        if (!fault.isEmpty()) {
            Fail(request, result.status,
                 QStringLiteral("%1 cannot be read: %2.").arg(Describe(request), fault));
            return;
        }
        page.body = result.body;
        // A new body drops the kept validators, so only this answer's headers set them.
        page.etag.clear();
        page.lastModified.clear();
    }
    if (const QByteArray etag = result.header("ETag"); !etag.isEmpty()) page.etag = etag;
    if (const QByteArray modified = result.header("Last-Modified"); !modified.isEmpty())
        page.lastModified = modified;
    // The expiry always comes from this answer and is invalid when the answer names none.
    page.expires = HttpTime(result.header("Expires"));
    request.pages[ask.page - 1] = std::move(page);
    // missing counts the pages asked but not yet stored; AskPages below adds the rest.
    --request.missing;

    // Only page 1 of a paged request reads the count: X-Pages 3 resizes the slots to 3, missing
    // goes from 0 to 2, and the asks for pages 2 and 3 go to the queue's front in that order.
    if (ask.page == 1 && request.allPages) {
        const QByteArray announced = result.header("X-Pages");
        int count = 1;
        if (!announced.isEmpty()) {
            bool ok = false;
            count = announced.trimmed().toInt(&ok);
            if (!ok || count < 1) {
                Fail(request, result.status,
                     QStringLiteral("%1 announces a page count that is no number: \"%2\".")
                         .arg(Describe(request), QString::fromLatin1(announced.left(20))));
                return;
            }
            if (count > MaxPages) {
                Fail(request, result.status,
                     QStringLiteral("%1 announces %2 pages; more than %3 are not read.")
                         .arg(Describe(request))
                         .arg(count)
                         .arg(MaxPages));
                return;
            }
        } else if (result.status == 304) {
            count = static_cast<int>(request.kept->pages.size());
        }
        request.pageCount = count;
        request.pages.resize(count);
        // The later pages inherit the first ask's conditional flag, so after a reread they too are
        // asked without etags.
        AskPages(request, 2, ask.conditional);
    }
    if (request.missing == 0) Complete(request);
}

void EsiClient::AskPages(Request& request, int from, bool conditional) {
    // Ahead of other requests, so that a paged answer is complete early and not held long.
    for (int page = request.pageCount; page >= from; --page) {
        queue_.push_front({request.id, page, 0, conditional});
        ++request.missing;
    }
}

void EsiClient::Complete(Request& request) {
    // Pages without Last-Modified are left out; any two different values mean the data changed
    // between pages.
    QByteArray modified;
    bool differ = false;
    for (const std::optional<Page>& page : request.pages) {
        if (page->lastModified.isEmpty()) continue;
        if (modified.isEmpty())
            modified = page->lastModified;
        else if (page->lastModified != modified)
            differ = true;
    }
    if (differ) {
        // Only one reread is tried per request.
        if (request.reread) {
            Fail(request, 200,
                 QStringLiteral("The pages of %1 kept changing while they were read. Try again "
                                "in a few minutes.")
                     .arg(Describe(request)));
            return;
        }
        // The answer changed between pages: read it all again, without the kept copies.
        request.reread = true;
        // Page 1 is asked unconditionally, so no etag is sent and every page comes back with a new
        // body instead of a kept copy.
        request.pages.assign(1, std::nullopt);
        request.pageCount = 1;
        request.missing = 1;
        queue_.push_front({request.id, 1, 0, false});
        return;
    }
    // The entry is staged only here, so a failed or partial request never replaces the kept
    // answer.
    Entry entry;
    entry.key = request.key;
    EsiAnswer answer;
    answer.ok = true;
    answer.status = 200;
    for (std::optional<Page>& page : request.pages) {
        answer.pages.push_back(page->body);
        if (!entry.expires.isValid() || !page->expires.isValid() || page->expires < entry.expires)
            entry.expires = page->expires;
        entry.pages.push_back(std::move(*page));
    }
    answer.expires = entry.expires;
    // Staged, not written: it replaces any staged entry of the same key, and ReadEntry prefers it
    // over the file until CommitCache writes it.
    staged_[entry.key] = std::move(entry);
    Emit(request, answer);
}

void EsiClient::Fail(Request& request, int status, const QString& error) {
    request.done = true;
    const int id = request.id;
    // Every queued ask and every call in flight for this request is dropped, so its other pages
    // are never sent or used.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [id](const PageAsk& ask) { return ask.id == id; }),
                 queue_.end());
    for (auto flight = flights_.begin(); flight != flights_.end();) {
        if (flight->ask.id != id) {
            ++flight;
            continue;
        }
        HttpCall* call = flight->call.release();
        call->disconnect(this);
        call->abort();
        call->deleteLater();
        flight = flights_.erase(flight);
    }
    // The failed answer has no pages; its status is 0 when no web connection was available.
    EsiAnswer answer;
    answer.status = status;
    answer.error = error;
    Emit(request, answer);
}

void EsiClient::Emit(Request& request, const EsiAnswer& answer) {
    // The request is erased before the signal, so a slot already sees it gone from Queued, and the
    // caller's reference must not be used after this call.
    const int id = request.id;
    requests_.erase(id);
    emit answered(id, answer);
}

void EsiClient::PauseFor(int seconds) {
    // A running pause is only ever lengthened: with 30 seconds left, PauseFor(10) changes nothing
    // and PauseFor(60) restarts it at 60.
    const int ms = seconds * SecondMs;
    if (pause_.isActive() && pause_.remainingTime() >= ms) return;
    pause_.start(ms);
}

void EsiClient::CheckIdle() {
    // idle is emitted once, when a check finds no requests after an earlier check found some
    // outstanding; a lone cached answer with nothing else pending emits none.
    if (!requests_.empty()) {
        idleDue_ = true;
        return;
    }
    if (!idleDue_) return;
    idleDue_ = false;
    emit idle();
}

void EsiClient::Abort() {
    // Bumping the generation stops every posted callback and any Landed still running; dropped
    // requests get no answered signal, and staged entries are lost without being written.
    ++generation_;
    queue_.clear();
    for (Flight& flight : flights_) {
        HttpCall* call = flight.call.release();
        call->disconnect(this);
        call->abort();
        call->deleteLater();
    }
    flights_.clear();
    requests_.clear();
    staged_.clear();
    pause_.stop();
    idleDue_ = false;
}

QString EsiClient::Describe(const Request& request) const {
    // Names the host, path and query, but not the page parameter that Send adds.
    QString text = QStringLiteral("The answer of ") + base_.host() + request.path;
    if (!request.query.isEmpty()) text += QLatin1Char('?') + request.query;
    return text;
}

// The same freshness test as Get, without filing a request.
bool EsiClient::IsFresh(const QString& pathAndQuery, const QString& cacheKey) const {
    const std::optional<Entry> kept = ReadEntry(cacheKey.isEmpty() ? pathAndQuery : cacheKey);
    const QDateTime now =
        platform_.clock ? platform_.clock->nowUtc() : QDateTime::currentDateTimeUtc();
    return kept && !kept->pages.empty() && kept->expires.isValid() && now < kept->expires;
}

std::optional<EsiClient::Entry> EsiClient::ReadEntry(const QString& key) const {
    // An entry staged in this session wins over the file on disk.
    if (const auto staged = staged_.find(key); staged != staged_.end()) return staged->second;
    QFile file(EsiCacheFile(cacheFolder_, key));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QDataStream in(&file);
    // Must match the stream version that CommitCache writes with.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 mark = 0;
    qint32 version = 0;
    Entry entry;
    qint32 count = 0;
    in >> mark >> version >> entry.key >> entry.expires >> count;
    // A damaged or foreign file, or one of another key, is as good as none.
    if (in.status() != QDataStream::Ok || mark != kCacheMark || version != kCacheVersion ||
        entry.key != key || count < 1 || count > MaxPages)
        return std::nullopt;
    for (qint32 i = 0; i < count; ++i) {
        Page page;
        in >> page.etag >> page.lastModified >> page.expires >> page.body;
        // A page cut short makes the whole entry none; no partial entry is returned.
        if (in.status() != QDataStream::Ok) return std::nullopt;
        entry.pages.push_back(std::move(page));
    }
    return entry;
}

bool EsiClient::CommitCache(QString* error) {
    // With nothing staged there is nothing to write, and the call succeeds.
    if (staged_.empty()) return true;
    if (!QDir().mkpath(cacheFolder_)) {
        if (error)
            *error = QStringLiteral("Unable to create the folder ") +
                     QFileInfo(cacheFolder_).absoluteFilePath() + QLatin1Char('.');
        return false;
    }
    // Each entry goes to its own file named by EsiCacheFile, with its fields in the order
    // ReadEntry reads them.
    for (const auto& [key, entry] : staged_) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kCacheMark << kCacheVersion << entry.key << entry.expires
            << static_cast<qint32>(entry.pages.size());
        for (const Page& page : entry.pages)
            out << page.etag << page.lastModified << page.expires << page.body;
        CapturedMessages messages;
        // On a failed write the loop stops and staged_ stays whole, so entries already written
        // remain staged and are written again on the next call.
        if (!WriteFileInOneStep(EsiCacheFile(cacheFolder_, key), bytes, messages)) {
            if (error) *error = messages.last;
            return false;
        }
    }
    staged_.clear();
    return true;
}
