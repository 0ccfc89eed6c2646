/*
 * Builds one comparison row for each decryptor choice an invention offers. DecryptorChoices puts
 * the null "no decryptor" entry first and then the core's usable decryptors. CompareDecryptors
 * gives each choice its own copy of the base calculation through WithDecryptor, then reads the
 * chance, the runs, ME and PE of the invented copy, and the three money figures.
 * BestDecryptorChoice then picks a row by profit per job.
 */
#include "core/DecryptorComparison.h"

#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "core/Vexilon.h"

std::vector<DecryptorItem*> DecryptorChoices(const Vexilon& core, const CatalogueItem& t1Item) {
    // The null entry comes first, so row 0 of a comparison is always the calculation without a
    // decryptor, and a list with no usable decryptors still has one choice.
    std::vector<DecryptorItem*> choices{nullptr};
    const std::vector<DecryptorItem*> usable = core.UsableDecryptors(t1Item);
    choices.insert(choices.end(), usable.begin(), usable.end());
    return choices;
}

InventionCalculation WithDecryptor(const InventionCalculation& base, DecryptorItem* decryptor) {
    // The copy is what changes, so the base stays as the caller has it and every choice starts
    // from the same inputs; the base's own rules carry out the change.
    InventionCalculation invention = base;
    base.Rules().SetDecryptor(invention, decryptor);
    return invention;
}

std::vector<DecryptorChoice> CompareDecryptors(const InventionCalculation& base,
                                               const std::vector<DecryptorItem*>& choices) {
    std::vector<DecryptorChoice> rows;
    // One row per choice, in choice order, so a row index is also an index into the choices.
    rows.reserve(choices.size());
    for (DecryptorItem* decryptor : choices) {
        InventionCalculation inv = WithDecryptor(base, decryptor);
        DecryptorChoice row;
        row.Decryptor = decryptor;
        // The averages below read the chance this stores.
        row.Chance = inv.SuccessChance();
        row.Runs = inv.OutputRuns();
        row.ME = inv.OutputME();
        row.PE = inv.OutputPE();
        row.CostPerJob = inv.CostPerJob();
        row.ProfitPerJob = inv.ProfitPerJob();
        row.ProfitPerSuccess = inv.ProfitPerSuccess();
        rows.push_back(row);
    }
    return rows;
}

int BestDecryptorChoice(const std::vector<DecryptorChoice>& rows) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (best < 0 || rows[i].ProfitPerJob > rows[best].ProfitPerJob) best = i;
    return best;
}
