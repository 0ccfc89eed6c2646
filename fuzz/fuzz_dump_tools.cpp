// The dump line reader through the catalogue import and the Admin tools: the input is
// written as every dump file and as the pair list, and each tool reads it.
#include <QStringList>

#include "FuzzFolder.h"
#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "maintenance/MaintenanceTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static const QStringList files = {"res/T1-T2.txt",
                                      "res/dbo_invTypes.sql",
                                      "res/dbo_invBlueprintTypes.sql",
                                      "res/TL2MaterialsForTypeWithActivity.sql",
                                      "res/dbo_invMetaTypes.sql",
                                      "res/dbo_ramAssemblyLineTypes.sql",
                                      "res/dbo_mapRegions.sql",
                                      "res/dbo_invMarketGroups.sql",
                                      "res/MarketgroupsWithItems.txt",
                                      "res/decryptors.xml"};
    for (const QString& f : files) folder.write(f, data, size);
    Vexilon core(folder.platform(), folder.path());
    ImportAllItems(core, folder.messages());
    ImportInstallations(core, folder.messages());
    ImportRegions(core, folder.messages());
    ListItemsWithMarketGroups(folder.path(), folder.messages());
    GenerateDecryptors(folder.path(), folder.messages());
    (void)core.ItemsFileBytes();
    return 0;
}
