/*
 * Reads and rewrites the key=value lines of user/Services.ini under a program folder and builds
 * the web services' base and full URLs from them. ServiceBaseUrl tries the service's environment
 * variable, then its configured line, then its built-in default. It keeps the first of these that
 * is an absolute http or https URL with a host. ServiceSetting rereads the file on each call, so a
 * change written by SetServiceSetting is seen at once.
 */
#include "catalogue/WebService.h"

#include <QFile>
#include <QTextStream>

#include "catalogue/DataFiles.h"
#include "catalogue/RecordFile.h"

namespace {

bool Usable(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString ServicesPath(const QString& root) {
    return root + QLatin1Char('/') + DataFiles::Services.RelativePath();
}

// The key of a line "key=value"; empty for blank lines and comments ('#', ';').
QString LineKey(const QString& text) {
    const QString line = text.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
        return {};
    // A line that starts with '=' has no key, since the equals sign must follow at least one
    // character; blanks around the key are dropped.
    const int equals = line.indexOf(QLatin1Char('='));
    return equals > 0 ? line.left(equals).trimmed() : QString();
}

QString ConfiguredBase(const QString& root, const char* key) {
    return ServiceSetting(root, QString::fromLatin1(key));
}

}  // namespace

QString ServiceSetting(const QString& root, const QString& key) {
    QFile file(ServicesPath(root));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // The first line with the key wins; a missing or unreadable file gives an empty value.
        if (LineKey(line) == key) return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    return {};
}

bool SetServiceSetting(const QString& root, const QString& key, const QString& value,
                       Messages& messages) {
    QStringList lines;
    QFile file(ServicesPath(root));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) lines << in.readLine();
        file.close();
    }
    // Every line with the key is dropped and the new line is appended at the end, so the setting
    // moves to the last line and duplicates collapse to one.
    QStringList kept;
    for (const QString& line : lines)
        if (LineKey(line) != key) kept << line;
    if (!value.isEmpty()) kept << key + QLatin1Char('=') + value;
    // Nothing is written when the lines come out the same, as when an absent key is removed.
    if (kept == lines) return true;
    QString text = kept.join(QLatin1Char('\n'));
    if (!text.isEmpty()) text += QLatin1Char('\n');
    return WriteFileInOneStep(ServicesPath(root), text.toUtf8(), messages);
}

QUrl ServiceBaseUrl(const QString& root, const WebService& service, QString* ignored) {
    const QString candidates[] = {qEnvironmentVariable(service.EnvironmentVariable),
                                  ConfiguredBase(root, service.Key)};
    for (const QString& text : candidates) {
        if (text.isEmpty()) continue;
        const QUrl url(text, QUrl::StrictMode);
        if (Usable(url)) return url;
        // When both candidates fail, *ignored ends up holding the configured text, the later of
        // the two.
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
