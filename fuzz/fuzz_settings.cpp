// user/Settings.dat: both versions, every section, the stored formula (parsed and
// evaluated), then the bytes written back.
#include "FuzzFolder.h"
#include "formula/ChanceFormula.h"
#include "settings/UserSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    folder.write("user/Settings.dat", data, size);
    UserSettings settings(folder.platform(), folder.path());
    (void)settings.Success->Chance(ivNormal, 3, 0.4, 4, 4, 8, 8, 1.0, 1);
    (void)settings.FileBytes();
    return 0;
}
