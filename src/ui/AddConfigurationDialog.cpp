/*
 * The constructor fills two combo boxes whose item data are raw pointers into the core's decryptor
 * types and locations. Create casts these pointers back, checks the name and the four numbers, and
 * marks every bad field. It then asks the results store to add the configuration and keeps the
 * returned pointer for Created().
 */
#include "ui/AddConfigurationDialog.h"

#include <optional>

#include "catalogue/DecryptorItem.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/RecordFile.h"
#include "core/ResultsLog.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "ui/AboutDialog.h"
#include "ui/InvalidMark.h"
#include "ui/PriceBox.h"
#include "ui_AddConfigurationDialog.h"

AddConfigurationDialog::AddConfigurationDialog(Vexilon& core, const Platform& platform,
                                               QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::AddConfigurationDialog>()),
      core_(core),
      platform_(platform) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->cbDecryptorTypes->addItem(QStringLiteral("No decryptor"),
                                  QVariant::fromValue<void*>(nullptr));
    for (int i = 0; i < core_.DecryptorTypeCount(); ++i) {
        DecryptorFamily* type = core_.GetDecryptorType(i);
        ui->cbDecryptorTypes->addItem(type->Name, QVariant::fromValue<void*>(type));
    }
    ui->cbDecryptorTypes->setCurrentIndex(0);
    const ProductionLocationList& locations = core_.Locations();
    for (int i = 0; i < locations.count(); ++i) {
        ProductionLocation* location = locations.value(i);
        // Only invention installations are listed; other activities are skipped.
        if (location->Activity == acInvention)
            ui->cbLocation->addItem(location->Name, QVariant::fromValue<void*>(location));
    }
    // Preselects the last invention installation; with none listed this is index -1, so
    // currentData() is empty and Create refuses the location.
    ui->cbLocation->setCurrentIndex(ui->cbLocation->count() - 1);
    // The runs edit's enabled state changes only on a toggle, not when the dialog is built.
    connect(ui->chkBPCMaxRuns, &QCheckBox::toggled, this,
            &AddConfigurationDialog::updateRunsEnabled);
    connect(ui->btnCreate, &QPushButton::clicked, this,
            &AddConfigurationDialog::createConfiguration);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHelp, &QPushButton::clicked, this, &AddConfigurationDialog::showHelp);
}

AddConfigurationDialog::~AddConfigurationDialog() = default;

void AddConfigurationDialog::updateRunsEnabled() {
    const bool maxRuns = ui->chkBPCMaxRuns->isChecked();
    ui->edtBPCRuns->setEnabled(!maxRuns);
    ui->lblBPCRuns->setEnabled(!maxRuns);
}

void AddConfigurationDialog::createConfiguration() {
    QLineEdit* const numbers[] = {ui->edtMetaLevel, ui->edtBPCRuns, ui->edtBPCME, ui->edtBPCPE};
    // Marks from an earlier failed attempt are cleared first so they do not linger.
    for (QLineEdit* edit : numbers) MarkInvalid(edit, false);
    MarkInvalid(ui->edtName, false);
    MarkInvalid(ui->cbLocation, false);
    // The results file keeps the name in Latin-1: a name it cannot hold is refused here
    // rather than saved as something else.
    const QString refusal = ShortStringRefusal(ui->edtName->text(), DataFiles::InventionResults);
    // A refused name returns before the numbers are checked, so only the name is marked.
    if (!refusal.isEmpty()) {
        MarkInvalid(ui->edtName, true);
        core_.Msg().error(refusal);
        return;
    }
    const bool maxRuns = ui->chkBPCMaxRuns->isChecked();
    // An empty optional means the text is not a whole number; that field is then marked.
    const std::optional<std::int32_t> metaLevel = WholeNumber(ui->edtMetaLevel->text());
    // With max runs checked, runs is 0 and the runs text is not read, so even unreadable text
    // there passes.
    const std::optional<std::int32_t> runs =
        maxRuns ? std::optional<std::int32_t>(0) : WholeNumber(ui->edtBPCRuns->text());
    const std::optional<std::int32_t> me = WholeNumber(ui->edtBPCME->text());
    const std::optional<std::int32_t> pe = WholeNumber(ui->edtBPCPE->text());
    auto* location = static_cast<ProductionLocation*>(ui->cbLocation->currentData().value<void*>());
    if (!metaLevel) MarkInvalid(ui->edtMetaLevel, true);
    if (!runs) MarkInvalid(ui->edtBPCRuns, true);
    if (!me) MarkInvalid(ui->edtBPCME, true);
    if (!pe) MarkInvalid(ui->edtBPCPE, true);
    // Without an invention installation there is nothing a configuration could name (the
    // file has no value for none): the empty box is refused like a wrong number.
    if (!location) MarkInvalid(ui->cbLocation, true);
    // Every bad field is marked before this single return, and the dialog stays open for
    // correction.
    if (!metaLevel || !runs || !me || !pe || !location) return;
    auto* type = static_cast<DecryptorFamily*>(ui->cbDecryptorTypes->currentData().value<void*>());
    // created_ holds whatever AddConfiguration returns; Created() hands it to the caller.
    created_ = core_.Results().AddConfiguration(ui->edtName->text(), type, *metaLevel, maxRuns,
                                                *runs, *me, *pe, location);
    // Closing with Accepted tells the caller that Created() holds the new configuration.
    accept();
}

void AddConfigurationDialog::showHelp() {
    OpenHelpPage(platform_, HelpPage::AddConfiguration);
}
