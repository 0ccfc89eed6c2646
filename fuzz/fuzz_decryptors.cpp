// res/decryptors.
#include "FuzzFolder.h"
#include "catalogue/DecryptorItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    // Each input replaces res/decryptors in the one folder shared by every run.
    folder.write("res/decryptors", data, size);
    DecryptorSet catalogue;
    catalogue.Load(folder.path(), folder.messages());
    // Each loaded decryptor's figures are read, and the set is then saved back to bytes.
    for (const auto& d : catalogue.Decryptors) (void)(d->Probability() + d->ME() + d->Runs());
    (void)catalogue.SaveToBytes();
    return 0;
}
