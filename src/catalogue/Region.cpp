/*
 * Lays out each 264-byte Regions.dat record: a 255-character name, the region ID at 256 and the
 * faction at 260. It pairs this layout with version 43.
 */
#include "catalogue/Region.h"

namespace {
constexpr RecordField<Region> kRegionFields[] = {
    Text<&Region::Name>(0, 255),
    Field<&Region::RegionID>(256),
    Field<&Region::Faction>(260),
};
constexpr RecordLayout<Region> kRegionLayout{264, kRegionFields};
static_assert(!LayoutFault(kRegionLayout));
}  // namespace

constinit const NamedRecordFormat<Region> Region::Format{DataFiles::Regions, 43, kRegionLayout,
                                                         &Region::RegionID, "invalid region"};
