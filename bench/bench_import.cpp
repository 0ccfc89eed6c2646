// The whole import from the game's dump (what `vexilon-cli import-dump DIR` runs: T1-T2
// pairs, items, blueprints, materials, decryptors, installations, regions and the files
// written) against a plain `grep -c '^VALUES('` over the same input files. Both are timed
// in every iteration, so the ratio comes from one run. Goal: the import costs at most five
// times the scan.
//
// The program folder is made in the system's temporary folder (argument 0) or, where
// there is one, in memory under /dev/shm (argument 1). Every file is written in one step
// and flushed to disk (six fdatasync calls per import), so on a busy disk the first
// figure measures the disk as much as the import; the second measures the import's work.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <vector>

#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "platform/Messages.h"
#include "platform/Platform.h"

extern char** environ;

namespace {

const QString kDump = QStringLiteral(VEXILON_SHARED_DATA_DIR "/gamedump");
const char* const kInputs[] = {"dbo_invMetaTypes.sql",
                               "dbo_invTypes.sql",
                               "dbo_invBlueprintTypes.sql",
                               "TL2MaterialsForTypeWithActivity.sql",
                               "decryptors.xml",
                               "dbo_ramAssemblyLineTypes.sql",
                               "dbo_mapRegions.sql"};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// grep -c '^VALUES(' over the inputs, its output thrown away.
bool RunGrep() {
    std::vector<std::string> args = {"grep", "-c", "^VALUES("};
    for (const char* f : kInputs)
        args.push_back(QDir(kDump).filePath(QString::fromLatin1(f)).toStdString());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

// The whole chain in a new, empty program folder.
bool RunImport(bool inMemory) {
    QTemporaryDir folder =
        inMemory ? QTemporaryDir(QStringLiteral("/dev/shm/vexilon-bench-XXXXXX")) : QTemporaryDir();
    if (!folder.isValid()) return false;
    SilentMessages messages(MessageButton::No);  // the import asks whether to reload user data: no
    Platform platform;
    platform.messages = &messages;
    Vexilon core(platform, folder.path());
    return ImportDumpChain(core, messages, DumpSource(kDump));
}

void BM_ImportVersusGrep(benchmark::State& state) {
    if (!QFileInfo::exists(kDump + QStringLiteral("/dbo_invTypes.sql"))) {
        state.SkipWithError("the game's dump is not available next to the checkout");
        return;
    }
    const bool inMemory = state.range(0) == 1;
    if (inMemory && !QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        state.SkipWithError("/dev/shm is not available");
        return;
    }
    InitLocaleGlobals(QLocale::c());
    double grep = 0.0, import = 0.0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        if (!RunGrep()) {
            state.SkipWithError("grep could not be run");
            return;
        }
        const Clock::time_point t1 = Clock::now();
        if (!RunImport(inMemory)) {
            state.SkipWithError("the import failed");
            return;
        }
        const Clock::time_point t2 = Clock::now();
        grep += Seconds(t0, t1);
        import += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["import_ms"] = 1000.0 * import / n;
    state.counters["grep_ms"] = 1000.0 * grep / n;
    state.counters["import_per_grep"] = grep > 0 ? import / grep : 0.0;
}
BENCHMARK(BM_ImportVersusGrep)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
