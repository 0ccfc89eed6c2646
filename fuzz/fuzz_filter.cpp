// res/Filter.dat over the sample's organisation tree.
#include "FuzzFolder.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    // The static initialiser copies the sample's category, subcategory and group files once,
    // before the static core below reads the folder, so each filter input is read over the same
    // tree.
    static const bool ready = [] {
        for (const char* file : {"res/Categories.dat", "res/Subcategories.dat", "res/Groups.dat"})
            folder.copySample(file);
        return true;
    }();
    (void)ready;
    static Vexilon core(folder.platform(), folder.path());
    folder.write("res/Filter.dat", data, size);
    ItemFilter filter;
    filter.LoadFilter(core, folder.messages());
    (void)filter.SaveToBytes();
    return 0;
}
