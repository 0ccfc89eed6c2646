/*
 * Runs `vexilon-cli results` in one of three modes: the results log as CSV per item and
 * configuration, the list of configurations, or recording attempts. CommandResults picks the mode
 * from exact argument shapes. It then loads the core with ResultsMessages installed, so load
 * errors are counted except the one for a results log not written yet. The listing modes still
 * write their output and return 1 if loading had errors, while `add` refuses to save at all in
 * that case.
 */
#include "app/CliResults.h"

#include <QDir>
#include <optional>

#include "app/CliContext.h"
#include "app/CliProfits.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/RecordFile.h"
#include "core/ItemFilter.h"
#include "core/ResultsLog.h"
#include "core/ResultsView.h"
#include "core/Vexilon.h"
#include "settings/UserSettings.h"

namespace {

const QString kUsage = QStringLiteral(
    "usage: vexilon-cli results [--filter]\n"
    "       vexilon-cli results configurations\n"
    "       vexilon-cli results add T2NAME CONFIGURATION_ID ATTEMPTS SUCCESSES");

// Counts the messages of loading, except the one a log never written yet gives.
class ResultsMessages : public Messages {
public:
    explicit ResultsMessages(QTextStream& err) : err_(err) {}
    // Every message is printed. Only errors other than the missing-results-file text are counted.
    // The default button is returned, so no message waits for an answer.
    MessageButton show(MessageKind kind, const QString& text, const QList<MessageButton>&,
                       MessageButton defaultButton) override {
        err_ << text << Qt::endl;
        if (kind == MessageKind::Error && text != MissingFileMessage(DataFiles::InventionResults))
            ++errors_;
        return defaultButton;
    }
    int errors() const { return errors_; }

private:
    QTextStream& err_;
    int errors_ = 0;
};

// Yields nothing for text that is not an integer. Negative numbers and zero are accepted.
std::optional<std::int32_t> WholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

// Without --filter, no filter file is read and a null filter goes to ResultItemsToList. The race
// filter is applied in both cases.
void WriteResults(Vexilon& core, Messages& messages, bool applyFilter, QTextStream& out) {
    ItemFilter filter;
    if (applyFilter) filter.LoadFilter(core, messages);
    out << "t2_id,item,configuration_id,configuration,attempts,successes,failures,success_pct,"
           "expected_pct\n";
    const CatalogueItemList items = ResultItemsToList(
        core.Results(), applyFilter ? &filter : nullptr, core.Settings().Settings->RaceFilter);
    for (CatalogueItem* item : items) {
        for (const ConfigurationResultList& t : TallyResults(core.Results().ResultsOfItem(item))) {
            const std::optional<double> expected = ExpectedChance(core, *item, *t.Configuration);
            // Zero attempts give 0 rather than a division by zero. For example, 3 successes in 4
            // attempts give 75.
            const double successPct = t.Amount > 0 ? 100.0 * t.Successes / t.Amount : 0.0;
            out << item->TypeID << ',' << CsvField(item->Name) << ',' << t.Configuration->ID << ','
                << CsvField(t.Configuration->Name) << ',' << t.Amount << ',' << t.Successes << ','
                << t.Failures << ',' << CsvNumber(successPct) << ','
                << (expected ? CsvNumber(*expected * 100.0) : QString()) << '\n';
        }
    }
    out.flush();
}

// Writes the configurations in the log's order. The decryptor and installation fields are left
// empty when absent.
void WriteConfigurations(const ResultsLog& results, QTextStream& out) {
    out << "id,name,decryptor_type,meta_level,max_runs,runs,me,pe,installation\n";
    for (int i = 0; i < results.ConfigurationCount(); ++i) {
        const InventionConfiguration& c = *results.GetConfiguration(i);
        out << c.ID << ',' << CsvField(c.Name) << ','
            << (c.DecryptorType ? CsvField(c.DecryptorType->Name) : QString()) << ',' << c.MetaLevel
            << ',' << (c.MaxRuns ? "true" : "false") << ',' << c.Runs << ',' << c.ME << ',' << c.PE
            << ',' << (c.Location ? CsvField(c.Location->Name) : QString()) << '\n';
    }
    out.flush();
}

// The match is exact and case-sensitive, and the first matching Tech 2 item by slot wins. Empty
// slots are skipped.
CatalogueItem* FindTech2Item(const Vexilon& core, const QString& name) {
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        CatalogueItem* item = core.ItemAtSlot(slot);
        if (item && item->ItemType == itT2Item && item->Name == name) return item;
    }
    return nullptr;
}

}  // namespace

int CommandResults(const QStringList& args, QTextStream& out, QTextStream& err,
                   SecretStore* secrets) {
    // Any argument shape not matched below stays Usage and exits with 2.
    enum class Mode { List, Configurations, Add, Usage } mode = Mode::Usage;
    bool applyFilter = false;
    std::optional<std::int32_t> configurationId, attempts, successes;
    if (args.isEmpty()) {
        mode = Mode::List;
    } else if (args == QStringList{QStringLiteral("--filter")}) {
        mode = Mode::List;
        applyFilter = true;
    } else if (args == QStringList{QStringLiteral("configurations")}) {
        mode = Mode::Configurations;
    } else if (args.size() == 5 && args[0] == QLatin1String("add")) {
        configurationId = WholeNumber(args[2]);
        attempts = WholeNumber(args[3]);
        successes = WholeNumber(args[4]);
        if (configurationId && attempts && successes) mode = Mode::Add;
    }
    if (mode == Mode::Usage) {
        err << kUsage << Qt::endl;
        return 2;
    }

    CliContext context(err, secrets);
    ResultsMessages messages(err);
    // The counting messages are installed before the core is built, so the load messages go
    // through them.
    context.platform.messages = &messages;
    Vexilon core(context.platform, QDir::currentPath());
    if (mode == Mode::List) {
        WriteResults(core, messages, applyFilter, out);
        return messages.errors() > 0 ? 1 : 0;
    }
    if (mode == Mode::Configurations) {
        WriteConfigurations(core.Results(), out);
        return messages.errors() > 0 ? 1 : 0;
    }
    // Saving over a log that did not load whole would lose what it could not read.
    if (messages.errors() > 0) {
        err << "results add: nothing recorded, the files did not load cleanly" << Qt::endl;
        return 1;
    }
    CatalogueItem* item = FindTech2Item(core, args[1]);
    if (!item) {
        err << "results add: no Tech 2 item is named " << args[1] << Qt::endl;
        return 1;
    }
    InventionConfiguration* configuration = core.Results().FindConfiguration(*configurationId);
    if (!configuration) {
        err << "results add: no configuration has the ID " << *configurationId << Qt::endl;
        return 1;
    }
    const std::int32_t before = core.Results().ResultCount();
    AddAttempts(core.Results(), item, configuration, *attempts, *successes);
    if (!core.Results().SaveToFile()) return 1;
    // The count reported is how much ResultCount grew across AddAttempts, not the number of
    // attempts given.
    const std::int32_t added = core.Results().ResultCount() - before;
    out << "added " << added << " result(s) of " << item->Name << " under " << configuration->Name
        << Qt::endl;
    return 0;
}
