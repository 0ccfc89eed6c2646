/*
 * Builds the settings dialog from six page objects shown as tabs: every page is filled at
 * construction and stored only after every page passes its check on OK. The tab shown is read from
 * the settings at start and written back on destruction.
 */
#include "ui/UserSettingsGui.h"

#include "core/Vexilon.h"
#include "settings/UserSettings.h"
#include "ui/HelpGui.h"
#include "ui/SettingsColorsPage.h"
#include "ui/SettingsDefaultsPage.h"
#include "ui/SettingsFormulaPage.h"
#include "ui/SettingsInstallationsPage.h"
#include "ui/SettingsSalesPage.h"
#include "ui/SettingsSkillsPage.h"
#include "ui/TabOrder.h"
#include "ui_UserSettingsGui.h"

TfrmUserSettings::TfrmUserSettings(TVexilon& core, const Platform& platform, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmUserSettings>()),
      core_(core),
      platform_(platform) {
    ui->setupUi(this);
    // The pages are children of the dialog and go with it; their order must match the captions and
    // the stored page index.
    pages_ = {new TSettingsSalesPage(core, platform, this),
              new TSettingsDefaultsPage(core, platform, this),
              new TSettingsColorsPage(core, platform, this),
              new TSettingsFormulaPage(core, platform, this),
              new TSettingsSkillsPage(core, platform, this),
              new TSettingsInstallationsPage(core, platform, this)};
    // The doubled ampersand shows one literal & in the tab caption.
    static const char* const captions[kPageCount] = {
        "Settings",          "Default values",     "Colors",
        "Invention formula", "Skills && implants", "Installations"};
    for (int i = 0; i < kPageCount; ++i)
        ui->PageControl->addTab(pages_[i], QLatin1String(captions[i]));
    // The pages come before the buttons, as they stand.
    AppendToTabOrder(this, {ui->btnHelp, ui->btnOk, ui->btnCancel});

    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmUserSettings::btnOkClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmUserSettings::btnCancelClick);
    connect(ui->btnHelp, &QPushButton::clicked, this, &TfrmUserSettings::btnHelpClick);

    for (TSettingsPage* page : pages_) page->Fill();
    const int shown = core_.Settings().Settings->SettingsPage;
    // A stored index outside 0..5, such as -1 or 6, falls back to the first tab.
    ui->PageControl->setCurrentIndex(shown >= 0 && shown < kPageCount ? shown : 0);
}

TfrmUserSettings::~TfrmUserSettings() {
    // The destructor runs after OK and Cancel alike, so the tab last shown is kept either way.
    core_.Settings().Settings->SettingsPage = ui->PageControl->currentIndex();
}

void TfrmUserSettings::btnOkClick() {
    for (int i = 0; i < kPageCount; ++i) {
        // No Store runs until every Check has passed.
        if (!pages_[i]->Check()) {
            ui->PageControl->setCurrentIndex(i);
            return;
        }
    }
    for (TSettingsPage* page : pages_) page->Store();
    accept();
}

void TfrmUserSettings::btnCancelClick() {
    reject();
}

void TfrmUserSettings::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::EditSettings);
}
