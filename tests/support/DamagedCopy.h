#pragma once
// What a load message adds when the program keeps the bytes of a damaged file beside it.

#include <QDir>
#include <QString>

// The note after the load message of root/relative, whose copy is the n-th (n > 1 adds
// the number to the name).
inline QString DamagedCopyNote(const QString& root, const QString& relative, int n = 1) {
    const QString copy = QDir(root).absoluteFilePath(relative) + QStringLiteral(".damaged") +
                         (n > 1 ? QStringLiteral(".") + QString::number(n) : QString());
    return QStringLiteral("\n\nThe file as it was read is kept in ") + copy +
           QStringLiteral(" before the program writes it again.");
}
