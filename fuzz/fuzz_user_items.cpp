// user/UserItems.dat over the sample catalogue: decryptor prices, user records, records
// of items the catalogue lacks; then the bytes the exit save writes.
#include "FuzzFolder.h"
#include "core/Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static const bool ready = [] {
        for (const char* file : {"res/NewItems.dat", "res/decryptors", "res/Categories.dat",
                                 "res/Subcategories.dat", "res/Groups.dat"})
            folder.copySample(file);
        return true;
    }();
    (void)ready;
    folder.write("user/UserItems.dat", data, size);
    Vexilon core(folder.platform(), folder.path());
    (void)core.UserItemsFileBytes();
    return 0;
}
