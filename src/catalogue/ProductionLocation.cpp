/*
 * Lays out ProductionLocation's 136-byte Locations.dat record for ProductionLocationList: the name
 * at 0, the ID at 104, the two multipliers at 112 and 120, and the activity at 128.
 */
#include "catalogue/ProductionLocation.h"

namespace {
constexpr RecordField<ProductionLocation> kLocationFields[] = {
    Text<&ProductionLocation::Name>(0, 100),
    Field<&ProductionLocation::ID>(104),
    Field<&ProductionLocation::MaterialMultiplier>(112),
    Field<&ProductionLocation::TimeMultiplier>(120),
    Enum<&ProductionLocation::Activity, acNone>(128),
};
constexpr RecordLayout<ProductionLocation> kLocationLayout{136, kLocationFields};
static_assert(!LayoutFault(kLocationLayout));
}  // namespace

// The file header stores this 41 as the double 0.41.
constinit const NamedRecordFormat<ProductionLocation> ProductionLocation::Format{
    DataFiles::Locations, 41, kLocationLayout, &ProductionLocation::ID, "invalid location"};
