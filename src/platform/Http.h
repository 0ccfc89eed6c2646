#pragma once
// Seam for the two web services: one POST of URL-encoded form fields, the answer body
// as bytes or an error text.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct HttpResult {
    bool ok = false;
    QByteArray body;
    QString error;  // the failure's own text when !ok
};

using HttpFields = QList<QPair<QString, QString>>;

class Http {
public:
    virtual ~Http() = default;
    virtual HttpResult post(const QUrl& url, const HttpFields& fields,
                            const QString& userAgent) = 0;
};

// QNetworkAccessManager waited on with a local event loop. Answers larger than
// maxBytes and requests slower than timeoutMs fail with an error text.
class QtHttp : public Http {
public:
    explicit QtHttp(qint64 maxBytes = 32 * 1024 * 1024, int timeoutMs = 60000)
        : maxBytes_(maxBytes), timeoutMs_(timeoutMs) {}
    HttpResult post(const QUrl& url, const HttpFields& fields, const QString& userAgent) override;

private:
    qint64 maxBytes_;
    int timeoutMs_;
};
