/*
 * Maps TLocation onto 136-byte Locations.dat records (name, ID, two multipliers, activity) and
 * names the file, version 41, ID member and error word used to load and save them.
 */
#include "catalogue/Location.h"

namespace {
constexpr RecordField<TLocation> kLocationFields[] = {
    Text<&TLocation::Name>(0, 100),
    Field<&TLocation::ID>(104),
    Field<&TLocation::MaterialMultiplier>(112),
    Field<&TLocation::TimeMultiplier>(120),
    Enum<&TLocation::Activity, acNone>(128),
};
constexpr RecordLayout<TLocation> kLocationLayout{136, kLocationFields};
static_assert(!LayoutFault(kLocationLayout));
}  // namespace

constinit const NamedRecordFormat<TLocation> TLocation::Format{
    DataFiles::Locations, 41, kLocationLayout, &TLocation::ID, "invalid location"};
