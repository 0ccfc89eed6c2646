// The organisation tree: the input as res/Categories.dat, res/Subcategories.dat and
// res/Groups.dat at once (each reads what fits its records), then deleting the whole tree.
#include "FuzzFolder.h"
#include "core/Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    for (const char* file : {"res/Categories.dat", "res/Subcategories.dat", "res/Groups.dat"})
        folder.write(file, data, size);
    Vexilon core(folder.platform(), folder.path());
    (void)core.CategoryCount();
    while (core.CategoryCount() > 0) core.DeleteCategory(core.GetCategory(0));
    return 0;
}
