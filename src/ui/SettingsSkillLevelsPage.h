#pragma once
// The skills page of the settings dialog where the rules use the skills of the folder's
// catalogue by type ID: every skill with its level, stored through the rules.

#include <memory>

#include "ui/SettingsPage.h"

class SkillLevelsModel;

namespace Ui {
class SettingsSkillLevelsPage;
}

class SettingsSkillLevelsPage : public SettingsPage {
    Q_OBJECT
public:
    SettingsSkillLevelsPage(Vexilon& core, const Platform& platform, QWidget* parent);
    ~SettingsSkillLevelsPage() override;
    void Fill() override;
    bool Check() override { return true; }
    void Store() override;

private:
    std::unique_ptr<Ui::SettingsSkillLevelsPage> ui;
    SkillLevelsModel* skills_;  // a child
};
