// user/InventionResults.dat over the sample catalogue: configurations and results, the
// tallies and details the results window shows, then the bytes the save writes.
#include "FuzzFolder.h"
#include "core/ResultsLog.h"
#include "core/ResultsView.h"
#include "core/Vexilon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static const bool ready = [] {
        for (const char* file : {"res/NewItems.dat", "res/decryptors", "res/Locations.dat"})
            folder.copySample(file);
        return true;
    }();
    (void)ready;
    folder.write("user/InventionResults.dat", data, size);
    Vexilon core(folder.platform(), folder.path());
    ResultsLog& results = core.Results();
    for (CatalogueItem* item : results.ItemsWithResults())
        (void)TallyResults(results.ResultsOfItem(item));
    for (int i = 0; i < results.ConfigurationCount(); ++i)
        (void)ConfigurationDetails(*results.GetConfiguration(i));
    (void)results.SaveToBytes();
    return 0;
}
