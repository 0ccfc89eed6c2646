/*
 * Finds, loads and checks the online module at most once and hands out its function table. The
 * outcome, a table or an error text, lives in one mutex-guarded state shared by every thread.
 * After a failure OnlineModule keeps returning the same error without retrying; only
 * ProvideOnlineFunctions, which installs a linked-in table, or LoadOnlineModuleFrom, which names
 * another file, changes that state.
 */
#include "platform/OnlineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <mutex>

#ifndef VEXILON_ONLINE_MODULE_FILE
// A build may set the module's file name and its path from the executables' folder.
#define VEXILON_ONLINE_MODULE_FILE "libvexilon-online.so"
#endif
#ifndef VEXILON_MODULE_FROM_BIN
#define VEXILON_MODULE_FROM_BIN "../lib/vexilon"
#endif

namespace {

struct ModuleState {
    std::mutex mutex;
    bool tried = false;
    const OnlineFunctions* functions = nullptr;
    QString error;
    QString file;  // a test's choice; empty: the executable's folder or the installed one
};

ModuleState& State() {
    static ModuleState state;
    return state;
}

QString ExecutableFolder() {
    // Without an application object the folder comes from the resolved /proc/self/exe with its
    // last part cut off.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

// Beside the executable in the build tree, else where the install puts it.
QString ModuleFile() {
    const QDir folder(ExecutableFolder());
    const QString name = QStringLiteral(VEXILON_ONLINE_MODULE_FILE);
    const QString beside = folder.filePath(name);
    if (QFileInfo::exists(beside)) return beside;
    // An executable in /usr/bin finds /usr/bin/../lib/vexilon/libvexilon-online.so, cleaned to
    // /usr/lib/vexilon/libvexilon-online.so.
    return QDir::cleanPath(folder.filePath(QStringLiteral(VEXILON_MODULE_FROM_BIN "/") + name));
}

void Load(ModuleState& state) {
    const QString file = state.file.isEmpty() ? ModuleFile() : state.file;
    auto fail = [&state, &file](const QString& reason) {
        state.error = QStringLiteral("The online module %1 could not be loaded: %2")
                          .arg(QDir::toNativeSeparators(file), reason);
    };
    // The toolkit's reason for a missing file would name the last of the variants of the
    // name it tried.
    if (!QFileInfo::exists(file)) return fail(QStringLiteral("there is no such file."));
    // Never unloaded: its objects live as long as the program's.
    auto* library = new QLibrary(file);
    // Only a library that failed to load is deleted; a loaded one is kept even when its table is
    // rejected below.
    if (!library->load()) {
        fail(library->errorString());
        delete library;
        return;
    }
    using Entry = const OnlineFunctions* (*)();
    // resolve() gives null when the symbol is missing, which the next line turns into a failure.
    const auto entry = reinterpret_cast<Entry>(library->resolve(kOnlineEntryPoint));
    const OnlineFunctions* functions = entry ? entry() : nullptr;
    if (!functions) return fail(QStringLiteral("it has no table of functions."));
    // A table from another version may have a different layout, so it is refused rather than
    // called through.
    if (functions->version != kOnlineFunctionsVersion)
        return fail(QStringLiteral("it belongs to another build of Vexilon."));
    state.functions = functions;
}

}  // namespace

const OnlineFunctions* OnlineModule(QString* error) {
    ModuleState& state = State();
    const std::lock_guard lock(state.mutex);
    if (!state.tried) {
        state.tried = true;
        Load(state);
    }
    // *error is written only on failure and is left alone on success.
    if (!state.functions && error) *error = state.error;
    return state.functions;
}

void ProvideOnlineFunctions(const OnlineFunctions* functions) {
    ModuleState& state = State();
    const std::lock_guard lock(state.mutex);
    state.functions = functions;
    // A null table resets tried, so the next OnlineModule call loads the module file again.
    state.tried = functions != nullptr;
    state.error.clear();
}

void LoadOnlineModuleFrom(const QString& file) {
    ModuleState& state = State();
    const std::lock_guard lock(state.mutex);
    state.file = file;
    state.functions = nullptr;
    state.tried = false;
    state.error.clear();
}
