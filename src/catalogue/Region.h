#pragma once
// Market regions that the price import can ask prices for.

#include <QString>
#include <cstdint>

#include "catalogue/NamedRecordList.h"
#include "catalogue/Vocabulary.h"

struct Region {
    QString Name;
    std::int32_t RegionID = 0;
    RegionFaction Faction = rfNone;

    // res/Regions.dat, version 43: records of 264 bytes.
    static const NamedRecordFormat<Region> Format;
};

// Sorted by name once loaded.
using RegionList = NamedRecordList<Region>;
