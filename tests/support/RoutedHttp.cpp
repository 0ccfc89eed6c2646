/*
 * Fakes Http without a network. start records each request, looks up its path-plus-query key in
 * routes, and returns a RoutedCall that finishes with that answer, or with a 404 when no route
 * matches.
 */
#include "support/RoutedHttp.h"

#include <QMetaObject>

namespace {
class RoutedCall : public HttpCall {
public:
    explicit RoutedCall(HttpResult answer) : answer_(std::move(answer)) {
        // Queued, so finish runs on a later turn of the event loop, after start has returned and
        // the caller has connected to the call.
        QMetaObject::invokeMethod(
            this, [this] { finish(answer_); }, Qt::QueuedConnection);
    }
    void abort() override {
        HttpResult result;
        result.failure = HttpFailure::Aborted;
        result.error = QStringLiteral("The request was cancelled.");
        finish(result);
    }

private:
    HttpResult answer_;
};
}  // namespace

QString RoutedHttp::Route(const QUrl& url) {
    // The query is part of the key, so one path with different parameters needs separate routes.
    return url.hasQuery() ? url.path() + QLatin1Char('?') + url.query() : url.path();
}

std::unique_ptr<HttpCall> RoutedHttp::start(const HttpRequest& request) {
    requests.push_back(request);
    const auto it = routes.find(Route(request.url));
    if (it != routes.end()) return std::make_unique<RoutedCall>(it->second);
    HttpResult missing;
    missing.status = 404;
    missing.failure = HttpFailure::Status;
    missing.error = QStringLiteral("no route");
    missing.body = R"({"error":"no route in the test"})";
    return std::make_unique<RoutedCall>(missing);
}

int RoutedHttp::Count(const QString& route) const {
    int count = 0;
    for (const HttpRequest& request : requests) count += Route(request.url) == route ? 1 : 0;
    return count;
}

HttpResult JsonAnswer(const QByteArray& body, HttpHeaders headers) {
    HttpResult result;
    result.ok = true;
    result.status = 200;
    result.body = body;
    result.headers = std::move(headers);
    return result;
}
