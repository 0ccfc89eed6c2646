/*
 * Shows the six settings pages as tabs and treats them as one unit. Every page fills itself from
 * the settings when the dialog is built. OK checks the pages in tab order and stores them only
 * when all of them pass, and Cancel rejects without storing. Which skills page and which
 * installations or facilities page gets built depends on the core's rule set. The open tab is read
 * from the settings at construction and written back when the dialog is destroyed.
 */
#include "ui/SettingsDialog.h"

#include "core/Vexilon.h"
#include "settings/UserSettings.h"
#include "ui/AboutDialog.h"
#include "ui/SettingsColorsPage.h"
#include "ui/SettingsDefaultsPage.h"
#include "ui/SettingsFacilitiesPage.h"
#include "ui/SettingsFormulaPage.h"
#include "ui/SettingsInstallationsPage.h"
#include "ui/SettingsSalesPage.h"
#include "ui/SettingsSkillLevelsPage.h"
#include "ui/SettingsSkillsPage.h"
#include "ui/TabOrder.h"
#include "ui_SettingsDialog.h"

SettingsDialog::SettingsDialog(Vexilon& core, const Platform& platform, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::SettingsDialog>()),
      core_(core),
      platform_(platform) {
    ui->setupUi(this);
    // The skills and the places jobs run in are the rules' own: the fixed skill table
    // with implants or the catalogue's skills, installations or facilities.
    const RuleSet& rules = core.Rules();
    const bool skillTable = rules.UsesSkillTable(), facilities = rules.UsesFacilities();
    // This order is the tab order and must match captions; both the index saved in the settings
    // and the page a failed check jumps to count in it. The casts give each conditional the common
    // type SettingsPage*.
    pages_ = {new SettingsSalesPage(core, platform, this),
              new SettingsDefaultsPage(core, platform, this),
              new SettingsColorsPage(core, platform, this),
              new SettingsFormulaPage(core, platform, this),
              skillTable ? static_cast<SettingsPage*>(new SettingsSkillsPage(core, platform, this))
                         : new SettingsSkillLevelsPage(core, platform, this),
              facilities
                  ? static_cast<SettingsPage*>(new SettingsFacilitiesPage(core, platform, this))
                  : new SettingsInstallationsPage(core, platform, this)};
    // In a tab caption a single & marks a shortcut letter, so && shows one ampersand.
    const char* const captions[kPageCount] = {"Settings",
                                              "Default values",
                                              "Colors",
                                              "Invention formula",
                                              skillTable ? "Skills && implants" : "Skills",
                                              facilities ? "Facilities" : "Installations"};
    for (int i = 0; i < kPageCount; ++i)
        ui->PageControl->addTab(pages_[i], QLatin1String(captions[i]));
    // The pages come before the buttons, as they stand.
    AppendToTabOrder(this, {ui->btnHelp, ui->btnOk, ui->btnCancel});

    connect(ui->btnOk, &QPushButton::clicked, this, &SettingsDialog::storeSettings);
    connect(ui->btnCancel, &QPushButton::clicked, this, &SettingsDialog::discardSettings);
    connect(ui->btnHelp, &QPushButton::clicked, this, &SettingsDialog::showHelp);

    // Every page is filled now rather than when first shown, so Check and Store later see the
    // stored values on pages the user never opened.
    for (SettingsPage* page : pages_) page->Fill();
    const int shown = core_.Settings().Settings->SettingsPage;
    // A saved index outside 0 to 5, such as 6 or -1, opens the first page.
    ui->PageControl->setCurrentIndex(shown >= 0 && shown < kPageCount ? shown : 0);
}

SettingsDialog::~SettingsDialog() {
    // Runs after OK and Cancel alike, so the last page viewed is kept either way.
    core_.Settings().Settings->SettingsPage = ui->PageControl->currentIndex();
}

void SettingsDialog::storeSettings() {
    for (int i = 0; i < kPageCount; ++i) {
        // The first failing page in tab order is shown and the pages after it are not checked;
        // with pages 1 and 3 failing, page 1 comes up.
        if (!pages_[i]->Check()) {
            ui->PageControl->setCurrentIndex(i);
            return;
        }
    }
    // Reached only when every page passed, so no page stores input that failed its check.
    for (SettingsPage* page : pages_) page->Store();
    accept();
}

void SettingsDialog::discardSettings() {
    reject();
}

void SettingsDialog::showHelp() {
    OpenHelpPage(platform_, HelpPage::EditSettings);
}
