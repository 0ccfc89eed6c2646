#pragma once
// The facilities page of the settings dialog, shown where the rules work with facilities
// in place of the installations page: the structure, rig, security, system cost index
// and facility tax of manufacturing, invention and copying, and whether the character is
// an alpha clone.

#include <array>
#include <memory>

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
    struct Group {
        ActivityCode Activity;
        QComboBox* cbStructure;
        QComboBox* cbRig;
        QComboBox* cbSecurity;
        QLineEdit* edtCostIndex;
        QLineEdit* edtTax;
    };

    std::unique_ptr<Ui::SettingsFacilitiesPage> ui;
    std::array<Group, 3> groups_{};
};
