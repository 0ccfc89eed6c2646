#include "platform/Http.h"

#include <QUrlQuery>

#include "platform/OnlineModule.h"

void HttpCall::finish(HttpResult result) {
    if (finished_) return;
    finished_ = true;
    result_ = std::move(result);
    emit finished();
}

QByteArray HttpHeader(const HttpHeaders& headers, const QByteArray& name) {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) return header.second;
    }
    return {};
}

QByteArray EncodeHttpFields(const HttpFields& fields) {
    QUrlQuery query;
    for (const auto& field : fields) query.addQueryItem(field.first, field.second);
    QByteArray payload = query.toString(QUrl::FullyEncoded).toUtf8();
    // '+' must reach the server as a literal plus, not as a blank.
    payload.replace("+", "%2B");
    return payload;
}

namespace {

// A request handed to the online module; when the module cannot be loaded, it fails like a
// request that found no connection, after start() has returned.
class ModuleHttpCall : public HttpCall {
public:
    explicit ModuleHttpCall(const HttpRequest& request) {
        QString error;
        const OnlineFunctions* online = OnlineModule(&error);
        if (!online) {
            QMetaObject::invokeMethod(
                this,
                [this, error] {
                    HttpResult result;
                    result.failure = HttpFailure::Network;
                    result.error = error;
                    finish(result);
                },
                Qt::QueuedConnection);
            return;
        }
        OnlineHttpEvents events;
        events.progress = [this](qint64 received, qint64 total) { emit progress(received, total); };
        events.finished = [this](const HttpResult& result) { finish(result); };
        exchange_ = online->startHttp(
            request,
            request.method == HttpMethod::Post ? EncodeHttpFields(request.fields) : QByteArray(),
            std::move(events));
    }
    // The exchange goes first: it reports to this call until it ends.
    ~ModuleHttpCall() override { exchange_.reset(); }
    void abort() override {
        if (exchange_) return exchange_->abort();
        HttpResult result;
        result.failure = HttpFailure::Aborted;
        result.error = QStringLiteral("The request was cancelled.");
        finish(result);
    }

private:
    std::unique_ptr<OnlineHttpExchange> exchange_;
};

}  // namespace

std::unique_ptr<HttpCall> QtHttp::start(const HttpRequest& request) {
    return std::make_unique<ModuleHttpCall>(request);
}
