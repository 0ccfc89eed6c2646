#pragma once
// The facilities page of the settings dialog, shown where the rules work with facilities
// in place of the installations page: the structure, rig, solar system, security, system
// cost index and facility tax of manufacturing, invention and copying, and whether the
// character is an alpha clone. A system is typed with completion over the catalogue's
// systems; choosing one sets the security its status gives.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "catalogue/Vocabulary.h"
#include "ui/SettingsPage.h"

class QComboBox;
class QLineEdit;

namespace Ui {
class SettingsFacilitiesPage;
}

class SettingsFacilitiesPage : public SettingsPage {
    Q_OBJECT
public:
    SettingsFacilitiesPage(Vexilon& core, const Platform& platform, QWidget* parent);
    ~SettingsFacilitiesPage() override;
    void Fill() override;
    bool Check() override;
    void Store() override;

private:
    // The system the group's box names: its ID, 0 for none (an empty box or "none"), or
    // none at all for a text that names no system.
    std::optional<std::int32_t> ChosenSystem(const QComboBox* box) const;

    struct Group {
        ActivityCode Activity;
        QComboBox* cbStructure;
        QComboBox* cbRig;
        QComboBox* cbSystem;
        QComboBox* cbSecurity;
        QLineEdit* edtCostIndex;
        QLineEdit* edtTax;
    };

    std::unique_ptr<Ui::SettingsFacilitiesPage> ui;
    std::array<Group, 3> groups_{};
};
