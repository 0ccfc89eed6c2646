// The Http seam on QNetworkAccessManager, on the caller's thread.

#include <QFileDevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "online/OnlineImpl.h"

namespace {

// One request and its reply, each exchange with its own QNetworkAccessManager. The request starts
// in the constructor. The outcome reaches events_.finished once, whether it comes from the reply's
// end, the timer, the size limit, abort or a failed write.
class NetworkExchange : public QObject, public OnlineHttpExchange {
public:
    NetworkExchange(const HttpRequest& request, const QByteArray& body, OnlineHttpEvents events)
        : events_(std::move(events)), maxBytes_(request.maxBytes), output_(request.output) {
        QNetworkRequest wire(request.url);
        wire.setHeader(QNetworkRequest::UserAgentHeader, request.userAgent);
        for (const auto& header : request.headers) wire.setRawHeader(header.first, header.second);
        // Same-origin follows only redirects to the same scheme, host and port; the other policy
        // follows any redirect except one from https to http.
        wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          request.sameOriginRedirectsOnly
                              ? QNetworkRequest::SameOriginRedirectPolicy
                              : QNetworkRequest::NoLessSafeRedirectPolicy);
        // The callers keep their own caches; the toolkit's would answer a conditional
        // request itself.
        wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                          QNetworkRequest::AlwaysNetwork);
        wire.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        if (request.method == HttpMethod::Get) {
            reply_ = manager_.get(wire);
        } else {
            // Any method other than Get is sent as a form POST with the given body.
            wire.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            reply_ = manager_.post(wire, body);
        }
        // total is -1 when the size is not announced, so then only received counts. With a limit
        // of 1000 and a Content-Length of 5000, the first progress signal ends the exchange.
        connect(reply_, &QNetworkReply::downloadProgress, this,
                [this](qint64 received, qint64 total) {
                    // An answer that announces more than the limit is ended at once.
                    if (received > maxBytes_ || total > maxBytes_) {
                        Stop(HttpFailure::TooLarge,
                             QStringLiteral("The answer is larger than %1 bytes.").arg(maxBytes_));
                        return;
                    }
                    if (events_.progress) events_.progress(received, total);
                });
        // With an output device, the body is moved there as it arrives rather than collected in
        // the reply.
        if (output_) connect(reply_, &QNetworkReply::readyRead, this, [this] { WriteOutput(); });
        connect(reply_, &QNetworkReply::finished, this, [this] { Finished(); });
        timer_.setSingleShot(true);
        // The seconds are a double, so 2500 ms reads as 2.5.
        connect(&timer_, &QTimer::timeout, this, [this, seconds = request.timeoutMs / 1000.0] {
            Stop(HttpFailure::TimedOut,
                 QStringLiteral("No complete answer within %1 seconds.").arg(seconds));
        });
        // The timer covers the whole exchange, not silence between chunks.
        timer_.start(request.timeoutMs);
    }
    ~NetworkExchange() override {
        if (reply_) {
            // Disconnecting before abort keeps the abort's finished() from calling into this
            // object while it is destroyed.
            reply_->disconnect(this);
            reply_->abort();
            delete reply_;
        }
    }
    void abort() override {
        Stop(HttpFailure::Aborted, QStringLiteral("The request was cancelled."));
    }

private:
    // Reports the outcome once. The caller may delete this exchange while it is told, so
    // nothing of it is touched afterwards.
    void Finish(const HttpResult& result) {
        if (finished_) return;
        finished_ = true;
        // The callback is copied to a local, so the call still works if it deletes this exchange.
        const auto finished = events_.finished;
        if (finished) finished(result);
    }
    // Ends the exchange with the given failure; the reply's own finished() that the abort
    // raises is ignored.
    void Stop(HttpFailure failure, const QString& text) {
        if (finished_) return;
        timer_.stop();
        HttpResult result;
        result.failure = failure;
        result.error = text;
        if (reply_) {
            reply_->disconnect(this);
            reply_->abort();
        }
        Finish(result);
    }
    bool Successful() const {
        // A reply with no status gives 0, which counts as unsuccessful.
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    }
    // Moves what has arrived of a 2xx answer's body to the output device; false when the
    // request ended over it.
    bool WriteOutput() {
        // Nothing is written for a non-2xx answer or without an output device; it returns false
        // only once the exchange has finished.
        if (finished_ || !output_ || !Successful()) return !finished_;
        if (!outputStarted_) {
            outputStarted_ = true;
            const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A 206 continues where the device stands. Any other 2xx replaces its content: a file
            // is truncated, and other devices are only rewound.
            if (status != 206) {
                if (auto* file = qobject_cast<QFileDevice*>(output_)) file->resize(0);
                output_->seek(0);
            }
        }
        const QByteArray data = reply_->readAll();
        // The count is checked before the chunk is written: with a limit of 1000, 800 written and
        // 300 more arriving, the exchange stops and those 300 are not written.
        written_ += data.size();
        if (written_ > maxBytes_) {
            Stop(HttpFailure::TooLarge,
                 QStringLiteral("The answer is larger than %1 bytes.").arg(maxBytes_));
            return false;
        }
        if (output_->write(data) != data.size()) {
            Stop(HttpFailure::Output,
                 QStringLiteral("The answer could not be written: %1").arg(output_->errorString()));
            return false;
        }
        return true;
    }
    void Finished() {
        if (finished_) return;
        // Writes the last part first; if that fails, the outcome has already been reported.
        if (!WriteOutput()) return;
        timer_.stop();
        HttpResult result;
        result.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        for (const auto& header : reply_->rawHeaderPairs()) result.headers.append(header);
        // With an output device, WriteOutput has already read the reply empty, so the body stays
        // empty.
        const bool fits = reply_->bytesAvailable() <= maxBytes_;
        if (fits) result.body = reply_->readAll();
        if (reply_->error() == QNetworkReply::NoError) {
            if (!fits) {
                result.failure = HttpFailure::TooLarge;
                result.error = QStringLiteral("The answer is larger than %1 bytes.").arg(maxBytes_);
            } else {
                result.ok = true;
            }
        } else {
            // A status means the server answered with an error code; none means the request never
            // got an answer.
            result.failure = result.status > 0 ? HttpFailure::Status : HttpFailure::Network;
            result.error = reply_->errorString();
        }
        Finish(result);
    }

    OnlineHttpEvents events_;
    QNetworkAccessManager manager_;
    // Becomes null if the reply is deleted elsewhere, which the destructor and Stop check.
    QPointer<QNetworkReply> reply_;
    QTimer timer_;
    qint64 maxBytes_;
    QIODevice* output_;
    bool outputStarted_ = false;
    bool finished_ = false;
    qint64 written_ = 0;
};

}  // namespace

std::unique_ptr<OnlineHttpExchange> StartNetworkRequest(const HttpRequest& request,
                                                        const QByteArray& body,
                                                        OnlineHttpEvents events) {
    return std::make_unique<NetworkExchange>(request, body, std::move(events));
}
