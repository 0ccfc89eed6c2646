#pragma once
// The skills page of the settings dialog where the rules use the skills of the folder's
// catalogue by type ID: every skill with its level, stored through the rules; and the
// characters signed in with EVE Online, whose skills it retrieves. OK makes the character
// whose skills were retrieved the one in force.

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/SettingsPage.h"

class SkillLevelsModel;
class SsoJob;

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
    bool IsWorking() const;

private slots:
    void SignIn();
    void RetrieveSkills();
    void SignOut();
    void Cancel();

private:
    void FillCharacters(std::int64_t selected);
    std::int64_t ChosenCharacter() const;
    // Runs the job, the controls waiting meanwhile; `done` follows a success.
    void Run(std::unique_ptr<SsoJob> job, std::function<void()> done);
    void JobFinished();
    bool StoreClientId();

    std::unique_ptr<Ui::SettingsSkillLevelsPage> ui;
    SkillLevelsModel* skills_;  // a child
    std::unique_ptr<SsoJob> job_;
    std::function<void()> done_;
    std::int64_t retrievedFor_ = 0;  // the character whose skills the page shows
};
