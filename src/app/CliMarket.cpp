/*
 * Brings prices in from a market hub over the web, lists the prices kept, and fetches cost indices
 * for today's facilities. The import commands parse their options, load the core, refuse to go on
 * if loading raised an error box, fill a HubPriceImport::Work, and wait for the import in an event
 * loop with a progress line on a terminal. The hub setting is read from its file, and any options
 * override it for this run. Afterwards each file the import could have changed is saved, and the
 * hub file only when the options changed it.
 */
#include "app/CliMarket.h"

#include <unistd.h>
#include <QDir>
#include <algorithm>
#include <set>

#include "app/CliContext.h"
#include "app/CliJob.h"
#include "app/CliPrices.h"
#include "catalogue/Vocabulary.h"
#include "core/ProfitsCsv.h"
#include "core/Vexilon.h"
#include "maintenance/HubPrices.h"
#include "maintenance/ItemsEditorList.h"
#include "settings/MarketHub.h"

namespace {

// Printed after any option mistake, with exit code 2.
const char* const kUsage =
    "usage: vexilon-cli prices [--hub STATION_ID] [--region ID] [--kind sell|buy|sell-5|buy-5] "
    "[--source esi|aggregates] [--type KEYWORD]... [--name TEXT] [--decryptors]\n"
    "       vexilon-cli prices --adjusted\n"
    "       vexilon-cli prices list";

// An option left unset keeps the value stored in the folder's hub settings.
struct HubOptions {
    std::optional<std::int64_t> hub;
    std::optional<std::int32_t> region;
    std::optional<HubPriceKind> kind;
    std::optional<PriceSource> source;
    PriceSelection items;
    bool adjustedOnly = false;
};

// Accepts whole numbers from 1 to most: "0", "-5" and "abc" give none.
std::optional<std::int64_t> PositiveId(const QString& text, std::int64_t most) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value <= 0 || value > most) return std::nullopt;
    return value;
}

bool ParseOptions(const QStringList& args, HubOptions* options, QString* error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // These two flags take no value, so i is not advanced.
        if (a == QLatin1String("--decryptors")) {
            options->items.decryptors = true;
            continue;
        }
        if (a == QLatin1String("--adjusted")) {
            options->adjustedOnly = true;
            continue;
        }
        const bool takesValue = a == QLatin1String("--hub") || a == QLatin1String("--region") ||
                                a == QLatin1String("--kind") || a == QLatin1String("--source") ||
                                a == QLatin1String("--type") || a == QLatin1String("--name");
        if (!takesValue) {
            *error = QStringLiteral("unknown argument '%1'").arg(a);
            return false;
        }
        if (i + 1 >= args.size()) {
            *error = QStringLiteral("%1 needs a value").arg(a);
            return false;
        }
        const QString value = args[++i];
        if (a == QLatin1String("--hub")) {
            // Station IDs are accepted up to 2^53.
            options->hub = PositiveId(value, std::int64_t(1) << 53);
            if (!options->hub) {
                *error = QStringLiteral("--hub takes a station ID such as 60003760, not '%1'")
                             .arg(value);
                return false;
            }
        } else if (a == QLatin1String("--region")) {
            const std::optional<std::int64_t> region =
                PositiveId(value, std::numeric_limits<std::int32_t>::max());
            if (!region) {
                *error = QStringLiteral("--region takes a region ID such as 10000002, not '%1'")
                             .arg(value);
                return false;
            }
            options->region = static_cast<std::int32_t>(*region);
        } else if (a == QLatin1String("--kind")) {
            options->kind = ParseHubPriceKind(value);
            if (!options->kind) {
                *error =
                    QStringLiteral("--kind takes sell, buy, sell-5 or buy-5, not '%1'").arg(value);
                return false;
            }
        } else if (a == QLatin1String("--source")) {
            options->source = ParsePriceSource(value);
            if (!options->source) {
                *error = QStringLiteral("--source takes esi or aggregates, not '%1'").arg(value);
                return false;
            }
        } else if (!ReadPriceSelection(a, value, &options->items, error)) {
            return false;
        }
    }
    // Checked after the loop, as it judges the selection as a whole.
    if (!CheckPriceSelection(options->items, error)) return false;
    // With --adjusted, the only allowed argument list is that one word, which size 1 proves.
    if (options->adjustedOnly && args.size() != 1) {
        *error = QStringLiteral("--adjusted takes no other option");
        return false;
    }
    return true;
}

// Progress on one line of a terminal.
class TerminalProgress {
public:
    // "\r\x1b[K" returns to the start of the line and clears it, so each update overwrites the
    // last one and stays on one line.
    TerminalProgress(HubPriceImport& import, QTextStream& err) : err_(err) {
        QObject::connect(&import, &HubPriceImport::progress, &import, [this](int done, int total) {
            started_ = true;
            err_ << "\r\x1b[K" << done << " out of " << total << " items priced" << Qt::flush;
        });
        QObject::connect(&import, &HubPriceImport::waiting, &import, [this](int seconds) {
            started_ = true;
            err_ << "\r\x1b[K"
                 << "waiting " << seconds << " s as the server asks" << Qt::flush;
        });
    }
    // Ends the progress line only if something was printed on it, so the output that follows
    // starts on a line of its own.
    ~TerminalProgress() {
        if (started_) err_ << Qt::endl;
    }

private:
    QTextStream& err_;
    bool started_ = false;
};

// Runs the import with a progress line on a terminal.
void RunImport(HubPriceImport& import, const HubPriceImport::Work& work, QTextStream& err) {
    std::optional<TerminalProgress> progress;
    // Only when stderr is a terminal, so redirected output is not filled with carriage returns.
    if (isatty(STDERR_FILENO)) progress.emplace(import, err);
    RunJobToEnd(import, [&] { import.Start(work); });
}

}  // namespace

int CommandHubPrices(const QStringList& args, QTextStream& out, QTextStream& err,
                     SecretStore* secrets) {
    HubOptions options;
    QString error;
    if (!ParseOptions(args, &options, &error)) {
        err << "prices: " << error << '\n' << kUsage << Qt::endl;
        return 2;
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    // Nothing is fetched when loading raised an error box, as the results could not be saved over
    // those files.
    if (context.messages.errors() > 0) {
        err << "prices: nothing is imported, the folder's files did not load cleanly" << Qt::endl;
        return 1;
    }
    MarketHub hub;
    hub.Load(core.Root(), context.messages);
    // The bytes before any option is applied; the comparison at the end rewrites the hub file only
    // when an option changed it. For example, --hub 60003760 with that same station already stored
    // writes nothing.
    const QByteArray storedHub = hub.FileBytes();
    if (options.hub) hub.StationID = *options.hub;
    if (options.region) hub.RegionID = *options.region;
    if (options.kind) hub.Kind = *options.kind;
    if (options.source) hub.Source = *options.source;

    HubPriceImport::Work work;
    work.Hub = hub;
    // Adjusted prices are always fetched. With --adjusted, Facilities and Items stay unset, so
    // nothing else is asked for.
    work.Adjusted = &core.Adjusted();
    if (!options.adjustedOnly) {
        work.Facilities = &core.TodayUserSettings();
        work.Items = SelectedPriceItems(core, options.items);
    }
    HubPriceImport import(context.platform, core.Root());
    RunImport(import, work, err);
    const HubImportResult& result = import.Result();
    // A failed or aborted import shows its error and saves nothing.
    if (result.Failed || result.Aborted) {
        context.messages.error(result.Error);
        return 1;
    }
    out << result.Summary << '\n';
    // Items with no orders at the hub get one line each, after the summary.
    for (const CatalogueItem* item : result.WithoutOrders)
        out << "no orders at the hub: " << item->TypeID << ',' << CsvField(item->Name) << '\n';
    out.flush();
    // Each save is called before being combined with `saved`, so a failed save does not skip the
    // ones after it.
    bool saved = core.Adjusted().Save(core.Root(), context.messages);
    if (!work.Items.empty()) saved = core.SaveUserItems() && saved;
    // Today's settings are written only when the import set cost indices.
    if (!result.IndexSet.empty())
        saved = core.TodayUserSettings().Save(core.Root(), context.messages) && saved;
    if (hub.FileBytes() != storedHub) saved = hub.Save(core.Root(), context.messages) && saved;
    // Exit code 1 also covers any error box shown during the run, even if every save succeeded.
    return saved && context.messages.errors() == 0 ? 0 : 1;
}

int CommandPricesList(const QStringList& args, QTextStream& out, QTextStream& err,
                      SecretStore* secrets) {
    if (!args.isEmpty()) {
        err << "usage: vexilon-cli prices list" << Qt::endl;
        return 2;
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    std::vector<const CatalogueItem*> priced;
    // Only prices above 0 are listed. Items and decryptors are then sorted together by type ID.
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        const CatalogueItem* item = core.ItemAtSlot(slot);
        if (item && item->Price > 0) priced.push_back(item);
    }
    for (int i = 0; i < core.DecryptorCount(); ++i) {
        const CatalogueItem* decryptor = core.GetDecryptor(i);
        if (decryptor && decryptor->Price > 0) priced.push_back(decryptor);
    }
    std::sort(priced.begin(), priced.end(),
              [](const CatalogueItem* a, const CatalogueItem* b) { return a->TypeID < b->TypeID; });
    out << "type_id,name,price\n";
    for (const CatalogueItem* item : priced)
        out << item->TypeID << ',' << CsvField(item->Name) << ',' << CsvNumber(item->Price) << '\n';
    out.flush();
    return context.messages.errors() > 0 ? 1 : 0;
}

int CommandFacilityUpdateIndices(const QStringList& args, QTextStream& out, QTextStream& err,
                                 SecretStore* secrets) {
    if (!args.isEmpty()) {
        err << "usage: vexilon-cli facility --update-indices" << Qt::endl;
        return 2;
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    if (!core.Rules().UsesFacilities()) {
        err << "facility: this folder holds the 2011 game, whose jobs run in the installations "
               "of the settings; facilities belong to today's game"
            << Qt::endl;
        return 1;
    }
    if (context.messages.errors() > 0) {
        err << "facility: nothing is saved, the folder's files did not load cleanly" << Qt::endl;
        return 1;
    }
    TodaySettings& today = core.TodayUserSettings();
    // The cost index belongs to a system, so at least one facility must name one before anything
    // is fetched.
    const bool anySystem = std::any_of(today.Facilities.begin(), today.Facilities.end(),
                                       [](const Facility& f) { return f.SolarSystemID != 0; });
    if (!anySystem) {
        err << "facility: no facility names its solar system, so there is no cost index to "
               "fetch; name one with vexilon-cli facility ACTIVITY --system NAME|ID"
            << Qt::endl;
        return 1;
    }
    // Only the facilities are given, so this import fetches cost indices and no prices.
    HubPriceImport::Work work;
    work.Facilities = &today;
    HubPriceImport import(context.platform, core.Root());
    RunImport(import, work, err);
    const HubImportResult& result = import.Result();
    if (result.Failed || result.Aborted) {
        context.messages.error(result.Error);
        return 1;
    }
    out << result.Summary << Qt::endl;
    // Saved after the summary is printed; a failed save still gives exit code 1.
    if (!today.Save(core.Root(), context.messages)) return 1;
    return 0;
}
