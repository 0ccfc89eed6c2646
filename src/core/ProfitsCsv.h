#pragma once
// The invention figures of Tech 1 items as CSV: a header, then one row per Tech 2 product
// (and per decryptor choice). `vexilon-cli profits` and the main window's export both
// write it.

#include <QString>
#include <QTextStream>
#include <array>
#include <vector>

class CatalogueItem;
class ItemFilter;
class Vexilon;

struct ProfitsCsvOptions {
    bool Decryptors = false;    // one row per decryptor choice: none, then the race's
    bool SortByProfit = false;  // rows by profit per job, highest first
};

// The Tech 1 items the main list shows under the filter and the race switches, in the
// core's order.
std::vector<CatalogueItem*> ListedTech1Items(Vexilon& core, const ItemFilter& filter,
                                             const std::array<bool, 4>& raceFilter);

// Every Tech 1 item of the core, in its order.
std::vector<CatalogueItem*> AllTech1Items(Vexilon& core);

void WriteProfitsCsv(Vexilon& core, const std::vector<CatalogueItem*>& items,
                     const ProfitsCsvOptions& options, QTextStream& out);

// A number as the CSV holds it: C locale, at most 12 significant digits, in its shortest
// form (0.7, not 0.7000000000000001), so that a spreadsheet shows what the windows show.
// Every CSV the program writes prints its numbers with it.
QString CsvNumber(double value);
// A field quoted as RFC 4180 asks when it holds a comma, a double quote or a line break.
QString CsvField(const QString& text);
