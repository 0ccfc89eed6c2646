// Refilling the main window's list (FillItemList) over every Tech 1 item of the full game
// catalogue: the dump is imported once into a temporary program folder, every Tech 1 item
// placed in one category and the filter chooses everything. The profit column makes one
// invention calculation per row and product, so this is the cost the user waits for after
// every filter, column or settings change.
//
// Two column layouts: the default one (Name, Invention Profit) and all eleven columns.
// Each is refilled unsorted (sort code 0) and sorted by every column it shows, so that
// a sorted refill can be set against the unsorted one. The counter "per_row" is the time
// per listed row. The dump is looked for in ../shared/data/gamedump beside the checkout,
// or in $VEXILON_SHARED_DATA/gamedump.

#include <benchmark/benchmark.h>

#include "ImportedCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeView>
#include <memory>

#include "catalogue/CatalogueItem.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "settings/UserSettings.h"
#include "ui/MainWindow.h"

namespace {

// The imported catalogue and one main window over it, shared by every benchmark: the
// import takes seconds and is not what is measured.
struct CatalogueWindow : ImportedCatalogue {
    std::unique_ptr<MainWindow> window;

    CatalogueWindow() {
        if (!error.isEmpty()) return;
        window = std::make_unique<MainWindow>(platform, folder.path());
        Vexilon& core = window->Core();
        ItemCategory* everything = core.AddCategory(QStringLiteral("Everything"));
        for (int i = 0; i < core.T1ItemCount(); ++i) core.GetT1Item(i)->Category = everything;
        window->Filter().SelectEverything(core);
        core.Settings().Settings->RaceFilter = {true, true, true, true};
    }
};

CatalogueWindow& Catalogue() {
    static CatalogueWindow catalogue;
    return catalogue;
}

enum ColumnLayout { lyDefault = 0, lyAllColumns = 1 };

// Arguments: the column layout, the sort code (0 = unsorted).
void BM_FillItemList(benchmark::State& state) {
    CatalogueWindow& catalogue = Catalogue();
    if (!catalogue.window) {
        state.SkipWithError(catalogue.error.toStdString().c_str());
        return;
    }
    MainWindow& window = *catalogue.window;
    Vexilon& core = window.Core();
    GeneralSettings& settings = *core.Settings().Settings;
    settings.MainColumns = {};
    if (state.range(0) == lyAllColumns) {
        for (int slot = 0; slot < 11; ++slot)
            settings.MainColumns[slot] = static_cast<std::uint8_t>(slot + 1);
    } else {
        settings.MainColumns[0] = 2;
        settings.MainColumns[1] = 8;
    }
    settings.MainSortColumn = static_cast<std::uint8_t>(state.range(1));
    settings.MainSortAscending = true;
    window.BuildColumns();
    if (settings.MainSortColumn != 0 && window.SortColumn() < 0) {
        state.SkipWithError("the sort column is not shown");
        return;
    }

    auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView"));
    for (auto _ : state) window.FillItemList();

    const int rows = list->model()->rowCount();
    if (rows != core.T1ItemCount()) state.SkipWithError("not every Tech 1 item was listed");
    state.counters["rows"] = rows;
    state.counters["per_row"] = benchmark::Counter(
        static_cast<double>(rows),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillItemList)
    ->ArgNames({"all_columns", "sort_code"})
    ->Args({lyDefault, 0})
    ->Args({lyDefault, 2})
    ->Args({lyDefault, 8})
    ->ArgsProduct({{lyAllColumns}, benchmark::CreateDenseRange(0, 11, 1)})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitLocaleGlobals(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes before the application object.
    Catalogue().window.reset();
    return 0;
}
