// res/Categories.dat, res/Subcategories.dat, res/Groups.dat and res/Filter.dat, then
// deleting the whole tree.
#include "FuzzFolder.h"
#include "core/Filter.h"
#include "core/Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    const size_t a = size / 4, b = size / 2, c = 3 * size / 4;
    folder.write("res/Categories.dat", data, a);
    folder.write("res/Subcategories.dat", data + a, b - a);
    folder.write("res/Groups.dat", data + b, c - b);
    folder.write("res/Filter.dat", data + c, size - c);
    TVexilon core(folder.platform(), folder.path());
    TItemFilter filter;
    filter.LoadFilter(core, folder.messages());
    (void)filter.SaveToBytes();
    while (core.CategoryCount() > 0) core.DeleteCategory(core.GetCategory(0));
    return 0;
}
