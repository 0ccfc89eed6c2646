/*
 * Drives the results dialog: the items that have recorded invention results, a sorted tally of the
 * selected item's results per configuration, and a summary panel for the chosen tally. Selecting
 * an item rebuilds the tally model and reapplies the saved order through the proxy. Selecting a
 * tally maps the proxy row back to its configuration and fills the labels. The chosen sort and the
 * filter toggle live in the settings store, and done() writes the results file.
 */
#include "ui/ResultsWindow.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <algorithm>

#include "catalogue/DecryptorItem.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/Vocabulary.h"
#include "core/ItemFilter.h"
#include "core/ResultsLog.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "settings/UserSettings.h"
#include "ui/AboutDialog.h"
#include "ui/AddConfigurationDialog.h"
#include "ui/ListModel.h"
#include "ui/RemoveResultsDialog.h"
#include "ui/ResultItemsModel.h"
#include "ui/ResultTalliesModel.h"
#include "ui_ResultsWindow.h"

ResultsWindow::ResultsWindow(Vexilon& core, const ItemFilter& filter, const Platform& platform,
                             QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::ResultsWindow>()),
      core_(core),
      filter_(filter),
      platform_(platform),
      items_(new ResultItemsModel(this)),
      tallies_(new ResultTalliesModel(this)),
      sortedTallies_(SortedByValue(tallies_, this)) {
    ui->setupUi(this);
    // The item view shows its model unsorted, so a view row is a model row; the configuration view
    // shows the proxy instead.
    ui->lstItems->setModel(items_);
    ui->lstConfigurations->setModel(sortedTallies_);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QHeaderView* header = ui->lstConfigurations->header();
    header->setSectionsClickable(true);
    // sortByColumn keeps the column and direction itself, so the header draws no sort arrow.
    header->setSortIndicatorShown(false);
    connect(ui->lstItems->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultsWindow::showItemConfigurations);
    connect(ui->lstConfigurations->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultsWindow::showConfigurationSummary);
    connect(ui->lstConfigurations, &QTreeView::doubleClicked, this,
            &ResultsWindow::showConfigurationDetails);
    connect(header, &QHeaderView::sectionClicked, this, &ResultsWindow::sortByColumn);
    connect(ui->btnAddConfiguration, &QPushButton::clicked, this, &ResultsWindow::addConfiguration);
    connect(ui->btnApplyFilter, &QPushButton::clicked, this, &ResultsWindow::FillItems);
    connect(ui->btnRemoveResult, &QPushButton::clicked, this, &ResultsWindow::removeResults);
    connect(ui->btnHelp, &QPushButton::clicked, this, &ResultsWindow::showHelp);
    connect(ui->btnClose, &QPushButton::clicked, this, &ResultsWindow::storeFilterChoiceAndClose);

    const GeneralSettings& s = *core_.Settings().Settings;
    // Negative stored columns become 0; the upper bound is applied in SortConfigurations.
    sortColumn_ = std::max(0, s.ResultsSortColumn);
    sortAscending_ = s.ResultsSortAscending;
    ui->btnApplyFilter->setChecked(s.ResultsApplyFilter);
    // setChecked does not emit clicked, so this first fill runs by hand once the stored toggle is
    // set.
    FillItems();
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::done(int result) {
    // The results file is written on every finish, accepted or rejected, before the base class
    // closes the dialog.
    core_.Results().SaveToFile();
    QDialog::done(result);
}

void ResultsWindow::FillItems() {
    // Clearing the tallies first keeps configuration rows of a previous item from outliving the
    // refill.
    tallies_->SetRows({});
    const bool applyFilter = ui->btnApplyFilter->isChecked();
    // The main window's filter goes in only while the toggle is checked, otherwise null; the race
    // filter from settings always goes in.
    items_->SetRows(ResultItemsToList(core_.Results(), applyFilter ? &filter_ : nullptr,
                                      core_.Settings().Settings->RaceFilter));
}

CatalogueItem* ResultsWindow::SelectedItem() const {
    const QModelIndexList selected = ui->lstItems->selectionModel()->selectedIndexes();
    // First selected index only; null when nothing is selected.
    return selected.isEmpty() ? nullptr : items_->ItemAt(selected.front().row());
}

InventionConfiguration* ResultsWindow::SelectedConfiguration() const {
    const QModelIndexList selected = ui->lstConfigurations->selectionModel()->selectedIndexes();
    return selected.isEmpty()
               ? nullptr
               : tallies_->ConfigurationAt(sortedTallies_->mapToSource(selected.front()).row());
}

void ResultsWindow::showItemConfigurations() {
    // Losing the item selection keeps the tallies shown.
    if (SelectedItem()) ShowConfigurations();
}

void ResultsWindow::ShowConfigurations() {
    // New rows lose the previous order, so the stored sort follows at once.
    tallies_->SetRows(TallyResults(core_.Results().ResultsOfItem(SelectedItem())));
    SortConfigurations();
}

void ResultsWindow::SortConfigurations() {
    // Clamps the stored column to the last one: with three columns, a stored 4 sorts on column 2.
    const int column = std::min(sortColumn_, tallies_->columnCount() - 1);
    sortedTallies_->sort(column, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ResultsWindow::sortByColumn(int column) {
    // The same column toggles the direction and a new column starts ascending. From column 1
    // ascending, clicking 1 gives descending, and clicking 0 then gives column 0 ascending.
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    GeneralSettings& s = *core_.Settings().Settings;
    // Written to the settings store immediately, where a later window's constructor picks it up.
    s.ResultsSortColumn = sortColumn_;
    s.ResultsSortAscending = sortAscending_;
    // A new order starts without a selected row, as a refill does.
    ui->lstConfigurations->selectionModel()->clear();
    SortConfigurations();
}

void ResultsWindow::showConfigurationSummary() {
    // The summary needs fields of both, so it waits for both selections.
    if (SelectedItem() && SelectedConfiguration()) ShowSummary();
}

void ResultsWindow::ShowSummary() {
    const CatalogueItem* item = SelectedItem();
    const InventionConfiguration* configuration = SelectedConfiguration();
    const std::vector<ConfigurationResultList>& tallies = tallies_->Rows();
    // Matched by pointer to the selected configuration; with no match the labels keep their text.
    const auto tally = std::find_if(tallies.begin(), tallies.end(), [&](const auto& t) {
        return t.Configuration == configuration;
    });
    if (tally == tallies.end()) return;
    const InventionConfiguration& c = *configuration;
    auto boolText = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    ui->lblResultItem->setText(item->Name);
    ui->lblResultConfiguration->setText(c.Name);
    ui->lblResultDecryptor->setText(c.DecryptorType ? c.DecryptorType->Name
                                                    : QStringLiteral("No decryptor"));
    ui->lblResultMetaLevel->setText(QString::number(c.MetaLevel));
    // MaxRuns appears as True or False and, when set, replaces the run count with Maximum
    // possible.
    ui->lblResultBPCMaxRuns->setText(boolText(c.MaxRuns));
    ui->lblResultBPCRuns->setText(c.MaxRuns ? QStringLiteral("Maximum possible")
                                            : QString::number(c.Runs));
    ui->lblResultBPCME->setText(QString::number(c.ME));
    ui->lblResultBPCPE->setText(QString::number(c.PE));
    ui->lblResultLocation->setText(c.Location ? c.Location->Name : QString());
    ui->lblResultAmount->setText(QString::number(tally->Amount));
    ui->lblResultSuccesses->setText(QString::number(tally->Successes));
    ui->lblResultFailures->setText(QString::number(tally->Failures));
    // The ratio is scaled to a percentage first, so 0.25 becomes 25 before the percent sign is
    // added.
    ui->lblResultSuccessPercentage->setText(PercentText(tally->SuccessRatio * 100.0) +
                                            QStringLiteral("%"));
    // The expected percentage label is set only when ExpectedChance has a value.
    if (const std::optional<double> expected = ExpectedChance(core_, *item, c))
        ui->lblResultExpectedPercentage->setText(PercentText(*expected * 100.0) +
                                                 QStringLiteral("%"));
}

void ResultsWindow::showConfigurationDetails() {
    // Does nothing without a selected configuration.
    if (const InventionConfiguration* configuration = SelectedConfiguration())
        core_.Msg().information(ConfigurationDetails(*configuration));
}

void ResultsWindow::addConfiguration() {
    AddConfigurationDialog dialog(core_, platform_, this);
    // Runs modally; the window does not refill afterwards.
    dialog.exec();
}

void ResultsWindow::removeResults() {
    CatalogueItem* item = SelectedItem();
    InventionConfiguration* configuration = SelectedConfiguration();
    // Both selections are required; the matching tally gives the successes and failures passed to
    // the dialog.
    if (!item || !configuration) return;
    const std::vector<ConfigurationResultList>& tallies = tallies_->Rows();
    const auto tally = std::find_if(tallies.begin(), tallies.end(), [&](const auto& t) {
        return t.Configuration == configuration;
    });
    if (tally == tallies.end()) return;
    RemoveResultsDialog dialog(item, configuration, tally->Successes, tally->Failures, core_, this);
    dialog.exec();
    // Refilled after the dialog however it ended, which also clears the tallies until an item is
    // chosen again.
    FillItems();
}

void ResultsWindow::showHelp() {
    OpenHelpPage(platform_, HelpPage::InventionResults);
}

void ResultsWindow::storeFilterChoiceAndClose() {
    // The toggle is saved only on this button; close() then goes through done(), which writes the
    // results.
    core_.Settings().Settings->ResultsApplyFilter = ui->btnApplyFilter->isChecked();
    close();
}
