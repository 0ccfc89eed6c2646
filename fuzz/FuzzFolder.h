#pragma once
// A program folder in memory-backed temporary storage that each fuzz input is written
// into before a loader reads it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Messages.h"
#include "platform/Platform.h"

class FuzzFolder {
public:
    FuzzFolder() : dir_(QDir::tempPath() + "/vexilon-fuzz-XXXXXX") {
        QDir(dir_.path()).mkpath("res");
        QDir(dir_.path()).mkpath("user");
        platform_.messages = &messages_;
    }
    void write(const QString& relative, const uint8_t* data, size_t size) {
        QFile file(dir_.path() + "/" + relative);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    void remove(const QString& relative) { QFile::remove(dir_.path() + "/" + relative); }
    // Puts the sample folder's file in place, for the files an input is read beside.
    void copySample(const QString& relative) {
        remove(relative);
        QFile::copy(QStringLiteral(VEXILON_FUZZ_SAMPLE) + "/" + relative,
                    dir_.path() + "/" + relative);
    }
    QString path() const { return dir_.path(); }
    Messages& messages() { return messages_; }
    const Platform& platform() const { return platform_; }

private:
    QTemporaryDir dir_;
    SilentMessages messages_;
    Platform platform_;
};
