#include "platform/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

HttpResult QtHttp::post(const QUrl& url, const HttpFields& fields, const QString& userAgent) {
    QUrlQuery query;
    for (const auto& field : fields) query.addQueryItem(field.first, field.second);
    QByteArray payload = query.toString(QUrl::FullyEncoded).toUtf8();
    // '+' must reach the server as a literal plus, not as a blank.
    payload.replace("+", "%2B");

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs_);

    HttpResult result;
    QNetworkReply* reply = manager.post(request, payload);
    QEventLoop loop;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        if (received > maxBytes_) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (tooLarge) {
        result.error = QStringLiteral("The answer is larger than %1 bytes.").arg(maxBytes_);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else {
        result.ok = true;
        result.body = reply->readAll();
    }
    reply->deleteLater();
    return result;
}
