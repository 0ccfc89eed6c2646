// res/Locations.dat.
#include "FuzzFolder.h"
#include "catalogue/ProductionLocation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    // Each input overwrites the file; load reads it back and fileBytes serialises what was kept.
    folder.write("res/Locations.dat", data, size);
    ProductionLocationList locations;
    locations.load(folder.path(), folder.messages());
    (void)locations.fileBytes();
    return 0;
}
