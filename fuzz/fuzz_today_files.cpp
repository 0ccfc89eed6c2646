// res/Today.dat and user/TodaySettings.dat: the first byte of an input chooses the file.
#include "FuzzFolder.h"
#include "catalogue/TodayCatalogue.h"
#include "settings/TodaySettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    // An empty input has no selector byte to read, so it is skipped.
    if (size == 0) return 0;
    // The selector byte picks one file and the rest of the input becomes its contents: 4 is even
    // and picks the catalogue, 7 is odd and picks the settings.
    if (data[0] % 2 == 0) {
        folder.write("res/Today.dat", data + 1, size - 1);
        TodayCatalogue catalogue;
        catalogue.Load(folder.path(), folder.messages());
        for (const TodayInventionSkills& i : catalogue.Inventions)
            (void)catalogue.BuildSkillsOf(i.T1TypeID);
        (void)catalogue.FileBytes();
    } else {
        folder.write("user/TodaySettings.dat", data + 1, size - 1);
        TodaySettings settings;
        settings.Load(folder.path(), folder.messages());
        (void)settings.FileBytes();
    }
    return 0;
}
