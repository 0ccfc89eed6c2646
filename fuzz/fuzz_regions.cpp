// res/Regions.dat.
#include "FuzzFolder.h"
#include "catalogue/Region.h"

// Each input overwrites the region file, which a fresh list then loads and turns back into bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    folder.write("res/Regions.dat", data, size);
    RegionList regions;
    regions.load(folder.path(), folder.messages());
    (void)regions.fileBytes();
    return 0;
}
