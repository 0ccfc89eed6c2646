#include "core/DecryptorComparison.h"

#include "catalogue/Decryptor.h"
#include "catalogue/Items.h"
#include "core/Vexilon.h"

std::vector<TDecryptor*> DecryptorChoices(const TVexilon& core, const TNewItem& t1Item) {
    std::vector<TDecryptor*> choices{nullptr};
    const TRace race = t1Item.InventionRace;
    if (race > raMinmatar) return choices;
    const int count = core.RaceDecryptorCount(race);
    choices.reserve(static_cast<std::size_t>(count) + 1);
    for (int n = 0; n < count; ++n)
        if (TDecryptor* decryptor = core.GetRaceDecryptor(race, n)) choices.push_back(decryptor);
    return choices;
}

TInvention WithDecryptor(const TInvention& base, TDecryptor* decryptor) {
    TInvention invention = base;
    invention.Decryptor = decryptor;
    return invention;
}

std::vector<TDecryptorChoice> CompareDecryptors(const TInvention& base,
                                                const std::vector<TDecryptor*>& choices) {
    std::vector<TDecryptorChoice> rows;
    rows.reserve(choices.size());
    for (TDecryptor* decryptor : choices) {
        TInvention inv = WithDecryptor(base, decryptor);
        TDecryptorChoice row;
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

int BestDecryptorChoice(const std::vector<TDecryptorChoice>& rows) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (best < 0 || rows[i].ProfitPerJob > rows[best].ProfitPerJob) best = i;
    return best;
}
