// Refilling the main window's list (FillItemList) with all eleven columns over every
// Tech 1 item of the full game catalogue: the dump is imported into a temporary program
// folder, every Tech 1 item placed in one category and the filter chooses everything.
// The profit column makes one invention calculation per row and product, so this is the
// cost the user waits for after every filter, column or settings change. The counter
// "per_row" is the time per listed row.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/Items.h"
#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "settings/UserSettings.h"
#include "ui/MainGui.h"

namespace {

const QString kDump = QStringLiteral(VEXILON_SHARED_DATA_DIR "/gamedump");

void BM_FillItemList(benchmark::State& state) {
    if (!QFileInfo::exists(kDump + QStringLiteral("/dbo_invTypes.sql"))) {
        state.SkipWithError("the game dump is not next to the checkout (../shared/data/gamedump)");
        return;
    }
    SilentMessages messages(MessageButton::No);  // the import asks whether to reload user data: no
    Platform platform;
    platform.messages = &messages;
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("res"));
    QDir(folder.path()).mkpath(QStringLiteral("user"));
    {
        MaintenanceMode = true;
        TVexilon importer(platform, folder.path());
        const bool imported = ImportDumpChain(importer, messages, DumpSource(kDump));
        MaintenanceMode = false;
        if (!imported) {
            state.SkipWithError("the import of the game dump failed");
            return;
        }
    }

    TfrmMainGui window(platform, folder.path());
    TVexilon& core = window.Core();
    TCategory* everything = core.AddCategory(QStringLiteral("Everything"));
    for (int i = 0; i < core.T1ItemCount(); ++i) core.GetT1Item(i)->Category = everything;
    window.Filter().SelectEverything(core);
    TSettings& settings = *core.Settings().Settings;
    for (int slot = 0; slot < 11; ++slot)
        settings.MainColumns[slot] = static_cast<std::uint8_t>(slot + 1);
    settings.MainSortColumn = 8;
    settings.RaceFilter = {true, true, true, true};
    window.BuildColumns();

    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListView"));
    for (auto _ : state) window.FillItemList();

    const int rows = list->topLevelItemCount();
    if (rows != core.T1ItemCount()) state.SkipWithError("not every Tech 1 item was listed");
    state.counters["rows"] = rows;
    state.counters["per_row"] = benchmark::Counter(
        static_cast<double>(rows),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillItemList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitLocaleGlobals(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
