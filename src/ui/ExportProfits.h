#pragma once
// File > "Export profits…": the invention figures of the listed items as the CSV that
// `vexilon-cli profits` prints, written to a file the user picks.

#include "platform/Platform.h"

class ItemFilter;
class Vexilon;

// Asks whether to write one row per decryptor choice, then where to write; writes the
// file in one step. Cancelling either question writes nothing. A failed write is
// reported in an error box; false when nothing was written.
bool ExportProfits(Vexilon& core, const ItemFilter& filter, const Platform& platform);
