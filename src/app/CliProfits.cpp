/*
 * Parses the `profits` arguments into ProfitsOptions and writes the CSV through WriteProfitsCsv.
 * The items are either every Tech 1 item or only those the main list's filter and the stored race
 * filter show.
 */
#include "app/CliProfits.h"

#include <vector>

#include "core/ItemFilter.h"
#include "core/Vexilon.h"
#include "settings/UserSettings.h"

// The options are reset first, so earlier values never leak into a new parse. Repeating --all or
// --decryptors is harmless.
bool ParseProfitsOptions(const QStringList& arguments, ProfitsOptions* options, QString* error) {
    *options = ProfitsOptions();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--all")) {
            options->All = true;
        } else if (a == QLatin1String("--decryptors")) {
            options->Decryptors = true;
        } else if (a == QLatin1String("--sort") || a.startsWith(QLatin1String("--sort="))) {
            QString key;
            if (a == QLatin1String("--sort")) {
                if (i + 1 >= arguments.size()) {
                    *error = QStringLiteral("--sort needs a key: profit");
                    return false;
                }
                key = arguments[++i];
            } else {
                // mid(7) drops the seven characters of "--sort=", so "--sort=" alone yields an
                // empty key and fails.
                key = a.mid(7);
            }
            if (key != QLatin1String("profit")) {
                *error = QStringLiteral("unknown sort key '%1'; the key is: profit").arg(key);
                return false;
            }
            options->SortByProfit = true;
        } else {
            *error = QStringLiteral("unknown argument '%1'").arg(a);
            return false;
        }
    }
    return true;
}

void WriteProfits(Vexilon& core, Messages& messages, const ProfitsOptions& options,
                  QTextStream& out) {
    ItemFilter filter;
    // The filter file is read only without --all, so --all never reports a filter message.
    if (!options.All) filter.LoadFilter(core, messages);
    const std::vector<CatalogueItem*> items =
        options.All ? AllTech1Items(core)
                    : ListedTech1Items(core, filter, core.Settings().Settings->RaceFilter);
    WriteProfitsCsv(core, items, {options.Decryptors, options.SortByProfit}, out);
}
