// The decryptor comparison of the main window's panel: for one Tech 1 item of the full
// game catalogue and its first Tech 2 product, the figures of every decryptor choice
// (none, then every decryptor of the item's race). The panel computes it again after
// every change of its inputs, so it must stay well under a millisecond (goal: < 1 ms).
//
// The dump is imported once into a temporary program folder (../shared/data/gamedump
// beside the checkout, or $VEXILON_SHARED_DATA/gamedump; skipped without it). Measured
// for the item whose race has the most decryptors, and over every Tech 1 item with a
// product (the counter "per_item" is the time per item).

#include <benchmark/benchmark.h>

#include "ImportedCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/Vocabulary.h"
#include "core/DecryptorComparison.h"
#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "platform/Messages.h"
#include "platform/Platform.h"

namespace {

struct ComparisonCatalogue : ImportedCatalogue {
    std::unique_ptr<Vexilon> core;
    std::vector<CatalogueItem*> items;  // Tech 1 items with a product of the catalogue
    CatalogueItem* widest = nullptr;    // of the race with the most decryptors

    ComparisonCatalogue() {
        if (!error.isEmpty()) return;
        core = std::make_unique<Vexilon>(platform, folder.path());
        int most = -1;
        for (int i = 0; i < core->T1ItemCount(); ++i) {
            CatalogueItem* t1 = core->GetT1Item(i);
            if (!t1 || !core->NewInvention(t1).T2Item) continue;
            items.push_back(t1);
            const int choices = static_cast<int>(DecryptorChoices(*core, *t1).size());
            if (choices > most) {
                most = choices;
                widest = t1;
            }
        }
        if (!widest || most < 2) error = QStringLiteral("no item with decryptors to compare");
    }
};

ComparisonCatalogue& Catalogue() {
    static ComparisonCatalogue catalogue;
    return catalogue;
}

// What the panel does after an input changes: the choices of the item, then the figures
// of each.
std::size_t Compare(const Vexilon& core, const InventionCalculation& shown) {
    const std::vector<DecryptorChoice> rows =
        CompareDecryptors(shown, DecryptorChoices(core, *shown.T1Item));
    return rows.size() + static_cast<std::size_t>(BestDecryptorChoice(rows));
}

void BM_CompareDecryptorsOfOneItem(benchmark::State& state) {
    ComparisonCatalogue& catalogue = Catalogue();
    if (!catalogue.error.isEmpty()) {
        state.SkipWithError(catalogue.error.toStdString().c_str());
        return;
    }
    const InventionCalculation shown = catalogue.core->NewInvention(catalogue.widest);
    std::size_t rows = 0;
    for (auto _ : state) benchmark::DoNotOptimize(rows = Compare(*catalogue.core, shown));
    state.counters["choices"] =
        static_cast<double>(DecryptorChoices(*catalogue.core, *catalogue.widest).size());
    state.SetLabel(catalogue.widest->Name.toStdString());
}
BENCHMARK(BM_CompareDecryptorsOfOneItem)->Unit(benchmark::kMicrosecond);

void BM_CompareDecryptorsOfEveryItem(benchmark::State& state) {
    ComparisonCatalogue& catalogue = Catalogue();
    if (!catalogue.error.isEmpty()) {
        state.SkipWithError(catalogue.error.toStdString().c_str());
        return;
    }
    std::vector<InventionCalculation> shown;
    shown.reserve(catalogue.items.size());
    for (CatalogueItem* t1 : catalogue.items) shown.push_back(catalogue.core->NewInvention(t1));
    for (auto _ : state)
        for (const InventionCalculation& inv : shown)
            benchmark::DoNotOptimize(Compare(*catalogue.core, inv));
    state.counters["items"] = static_cast<double>(shown.size());
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(shown.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CompareDecryptorsOfEveryItem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InitLocaleGlobals(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Catalogue().core.reset();
    return 0;
}
