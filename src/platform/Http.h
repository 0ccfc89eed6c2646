#pragma once
// Seam for the two web services: one POST of URL-encoded form fields, the answer body
// as bytes or a failure with its text. A request runs asynchronously and can be aborted,
// so a window stays responsive and its Cancel or Abort ends the request itself. Nothing
// here waits for an answer: the caller reacts to finished().

#include <QByteArray>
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
    Aborted    // the caller ended it
};

struct HttpResult {
    bool ok = false;
    QByteArray body;
    QString error;   // the failure's own text when !ok
    int status = 0;  // the HTTP status when the server answered, else 0
    HttpFailure failure = HttpFailure::None;
};

using HttpFields = QList<QPair<QString, QString>>;

struct HttpRequest {
    QUrl url;
    HttpFields fields;  // sent in this order
    QString userAgent;
    qint64 maxBytes = 16 * 1024 * 1024;
    int timeoutMs = 60000;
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

// QNetworkAccessManager on the caller's thread.
class QtHttp : public Http {
public:
    std::unique_ptr<HttpCall> start(const HttpRequest& request) override;
};
