#pragma once
// Makes a folder read-only for the test process for as long as the object lives: no
// file can be created, renamed or removed in it, while the files already in it stay
// writable. A normal user gets the folder's write permission taken away; root, whom
// permissions do not stop, gets the folder marked immutable (chattr +i) where the file
// system allows it.

#include <QString>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // False when the folder could not be made read-only here (the test then skips).
    bool active() const { return active_; }

private:
    QString path_;
    bool active_ = false;
    bool immutable_ = false;
};

// Makes a single file unwritable in the same way (chmod or chattr +i).
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool active() const { return active_; }

private:
    QString path_;
    bool active_ = false;
    bool immutable_ = false;
};
