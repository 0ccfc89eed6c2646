// res/Locations.dat and res/Regions.dat.
#include "FuzzFolder.h"
#include "catalogue/Location.h"
#include "catalogue/Region.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    // The same bytes go into both files, so each input is tried both as locations and as regions,
    // each loaded and then saved to memory.
    folder.write("res/Locations.dat", data, size);
    folder.write("res/Regions.dat", data, size);
    TLocations locations;
    locations.Load(folder.path(), folder.messages());
    (void)locations.SaveToBytes();
    TRegions regions;
    regions.Load(folder.path(), folder.messages());
    (void)regions.SaveToBytes();
    return 0;
}
