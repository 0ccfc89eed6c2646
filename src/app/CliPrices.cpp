/*
 * Runs `vexilon-cli prices`. The `set` and `list` subcommands go to their own commands, and a
 * folder of today's game goes to the hub prices command. Any other folder parses the options,
 * builds one region box per known region and the selected items, and runs a PriceImport to its
 * end. ParseOptions fills a PricesOptions through ReadInteger and ReadPriceSelection, and
 * CheckPriceSelection is applied last. TerminalProgress listens to the import's phase and advance
 * signals, but only when stderr is a terminal. The user items are saved after the import whether
 * or not it failed.
 */
#include "app/CliPrices.h"

#include <unistd.h>
#include <QDir>
#include <set>

#include "app/CliContext.h"
#include "app/CliInputs.h"
#include "app/CliJob.h"
#include "app/CliMarket.h"
#include "catalogue/TodayCatalogue.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "maintenance/ItemsEditorList.h"
#include "maintenance/PriceImport.h"
#include "settings/UserSettings.h"

namespace {

const char* const kUsage =
    "usage: vexilon-cli prices [--kind K] [--region ID]... [--type KEYWORD]... [--name TEXT] "
    "[--decryptors]";

// An empty kind falls back on the stored PriceSetting. An empty region list falls back on the
// stored region checks.
struct PricesOptions {
    std::optional<int> kind;
    std::vector<std::int32_t> regions;
    PriceSelection items;
};

// True only for a whole number within low..high inclusive. On false, *value is left untouched, so
// "-1" for --region fails because low is 0.
bool ReadInteger(const QString& text, int low, int high, int* value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) return false;
    *value = v;
    return true;
}

// A repeated --region appends each ID and a repeated --kind keeps the last one. The order of the
// options does not matter, because the --decryptors check runs once after the loop.
bool ParseOptions(const QStringList& args, PricesOptions* options, QString* error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--decryptors")) {
            options->items.decryptors = true;
            continue;
        }
        const bool takesValue = a == QLatin1String("--kind") || a == QLatin1String("--region") ||
                                a == QLatin1String("--type") || a == QLatin1String("--name");
        if (!takesValue) {
            *error = QStringLiteral("unknown argument '%1'").arg(a);
            return false;
        }
        // A value-taking flag in last place fails here instead of reading past the end of the
        // list.
        if (i + 1 >= args.size()) {
            *error = QStringLiteral("%1 needs a value").arg(a);
            return false;
        }
        // The next argument is taken as the value even if it starts with "--". So `--name --kind`
        // names the items "--kind".
        const QString value = args[++i];
        if (a == QLatin1String("--kind")) {
            int kind = 0;
            if (!ReadInteger(value, 0, kPriceKindCount - 1, &kind)) {
                *error = QStringLiteral("--kind takes a number from 0 to %1, not '%2'")
                             .arg(kPriceKindCount - 1)
                             .arg(value);
                return false;
            }
            options->kind = kind;
        } else if (a == QLatin1String("--region")) {
            int id = 0;
            if (!ReadInteger(value, 0, std::numeric_limits<int>::max(), &id)) {
                *error = QStringLiteral("--region takes a region ID, not '%1'").arg(value);
                return false;
            }
            options->regions.push_back(id);
        } else if (!ReadPriceSelection(a, value, &options->items, error)) {
            return false;
        }
    }
    return CheckPriceSelection(options->items, error);
}

// Progress on one line of a terminal.
class TerminalProgress {
public:
    // The import is the context object of both connections, so they are cut when the import is
    // destroyed. Each lambda calls into this TerminalProgress.
    TerminalProgress(PriceImport& import, QTextStream& err) : err_(err) {
        QObject::connect(&import, &PriceImport::phaseStarted, &import,
                         [this](const QString& text, int total) { StartPhase(text, total); });
        QObject::connect(&import, &PriceImport::advanced, &import, [this] { Advance(); });
    }
    // The line is ended only if something was drawn, so the next output starts on a fresh line.
    ~TerminalProgress() {
        if (started_) err_ << Qt::endl;
    }
    // Each phase restarts the count at zero against its own total.
    void StartPhase(const QString& text, int total) {
        phase_ = text;
        total_ = total;
        done_ = 0;
        Show();
    }
    void Advance() {
        ++done_;
        Show();
    }

private:
    void Show() {
        started_ = true;
        // The carriage return and the ANSI erase-line code redraw the same line, as in "3 out of
        // 10 <phase>". The flush makes each step appear at once.
        err_ << "\r\x1b[K" << done_ << " out of " << total_ << ' ' << phase_ << Qt::flush;
    }
    QTextStream& err_;
    QString phase_;
    int total_ = 0;
    int done_ = 0;
    bool started_ = false;
};

}  // namespace

// Every option other than --name is read as --type. Because types is a set, a repeated keyword is
// stored once.
bool ReadPriceSelection(const QString& option, const QString& value, PriceSelection* selection,
                        QString* error) {
    if (option == QLatin1String("--name")) {
        selection->name = value;
        return true;
    }
    const ItemTypeCode type = ParseItemType(value);
    if (ItemTypeIndex(type) < 0) {
        *error = QStringLiteral("unknown item type '%1'").arg(value);
        return false;
    }
    selection->types.insert(type);
    return true;
}

// An empty selection passes. --type together with --name is allowed.
bool CheckPriceSelection(const PriceSelection& selection, QString* error) {
    if (selection.decryptors && (!selection.types.empty() || !selection.name.isEmpty())) {
        *error = QStringLiteral("--decryptors takes no --type or --name");
        return false;
    }
    return true;
}

// With --decryptors, the result holds every listed decryptor in list order, unsorted. Otherwise
// the type checks plus the name go to ItemsEditorItems, and the result is sorted with
// SortItemsEditorItems(items, 1, true).
CatalogueItemList SelectedPriceItems(Vexilon& core, const PriceSelection& selection) {
    CatalogueItemList items;
    if (selection.decryptors) {
        for (DecryptorItem* d : core.ListedDecryptors()) items.push_back(d);
        return items;
    }
    ItemTypeChecks types{};
    // The checks array is indexed one past the type code. With no --type, every type from itT1Item
    // up to but not including itInterface is checked.
    for (int type = itT1Item; type <= itInterface; ++type)
        types[type + 1] =
            selection.types.empty() ? type != itInterface : selection.types.count(type) > 0;
    items = ItemsEditorItems(core, types, selection.name);
    SortItemsEditorItems(items, 1, true);
    return items;
}

// Returns 2 for a usage error or an unknown region ID. It returns 1 when the import failed, the
// save failed or a new error message came up, and 0 otherwise.
int CommandPrices(const QStringList& args, QTextStream& out, QTextStream& err,
                  SecretStore* secrets) {
    if (args.value(0) == QLatin1String("set"))
        return CommandPricesSet(args.mid(1), out, err, secrets);
    if (args.value(0) == QLatin1String("list"))
        return CommandPricesList(args.mid(1), out, err, secrets);
    // A folder of today's game prices its items at a trade hub of the game's market.
    if (TodayCatalogue::PresentIn(QDir::currentPath()))
        return CommandHubPrices(args, out, err, secrets);
    // The options are only parsed in the 2011 folder branch. The hub command parses its own.
    PricesOptions options;
    QString error;
    if (!ParseOptions(args, &options, &error)) {
        err << "prices: " << error << '\n' << kUsage << Qt::endl;
        return 2;
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    // Errors reported while loading are counted here as a baseline. Only errors added after this
    // point fail the command at the end.
    const int loadErrors = context.messages.errors();

    // The region boxes of the dialog: the region list, checked as given or as stored.
    const RegionList& list = core.Regions();
    std::vector<RegionBox> boxes;
    // One stored check is expected per region, matched by position k in the region list.
    const std::vector<bool> stored =
        ChecksFromPriceRegions(core.Settings().Settings->PriceRegions, list.count());
    for (int k = 0; k < list.count(); ++k) {
        const Region* region = list.value(k);
        const bool given = std::find(options.regions.begin(), options.regions.end(),
                                     region->RegionID) != options.regions.end();
        // If any --region is given, exactly the given regions are checked and the stored checks
        // are ignored.
        boxes.push_back({region->RegionID, options.regions.empty() ? bool(stored[k]) : given});
    }
    // Unknown IDs are rejected after the boxes are built, before any price is fetched.
    for (std::int32_t id : options.regions) {
        if (!list.find(id)) {
            err << "prices: no region with the ID " << id << " in "
                << DataFiles::Regions.RelativePath() << Qt::endl;
            return 2;
        }
    }

    const CatalogueItemList items = SelectedPriceItems(core, options.items);

    // Without --kind, the stored PriceSetting chooses the price kind.
    const int kind = options.kind.value_or(core.Settings().Settings->PriceSetting);
    PriceImport import(context.platform, QDir::currentPath());
    {
        // The progress object is scoped to this block, so its closing newline is written before
        // the summary or the error.
        std::optional<TerminalProgress> progress;
        // With stderr piped or redirected, no escape codes are written.
        if (isatty(STDERR_FILENO)) progress.emplace(import, err);
        RunJobToEnd(import, [&] { import.Start(items, kind, boxes); });
    }
    const PriceImportResult& result = import.Result();
    // A failure is told as one, without the summary; the prices the cache gave are saved.
    if (result.Failed)
        context.messages.error(result.Error);
    else
        out << result.Summary << Qt::endl;
    // SaveUserItems runs even after a failed import. A failed save alone also makes the exit code
    // 1.
    const bool saved = core.SaveUserItems();
    if (result.Failed || !saved || context.messages.errors() > loadErrors) return 1;
    return 0;
}
