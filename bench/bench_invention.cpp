// BestProfitPerJob over every Tech 1 item of a catalogue, as the main list computes it
// for its "Invention Profit" column: one fresh calculation per item.
//
// The generated catalogue has the shape of the game's: 640 Tech 1 items, each with two
// datacores and a data interface, one or two Tech 2 products built from about ten
// materials. With VEXILON_BENCH_FOLDER naming a program folder (res/ and user/, for
// instance one made by `vexilon-cli import-dump` from the game's dump), the catalogue of
// that folder is measured as well.

#include <benchmark/benchmark.h>

#include <QString>
#include <cstdlib>
#include <memory>
#include <vector>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "settings/UserSettings.h"

namespace {

// Built in memory for each benchmark run: items owns every CatalogueItem, while tech1 and the
// requirement and yield links hold plain pointers into it, so the Catalogue must outlive every
// calculation made over its items.
struct Catalogue {
    static constexpr int kTech1Count = 640;

    Catalogue() {
        InitGlobals(QStringList());
        // platform.messages is set before UserSettings is made from the platform.
        platform.messages = &messages;
        settings = std::make_unique<UserSettings>(platform);
        // Every skill code from skAmarrEncryptionMethods through skProductionEfficiency gets level
        // 4.
        for (int s = skAmarrEncryptionMethods; s <= skProductionEfficiency; ++s)
            settings->Skills->SkillLevels[s] = 4;

        std::vector<CatalogueItem*> datacores, materials;
        const char* sciences[] = {"Laser Physics",          "Quantum Physics",
                                  "Mechanical Engineering", "Electronic Engineering",
                                  "Nanite Engineering",     "Rocket Science"};
        // Type IDs are handed out in order: the six datacores take 1 to 6, the interface 7, the
        // materials 8 to 47, then each Tech 1 item followed by its products.
        int id = 1;
        for (const char* science : sciences)
            datacores.push_back(Add(QStringLiteral("Datacore - ") + QLatin1String(science), id++,
                                    itDatacore, 90000));
        CatalogueItem* face = Add(QStringLiteral("Data Interface"), id++, itInterface, 1500000);
        const ItemTypeCode materialTypes[] = {itMineral, itAdvancedMaterial, itComponent, itRAM};
        // Types cycle by m % 4 and prices rise by 37 per index: Material 0 costs 10, Material 39
        // costs 1453.
        for (int m = 0; m < 40; ++m)
            materials.push_back(Add(QStringLiteral("Material %1").arg(m), id++,
                                    materialTypes[m % 4], 10.0 + 37 * m));

        // The figures of each item come from i modulo 2, 3, 4 and 6, so neighbouring items differ;
        // for i = 5: invention type 2, race 1, encryption skill code 2, production limit 400,
        // datacores 5 and 0, two products.
        for (int i = 0; i < kTech1Count; ++i) {
            CatalogueItem* t1 = Add(QStringLiteral("Module %1 I").arg(i), id++, itT1Item);
            t1->InventionType = InventionTypeCode(i % 3);
            t1->InventionRace = RaceCode(i % 4);
            t1->EncryptionSkill = SkillCode(t1->InventionRace + 1);
            t1->CopyTime = 4000 + 17 * i;
            t1->ProductionLimit = i % 3 == 1 ? 20 : 400;
            t1->InventionTime = 3600 + i;
            // Each item needs two neighbouring datacores, 8 of each; the interface line below
            // passes 1 and 0.0 where these pass 8 and 1.0.
            t1->AddRequirement(datacores[i % 6]->TypeID, datacores[i % 6], acInvention, 8, false,
                               1.0);
            t1->AddRequirement(datacores[(i + 1) % 6]->TypeID, datacores[(i + 1) % 6], acInvention,
                               8, false, 1.0);
            t1->AddRequirement(face->TypeID, face, acInvention, 1, false, 0.0);
            tech1.push_back(t1);

            // Even items have one product and odd items two, so the 640 items yield 960 Tech 2
            // products.
            const int products = 1 + i % 2;
            for (int p = 0; p < products; ++p) {
                CatalogueItem* t2 = Add(QStringLiteral("Module %1 II-%2").arg(i).arg(p), id++,
                                        itT2Item, 2500000 + 1000.0 * i);
                t2->ProductionLimit = i % 3 == 1 ? 10 : 100;
                t2->BuildTime = 6000 + 3 * i;
                t2->ProductivityModifier = 2400;
                // Gives 0.4, 0.3 and 0.2 as i % 3 is 0, 1 and 2.
                t2->BaseChance = 0.4 - 0.1 * (i % 3);
                t2->WasteFactor = 10;
                for (int m = 0; m < 10; ++m) {
                    // Steps of 3 modulo 40; for i = 0 the ten materials are indices 0, 3, …, 27.
                    CatalogueItem* material = materials[(i + 3 * m) % materials.size()];
                    // Quantities run from 50 to 149; the flag is false for m = 3 and 7, and only m
                    // = 9 passes 0.0.
                    t2->AddRequirement(material->TypeID, material, acManufacturing, 50 + 11 * m,
                                       m % 4 != 3, m == 9 ? 0.0 : 1.0);
                }
                t1->AddYield(t2->TypeID, t2, 1, 1.0);
            }
        }
    }

    // The returned pointer stays valid as the vector grows, because the vector moves the
    // unique_ptrs and not the items.
    CatalogueItem* Add(const QString& name, std::int32_t typeId, ItemTypeCode type,
                       double price = 0) {
        items.push_back(std::make_unique<CatalogueItem>(name, typeId, type));
        items.back()->Price = price;
        return items.back().get();
    }

    SilentMessages messages;
    Platform platform;
    std::unique_ptr<UserSettings> settings;
    std::vector<std::unique_ptr<CatalogueItem>> items;
    std::vector<CatalogueItem*> tech1;
};

void ReportPerItem(benchmark::State& state, std::size_t count) {
    const auto items = static_cast<double>(count);
    // Counts iterations times items, so the reported rate is items per second across the whole
    // run.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    state.counters["tech1_items"] = items;
    // Seconds per Tech 1 item.
    state.counters["time_per_item"] = benchmark::Counter(
        items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BestProfitPerJobOverEveryTech1Item(benchmark::State& state) {
    // The catalogue is built before the timed loop, so its construction is not measured.
    Catalogue catalogue;
    // Answers nullptr for every type ID, so no calculation finds a decryptor.
    const DecryptorLookup noDecryptor = [](std::int32_t) { return nullptr; };
    for (auto _ : state) {
        // The sum goes to DoNotOptimize so the calculations cannot be dropped as unused.
        double sum = 0;
        for (CatalogueItem* t1 : catalogue.tech1) {
            InventionCalculation invention(t1, *catalogue.settings, noDecryptor);
            sum += invention.BestProfitPerJob();
        }
        benchmark::DoNotOptimize(sum);
    }
    ReportPerItem(state, catalogue.tech1.size());
}
BENCHMARK(BM_BestProfitPerJobOverEveryTech1Item)->Unit(benchmark::kMillisecond);

void BM_BestProfitPerJobOverTheFolderCatalogue(benchmark::State& state, QString folder) {
    SilentMessages messages;
    Platform platform;
    platform.messages = &messages;
    Vexilon core(platform, folder);
    // An empty or wrong folder is reported as skipped rather than timed as zero work.
    if (core.T1ItemCount() == 0) {
        state.SkipWithError("the folder holds no Tech 1 items");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < core.T1ItemCount(); ++i) {
            InventionCalculation invention = core.NewInvention(core.GetT1Item(i));
            sum += invention.BestProfitPerJob();
        }
        benchmark::DoNotOptimize(sum);
    }
    ReportPerItem(state, static_cast<std::size_t>(core.T1ItemCount()));
}

}  // namespace

int main(int argc, char** argv) {
    InitGlobals(QStringList());
    // The folder benchmark is registered only when the variable is set, and before Initialize, so
    // command-line filters see it too.
    if (const char* folder = std::getenv("VEXILON_BENCH_FOLDER")) {
        benchmark::RegisterBenchmark("BM_BestProfitPerJobOverTheFolderCatalogue",
                                     BM_BestProfitPerJobOverTheFolderCatalogue,
                                     QString::fromLocal8Bit(folder))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
