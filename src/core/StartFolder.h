#pragma once
// Which program folder the two programs work in, and its first start.
//
// A folder that holds res/ and user/ (the portable layout of build/dist) is used where
// it is started. Started anywhere else, the programs use the per-user folder
// $XDG_DATA_HOME/vexilon (~/.local/share/vexilon when unset); `--folder DIR` names one
// explicitly. A chosen folder that is not a program folder yet is filled from the
// installed defaults, file by file, never replacing a file that exists.

#include <QString>
#include <QStringList>

struct Platform;

// What the choice depends on; each field as the process sees it.
struct FolderPlaces {
    QString Explicit;     // the DIR of --folder; empty when not given
    QString Working;      // the current directory
    QString XdgDataHome;  // $XDG_DATA_HOME; empty when unset
    QString Home;         // $HOME
};

// True when folder holds both res/ and user/.
bool IsProgramFolder(const QString& folder);

// The absolute path of the folder to work in: the explicit one (relative to the working
// folder), else the working folder when it is a program folder, else the per-user one.
QString ChooseProgramFolder(const FolderPlaces& places);

// $XDG_DATA_HOME/vexilon, or Home/.local/share/vexilon when the variable is unset, empty
// or not absolute (such values are to be ignored).
QString PerUserFolder(const QString& xdgDataHome, const QString& home);

// Takes "--folder DIR" or "--folder=DIR" out of the arguments, wherever it stands. False
// when the option is given without a folder or more than once; *error says why.
bool TakeFolderOption(QStringList* arguments, QString* folder, QString* error);

// The installed defaults beside an executable in executableFolder: <prefix>/share/vexilon
// for <prefix>/bin, wherever the prefix is. Empty when there is no such folder.
QString InstalledDataFolder(const QString& executableFolder);

struct FillReport {
    QStringList Copied;    // paths relative to the folder, in the order copied
    QStringList Failures;  // one message per file or folder that could not be made
};

// Copies every file of defaults/res and defaults/user (with their subfolders) into the
// same place under folder where no file of that name exists yet.
FillReport FillFromDefaults(const QString& defaults, const QString& folder);

// The folder of the help pages: help/ of the program folder when it has one, else that
// of the installed defaults.
QString HelpFolder();

// The whole start of a program: takes --folder out of the arguments, chooses the folder,
// fills a new one from the installed defaults and writes the user files the defaults do
// not hold (settings and the like, with their default values) so that the first start
// shows no missing-file message for them. Then makes the folder the current directory
// and the one that messages name. Problems are shown through platform.messages; false
// only when the program cannot go on (a bad --folder option).
bool OpenProgramFolder(QStringList* arguments, const Platform& platform);
