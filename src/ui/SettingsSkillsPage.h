/*
 * Declares the skills and implants settings page: Fill and Store move values between the controls
 * and the settings, Check always accepts, and one ApiRetrieval at a time fetches characters or
 * skill levels, with IsRetrieving telling whether one runs.
 */
#pragma once
// Page 4 of the settings dialog: skills, implants and their retrieval from the game's
// web API.

#include <array>
#include <memory>

#include "ui/SettingsPage.h"

class ApiRetrieval;
class QComboBox;
class QSpinBox;

namespace Ui {
class SettingsSkillsPage;
}

class SettingsSkillsPage : public SettingsPage {
    Q_OBJECT
public:
    SettingsSkillsPage(Vexilon& core, const Platform& platform, QWidget* parent);
    ~SettingsSkillsPage() override;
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

    std::unique_ptr<Ui::SettingsSkillsPage> ui;
    std::array<QSpinBox*, 25> udSkills_{};  // by SkillCode 1..24
    std::array<QComboBox*, 7> cbImplants_{};
    std::unique_ptr<ApiRetrieval> retrieval_;
    // Which kind the current or last retrieval asked for; RetrievalFinished reads it.
    bool retrievingSkills_ = false;
};
