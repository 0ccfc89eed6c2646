#include "catalogue/Region.h"

namespace {
constexpr RecordField<TRegion> kRegionFields[] = {
    Text<&TRegion::Name>(0, 255),
    Field<&TRegion::RegionID>(256),
    Field<&TRegion::Faction>(260),
};
constexpr RecordLayout<TRegion> kRegionLayout{264, kRegionFields};
static_assert(!LayoutFault(kRegionLayout));
}  // namespace

constinit const NamedRecordFormat<TRegion> TRegion::Format{DataFiles::Regions, 43, kRegionLayout,
                                                           &TRegion::RegionID, "invalid region"};
