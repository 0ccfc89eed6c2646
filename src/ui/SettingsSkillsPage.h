#pragma once
// Page 4 of the settings dialog: skills, implants and their retrieval from the game's
// web API.

#include <array>
#include <memory>

#include "ui/SettingsPage.h"

class QComboBox;
class QSpinBox;
class TApiRetrieval;

namespace Ui {
class TSettingsSkillsPage;
}

class TSettingsSkillsPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsSkillsPage(TVexilon& core, const Platform& platform, QWidget* parent);
    ~TSettingsSkillsPage() override;
    void Fill() override;
    bool Check() override { return true; }
    void Store() override;
    bool IsRetrieving() const;

private slots:
    void RetrieveCharacters();
    void RetrieveSkills();
    void CancelRetrieval();

private:
    void StartRetrieval(bool skills);
    void RetrievalFinished();

    std::unique_ptr<Ui::TSettingsSkillsPage> ui;
    std::array<QSpinBox*, 25> udSkills_{};  // by TSkill 1..24
    std::array<QComboBox*, 7> cbImplants_{};
    std::unique_ptr<TApiRetrieval> retrieval_;
    bool retrievingSkills_ = false;
};
