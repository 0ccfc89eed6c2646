// res/NewItems.dat and user/UserItems.dat through the whole core load (link, overlay),
// then a save to memory and the requirement computations on every item.
#include "FuzzFolder.h"
#include "core/Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    // The first byte chooses how the input splits between the two files.
    const size_t split = size == 0 ? 0 : (data[0] * size) / 256;
    folder.write("res/NewItems.dat", data, split);
    folder.write("user/UserItems.dat", data + split, size - split);
    TVexilon core(folder.platform(), folder.path());
    (void)core.ItemsFileBytes();
    (void)core.UserItemsFileBytes();
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        if (TNewItem* item = core.ItemAtSlot(slot)) {
            (void)item->BuildCost(3, -2, 1.1);
            (void)item->InventionCost(1, 1.0);
        }
    }
    return 0;
}
