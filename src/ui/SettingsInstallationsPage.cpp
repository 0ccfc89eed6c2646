/*
 * Edits the twelve installation numbers (installation cost, hourly cost, time and material
 * modifier for copying, invention and manufacturing) beside a list of the core's known locations.
 * InstallationFields gives pointers into the settings record in the same [activity][field] order
 * as edits_, so Fill and Store are matching double loops. The use button copies the selected
 * location's time and material multipliers into the group of its activity. Nothing reaches the
 * settings until Store.
 */
#include "ui/SettingsInstallationsPage.h"

#include "catalogue/PlainNumber.h"
#include "catalogue/ProductionLocation.h"
#include "core/Vexilon.h"
#include "settings/SettingsNumbers.h"
#include "settings/UserSettings.h"
#include "ui/InstallationsModel.h"
#include "ui_SettingsInstallationsPage.h"

namespace {
// The installation values in edit order: [copy, invention, manufacture][cost, hourly,
// time, material].
std::array<std::array<double*, 4>, 3> InstallationFields(InstallationCosts& i) {
    // This order must match edits_; a mismatch would store each value into a neighbouring field
    // without any error.
    return {
        {{&i.CopyInstallationCost, &i.CopyHourlyCost, &i.CopyTimeModifier, &i.CopyMaterialModifier},
         {&i.InventionInstallationCost, &i.InventionHourlyCost, &i.InventionTimeModifier,
          &i.InventionMaterialModifier},
         {&i.ManufactureInstallationCost, &i.ManufactureHourlyCost, &i.ManufactureTimeModifier,
          &i.ManufactureMaterialModifier}}};
}
}  // namespace

SettingsInstallationsPage::SettingsInstallationsPage(Vexilon& core, const Platform& platform,
                                                     QWidget* parent)
    : SettingsPage(core, platform, parent), ui(std::make_unique<Ui::SettingsInstallationsPage>()) {
    ui->setupUi(this);
    // Parented to the page, which frees it; it reads the core's locations.
    installations_ = new InstallationsModel(core_.Locations(), this);
    ui->lstInstallations->setModel(installations_);
    const int widths[InstallationsModel::kColumnCount] = {250, 75, 75, 125};
    for (int c = 0; c < InstallationsModel::kColumnCount; ++c)
        ui->lstInstallations->setColumnWidth(c, widths[c]);
    edits_ = {{{ui->ins_edtCopyInstallationCost, ui->ins_edtCopyHourlyCost,
                ui->ins_edtCopyTimeModifier, ui->ins_edtCopyMaterialModifier},
               {ui->ins_edtInventionInstallationCost, ui->ins_edtInventionHourlyCost,
                ui->ins_edtInventionTimeModifier, ui->ins_edtInventionMaterialModifier},
               {ui->ins_edtManufactureInstallationCost, ui->ins_edtManufactureHourlyCost,
                ui->ins_edtManufactureTimeModifier, ui->ins_edtManufactureMaterialModifier}}};
    connect(ui->ins_btnUseInstallation, &QPushButton::clicked, this,
            &SettingsInstallationsPage::useSelectedInstallation);
}

SettingsInstallationsPage::~SettingsInstallationsPage() = default;

void SettingsInstallationsPage::Fill() {
    const auto fields = InstallationFields(*Settings().Installation);
    for (int a = 0; a < 3; ++a)
        for (int f = 0; f < 4; ++f) edits_[a][f]->setText(PlainNumberText(*fields[a][f]));
    installations_->Refill();
}

void SettingsInstallationsPage::useSelectedInstallation() {
    const QModelIndex current = ui->lstInstallations->currentIndex();
    // The row must be current and also selected; a current row the user has deselected is ignored.
    if (!current.isValid() ||
        !ui->lstInstallations->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return;
    // The model row is used as the index into the core's locations, so the model lists them in
    // that order; a null location does nothing.
    const ProductionLocation* location = core_.Locations().value(current.row());
    if (!location) return;
    int group = -1;
    // Copy maps to group 0, invention to 1 and manufacturing to 2; any other activity leaves the
    // fields untouched.
    switch (location->Activity) {
        case acCopying:
            group = 0;
            break;
        case acInvention:
            group = 1;
            break;
        case acManufacturing:
            group = 2;
            break;
        default:
            return;
    }
    // Index 3 is the material modifier and 2 the time modifier; the two cost fields keep their
    // values.
    edits_[group][3]->setText(PlainNumberText(location->MaterialMultiplier));
    edits_[group][2]->setText(PlainNumberText(location->TimeMultiplier));
}

bool SettingsInstallationsPage::Check() {
    bool ok = true;
    for (auto& group : edits_)
        for (QLineEdit* edit : group) ok = CheckNumber(edit).has_value() && ok;
    return ok;
}

void SettingsInstallationsPage::Store() {
    const auto fields = InstallationFields(*Settings().Installation);
    // The dereferences rely on Check having passed for every field.
    for (int a = 0; a < 3; ++a)
        for (int f = 0; f < 4; ++f) *fields[a][f] = *ReadSettingsNumber(edits_[a][f]->text());
}
