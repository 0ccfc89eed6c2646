// The chance formula is evaluated for every figure of every listed item; parsing happens
// when the settings are loaded or the user tests a formula.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "formula/ChanceFormula.h"

static void BM_ChanceDefaultFormula(benchmark::State& state) {
    InitLocaleGlobals(QLocale::c());
    ChanceFormula success;
    int skill = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            success.Chance(ivNormal, skill % 6, 0.4, 4, 3, 2, 2, 1.1, skill % 5));
        ++skill;
    }
}
BENCHMARK(BM_ChanceDefaultFormula);

static void BM_ParseDefaultFormula(benchmark::State& state) {
    InitLocaleGlobals(QLocale::c());
    ChanceFormula success;
    const QString text = DefaultFormula();
    for (auto _ : state) benchmark::DoNotOptimize(success.SetFormula(text, false));
}
BENCHMARK(BM_ParseDefaultFormula);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
