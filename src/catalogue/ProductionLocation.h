#pragma once
// Installation locations: the game's production line types with their multipliers.

#include <QString>
#include <cstdint>

#include "catalogue/NamedRecordList.h"
#include "catalogue/Vocabulary.h"

struct ProductionLocation {
    QString Name;
    std::int32_t ID = 0;
    double MaterialMultiplier = 1.0;
    double TimeMultiplier = 1.0;
    ActivityCode Activity = acNone;

    // res/Locations.dat, version 41: records of 136 bytes.
    static const NamedRecordFormat<ProductionLocation> Format;
};

// Sorted by name once loaded.
using ProductionLocationList = NamedRecordList<ProductionLocation>;
