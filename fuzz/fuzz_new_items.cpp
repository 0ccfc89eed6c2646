// res/NewItems.dat through the whole core load (link, the sample's user data overlaid),
// then a save to memory and the requirement computations on every item.
#include "FuzzFolder.h"
#include "core/Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static const bool ready = [] {
        folder.copySample("res/decryptors");
        folder.copySample("user/UserItems.dat");
        return true;
    }();
    (void)ready;
    folder.write("res/NewItems.dat", data, size);
    Vexilon core(folder.platform(), folder.path());
    (void)core.ItemsFileBytes();
    (void)core.UserItemsFileBytes();
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        if (CatalogueItem* item = core.ItemAtSlot(slot)) {
            (void)item->BuildCost(3, -2, 1.1);
            (void)item->InventionCost(1, 1.0);
        }
    }
    return 0;
}
