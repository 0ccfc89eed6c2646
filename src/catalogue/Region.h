#pragma once
// Market regions that the price import can ask prices for.

#include <QString>
#include <cstdint>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/NamedRecordList.h"

struct TRegion {
    QString Name;
    std::int32_t RegionID = 0;
    TRegionFaction Faction = rfNone;

    // res/Regions.dat, version 43: records of 264 bytes.
    static const NamedRecordFormat<TRegion> Format;
};

// Sorted by name once loaded.
using TRegions = NamedRecordList<TRegion>;
