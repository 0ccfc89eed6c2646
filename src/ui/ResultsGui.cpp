/*
 * Runs the invention results window: a list of items with recorded results, a sortable list of
 * per-configuration tallies for the selected item, and a summary of the selected tally. Selecting
 * an item refills the tallies model and re-applies the stored sort. Selecting a tally row looks it
 * up through the sorting proxy and fills the summary labels. The sort column, the sort direction
 * and the filter toggle are kept in the settings store, and the results are saved in done().
 */
#include "ui/ResultsGui.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <algorithm>

#include "catalogue/Decryptor.h"
#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/Location.h"
#include "core/Filter.h"
#include "core/Results.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "settings/UserSettings.h"
#include "ui/AddConfigurationGui.h"
#include "ui/HelpGui.h"
#include "ui/ListModel.h"
#include "ui/RemoveResultsGui.h"
#include "ui/ResultItemsModel.h"
#include "ui/ResultTalliesModel.h"
#include "ui_ResultsGui.h"

TfrmResults::TfrmResults(TVexilon& core, const TItemFilter& filter, const Platform& platform,
                         QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmResults>()),
      core_(core),
      filter_(filter),
      platform_(platform),
      items_(new ResultItemsModel(this)),
      tallies_(new ResultTalliesModel(this)),
      sortedTallies_(SortedByValue(tallies_, this)) {
    ui->setupUi(this);
    // The items view uses its model directly, so its rows are item rows; the configurations view
    // shows the proxy, whose rows must be mapped back (see SelectedConfiguration).
    ui->lstItems->setModel(items_);
    ui->lstConfigurations->setModel(sortedTallies_);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QHeaderView* header = ui->lstConfigurations->header();
    header->setSectionsClickable(true);
    // Header clicks reach lstConfigurationsColumnClick, which keeps its own column and direction,
    // so the header draws no sort indicator.
    header->setSortIndicatorShown(false);
    connect(ui->lstItems->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmResults::lstItemsChange);
    connect(ui->lstConfigurations->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmResults::lstConfigurationsChange);
    connect(ui->lstConfigurations, &QTreeView::doubleClicked, this,
            &TfrmResults::lstConfigurationsDblClick);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmResults::lstConfigurationsColumnClick);
    connect(ui->btnAddConfiguration, &QPushButton::clicked, this,
            &TfrmResults::btnAddConfigurationClick);
    connect(ui->btnApplyFilter, &QPushButton::clicked, this, &TfrmResults::FillItems);
    connect(ui->btnRemoveResult, &QPushButton::clicked, this, &TfrmResults::btnRemoveResultClick);
    connect(ui->btnHelp, &QPushButton::clicked, this, &TfrmResults::btnHelpClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmResults::btnCloseClick);

    const TSettings& s = *core_.Settings().Settings;
    // A negative stored column becomes 0; too large a column is clamped later, in
    // SortConfigurations, against the model's columns.
    sortColumn_ = std::max(0, s.ResultsSortColumn);
    sortAscending_ = s.ResultsSortAscending;
    ui->btnApplyFilter->setChecked(s.ResultsApplyFilter);
    // setChecked emits no clicked signal, so the first fill is called explicitly, once the stored
    // check state is in place.
    FillItems();
}

TfrmResults::~TfrmResults() = default;

void TfrmResults::done(int result) {
    // Saves the results before the dialog finishes, whatever the result code.
    core_.Results().SaveToFile();
    QDialog::done(result);
}

void TfrmResults::FillItems() {
    // Emptying the tallies first means no configuration rows survive from an item that may no
    // longer be listed.
    tallies_->SetRows({});
    const bool applyFilter = ui->btnApplyFilter->isChecked();
    // The filter is passed only while Apply filter is checked, null otherwise; the race filter
    // from settings is passed either way.
    items_->SetRows(ResultItemsToList(core_.Results(), applyFilter ? &filter_ : nullptr,
                                      core_.Settings().Settings->RaceFilter));
}

TNewItem* TfrmResults::SelectedItem() const {
    const QModelIndexList selected = ui->lstItems->selectionModel()->selectedIndexes();
    // Only the first selected index counts; with nothing selected the result is null.
    return selected.isEmpty() ? nullptr : items_->ItemAt(selected.front().row());
}

TConfiguration* TfrmResults::SelectedConfiguration() const {
    const QModelIndexList selected = ui->lstConfigurations->selectionModel()->selectedIndexes();
    return selected.isEmpty()
               ? nullptr
               : tallies_->ConfigurationAt(sortedTallies_->mapToSource(selected.front()).row());
}

void TfrmResults::lstItemsChange() {
    // A cleared item selection leaves the current tallies as they are.
    if (SelectedItem()) ShowConfigurations();
}

void TfrmResults::ShowConfigurations() {
    // Refilling the model drops the old order, so the saved sort is applied again right after.
    tallies_->SetRows(TallyResults(core_.Results().ResultsOfItem(SelectedItem())));
    SortConfigurations();
}

void TfrmResults::SortConfigurations() {
    // Example: with three columns, a stored column of 5 sorts on column 2.
    const int column = std::min(sortColumn_, tallies_->columnCount() - 1);
    sortedTallies_->sort(column, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TfrmResults::lstConfigurationsColumnClick(int column) {
    // Clicking the current column flips the direction; any other column starts ascending. Example:
    // on column 0 ascending, clicking 0 gives descending, then clicking 2 gives column 2
    // ascending.
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    TSettings& s = *core_.Settings().Settings;
    // The choice goes into the settings store at once, so a window built later reads it in its
    // constructor.
    s.ResultsSortColumn = sortColumn_;
    s.ResultsSortAscending = sortAscending_;
    // A new order starts without a selected row, as a refill does.
    ui->lstConfigurations->selectionModel()->clear();
    SortConfigurations();
}

void TfrmResults::lstConfigurationsChange() {
    // Both selections are needed, since the summary shows fields of the item and of the
    // configuration.
    if (SelectedItem() && SelectedConfiguration()) ShowSummary();
}

void TfrmResults::ShowSummary() {
    const TNewItem* item = SelectedItem();
    const TConfiguration* configuration = SelectedConfiguration();
    const std::vector<SConfigurationResultList>& tallies = tallies_->Rows();
    // The tally is found by pointer identity with the selected configuration; if none matches, the
    // labels are left unchanged.
    const auto tally = std::find_if(tallies.begin(), tallies.end(), [&](const auto& t) {
        return t.Configuration == configuration;
    });
    if (tally == tallies.end()) return;
    const TConfiguration& c = *configuration;
    auto boolText = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    ui->lblResultItem->setText(item->Name);
    ui->lblResultConfiguration->setText(c.Name);
    ui->lblResultDecryptor->setText(c.DecryptorType ? c.DecryptorType->Name
                                                    : QStringLiteral("No decryptor"));
    ui->lblResultMetaLevel->setText(QString::number(c.MetaLevel));
    // MaxRuns decides two labels: it is shown as True or False here, and when it is set the runs
    // label reads Maximum possible instead of the number.
    ui->lblResultBPCMaxRuns->setText(boolText(c.MaxRuns));
    ui->lblResultBPCRuns->setText(c.MaxRuns ? QStringLiteral("Maximum possible")
                                            : QString::number(c.Runs));
    ui->lblResultBPCME->setText(QString::number(c.ME));
    ui->lblResultBPCPE->setText(QString::number(c.PE));
    ui->lblResultLocation->setText(c.Location ? c.Location->Name : QString());
    ui->lblResultAmount->setText(QString::number(tally->Amount));
    ui->lblResultSuccesses->setText(QString::number(tally->Successes));
    ui->lblResultFailures->setText(QString::number(tally->Failures));
    // SuccessRatio is a fraction: 0.375 passes 37.5 to PercentText, and a percent sign is
    // appended.
    ui->lblResultSuccessPercentage->setText(PercentText(tally->SuccessRatio * 100.0) +
                                            QStringLiteral("%"));
    // The expected label is written only when ExpectedChance returns a value.
    if (const std::optional<double> expected = ExpectedChance(core_, *item, c))
        ui->lblResultExpectedPercentage->setText(PercentText(*expected * 100.0) +
                                                 QStringLiteral("%"));
}

void TfrmResults::lstConfigurationsDblClick() {
    // With no selected row nothing happens; otherwise the configuration's details appear in an
    // information message.
    if (const TConfiguration* configuration = SelectedConfiguration())
        core_.Msg().information(ConfigurationDetails(*configuration));
}

void TfrmResults::btnAddConfigurationClick() {
    TfrmAddConfiguration dialog(core_, platform_, this);
    // Modal; the lists are not refilled afterwards.
    dialog.exec();
}

void TfrmResults::btnRemoveResultClick() {
    TNewItem* item = SelectedItem();
    TConfiguration* configuration = SelectedConfiguration();
    // Needs both an item and a configuration; the matching tally supplies the success and failure
    // counts handed to the dialog.
    if (!item || !configuration) return;
    const std::vector<SConfigurationResultList>& tallies = tallies_->Rows();
    const auto tally = std::find_if(tallies.begin(), tallies.end(), [&](const auto& t) {
        return t.Configuration == configuration;
    });
    if (tally == tallies.end()) return;
    TfrmRemoveResults dialog(item, configuration, tally->Successes, tally->Failures, core_, this);
    dialog.exec();
    // Refilled after the dialog whatever its outcome, which also empties the tallies until an item
    // is selected again.
    FillItems();
}

void TfrmResults::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::InventionResults);
}

void TfrmResults::btnCloseClick() {
    // The filter toggle is stored only here; close() then ends in done(), which saves the results.
    core_.Settings().Settings->ResultsApplyFilter = ui->btnApplyFilter->isChecked();
    close();
}
