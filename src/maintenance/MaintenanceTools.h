#pragma once
// The tools of the Admin menu besides the catalogue import. Each reads its inputs, writes
// its file or fills the core's list, and reports through Messages with its own texts.
// Dump inputs (the SQL exports and decryptors.xml) come from the DumpSource, res/ of the
// program folder by default; everything else is read from and written to the program
// folder `root` (res/..., ExportedItems.txt beside res/).
//
// Each returns false when it stopped on a missing input or a failed write.

#include <QString>

#include "maintenance/SqlValues.h"

class Messages;
class Vexilon;

// "Generate decryptors from XML": decryptors.xml -> res/decryptors. `families` and
// `decryptors` receive what was written.
bool GenerateDecryptors(const QString& root, Messages& messages,
                        const DumpSource& source = DumpSource(), int* families = nullptr,
                        int* decryptors = nullptr);

// Re-reads res/decryptors into the core after "Generate decryptors from XML" rewrote it,
// keeping the prices of the decryptors that are still there. user/UserItems.dat holds one
// price per decryptor of the core, in the order of res/decryptors, so the core must hold
// the decryptors the next start will load before it writes that file. The old decryptor
// and family objects are freed: whatever refers to them (shopping list entries, result
// configurations) must be resolved again by ID afterwards.
void ReloadDecryptors(Vexilon& core);

// "Generate T1-T2.txt": dbo_invMetaTypes.sql -> res/T1-T2.txt (Tech 2 type ID, TAB, Tech 1
// type ID per line). `lines` receives the count written.
bool GenerateT1T2(const QString& root, Messages& messages, const DumpSource& source = DumpSource(),
                  int* lines = nullptr);

// "Import installations": appends to the core's locations (the list is not emptied).
bool ImportInstallations(Vexilon& core, Messages& messages, const DumpSource& source = DumpSource(),
                         int* count = nullptr);

// "Import regions": appends to the core's regions (the list is not emptied).
bool ImportRegions(Vexilon& core, Messages& messages, const DumpSource& source = DumpSource(),
                   int* count = nullptr);

// "List market groups with items": dbo_invTypes.sql -> res/MarketgroupsWithItems.txt.
bool ListMarketGroupsWithItems(const QString& root, Messages& messages,
                               const DumpSource& source = DumpSource());

// "List items with their market groups": dbo_invMarketGroups.sql and
// res/MarketgroupsWithItems.txt -> res/MarketGroups.txt.
bool ListItemsWithMarketGroups(const QString& root, Messages& messages,
                               const DumpSource& source = DumpSource());

// "Export all items": ExportedItems.txt in the program folder.
bool ExportAllItems(const QString& root, Messages& messages);

// "Create category list": res/categories, subcategories and groups.txt from the core's
// organisation tree and Tech 1 items.
bool CreateCategoryList(Vexilon& core, Messages& messages);
