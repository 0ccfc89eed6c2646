#pragma once
// The client of the game's web API of today (ESI), one object per job. Requests are GETs
// queued and run asynchronously, at most four at once; a paged answer is read page by
// page. Every answer is kept on disk under res/ESI/ with its Expires, ETag and
// Last-Modified: before Expires nothing is asked, after it the request carries
// If-None-Match and a 304 keeps the kept body. Answers of a job reach the disk only
// through CommitCache, so a failed or cancelled job changes no cache file.
//
// Manners: a User-Agent naming Vexilon, its version and home page; the compatibility date
// header; a 429 or 420 waits as the server says (a timer, no sleep); the error budget the
// answers announce is never spent below 10; answers are bounded in time and size, and a
// redirect to another host is refused. A bearer token is sent in its header only: never
// part of a cache key, a file or a message.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/WebService.h"
#include "platform/Platform.h"

class HttpCall;
struct HttpResult;

struct EsiAnswer {
    bool ok = false;
    int status = 0;                 // of the last answer that decided the outcome; 0 without one
    QString error;                  // a sentence naming the route when !ok
    std::vector<QByteArray> pages;  // page 1 first; one page unless all pages were asked
    bool fromCache = false;         // nothing was sent: the kept answer had not expired
    QDateTime expires;              // UTC; the earliest of the pages'
};

// "Vexilon/0.43 (+https://github.com/vexilon/vexilon)".
QString EsiUserAgent();
// The header every request carries: the answer shapes this program reads.
inline constexpr char kEsiCompatibilityDate[] = "2020-01-01";

// The cache file of a key (the path and query of a request) below `folder`: a readable
// part of the key and a hash of the whole key.
QString EsiCacheFile(const QString& folder, const QString& key);

class EsiClient : public QObject {
    Q_OBJECT
public:
    // The base address is the folder's for `service` (environment, user/Services.ini,
    // default); the cache folder is res/<cacheFolder> below `root`.
    EsiClient(const Platform& platform, QString root, QObject* parent = nullptr);
    EsiClient(const Platform& platform, QString root, const WebService& service,
              const QString& cacheFolder, QObject* parent = nullptr);
    ~EsiClient() override;

    // Limits, changed before the first Get.
    qint64 MaxBytes = 32 * 1024 * 1024;  // one page's answer
    int TimeoutMs = 60000;               // one request
    int MaxInFlight = 4;
    int MaxPages = 1000;       // a larger X-Pages is refused as nonsense
    int MaxWaitSeconds = 120;  // a longer Retry-After or error-limit reset ends the request
    int MaxWaits = 3;          // per request
    // The length of a second for the waits the server asks for; tests shorten it.
    int SecondMs = 1000;

    // Queues a GET of `pathAndQuery` ("/markets/prices") below the base. With `allPages`,
    // page 1 is read, then pages 2 to X-Pages; pages whose Last-Modified differ are all
    // read again once. `bearer` goes only into the Authorization header. `cacheKey`
    // replaces the path and query as the key (a request carrying a token names whose
    // answer it is there). Returns the request's ID; answered() follows later, never
    // within Get.
    int Get(const QString& pathAndQuery, bool allPages = false, const QByteArray& bearer = {},
            const QString& cacheKey = {});
    // Whether a Get of that path (or key) would be answered from the kept answer, without a
    // request: so that a caller asks for a token only when one will be sent.
    bool IsFresh(const QString& pathAndQuery, const QString& cacheKey = {}) const;
    // Ends every request at once; neither answered() nor idle() is emitted afterwards.
    void Abort();
    // Writes the answers this job received to the disk cache, each in one step. False,
    // with the reason in `*error`, when a file cannot be written.
    bool CommitCache(QString* error);

    QUrl Base() const { return base_; }
    QString CacheFolder() const { return cacheFolder_; }
    int Queued() const;                 // requests not yet answered
    int Sent() const { return sent_; }  // requests that went out

signals:
    void answered(int id, const EsiAnswer& answer);
    // Every queued request has been answered.
    void idle();
    // The server asked to wait; the next request goes out after `seconds`.
    void waiting(int seconds);

private:
    struct Page {
        QByteArray body;
        QByteArray etag;
        QByteArray lastModified;
        QDateTime expires;
    };
    struct Entry {
        QString key;
        std::vector<Page> pages;
        QDateTime expires;  // the earliest page's
    };
    struct Request {
        int id = 0;
        QString path;
        QString query;
        bool allPages = false;
        QByteArray bearer;
        QString key;
        std::optional<Entry> kept;  // the cache file's answer
        std::vector<std::optional<Page>> pages;
        int pageCount = 1;
        int missing = 0;  // pages queued or in flight
        bool reread = false;
        bool done = false;
    };
    struct PageAsk {
        int id = 0;
        int page = 1;
        int waits = 0;
        bool conditional = true;  // may send If-None-Match
    };
    struct Flight {
        PageAsk ask;
        std::unique_ptr<HttpCall> call;
    };

    void Dispatch();
    void Send(const PageAsk& ask);
    void Landed(HttpCall* call);
    void TakePage(Request& request, const PageAsk& ask, const HttpResult& result);
    void AskPages(Request& request, int from, bool conditional);
    void Complete(Request& request);
    void Fail(Request& request, int status, const QString& error);
    void Emit(Request& request, const EsiAnswer& answer);
    void PauseFor(int seconds);
    void CheckIdle();
    std::optional<Entry> ReadEntry(const QString& key) const;
    QString Describe(const Request& request) const;

    Platform platform_;
    QString root_;
    QUrl base_;
    QString cacheFolder_;
    int nextId_ = 1;
    int sent_ = 0;
    unsigned generation_ = 0;  // Abort starts a new one
    std::map<int, Request> requests_;
    std::deque<PageAsk> queue_;
    std::vector<Flight> flights_;
    std::map<QString, Entry> staged_;
    QTimer pause_;
    bool idleDue_ = false;
};
