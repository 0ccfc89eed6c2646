#include "support/ReadOnlyFolder.h"

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

bool Chattr(const QString& flag, const QString& path) {
    QProcess process;
    process.start(QStringLiteral("chattr"), {flag, path});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Whether a new file can be made in the folder (the proof that it is read-only or not).
bool CanCreateIn(const QString& folder) {
    QFile probe(folder + QStringLiteral("/.write-probe"));
    if (!probe.open(QIODevice::WriteOnly)) return false;
    probe.close();
    probe.remove();
    return true;
}

// Takes write permission away (normal user) or marks immutable (root); returns whether
// it did, and sets `immutable` when chattr was used.
bool Protect(const QString& path, bool* immutable) {
    if (geteuid() != 0) {
        QFile::Permissions p = QFileInfo(path).permissions();
        p &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
        return QFile::setPermissions(path, p);
    }
    *immutable = Chattr(QStringLiteral("+i"), path);
    return *immutable;
}

void Unprotect(const QString& path, bool immutable) {
    if (immutable) {
        Chattr(QStringLiteral("-i"), path);
        return;
    }
    QFile::setPermissions(path,
                          QFileInfo(path).permissions() | QFile::WriteOwner | QFile::WriteUser);
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path) : path_(path) {
    active_ = Protect(path_, &immutable_) && !CanCreateIn(path_);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    Unprotect(path_, immutable_);
}

ReadOnlyFile::ReadOnlyFile(const QString& path) : path_(path) {
    active_ = Protect(path_, &immutable_) && !QFile(path_).open(QIODevice::Append);
}

ReadOnlyFile::~ReadOnlyFile() {
    Unprotect(path_, immutable_);
}
