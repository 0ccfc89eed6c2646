/*
 * Runs `vexilon-cli shopping`, which shows or changes the shopping list. The four show actions
 * need exactly one argument. Anything else goes through ParseChange into a Change, and after
 * loading, Apply edits core.ShoppingList() and the list is saved. ShoppingMessages wraps the
 * context's messages and drops the missing-file message only when the list file did not exist
 * before loading. Exit codes are 2 for usage, and 1 for a load, apply or save failure.
 */
#include "app/CliShopping.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "app/CliContext.h"
#include "app/CliProfits.h"
#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/RecordFile.h"
#include "catalogue/Vocabulary.h"
#include "core/ShoppingListStore.h"
#include "core/ShoppingView.h"
#include "core/Vexilon.h"

namespace {

const char* const kUsage =
    "usage: vexilon-cli shopping jobs|buy|manufacture|totals\n"
    "       vexilon-cli shopping add-build T2NAME RUNS [--me N]\n"
    "       vexilon-cli shopping add-invention T1NAME JOBS [--decryptor NAME]\n"
    "       vexilon-cli shopping remove ROW\n"
    "       vexilon-cli shopping clear";

// The command's messages, except that a folder without a shopping list yet is no
// failure: the first job starts it.
class ShoppingMessages : public Messages {
public:
    // An empty ignored text lets every message through.
    ShoppingMessages(CliMessages& inner, QString ignored)
        : inner_(inner), ignored_(std::move(ignored)) {}
    MessageButton show(MessageKind kind, const QString& text, const QList<MessageButton>& buttons,
                       MessageButton defaultButton) override {
        // Only an exact match of the whole text is dropped, so it is neither printed nor counted
        // as an error by the inner messages.
        if (!ignored_.isEmpty() && text == ignored_) return defaultButton;
        return inner_.show(kind, text, buttons, defaultButton);
    }

private:
    CliMessages& inner_;
    QString ignored_;
};

// Yields nothing for text that is not an integer. The callers check the range themselves.
std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The item of that name and type: the exact name first, else the only one that differs
// in case alone.
CatalogueItem* FindItemNamed(const Vexilon& core, const QString& name, ItemTypeCode type) {
    // An exact match returns at once, even from a later slot. Otherwise the first case-insensitive
    // match by slot is kept, even when several differ only in case.
    CatalogueItem* folded = nullptr;
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        CatalogueItem* item = core.ItemAtSlot(slot);
        if (!item || item->ItemType != type) continue;
        if (item->Name == name) return item;
        if (!folded && item->Name.compare(name, Qt::CaseInsensitive) == 0) folded = item;
    }
    return folded;
}

// The match is case-insensitive and the first decryptor by index wins. There is no exact-match
// preference here.
DecryptorItem* FindDecryptorNamed(const Vexilon& core, const QString& name) {
    for (int i = 0; i < core.DecryptorCount(); ++i)
        if (DecryptorItem* d = core.GetDecryptor(i);
            d && d->Name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

// The Tech 1 item whose invention yields the Tech 2 item.
CatalogueItem* InventedFrom(const Vexilon& core, const CatalogueItem* t2) {
    for (int i = 0; i < core.T1ItemCount(); ++i) {
        CatalogueItem* t1 = core.GetT1Item(i);
        for (const auto& y : t1->Yields)
            if (y->Item == t2) return t1;
    }
    return nullptr;
}

// The decryptor column is empty for any job entry without a decryptor.
void WriteJobs(const ShoppingRows& rows, QTextStream& out) {
    out << "amount,name,shop_type,decryptor\n";
    for (const ShoppingRow& r : rows.Jobs) {
        const DecryptorItem* d = r.Entry->Decryptor;
        out << r.Amount << ',' << CsvField(r.Name) << ',' << CsvField(r.Type) << ','
            << (d ? CsvField(d->Name) : QString()) << '\n';
    }
}

void WriteBuy(const ShoppingRows& rows, QTextStream& out) {
    out << "amount,name,type,volume,total_price\n";
    for (const ShoppingRow& r : rows.Buy)
        out << r.Amount << ',' << CsvField(r.Name) << ',' << CsvField(r.Type) << ','
            << CsvNumber(r.Volume) << ',' << CsvNumber(r.TotalPrice) << '\n';
}

// The build cost, value, profit and time are worked out per row from its entry under the current
// rules.
void WriteManufacture(const ShoppingRows& rows, const RuleSet& rules, QTextStream& out) {
    out << "amount,name,type,build_cost,value,profit,build_time\n";
    for (const ShoppingRow& r : rows.Manufacture) {
        const ManufactureEntryFigures f = ManufactureFigures(*r.Entry, rules);
        out << r.Amount << ',' << CsvField(r.Name) << ',' << CsvField(r.Type) << ','
            << CsvNumber(f.TotalBuildCost) << ',' << CsvNumber(f.TotalValue) << ','
            << CsvNumber(f.TotalProfit) << ',' << f.TotalBuildTime << '\n';
    }
}

void WriteTotals(const ShoppingTotalFigures& t, QTextStream& out) {
    out << "buy_volume: " << CsvNumber(t.BuyVolume) << '\n'
        << "buy_cost: " << CsvNumber(t.BuyCost) << '\n'
        << "build_time: " << t.BuildTime << '\n'
        << "manufacturing_profit: " << CsvNumber(t.ManufacturingProfit) << '\n';
}

// number is the 1-based row for remove, the runs for add-build and the jobs for add-invention. An
// empty decryptor means none.
struct Change {
    QString action;
    QString name;
    int number = 0;
    std::optional<int> me;
    QString decryptor;
};

// Reads the arguments of a changing command; false on a usage error.
bool ParseChange(const QStringList& args, Change* change) {
    change->action = args.value(0);
    const QStringList rest = args.mid(1);
    // clear takes no further arguments.
    if (change->action == QLatin1String("clear")) return rest.isEmpty();
    if (change->action == QLatin1String("remove")) {
        // Row 0 and negatives are usage errors here. A row past the end is refused later in Apply
        // against the real job count.
        const std::optional<int> row = rest.size() == 1 ? WholeNumber(rest[0]) : std::nullopt;
        if (!row || *row < 1) return false;
        change->number = *row;
        return true;
    }
    const bool build = change->action == QLatin1String("add-build");
    if (!build && change->action != QLatin1String("add-invention")) return false;
    // The shape is the name and the count, optionally followed by one flag with its value.
    if (rest.size() != 2 && rest.size() != 4) return false;
    change->name = rest[0];
    const std::optional<int> number = WholeNumber(rest[1]);
    if (!number || *number < 1) return false;
    change->number = *number;
    if (rest.size() == 4) {
        // --me is accepted only for add-build and --decryptor only for add-invention. The wrong
        // pairing is a usage error.
        if (build && rest[2] == QLatin1String("--me")) {
            // Any integer is accepted here. Its range is checked against the rules in Apply.
            change->me = WholeNumber(rest[3]);
            return change->me.has_value();
        }
        if (!build && rest[2] == QLatin1String("--decryptor")) {
            change->decryptor = rest[3];
            return true;
        }
        return false;
    }
    return true;
}

// Applies the change to the core's list; false with a message when a name matches
// nothing or the row does not exist.
bool Apply(Vexilon& core, const Change& change, QTextStream& err) {
    ShoppingListStore& list = core.ShoppingList();
    if (change.action == QLatin1String("clear")) {
        list.Clear();
        return true;
    }
    if (change.action == QLatin1String("remove")) {
        // Rows are 1-based, so `remove 2` removes GetJob(1), and `remove 3` on a list of two
        // fails.
        if (change.number > list.JobCount()) {
            err << "shopping: there is no job " << change.number << "; the list has "
                << list.JobCount() << Qt::endl;
            return false;
        }
        list.RemoveJob(list.GetJob(change.number - 1));
        return true;
    }
    if (change.action == QLatin1String("add-build")) {
        CatalogueItem* t2 = FindItemNamed(core, change.name, itT2Item);
        if (!t2) {
            err << "shopping: no Tech 2 item is named '" << change.name << "'" << Qt::endl;
            return false;
        }
        int me = 0;
        if (change.me) {
            // Out-of-range values are refused with the bounds the rules give.
            const auto [low, high] = core.Rules().BlueprintMERange();
            if (*change.me < low || *change.me > high) {
                err << "shopping: --me takes a blueprint ME from " << low << " to " << high
                    << ", not " << *change.me << Qt::endl;
                return false;
            }
            me = *change.me;
        } else if (CatalogueItem* t1 = InventedFrom(core, t2)) {
            InventionCalculation invention = core.NewInvention(t1);
            invention.SelectT2Item(t2);
            me = invention.OutputME();
        }
        list.AddJob(BuildJob(*t2, change.number, me, core.Settings()));
        return true;
    }
    // ParseChange lets only four actions through, so any action reaching this point is
    // add-invention.
    CatalogueItem* t1 = FindItemNamed(core, change.name, itT1Item);
    if (!t1) {
        err << "shopping: no Tech 1 item is named '" << change.name << "'" << Qt::endl;
        return false;
    }
    DecryptorItem* decryptor = nullptr;
    // Without --decryptor, the job is added with no decryptor.
    if (!change.decryptor.isEmpty()) {
        decryptor = FindDecryptorNamed(core, change.decryptor);
        if (!decryptor) {
            err << "shopping: no decryptor is named '" << change.decryptor << "'" << Qt::endl;
            return false;
        }
    }
    list.AddJob(InventionJob(*t1, change.number, decryptor));
    return true;
}

}  // namespace

int CommandShopping(const QStringList& args, QTextStream& out, QTextStream& err,
                    SecretStore* secrets) {
    const QString action = args.value(0);
    // With a second argument, such as `jobs x`, the action is not a show; it falls to ParseChange
    // and fails as a usage error.
    const bool show = args.size() == 1 &&
                      (action == QLatin1String("jobs") || action == QLatin1String("buy") ||
                       action == QLatin1String("manufacture") || action == QLatin1String("totals"));
    Change change;
    if (!show && !ParseChange(args, &change)) {
        err << kUsage << Qt::endl;
        return 2;
    }

    const QString root = QDir::currentPath();
    CliContext context(err, secrets);
    // Existence is checked before the core loads. A missing list is therefore quiet only in a
    // folder that has none yet, and an existing file that fails to load still reports.
    const bool started = QFileInfo::exists(DataFilePath(root, DataFiles::ShoppingList));
    ShoppingMessages messages(context.messages,
                              started ? QString() : MissingFileMessage(DataFiles::ShoppingList));
    context.platform.messages = &messages;
    Vexilon core(context.platform, root);
    // A load message fails the command, as in every other command: what loaded is still
    // shown, but nothing is changed.
    const bool loaded = context.messages.errors() == 0;

    if (show) {
        const ShoppingRows rows = BuildShoppingRows(core.ShoppingList());
        if (action == QLatin1String("jobs"))
            WriteJobs(rows, out);
        else if (action == QLatin1String("buy"))
            WriteBuy(rows, out);
        else if (action == QLatin1String("manufacture"))
            WriteManufacture(rows, core.Rules(), out);
        else
            WriteTotals(ShoppingTotals(core.ShoppingList(), core.Rules()), out);
        out.flush();
        return loaded ? 0 : 1;
    }
    if (!loaded) {
        err << "shopping: nothing changed, the files did not load cleanly" << Qt::endl;
        return 1;
    }
    if (!Apply(core, change, err)) return 1;
    // The save reports through the wrapper, so a save failure exits with 1.
    return core.ShoppingList().Save(root, messages) ? 0 : 1;
}
