/*
 * Records invention attempts and successes for one item under a configuration chosen from the
 * results store. The list model is filled with the store's configurations by name when the dialog
 * is built, and again after a new configuration may have been added. SelectedConfiguration checks
 * the selected pointer against the store before any use of it. Invalid input is marked and leaves
 * the dialog open; valid input goes to AddAttempts and the dialog is accepted.
 */
#include "ui/AddResultsGui.h"

#include <optional>

#include "core/Results.h"
#include "core/ResultsView.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "ui/AddConfigurationGui.h"
#include "ui/ConfigurationListModel.h"
#include "ui/HelpGui.h"
#include "ui/InvalidMark.h"
#include "ui_AddResultsGui.h"

namespace {
// Parses the field's text with QString::toInt. Empty text, non-digits or a value outside the int
// range give nullopt: "12" yields 12, while "12a" yields nothing.
std::optional<std::int32_t> WholeNumber(const QLineEdit* edit) {
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}
}  // namespace

TfrmAddResult::TfrmAddResult(TNewItem* item, TVexilon& core, const Platform& platform,
                             QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmAddResult>()),
      item_(item),
      core_(core),
      platform_(platform),
      configurations_(new ConfigurationListModel(this)) {
    ui->setupUi(this);
    ui->lstConfigurations->setModel(configurations_);
    // Removes the title bar's "?" button, so help comes only through btnHelp.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->lstConfigurations->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmAddResult::lstConfigurationsChange);
    connect(ui->lstConfigurations, &QListView::doubleClicked, this,
            &TfrmAddResult::lstConfigurationsDblClick);
    connect(ui->btnNewConfiguration, &QPushButton::clicked, this,
            &TfrmAddResult::btnNewConfigurationClick);
    connect(ui->btnAdd, &QPushButton::clicked, this, &TfrmAddResult::btnAddClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHelp, &QPushButton::clicked, this, &TfrmAddResult::btnHelpClick);
    FillConfigurations();
    // With a null item the label is left empty.
    ui->lblResultItem->setText(item_ ? item_->Name : QString());
}

TfrmAddResult::~TfrmAddResult() = default;

void TfrmAddResult::FillConfigurations() {
    configurations_->SetRows(ConfigurationsByName(core_.Results()));
}

TConfiguration* TfrmAddResult::SelectedConfiguration() const {
    const QModelIndexList selected = ui->lstConfigurations->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return nullptr;
    // Only the first selected index is used.
    TConfiguration* chosen = configurations_->ConfigurationAt(selected.front().row());
    // The results list may have removed it since the list was filled.
    const TResults& results = core_.Results();
    // A linear pointer comparison against the store. A configuration that is gone gives null, so
    // it counts as no selection.
    for (int i = 0; i < results.ConfigurationCount(); ++i)
        if (results.GetConfiguration(i) == chosen) return chosen;
    return nullptr;
}

void TfrmAddResult::lstConfigurationsChange() {
    const TConfiguration* configuration = SelectedConfiguration();
    // A cleared or stale selection leaves the label as it was.
    if (!configuration) return;
    ui->lblResultConfiguration->setText(configuration->Name);
    MarkInvalid(ui->lstConfigurations, false);
}

void TfrmAddResult::lstConfigurationsDblClick() {
    if (const TConfiguration* configuration = SelectedConfiguration())
        core_.Msg().information(ConfigurationDetails(*configuration));
}

void TfrmAddResult::btnNewConfigurationClick() {
    TfrmAddConfiguration dialog(core_, platform_, this);
    dialog.exec();
    // The list is filled again whether or not a configuration was created, because exec()'s result
    // is ignored.
    FillConfigurations();
}

void TfrmAddResult::btnAddClick() {
    // The marks are reset first, so a field that was fixed loses its old mark.
    MarkInvalid(ui->lstConfigurations, false);
    MarkInvalid(ui->edtResultAttempts, false);
    MarkInvalid(ui->edtResultSuccesses, false);
    TConfiguration* configuration = SelectedConfiguration();
    const std::optional<std::int32_t> attempts = WholeNumber(ui->edtResultAttempts);
    const std::optional<std::int32_t> successes = WholeNumber(ui->edtResultSuccesses);
    if (!configuration) MarkInvalid(ui->lstConfigurations, true);
    if (!attempts) MarkInvalid(ui->edtResultAttempts, true);
    if (!successes) MarkInvalid(ui->edtResultSuccesses, true);
    // Nothing is recorded until the configuration and both numbers are valid; each failing one has
    // been marked above.
    if (!configuration || !attempts || !successes) return;
    AddAttempts(core_.Results(), item_, configuration, *attempts, *successes);
    accept();
}

void TfrmAddResult::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::AddResults);
}
