/*
 * Chooses the folder the program works in and prepares it on first use. OpenProgramFolder runs the
 * sequence. It takes --folder out of the arguments, then picks the explicit folder, else the
 * working folder when it holds res/ and user/, else the per-user folder, and registers that
 * folder. A folder without both subfolders is filled from the installed defaults. The user files
 * are then written through a Vexilon whose messages hide the expected missing-file notices. Last,
 * relative path arguments are anchored to the old working directory, before the current directory
 * moves away from it.
 */
#include "core/StartFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "catalogue/DataFiles.h"
#include "catalogue/RecordFile.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "platform/Platform.h"

#ifndef VEXILON_DATA_FROM_BIN
// Path from the executable's folder to the installed data; a build may define another.
#define VEXILON_DATA_FROM_BIN "../share/vexilon"
#endif

namespace {

const QString kFolderOption = QStringLiteral("--folder");

// The user's own files that the defaults need not hold: a first start writes them.
constexpr DataFile kUserFiles[] = {DataFiles::Settings, DataFiles::UserItems,
                                   DataFiles::ShoppingList, DataFiles::InventionResults};

// Passes every message on except the missing-file messages of the user's own files.
class FirstStartMessages : public Messages {
public:
    // The expected texts are built once, from the missing-file message of each user file.
    explicit FirstStartMessages(Messages& next) : next_(next) {
        for (const DataFile& file : kUserFiles) expected_ << MissingFileMessage(file);
    }
    MessageButton show(MessageKind kind, const QString& text, const QList<MessageButton>& buttons,
                       MessageButton defaultButton) override {
        // An exact match is answered with the default button and never shown; every other message
        // goes on unchanged.
        if (expected_.contains(text)) return defaultButton;
        return next_.show(kind, text, buttons, defaultButton);
    }

private:
    Messages& next_;
    QStringList expected_;
};

// The program writes its files into res/ and user/ of the folder at exit; a first start
// loads what the defaults gave and writes the rest with their default values.
void WriteFirstStartFiles(const QString& folder, const Platform& platform) {
    FirstStartMessages messages(*platform.messages);
    // Only the messages pointer differs from the caller's platform. messages is declared before
    // core, so it outlives the core that points at it.
    Platform quiet = platform;
    quiet.messages = &messages;
    Vexilon core(quiet, folder);
    core.Save();
}

// An argument that names a file or folder of the starting directory keeps naming it
// when the program moves into its program folder.
void AnchorPathArguments(QStringList* arguments, const QDir& start) {
    for (QString& argument : *arguments) {
        // Empty arguments, options and absolute paths are left as they are.
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')) ||
            QFileInfo(argument).isAbsolute())
            continue;
        const QFileInfo info(start.filePath(argument));
        // Counts as a path when it exists under start, or when it contains a slash and its folder
        // exists, as with out/report.txt when out/ exists but the file does not yet.
        const bool names =
            info.exists() || (argument.contains(QLatin1Char('/')) && info.dir().exists());
        if (names) argument = info.absoluteFilePath();
    }
}

}  // namespace

bool IsProgramFolder(const QString& folder) {
    const QDir dir(folder);
    // Both must be folders; a plain file named res does not count.
    return QFileInfo(dir.filePath(DataFolderName(DataFolder::Res))).isDir() &&
           QFileInfo(dir.filePath(DataFolderName(DataFolder::User))).isDir();
}

QString PerUserFolder(const QString& xdgDataHome, const QString& home) {
    // A relative XDG_DATA_HOME is ignored. With home /home/u and no variable, the result is
    // /home/u/.local/share/vexilon.
    const QString base = !xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)
                             ? xdgDataHome
                             : QDir(home).filePath(QStringLiteral(".local/share"));
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("vexilon")));
}

QString ChooseProgramFolder(const FolderPlaces& places) {
    const QDir working(places.Working);
    // A relative explicit folder is resolved against places.Working, not against the process's
    // current directory.
    if (!places.Explicit.isEmpty())
        return QDir::cleanPath(working.absoluteFilePath(places.Explicit));
    if (IsProgramFolder(places.Working)) return QDir::cleanPath(working.absolutePath());
    return PerUserFolder(places.XdgDataHome, places.Home);
}

bool TakeFolderOption(QStringList* arguments, QString* folder, QString* error) {
    // Cleared first, so when no option is given the folder stays empty and the result is true.
    folder->clear();
    bool given = false;
    // i advances only past other arguments; after a removal the next argument has already moved
    // into place i.
    for (int i = 0; i < arguments->size();) {
        const QString& argument = arguments->at(i);
        QString value;
        int taken = 0;
        if (argument == kFolderOption) {
            taken = 2;
            // A trailing --folder with nothing after it leaves value empty and is reported. Any
            // following argument, even one starting with '-', is taken as the folder.
            if (i + 1 < arguments->size()) value = arguments->at(i + 1);
        } else if (argument.startsWith(kFolderOption + QLatin1Char('='))) {
            taken = 1;
            value = argument.mid(kFolderOption.size() + 1);
        } else {
            ++i;
            continue;
        }
        // A second occurrence is an error even when it names the same folder; the first one has
        // already been removed by then.
        if (given) {
            *error = QStringLiteral("--folder is given more than once");
            return false;
        }
        if (value.isEmpty()) {
            *error = QStringLiteral("--folder needs a folder: --folder DIR");
            return false;
        }
        given = true;
        *folder = value;
        // The count is clamped so that a trailing --folder removes only itself.
        arguments->remove(i, std::min<qsizetype>(taken, arguments->size() - i));
    }
    return true;
}

QString InstalledDataFolder(const QString& executableFolder) {
    const QString folder =
        QDir::cleanPath(QDir(executableFolder).filePath(QString::fromUtf8(VEXILON_DATA_FROM_BIN)));
    // Empty when the folder is absent, so callers test with isEmpty.
    return QFileInfo(folder).isDir() ? folder : QString();
}

FillReport FillFromDefaults(const QString& defaults, const QString& folder) {
    FillReport report;
    const QDir from(defaults);
    const QDir to(folder);
    for (const DataFolder part : {DataFolder::Res, DataFolder::User}) {
        const QString name = DataFolderName(part);
        // Each part's folder is made even when the defaults lack it, so the result counts as a
        // program folder afterwards.
        if (!to.mkpath(name)) {
            report.Failures << QStringLiteral("Unable to create the folder ") + to.filePath(name);
            continue;
        }
        if (!from.exists(name)) continue;
        QStringList files;
        QDirIterator it(from.filePath(name), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) files << from.relativeFilePath(it.next());
        files.sort();  // the same order on every file system
        for (const QString& file : files) {
            const QString target = to.filePath(file);
            // An existing file is never replaced and is not listed in Copied.
            if (QFileInfo::exists(target)) continue;
            const QFileInfo targetInfo(target);
            QFile source(from.filePath(file));
            if (!to.mkpath(targetInfo.dir().path()) || !source.copy(target)) {
                report.Failures << QStringLiteral("Unable to copy ") + source.fileName() +
                                       QStringLiteral(" to ") + target + QStringLiteral(": ") +
                                       source.errorString();
                continue;
            }
            // The installed files are read-only; the user's copy is the user's to change.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
            report.Copied << file;
        }
    }
    return report;
}

QString HelpFolder() {
    const QString own = QDir::current().absoluteFilePath(QStringLiteral("help"));
    // Relative to the current directory, which OpenProgramFolder has made the program folder.
    // Without an application instance there is no executable folder to search, so the local path
    // is returned as it is.
    if (QFileInfo(own).isDir() || !QCoreApplication::instance()) return own;
    const QString installed = InstalledDataFolder(QCoreApplication::applicationDirPath());
    if (!installed.isEmpty() && QFileInfo(QDir(installed).filePath(QStringLiteral("help"))).isDir())
        return QDir(installed).filePath(QStringLiteral("help"));
    // Returned even when it does not exist.
    return own;
}

bool OpenProgramFolder(QStringList* arguments, const Platform& platform) {
    Messages& messages = *platform.messages;
    FolderPlaces places;
    QString error;
    if (!TakeFolderOption(arguments, &places.Explicit, &error)) {
        messages.error(error);
        return false;
    }
    places.Working = QDir::currentPath();
    places.XdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    places.Home = QDir::homePath();
    const QString folder = ChooseProgramFolder(places);
    // Registered before the folder is filled, so messages from the first start already name it.
    SetProgramFolder(folder);

    if (!IsProgramFolder(folder)) {
        const QString defaults = InstalledDataFolder(QCoreApplication::applicationDirPath());
        const FillReport report = FillFromDefaults(defaults, folder);
        for (const QString& failure : report.Failures) messages.error(failure);
        // The first-start files are written only when the defaults were found and every folder and
        // copy succeeded; otherwise the errors are shown and the start goes on.
        if (!defaults.isEmpty() && report.Failures.isEmpty())
            WriteFirstStartFiles(folder, platform);
    }

    const QDir start(places.Working);
    // Arguments are anchored and the directory changed only when the chosen folder differs from
    // the working one.
    if (QDir(folder) != start) {
        AnchorPathArguments(arguments, start);
        QDir::setCurrent(folder);
    }
    return true;
}
