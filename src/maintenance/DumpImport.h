#pragma once
// The Admin menu's "Import all items from database files": rebuilds the item catalogue
// in memory from the game's database dump. Reads res/T1-T2.txt (made by "Generate
// T1-T2.txt") and, from the dump folder, dbo_invTypes.sql, dbo_invBlueprintTypes.sql and
// TL2MaterialsForTypeWithActivity.sql. The catalogue reaches res/NewItems.dat when the
// core saves in maintenance mode.

#include <QString>

#include "maintenance/SqlValues.h"

class Messages;
class TVexilon;

extern const QString kImportQuestion;

struct DumpImportCounts {
    int T1Items = 0;
    int T2Items = 0;
    int OtherItems = 0;
    // Yields and requirements whose type ID names no imported item; they are removed.
    int DroppedEntries = 0;
    int Blueprints = 0;    // blueprint lines whose product is an imported item
    int Requirements = 0;  // requirements added from the material lines
};

enum class DumpImportResult { Cancelled, MissingFile, Done };

// Asks whether the user's item data is to be reloaded after the import (Yes, No, Cancel),
// empties the shopping list, the invention results and the catalogue, and imports. The
// Tech 1 list is rebuilt from the new catalogue, also when an input file is missing.
DumpImportResult ImportAllItems(TVexilon& core, Messages& messages,
                                const DumpSource& source = DumpSource(),
                                DumpImportCounts* counts = nullptr);

// What the whole chain of the Admin tools made from a dump.
struct DumpChainSummary {
    int Pairs = 0;  // lines of res/T1-T2.txt
    DumpImportCounts Import;
    int DecryptorFamilies = 0;
    int Decryptors = 0;
    int Locations = 0;
    int Regions = 0;
};

// The maintainer's whole run from a dump, headless: "Generate T1-T2.txt", the item
// import (its question answered through `messages`), "Generate decryptors from XML" (the
// core then re-reads res/decryptors, keeping the prices of the decryptors still there),
// "Import installations" and "Import regions" each into an emptied list, then the files
// the core writes at exit in maintenance mode, through TVexilon::SaveCatalogue (whose
// messages go to the core's platform): res/Locations.dat, res/Regions.dat,
// res/NewItems.dat and user/UserItems.dat. Stops at the first tool that fails, before any
// catalogue file is written, and returns false; also false when a file could not be
// written.
bool ImportDumpChain(TVexilon& core, Messages& messages, const DumpSource& source,
                     DumpChainSummary* summary = nullptr);
