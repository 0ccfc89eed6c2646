/*
 * Edits the 24 skill levels and seven implant choices of the skill settings, plus the API user ID
 * and key of the general settings. It can also fetch the character list or one character's skill
 * levels through an ApiRetrieval. Fill copies the settings into the controls and Store copies them
 * back. A retrieval changes only the controls, so nothing is kept unless Store runs.
 * StartRetrieval allows one retrieval at a time, showing progress and Cancel. RetrievalFinished
 * restores the controls, frees the retrieval later and fills either the character combo or the
 * spin boxes, as retrievingSkills_ says.
 */
#include "ui/SettingsSkillsPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "catalogue/Vocabulary.h"
#include "catalogue/WebService.h"
#include "core/Vexilon.h"
#include "maintenance/ApiClient.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "settings/UserSettings.h"
#include "ui_SettingsSkillsPage.h"

namespace {
// Opened when the label's link is activated.
const QUrl kApiInformationPage(QStringLiteral("https://community.eveonline.com/support/api-key/"));
}  // namespace

SettingsSkillsPage::SettingsSkillsPage(Vexilon& core, const Platform& platform, QWidget* parent)
    : SettingsPage(core, platform, parent), ui(std::make_unique<Ui::SettingsSkillsPage>()) {
    ui->setupUi(this);
    // Slot 0 is null so a skill code from 1 to 24 indexes its spin box directly; the order here
    // must follow those codes and every loop starts at 1.
    udSkills_ = {nullptr,
                 ui->ski_udAmarrEncryption,
                 ui->ski_udCaldariEncryption,
                 ui->ski_udGallenteEncryption,
                 ui->ski_udMinmatarEncryption,
                 ui->ski_udAmarrStarship,
                 ui->ski_udCaldariStarship,
                 ui->ski_udElectromagnetic,
                 ui->ski_udElectronic,
                 ui->ski_udGallenteStarship,
                 ui->ski_udGraviton,
                 ui->ski_udHighEnergy,
                 ui->ski_udHydromagnetic,
                 ui->ski_udLaser,
                 ui->ski_udMechanical,
                 ui->ski_udMinmatarStarship,
                 ui->ski_udMolecular,
                 ui->ski_udNanite,
                 ui->ski_udNuclear,
                 ui->ski_udPlasma,
                 ui->ski_udQuantum,
                 ui->ski_udRocket,
                 ui->ski_udScience,
                 ui->ski_udIndustry,
                 ui->ski_udProdEff};
    for (int skill = 1; skill <= 24; ++skill) {
        // The level is set with the arrows only; its text field carries the edit's name.
        auto* edit = udSkills_[skill]->findChild<QLineEdit*>();
        // The spin box name minus its "ski_ud" prefix gives the edit's name, e.g. ski_udLaser
        // gives ski_edtLaser.
        edit->setObjectName(QStringLiteral("ski_edt") +
                            udSkills_[skill]->objectName().mid(QStringLiteral("ski_ud").size()));
        edit->setReadOnly(true);
    }
    // Index i here pairs with Implants[i] in the skill settings, in both Fill and Store.
    cbImplants_ = {ui->ski_cbBeancounterF,  ui->ski_cbBeancounterG, ui->ski_cbBeancounterK,
                   ui->ski_cbBeancounterCI, ui->ski_cbShaman,       ui->ski_cbCleric,
                   ui->ski_cbDraftsman};
    // Shown only while a retrieval runs.
    ui->ski_pbRetrieving->hide();
    ui->ski_btnCancelRetrieval->hide();

    connect(ui->ski_lblAPIsite, &QLabel::linkActivated, this, [this] {
        // Without a desktop the link does nothing and shows no message.
        if (!platform_.desktop) return;
        const QString error = platform_.desktop->open(kApiInformationPage);
        if (!error.isEmpty()) platform_.messages->error(error);
    });
    connect(ui->ski_btnRetrieveCharacters, &QPushButton::clicked, this,
            &SettingsSkillsPage::RetrieveCharacters);
    connect(ui->ski_btnRetrieveSkills, &QPushButton::clicked, this,
            &SettingsSkillsPage::RetrieveSkills);
    connect(ui->ski_btnCancelRetrieval, &QPushButton::clicked, this,
            &SettingsSkillsPage::CancelRetrieval);
}

SettingsSkillsPage::~SettingsSkillsPage() = default;

void SettingsSkillsPage::Fill() {
    const SkillSettings& k = *Settings().Skills;
    for (int skill = 1; skill <= 24; ++skill) udSkills_[skill]->setValue(k.SkillLevels[skill]);
    for (int i = 0; i < 7; ++i)
        cbImplants_[i]->setCurrentIndex(std::clamp(k.Implants[i], 0, cbImplants_[i]->count() - 1));
    const GeneralSettings& s = *Settings().Settings;
    ui->ski_edtUserID->setText(s.ApiUserID);
    ui->ski_edtAPIkey->setText(s.ApiKey);
}

void SettingsSkillsPage::Store() {
    SkillSettings& k = *Settings().Skills;
    for (int skill = 1; skill <= 24; ++skill) k.SkillLevels[skill] = udSkills_[skill]->value();
    // A combo with no current entry reports -1, which is stored as 0.
    for (int i = 0; i < 7; ++i) k.Implants[i] = std::max(0, cbImplants_[i]->currentIndex());
    GeneralSettings& s = *Settings().Settings;
    // Both texts are cut to kApiTextWidth characters before they are kept.
    s.ApiUserID = ui->ski_edtUserID->text().left(GeneralSettings::kApiTextWidth);
    s.ApiKey = ui->ski_edtAPIkey->text().left(GeneralSettings::kApiTextWidth);
}

bool SettingsSkillsPage::IsRetrieving() const {
    // retrieval_ stays set until RetrievalFinished releases it; after that no retrieval counts as
    // running.
    return retrieval_ && !retrieval_->IsFinished();
}

void SettingsSkillsPage::RetrieveCharacters() {
    StartRetrieval(false);
}

void SettingsSkillsPage::RetrieveSkills() {
    StartRetrieval(true);
}

void SettingsSkillsPage::CancelRetrieval() {
    if (retrieval_) retrieval_->Abort();
}

void SettingsSkillsPage::StartRetrieval(bool skills) {
    if (IsRetrieving()) return;
    // Only a skills retrieval with a chosen character passes an ID; a character list retrieval, or
    // an empty combo, passes none.
    std::optional<std::int64_t> character;
    if (skills && ui->ski_cbCharacters->currentIndex() >= 0)
        character = ui->ski_cbCharacters->currentData().toLongLong();
    // Remembered so RetrievalFinished knows whether the outcome holds characters or levels.
    retrievingSkills_ = skills;
    // The user ID and key are read from the fields as they are now, so unsaved edits are used.
    retrieval_ = std::make_unique<ApiRetrieval>(
        platform_, core_.Root(), ServiceBaseUrl(core_.Root(), WebServices::Api),
        skills ? ApiRetrieval::Kind::Skills : ApiRetrieval::Kind::Characters,
        ui->ski_edtUserID->text(), ui->ski_edtAPIkey->text(), character);
    // Connected before Start so a finish reported during Start is still handled.
    connect(retrieval_.get(), &ApiRetrieval::finished, this,
            &SettingsSkillsPage::RetrievalFinished);
    ui->ski_btnRetrieveCharacters->setEnabled(false);
    ui->ski_btnRetrieveSkills->setEnabled(false);
    ui->ski_pbRetrieving->show();
    ui->ski_btnCancelRetrieval->show();
    retrieval_->Start();
}

void SettingsSkillsPage::RetrievalFinished() {
    ui->ski_btnRetrieveCharacters->setEnabled(true);
    ui->ski_btnRetrieveSkills->setEnabled(true);
    ui->ski_pbRetrieving->hide();
    ui->ski_btnCancelRetrieval->hide();
    // The outcome is copied before the retrieval is released and scheduled for deletion.
    const ApiOutcome outcome = retrieval_->Outcome();
    // The retrieval is still emitting: let it go once control is back in the event loop.
    retrieval_.release()->deleteLater();
    if (!outcome.Ok) {
        if (!outcome.Cancelled) platform_.messages->error(outcome.Message);
        return;
    }
    if (!retrievingSkills_) {
        // The list is replaced, not merged, and the first character becomes current.
        ui->ski_cbCharacters->clear();
        for (const ApiCharacter& character : outcome.Characters)
            ui->ski_cbCharacters->addItem(character.Name,
                                          QVariant::fromValue<qint64>(character.CharacterID));
        if (ui->ski_cbCharacters->count() > 0) ui->ski_cbCharacters->setCurrentIndex(0);
        return;
    }
    // outcome.Levels is read by the same 1..24 skill codes as the spin boxes.
    for (int skill = 1; skill <= 24; ++skill) udSkills_[skill]->setValue(outcome.Levels[skill]);
    platform_.messages->information(ApiTexts::kSkillsRetrieved);
}
