/*
 * Edits the facility settings of manufacturing, invention and copying, with one Group tying an
 * activity to its boxes and edits; Fill, Check and Store each walk the three groups the same way.
 * The system box is an editable combo listing the catalogue's system names, and ChosenSystem turns
 * its text into an ID, 0 or nothing. Editing the box picks the security code from the named
 * system's status. Check validates the system text, cost index and tax percent; Store writes the
 * chosen indices, the resolved system and the numbers into today's settings, with the tax turned
 * back into a fraction.
 */
#include "ui/SettingsFacilitiesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "catalogue/PlainNumber.h"
#include "core/Vexilon.h"
#include "settings/SettingsNumbers.h"
#include "settings/TodaySettings.h"
#include "ui/InvalidMark.h"
#include "ui_SettingsFacilitiesPage.h"

namespace {
// A cost index is a fraction of the item value; the game's lie far below 1.
constexpr double kMaxCostIndex = 1.0;
// The tax is typed in percent and kept as a fraction.
constexpr double kMaxTaxPercent = 100.0;
// Converts between the fraction kept in the settings and the percent shown, so 0.05 appears as 5.
constexpr double kPercent = 100.0;

// Clamps a stored code into the box's entries: a code of 9 in a four-entry box selects the last
// entry, and a negative code selects the first.
void SelectCode(QComboBox* combo, int code) {
    combo->setCurrentIndex(std::clamp(code, 0, combo->count() - 1));
}
}  // namespace

SettingsFacilitiesPage::SettingsFacilitiesPage(Vexilon& core, const Platform& platform,
                                               QWidget* parent)
    : SettingsPage(core, platform, parent), ui(std::make_unique<Ui::SettingsFacilitiesPage>()) {
    ui->setupUi(this);
    // The boxes list the codes in their order: StructureCode, RigCode, SecurityCode.
    groups_ = {
        Group{acManufacturing, ui->fac_man_cbStructure, ui->fac_man_cbRig, ui->fac_man_cbSystem,
              ui->fac_man_cbSecurity, ui->fac_man_edtCostIndex, ui->fac_man_edtTax},
        Group{acInvention, ui->fac_inv_cbStructure, ui->fac_inv_cbRig, ui->fac_inv_cbSystem,
              ui->fac_inv_cbSecurity, ui->fac_inv_edtCostIndex, ui->fac_inv_edtTax},
        Group{acCopying, ui->fac_copy_cbStructure, ui->fac_copy_cbRig, ui->fac_copy_cbSystem,
              ui->fac_copy_cbSecurity, ui->fac_copy_edtCostIndex, ui->fac_copy_edtTax}};
    // The systems by name, after an empty entry for none.
    QStringList names;
    for (const TodaySolarSystem& system : core_.Today().SolarSystems) names << system.Name;
    names.sort(Qt::CaseInsensitive);
    // The empty entry is added after sorting so it stays first; ChosenSystem reads the empty text
    // as 0.
    names.prepend(QString());
    for (const Group& g : groups_) {
        g.cbSystem->addItems(names);
        QCompleter* completer = g.cbSystem->completer();
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchStartsWith);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        // A system typed or picked sets the security its status gives.
        connect(g.cbSystem, &QComboBox::currentTextChanged, this, [this, g] {
            // The lambda holds its own copy of the group, whose widget pointers are the same as in
            // groups_.
            const std::optional<std::int32_t> id = ChosenSystem(g.cbSystem);
            // The red mark from Check is cleared on any edit, whether or not the new text
            // resolves.
            MarkInvalid(g.cbSystem, false);
            if (!id || *id == 0) return;
            // A nonzero ID comes only from a system ChosenSystem found in the catalogue.
            const TodaySolarSystem* system = core_.Today().FindSolarSystem(*id);
            SelectCode(g.cbSecurity, static_cast<int>(SecurityOfStatus(system->Security)));
        });
    }
}

// Tries the text as a system name first, then as a numeric ID the catalogue knows. Surrounding
// spaces are ignored and "none" matches in any case. A number that is not a known ID gives
// nullopt.
std::optional<std::int32_t> SettingsFacilitiesPage::ChosenSystem(const QComboBox* box) const {
    const QString text = box->currentText().trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) return 0;
    const TodayCatalogue& catalogue = core_.Today();
    if (const TodaySolarSystem* system = catalogue.FindSolarSystem(text)) return system->ID;
    bool isId = false;
    const std::int32_t id = text.toInt(&isId);
    if (isId && catalogue.FindSolarSystem(id)) return id;
    return std::nullopt;
}

SettingsFacilitiesPage::~SettingsFacilitiesPage() = default;

void SettingsFacilitiesPage::Fill() {
    const TodaySettings& today = core_.TodayUserSettings();
    for (const Group& g : groups_) {
        const Facility& f = today.FacilityOf(g.Activity);
        {
            // The security stays as stored, even where it differs from the system's.
            const QSignalBlocker quiet(g.cbSystem);
            const TodaySolarSystem* system = core_.Today().FindSolarSystem(f.SolarSystemID);
            // A stored ID the catalogue lacks is shown as its number, which Check then accepts as
            // kept; an ID of 0 shows the empty entry.
            g.cbSystem->setCurrentText(system            ? system->Name
                                       : f.SolarSystemID ? QString::number(f.SolarSystemID)
                                                         : QString());
        }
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
        // A system the catalogue does not know, kept from an older import, may stay.
        const bool kept =
            g.cbSystem->currentText().trimmed() ==
            QString::number(core_.TodayUserSettings().FacilityOf(g.Activity).SolarSystemID);
        // The box passes when it still shows the stored ID as a number, as Fill writes it, even
        // though ChosenSystem cannot resolve that number.
        const bool known = kept || ChosenSystem(g.cbSystem).has_value();
        MarkInvalid(g.cbSystem, !known);
        ok = known && ok;
        // The cost index must lie in 0 to 1 and the tax percent in 0 to 100, both inclusive. Each
        // check runs before the && with ok, so every field is painted even after an earlier
        // failure.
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
        // A kept number that names no system gives nullopt, so the stored ID stays unchanged.
        if (const std::optional<std::int32_t> id = ChosenSystem(g.cbSystem)) f.SolarSystemID = *id;
        // The dereference relies on Check having passed; CheckNumber already wrote the normalized
        // text back, so this reads the same text.
        f.CostIndex = *ReadSettingsNumber(g.edtCostIndex->text());
        // Percent back to a fraction: 5 becomes 0.05.
        f.Tax = *ReadSettingsNumber(g.edtTax->text()) / kPercent;
    }
    today.AlphaClone = ui->fac_chkAlphaClone->isChecked();
}
