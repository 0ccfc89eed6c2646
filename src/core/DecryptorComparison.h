#pragma once
// The decryptor comparison of one invention: the figures that change with the decryptor,
// once for each choice the item offers (none, then every decryptor of its race), with
// every other input (product, meta item, runs, prices) as the calculation has it.

#include <cstdint>
#include <vector>

#include "calc/InventionCalculation.h"

class CatalogueItem;
class DecryptorItem;
class Vexilon;

// None (a null entry) first, then the decryptors the rules let the item use, in the
// core's order (2011: those of its invention race, none for an item of no playable race;
// today: all eight).
std::vector<DecryptorItem*> DecryptorChoices(const Vexilon& core, const CatalogueItem& t1Item);

// The calculation with the decryptor replaced as its rules replace it (today's keep
// building the whole invented copy) and everything else kept.
InventionCalculation WithDecryptor(const InventionCalculation& base, DecryptorItem* decryptor);

struct DecryptorChoice {
    DecryptorItem* Decryptor = nullptr;  // not owned; none = no decryptor
    double Chance = 0.0;
    std::int32_t Runs = 0;  // of the invented copy
    std::int32_t ME = 0;
    std::int32_t PE = 0;
    double CostPerJob = 0.0;
    double ProfitPerJob = 0.0;
    double ProfitPerSuccess = 0.0;
};

std::vector<DecryptorChoice> CompareDecryptors(const InventionCalculation& base,
                                               const std::vector<DecryptorItem*>& choices);

// The row with the highest profit per job (the first of equals); -1 for no rows.
int BestDecryptorChoice(const std::vector<DecryptorChoice>& rows);
