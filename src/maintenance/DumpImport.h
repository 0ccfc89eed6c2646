#pragma once
// The Admin menu's "Import all items from database files": rebuilds the item catalogue
// in memory from the game's database dump. Reads res/T1-T2.txt (made by "Generate
// T1-T2.txt") and, from the dump folder, dbo_invTypes.sql, dbo_invBlueprintTypes.sql and
// TL2MaterialsForTypeWithActivity.sql. The catalogue reaches res/NewItems.dat when the
// core saves in maintenance mode.

#include <QString>

#include "maintenance/SqlValues.h"

class Messages;
class Vexilon;

extern const QString kImportQuestion;

struct DumpImportCounts {
    int T1Items = 0;
    int T2Items = 0;
    int OtherItems = 0;
    // Yields and requirements whose type ID names no imported item; they are removed.
    int DroppedEntries = 0;
    int Blueprints = 0;    // blueprint lines whose product is an imported item
    int Requirements = 0;  // requirements added from the material lines
    // Rows of the three dump files whose values do not parse (they are skipped), and rows
    // (and pairs) that repeat one before them (they are taken once).
    int SkippedRows = 0;
    int DuplicateRows = 0;
};

// Refused: the import would leave no Tech 1 item, or drop more than half of the
// catalogue's items without leave; the catalogue stays as it was.
enum class DumpImportResult { Cancelled, MissingFile, Refused, Done };

// What an import that keeps less than half of the catalogue's items does: ask (the
// window), refuse, or go on (the command line's --force).
enum class LargeDrop { Ask, Refuse, Allow };

// Asks whether the user's item data is to be reloaded after the import (Yes, No, Cancel)
// and imports into a new catalogue. Only an import that succeeds replaces the catalogue
// and empties the shopping list and the invention results; a missing input file or a
// refused import leaves everything as it was. The Tech 1 list is rebuilt from the new
// catalogue.
DumpImportResult ImportAllItems(Vexilon& core, Messages& messages,
                                const DumpSource& source = DumpSource(),
                                DumpImportCounts* counts = nullptr,
                                LargeDrop largeDrop = LargeDrop::Ask);

// The question (Ask) or the message (Refuse) of an import that keeps `kept` of the
// catalogue's `had` items.
QString LargeDropText(int kept, int had, LargeDrop largeDrop);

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
// the core writes at exit in maintenance mode, through Vexilon::SaveCatalogue (whose
// messages go to the core's platform): res/Locations.dat, res/Regions.dat,
// res/NewItems.dat and user/UserItems.dat. Every input is looked for before anything is
// changed. A tool that fails stops the chain and returns false with everything as it was:
// the files the tools wrote (res/T1-T2.txt, res/decryptors) get their old bytes back and
// the core its catalogue. Also false when a file could not be written.
bool ImportDumpChain(Vexilon& core, Messages& messages, const DumpSource& source,
                     DumpChainSummary* summary = nullptr, LargeDrop largeDrop = LargeDrop::Refuse);
