/*
 * Starts xdg-open detached on the fully encoded address; only a failure to start is reported.
 */
#include "platform/Desktop.h"

#include <QProcess>

QString ProcessDesktop::open(const QUrl& url) {
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}))
        return QString();
    return QStringLiteral("xdg-open could not be started.");
}
