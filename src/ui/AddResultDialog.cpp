/*
 * Records invention attempts and successes for one item under a configuration the user picks from
 * the results store. The list model is filled with the store's configurations by name when the
 * dialog is built, and again after the add-configuration dialog closes. Every use of the selection
 * goes through SelectedConfiguration, which first checks that the pointer is still in the store. A
 * bad field is marked and leaves the dialog open; a valid add passes the numbers to AddAttempts
 * and accepts.
 */
#include "ui/AddResultDialog.h"

#include <optional>

#include "core/ResultsLog.h"
#include "core/ResultsView.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "ui/AboutDialog.h"
#include "ui/AddConfigurationDialog.h"
#include "ui/ConfigurationListModel.h"
#include "ui/InvalidMark.h"
#include "ui/PriceBox.h"
#include "ui_AddResultDialog.h"

AddResultDialog::AddResultDialog(CatalogueItem* item, Vexilon& core, const Platform& platform,
                                 QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::AddResultDialog>()),
      item_(item),
      core_(core),
      platform_(platform),
      configurations_(new ConfigurationListModel(this)) {
    ui->setupUi(this);
    ui->lstConfigurations->setModel(configurations_);
    // Removes the title bar's "?" button; help is reached through btnHelp instead.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->lstConfigurations->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AddResultDialog::showChosenConfiguration);
    connect(ui->lstConfigurations, &QListView::doubleClicked, this,
            &AddResultDialog::showConfigurationDetails);
    connect(ui->btnNewConfiguration, &QPushButton::clicked, this,
            &AddResultDialog::addConfiguration);
    connect(ui->btnAdd, &QPushButton::clicked, this, &AddResultDialog::addResults);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHelp, &QPushButton::clicked, this, &AddResultDialog::showHelp);
    FillConfigurations();
    // A null item leaves the label empty.
    ui->lblResultItem->setText(item_ ? item_->Name : QString());
}

AddResultDialog::~AddResultDialog() = default;

void AddResultDialog::FillConfigurations() {
    configurations_->SetRows(ConfigurationsByName(core_.Results()));
}

InventionConfiguration* AddResultDialog::SelectedConfiguration() const {
    const QModelIndexList selected = ui->lstConfigurations->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return nullptr;
    // Only the first selected index counts.
    InventionConfiguration* chosen = configurations_->ConfigurationAt(selected.front().row());
    // The results list may have removed it since the list was filled.
    const ResultsLog& results = core_.Results();
    // Pointers are compared in a linear search through the store. A configuration that is no
    // longer found gives null, as if nothing were selected.
    for (int i = 0; i < results.ConfigurationCount(); ++i)
        if (results.GetConfiguration(i) == chosen) return chosen;
    return nullptr;
}

void AddResultDialog::showChosenConfiguration() {
    const InventionConfiguration* configuration = SelectedConfiguration();
    // When the selection is cleared or its configuration has left the store, the label keeps the
    // name it showed before.
    if (!configuration) return;
    ui->lblResultConfiguration->setText(configuration->Name);
    MarkInvalid(ui->lstConfigurations, false);
}

void AddResultDialog::showConfigurationDetails() {
    if (const InventionConfiguration* configuration = SelectedConfiguration())
        core_.Msg().information(ConfigurationDetails(*configuration));
}

void AddResultDialog::addConfiguration() {
    AddConfigurationDialog dialog(core_, platform_, this);
    dialog.exec();
    // The list is filled again whatever the dialog's result, since exec()'s return value is not
    // looked at.
    FillConfigurations();
}

void AddResultDialog::addResults() {
    // All three marks are cleared first, so only the fields that fail this time end up marked.
    MarkInvalid(ui->lstConfigurations, false);
    MarkInvalid(ui->edtResultAttempts, false);
    MarkInvalid(ui->edtResultSuccesses, false);
    InventionConfiguration* configuration = SelectedConfiguration();
    const std::optional<std::int32_t> attempts = WholeNumber(ui->edtResultAttempts->text());
    const std::optional<std::int32_t> successes = WholeNumber(ui->edtResultSuccesses->text());
    if (!configuration) MarkInvalid(ui->lstConfigurations, true);
    if (!attempts) MarkInvalid(ui->edtResultAttempts, true);
    if (!successes) MarkInvalid(ui->edtResultSuccesses, true);
    // Nothing is recorded unless the configuration and both numbers are all valid.
    if (!configuration || !attempts || !successes) return;
    AddAttempts(core_.Results(), item_, configuration, *attempts, *successes);
    accept();
}

void AddResultDialog::showHelp() {
    OpenHelpPage(platform_, HelpPage::AddResults);
}
