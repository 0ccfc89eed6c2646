// user/Shoppinglist.dat over the sample catalogue: the records, their links to items and
// decryptors, the rows and totals the shopping window shows, then the bytes the exit
// save writes.
#include "FuzzFolder.h"
#include "core/ShoppingView.h"
#include "core/Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static const bool ready = [] {
        for (const char* file :
             {"res/NewItems.dat", "res/decryptors", "user/UserItems.dat", "user/Settings.dat"})
            folder.copySample(file);
        return true;
    }();
    (void)ready;
    folder.write("user/Shoppinglist.dat", data, size);
    Vexilon core(folder.platform(), folder.path());
    const ShoppingListStore& list = core.ShoppingList();
    (void)BuildShoppingRows(list);
    (void)ShoppingTotals(list, core.Rules());
    (void)list.FileBytes();
    return 0;
}
