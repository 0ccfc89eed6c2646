/*
 * Gives TempRoot a res and a user folder when it is built, then writes, reads and checks files by
 * paths relative to its temporary folder.
 */
#include "support/Bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempRoot::TempRoot() {
    QDir(dir_.path()).mkpath(QStringLiteral("res"));
    QDir(dir_.path()).mkpath(QStringLiteral("user"));
}

void TempRoot::write(const QString& relative, const QByteArray& content) const {
    const QString path = QDir(dir_.path()).filePath(relative);
    // Missing parent folders are created first, so a path such as res/sub/file can be written; if
    // the file cannot be opened, nothing is written and no error is reported.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(content);
}

QByteArray TempRoot::read(const QString& relative) const {
    QFile file(QDir(dir_.path()).filePath(relative));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool TempRoot::exists(const QString& relative) const {
    return QFileInfo::exists(QDir(dir_.path()).filePath(relative));
}
