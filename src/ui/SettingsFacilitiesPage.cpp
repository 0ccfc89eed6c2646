#include "ui/SettingsFacilitiesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "catalogue/PlainNumber.h"
#include "core/Vexilon.h"
#include "settings/SettingsNumbers.h"
#include "settings/TodaySettings.h"
#include "ui_SettingsFacilitiesPage.h"

namespace {
// A cost index is a fraction of the item value; the game's lie far below 1.
constexpr double kMaxCostIndex = 1.0;
// The tax is typed in percent and kept as a fraction.
constexpr double kMaxTaxPercent = 100.0;
constexpr double kPercent = 100.0;

void SelectCode(QComboBox* combo, int code) {
    combo->setCurrentIndex(std::clamp(code, 0, combo->count() - 1));
}
}  // namespace

SettingsFacilitiesPage::SettingsFacilitiesPage(Vexilon& core, const Platform& platform,
                                               QWidget* parent)
    : SettingsPage(core, platform, parent), ui(std::make_unique<Ui::SettingsFacilitiesPage>()) {
    ui->setupUi(this);
    // The boxes list the codes in their order: StructureCode, RigCode, SecurityCode.
    groups_ = {Group{acManufacturing, ui->fac_man_cbStructure, ui->fac_man_cbRig,
                     ui->fac_man_cbSecurity, ui->fac_man_edtCostIndex, ui->fac_man_edtTax},
               Group{acInvention, ui->fac_inv_cbStructure, ui->fac_inv_cbRig,
                     ui->fac_inv_cbSecurity, ui->fac_inv_edtCostIndex, ui->fac_inv_edtTax},
               Group{acCopying, ui->fac_copy_cbStructure, ui->fac_copy_cbRig,
                     ui->fac_copy_cbSecurity, ui->fac_copy_edtCostIndex, ui->fac_copy_edtTax}};
}

SettingsFacilitiesPage::~SettingsFacilitiesPage() = default;

void SettingsFacilitiesPage::Fill() {
    const TodaySettings& today = core_.TodayUserSettings();
    for (const Group& g : groups_) {
        const Facility& f = today.FacilityOf(g.Activity);
        SelectCode(g.cbStructure, static_cast<int>(f.Structure));
        SelectCode(g.cbRig, static_cast<int>(f.Rig));
        SelectCode(g.cbSecurity, static_cast<int>(f.Security));
        g.edtCostIndex->setText(PlainNumberText(f.CostIndex));
        // The percent without the last digits a fraction times 100 may add (7, not
        // 7.000000000000001).
        g.edtTax->setText(PlainNumberText(std::round(f.Tax * kPercent * 1e10) / 1e10));
    }
    ui->fac_chkAlphaClone->setChecked(today.AlphaClone);
}

bool SettingsFacilitiesPage::Check() {
    bool ok = true;
    for (const Group& g : groups_) {
        ok = CheckNumber(g.edtCostIndex, 0.0, kMaxCostIndex).has_value() && ok;
        ok = CheckNumber(g.edtTax, 0.0, kMaxTaxPercent).has_value() && ok;
    }
    return ok;
}

void SettingsFacilitiesPage::Store() {
    TodaySettings& today = core_.TodayUserSettings();
    for (const Group& g : groups_) {
        Facility& f = today.FacilityOf(g.Activity);
        f.Structure = static_cast<StructureCode>(std::max(0, g.cbStructure->currentIndex()));
        f.Rig = static_cast<RigCode>(std::max(0, g.cbRig->currentIndex()));
        f.Security = static_cast<SecurityCode>(std::max(0, g.cbSecurity->currentIndex()));
        f.CostIndex = *ReadSettingsNumber(g.edtCostIndex->text());
        f.Tax = *ReadSettingsNumber(g.edtTax->text()) / kPercent;
    }
    today.AlphaClone = ui->fac_chkAlphaClone->isChecked();
}
