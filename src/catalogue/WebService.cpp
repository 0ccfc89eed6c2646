#include "catalogue/WebService.h"

#include <QFile>
#include <QTextStream>

#include "catalogue/DataFiles.h"

namespace {

bool Usable(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The value of the line "key=value" in user/Services.ini; '#' and ';' start comments.
QString ConfiguredBase(const QString& root, const char* key) {
    QFile file(root + QLatin1Char('/') + DataFiles::Services.RelativePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    const QString wanted = QString::fromLatin1(key);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')))
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == wanted)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

}  // namespace

QUrl ServiceBaseUrl(const QString& root, const WebService& service, QString* ignored) {
    const QString candidates[] = {qEnvironmentVariable(service.EnvironmentVariable),
                                  ConfiguredBase(root, service.Key)};
    for (const QString& text : candidates) {
        if (text.isEmpty()) continue;
        const QUrl url(text, QUrl::StrictMode);
        if (Usable(url)) return url;
        if (ignored) *ignored = text;
    }
    return QUrl(QString::fromLatin1(service.DefaultBase));
}

QUrl ServiceUrl(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString prefix = base.path();
    while (prefix.endsWith(QLatin1Char('/'))) prefix.chop(1);
    url.setPath(prefix + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}
