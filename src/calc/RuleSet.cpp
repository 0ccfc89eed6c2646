#include "calc/RuleSet.h"

#include <algorithm>
#include <cmath>

#include "calc/InventionCalculation.h"

std::int64_t WholeSeconds(double value) {
    constexpr double kLimit = 9.0e15;
    if (std::isnan(value)) return 0;
    return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

void RuleSet::SetDecryptor(InventionCalculation& calc, DecryptorItem* decryptor) const {
    calc.Decryptor = decryptor;
}
