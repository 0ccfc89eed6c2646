#pragma once
// `vexilon-cli profits`: the invention figures of every listed Tech 1 item and each of
// its Tech 2 products as CSV, one row per product (and per decryptor choice). The rows
// and CsvNumber, CsvField come from core/ProfitsCsv.h.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "core/ProfitsCsv.h"

class Messages;
class Vexilon;

struct ProfitsOptions {
    bool All = false;           // every Tech 1 item, not only those the main list shows
    bool Decryptors = false;    // one row per decryptor choice: none, then the race's
    bool SortByProfit = false;  // rows by profit per job, highest first
};

// Reads the command's arguments; false with a message in `error` for an unknown one.
bool ParseProfitsOptions(const QStringList& arguments, ProfitsOptions* options, QString* error);

// Writes the header and the rows for the loaded core. The main list's filter is read
// from res/Filter.dat of the core's folder; its message, if any, goes to `messages`.
void WriteProfits(Vexilon& core, Messages& messages, const ProfitsOptions& options,
                  QTextStream& out);
