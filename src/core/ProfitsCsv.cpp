/*
 * Writes the profits CSV. WriteProfitsCsv makes a fresh InventionCalculation for each Tech 1 item
 * and each catalogued Tech 2 product, optionally copies it once per entry of DecryptorChoices, and
 * turns each calculation into a Row through MakeRow. The rows are optionally stable-sorted by
 * profit per job, highest first, and then written after kHeader. CsvNumber and CsvField format the
 * cells, and ListedTech1Items and AllTech1Items pick the items to pass in, in core order and
 * skipping null entries.
 */
#include "core/ProfitsCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "core/DecryptorComparison.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"

namespace {

// std::to_chars in scientific form takes the digits after the point, so 11 there gives these 12
// significant digits.
constexpr int kCsvDigits = 12;

const char* const kHeader =
    "t1_id,t1_name,t2_id,t2_name,invention_type,invention_race,decryptor_id,meta_level,runs,"
    "chance,attempts,materials_cost,decryptor_cost,copy_time,copy_cost,invention_time,"
    "invention_cost,cost_per_job,output_runs,output_me,output_pe,output_build_cost,"
    "output_build_time,manufacture_cost,success_revenue,cost_per_success,profit_per_success,"
    "profit_per_job,total_cost_per_item";

// The profit is kept as a double beside the finished text so that sorting never has to parse the
// text back.
struct Row {
    QString text;
    double profitPerJob = 0.0;
};

QString Integer(std::int64_t value) {
    return QString::number(value);
}

Row MakeRow(InventionCalculation& inv) {
    const CatalogueItem& t1 = *inv.T1Item;
    const CatalogueItem& t2 = *inv.T2Item;
    const double chance = inv.SuccessChance();
    const double profitPerJob = inv.ProfitPerJob();
    // The cells must stay in the order of kHeader's 29 columns; decryptor_id is -1 when no
    // decryptor is chosen.
    const QStringList cells = {
        Integer(t1.TypeID),
        CsvField(t1.Name),
        Integer(t2.TypeID),
        CsvField(t2.Name),
        CsvField(InventionTypeShortName(t1.InventionType)),
        CsvField(RaceName(t1.InventionRace)),
        Integer(inv.Decryptor ? inv.Decryptor->TypeID : -1),
        Integer(inv.MetaLevel),
        Integer(inv.Runs),
        CsvNumber(chance),
        CsvNumber(inv.AttemptsPerSuccess()),
        CsvNumber(inv.MaterialsCost()),
        CsvNumber(inv.DecryptorCost()),
        Integer(inv.CopyJobTime()),
        CsvNumber(inv.JobCost(acCopying)),
        Integer(inv.InventionJobTime()),
        CsvNumber(inv.JobCost(acInvention)),
        CsvNumber(inv.CostPerJob()),
        Integer(inv.OutputRuns()),
        Integer(inv.OutputME()),
        Integer(inv.OutputPE()),
        CsvNumber(inv.OutputBuildCost()),
        Integer(inv.OutputBuildTime()),
        CsvNumber(inv.JobCost(acManufacturing)),
        CsvNumber(inv.SuccessRevenue()),
        CsvNumber(inv.CostPerSuccess()),
        CsvNumber(inv.ProfitPerSuccess()),
        CsvNumber(profitPerJob),
        CsvNumber(inv.TotalCostPerItem()),
    };
    return {cells.join(QLatin1Char(',')), profitPerJob};
}

}  // namespace

QString CsvNumber(double value) {
    if (value == 0) return QStringLiteral("0");  // also for -0
    if (!std::isfinite(value)) return QString::number(value);
    char buffer[64];
    // The value at 12 significant digits: the sums and products behind a figure leave
    // noise in the last digits of a double (0.7000000000000001) that a window never shows.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                             kCsvDigits - 1)
                   .ptr;
    // Round trip: 0.7000000000000001 prints as 7.00000000000e-01, which parses back as exactly
    // 0.7; if parsing fails, the unrounded value stays.
    double rounded = value;
    std::from_chars(buffer, end, rounded);
    const double magnitude = std::fabs(rounded);
    // Plain decimals for the ordinary range, exponent notation where a plain text would
    // need a long run of zeros.
    const std::chars_format format = (magnitude >= 1e-5 && magnitude < 1e17)
                                         ? std::chars_format::fixed
                                         : std::chars_format::scientific;
    // Without a precision, to_chars gives the shortest text that reads back as the same double, so
    // 0.7 prints as "0.7" and 1e-6 as "1e-06".
    end = std::to_chars(buffer, buffer + sizeof buffer, rounded, format).ptr;
    return QString::fromLatin1(buffer, static_cast<int>(end - buffer));
}

QString CsvField(const QString& text) {
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the field is wrapped: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

std::vector<CatalogueItem*> ListedTech1Items(Vexilon& core, const ItemFilter& filter,
                                             const std::array<bool, 4>& raceFilter) {
    std::vector<CatalogueItem*> items;
    for (int i = 0; i < core.T1ItemCount(); ++i) {
        CatalogueItem* t1 = core.GetT1Item(i);
        if (t1 && filter.Passes(*t1, raceFilter)) items.push_back(t1);
    }
    return items;
}

std::vector<CatalogueItem*> AllTech1Items(Vexilon& core) {
    std::vector<CatalogueItem*> items;
    for (int i = 0; i < core.T1ItemCount(); ++i)
        if (CatalogueItem* t1 = core.GetT1Item(i)) items.push_back(t1);
    return items;
}

void WriteProfitsCsv(Vexilon& core, const std::vector<CatalogueItem*>& items,
                     const ProfitsCsvOptions& options, QTextStream& out) {
    std::vector<Row> rows;
    for (CatalogueItem* t1 : items) {
        // The decryptor choices of one row group: the settings' default alone, or none
        // followed by every decryptor of the item's race.
        const std::vector<DecryptorItem*> choices =
            options.Decryptors ? DecryptorChoices(core, *t1) : std::vector<DecryptorItem*>();
        for (const auto& yield : t1->Yields) {
            if (!yield->Item) continue;  // a product the catalogue does not hold
            // Each product gets its own calculation from the core, so a T2 selection or decryptor
            // never carries over to the next product.
            InventionCalculation inv = core.NewInvention(t1);
            inv.SelectT2Item(yield->Item);
            if (!options.Decryptors) {
                rows.push_back(MakeRow(inv));
                continue;
            }
            for (DecryptorItem* decryptor : choices) {
                InventionCalculation choice = WithDecryptor(inv, decryptor);
                rows.push_back(MakeRow(choice));
            }
        }
    }

    if (options.SortByProfit) {
        // The sort is stable, so rows of equal profit keep the item, product and decryptor order
        // they were built in.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.profitPerJob > b.profitPerJob;
        });
    }
    out << kHeader << '\n';
    for (const Row& row : rows) out << row.text << '\n';
    out.flush();
}
