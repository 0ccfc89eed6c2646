#include "ui/ResultsGui.h"

#include <QHeaderView>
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
#include "ui/ListSort.h"
#include "ui/RemoveResultsGui.h"
#include "ui_ResultsGui.h"

namespace {
constexpr int kPointerRole = Qt::UserRole;

template <typename T>
T* PointerOf(const QTreeWidgetItem* row) {
    return row ? static_cast<T*>(row->data(0, kPointerRole).value<void*>()) : nullptr;
}
}  // namespace

TfrmResults::TfrmResults(TVexilon& core, const TItemFilter& filter, const Platform& platform,
                         QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmResults>()),
      core_(core),
      filter_(filter),
      platform_(platform) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QHeaderView* header = ui->lstConfigurations->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    connect(ui->lstItems, &QTreeWidget::itemSelectionChanged, this, &TfrmResults::lstItemsChange);
    connect(ui->lstConfigurations, &QTreeWidget::itemSelectionChanged, this,
            &TfrmResults::lstConfigurationsChange);
    connect(ui->lstConfigurations, &QTreeWidget::itemDoubleClicked, this,
            &TfrmResults::lstConfigurationsDblClick);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmResults::lstConfigurationsColumnClick);
    connect(ui->btnAddConfiguration, &QPushButton::clicked, this,
            &TfrmResults::btnAddConfigurationClick);
    connect(ui->btnApplyFilter, &QPushButton::clicked, this, &TfrmResults::FillItems);
    connect(ui->btnRemoveResult, &QPushButton::clicked, this, &TfrmResults::btnRemoveResultClick);
    connect(ui->btnHelp, &QPushButton::clicked, this, &TfrmResults::btnHelpClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmResults::btnCloseClick);

    const TSettings& s = *core_.Settings().Settings;
    sortColumn_ = std::max(0, s.ResultsSortColumn);
    sortAscending_ = s.ResultsSortAscending;
    ui->btnApplyFilter->setChecked(s.ResultsApplyFilter);
    FillItems();
}

TfrmResults::~TfrmResults() = default;

void TfrmResults::done(int result) {
    core_.Results().SaveToFile();
    QDialog::done(result);
}

void TfrmResults::FillItems() {
    ui->lstConfigurations->clear();
    tallies_.clear();
    ui->lstItems->clear();
    const bool applyFilter = ui->btnApplyFilter->isChecked();
    const TNewItemsList items = ResultItemsToList(core_.Results(), applyFilter ? &filter_ : nullptr,
                                                  core_.Settings().Settings->RaceFilter);
    for (TNewItem* item : items) {
        auto* row = new QTreeWidgetItem(ui->lstItems, {item->Name});
        row->setData(0, kPointerRole, QVariant::fromValue<void*>(item));
    }
}

TNewItem* TfrmResults::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = ui->lstItems->selectedItems();
    return selected.isEmpty() ? nullptr : PointerOf<TNewItem>(selected.front());
}

TConfiguration* TfrmResults::SelectedConfiguration() const {
    const QList<QTreeWidgetItem*> selected = ui->lstConfigurations->selectedItems();
    return selected.isEmpty() ? nullptr : PointerOf<TConfiguration>(selected.front());
}

void TfrmResults::lstItemsChange() {
    if (SelectedItem()) ShowConfigurations();
}

void TfrmResults::ShowConfigurations() {
    ui->lstConfigurations->clear();
    tallies_ = TallyResults(core_.Results().ResultsOfItem(SelectedItem()));
    for (const SConfigurationResultList& t : tallies_) {
        auto* row = new QTreeWidgetItem(ui->lstConfigurations,
                                        {t.Configuration->Name, QString::number(t.Amount),
                                         PercentText(t.SuccessRatio * 100.0)});
        row->setData(0, kPointerRole, QVariant::fromValue<void*>(t.Configuration));
        row->setData(1, kSortValueRole, static_cast<double>(t.Amount));
        row->setData(2, kSortValueRole, t.SuccessRatio);
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    SortConfigurations();
}

void TfrmResults::SortConfigurations() {
    QTreeWidget* list = ui->lstConfigurations;
    const int column = std::min(sortColumn_, list->columnCount() - 1);
    QList<QTreeWidgetItem*> rows;
    while (list->topLevelItemCount() > 0) rows << list->takeTopLevelItem(0);
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int order = CompareListRows(*a, *b, column);
        return sortAscending_ ? order < 0 : order > 0;
    });
    list->addTopLevelItems(rows);
}

void TfrmResults::lstConfigurationsColumnClick(int column) {
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    TSettings& s = *core_.Settings().Settings;
    s.ResultsSortColumn = sortColumn_;
    s.ResultsSortAscending = sortAscending_;
    SortConfigurations();
}

void TfrmResults::lstConfigurationsChange() {
    if (SelectedItem() && SelectedConfiguration()) ShowSummary();
}

void TfrmResults::ShowSummary() {
    const TNewItem* item = SelectedItem();
    const TConfiguration* configuration = SelectedConfiguration();
    const auto tally = std::find_if(tallies_.begin(), tallies_.end(), [&](const auto& t) {
        return t.Configuration == configuration;
    });
    if (tally == tallies_.end()) return;
    const TConfiguration& c = *configuration;
    auto boolText = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    ui->lblResultItem->setText(item->Name);
    ui->lblResultConfiguration->setText(c.Name);
    ui->lblResultDecryptor->setText(c.DecryptorType ? c.DecryptorType->Name
                                                    : QStringLiteral("No decryptor"));
    ui->lblResultMetaLevel->setText(QString::number(c.MetaLevel));
    ui->lblResultBPCMaxRuns->setText(boolText(c.MaxRuns));
    ui->lblResultBPCRuns->setText(c.MaxRuns ? QStringLiteral("Maximum possible")
                                            : QString::number(c.Runs));
    ui->lblResultBPCME->setText(QString::number(c.ME));
    ui->lblResultBPCPE->setText(QString::number(c.PE));
    ui->lblResultLocation->setText(c.Location ? c.Location->Name : QString());
    ui->lblResultAmount->setText(QString::number(tally->Amount));
    ui->lblResultSuccesses->setText(QString::number(tally->Successes));
    ui->lblResultFailures->setText(QString::number(tally->Failures));
    ui->lblResultSuccessPercentage->setText(PercentText(tally->SuccessRatio * 100.0) +
                                            QStringLiteral("%"));
    if (const std::optional<double> expected = ExpectedChance(core_, *item, c))
        ui->lblResultExpectedPercentage->setText(PercentText(*expected * 100.0) +
                                                 QStringLiteral("%"));
}

void TfrmResults::lstConfigurationsDblClick() {
    if (const TConfiguration* configuration = SelectedConfiguration())
        core_.Msg().information(ConfigurationDetails(*configuration));
}

void TfrmResults::btnAddConfigurationClick() {
    TfrmAddConfiguration dialog(core_, platform_, this);
    dialog.exec();
}

void TfrmResults::btnRemoveResultClick() {
    TNewItem* item = SelectedItem();
    TConfiguration* configuration = SelectedConfiguration();
    if (!item || !configuration) return;
    const auto tally = std::find_if(tallies_.begin(), tallies_.end(), [&](const auto& t) {
        return t.Configuration == configuration;
    });
    if (tally == tallies_.end()) return;
    TfrmRemoveResults dialog(item, configuration, tally->Successes, tally->Failures, core_, this);
    dialog.exec();
    FillItems();
}

void TfrmResults::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::InventionResults);
}

void TfrmResults::btnCloseClick() {
    core_.Settings().Settings->ResultsApplyFilter = ui->btnApplyFilter->isChecked();
    close();
}
