#pragma once
// Seam for the web services: one GET, or one POST of URL-encoded form fields, with the
// request's own headers; the answer's status, headers and body, or a failure with its
// text. A request runs asynchronously and can be aborted, so a window stays responsive
// and its Cancel or Abort ends the request itself. Nothing here waits for an answer: the
// caller reacts to finished().

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <memory>

enum class HttpFailure {
    None,
    Network,   // no connection, a refused one, TLS, ...
    Status,    // the server answered with a status other than 2xx
    TimedOut,  // the whole exchange took longer than the request's time limit
    TooLarge,  // the answer grew beyond the request's size limit
    Aborted,   // the caller ended it
    Output     // the request's output device did not take the body
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// The value of the first header called `name` (any case), empty when there is none.
QByteArray HttpHeader(const HttpHeaders& headers, const QByteArray& name);

struct HttpResult {
    bool ok = false;  // a 2xx or 304 answer within the limits
    // The answer's body; also that of an error status (ESI's {"error": ...}) when it fits
    // the size limit.
    QByteArray body;
    QString error;        // the failure's own text when !ok
    int status = 0;       // the HTTP status when the server answered, else 0
    HttpHeaders headers;  // the answer's headers as sent, also with an error status
    HttpFailure failure = HttpFailure::None;
    QByteArray header(const QByteArray& name) const { return HttpHeader(headers, name); }
};

using HttpFields = QList<QPair<QString, QString>>;

enum class HttpMethod { Post, Get };

struct HttpRequest {
    QUrl url;
    HttpMethod method = HttpMethod::Post;
    HttpFields fields;  // the POST body, sent in this order
    QString userAgent;
    HttpHeaders headers;  // further request headers (If-None-Match, Authorization, ...)
    qint64 maxBytes = 16 * 1024 * 1024;
    int timeoutMs = 60000;
    // A redirect is followed only to the same scheme, host and port; any other ends the
    // request as a failure. Off: redirects that are not less safe (no https to http).
    bool sameOriginRedirectsOnly = false;
    // When set (open for writing), the body of a 2xx answer goes there as it arrives, not
    // into HttpResult::body, so that a large download is never held in memory. A 206 (the
    // rest asked for with a Range header) is written where the device stands; any other
    // 2xx answer first empties the device, since it carries the whole body. maxBytes
    // bounds what is written. An error status's body still comes in HttpResult::body.
    QIODevice* output = nullptr;
};

// One request under way. finished() is emitted exactly once, also after abort(); from
// then on result() holds the outcome.
class HttpCall : public QObject {
    Q_OBJECT
public:
    bool isFinished() const { return finished_; }
    const HttpResult& result() const { return result_; }
    // Ends the request at once with HttpFailure::Aborted; nothing when already finished.
    virtual void abort() = 0;

signals:
    void progress(qint64 received, qint64 total);  // total -1 when unknown
    void finished();

protected:
    // Records the outcome and emits finished(); later calls are ignored.
    void finish(HttpResult result);

private:
    bool finished_ = false;
    HttpResult result_;
};

class Http {
public:
    virtual ~Http() = default;
    // Starts the request. The caller owns the call; deleting an unfinished call aborts it.
    virtual std::unique_ptr<HttpCall> start(const HttpRequest& request) = 0;
};

// The body of a request as it goes over the wire: the fields URL-encoded in their order,
// a '+' sent as %2B so that the server does not read a blank.
QByteArray EncodeHttpFields(const HttpFields& fields);

// QNetworkAccessManager on the caller's thread, in the online module (loaded at the first
// request; when it cannot be, each request fails as a network failure that says why).
class QtHttp : public Http {
public:
    std::unique_ptr<HttpCall> start(const HttpRequest& request) override;
};
