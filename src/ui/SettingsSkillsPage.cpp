// Page 4 of the settings dialog: skills, implants and their retrieval from the game's
// web API.

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/WebService.h"
#include "core/Vexilon.h"
#include "maintenance/ApiClient.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "settings/UserSettings.h"
#include "ui/SettingsPages.h"

namespace {

const QUrl kApiInformationPage(QStringLiteral("https://community.eveonline.com/support/api-key/"));

struct SSkillRow {
    const char* caption;
    const char* suffix;
};
// By TSkill 1..24.
const SSkillRow kSkillRows[24] = {
    {"Amarr Encryption Methods:", "AmarrEncryption"},
    {"Caldari Encryption Methods:", "CaldariEncryption"},
    {"Gallente Encryption Methods:", "GallenteEncryption"},
    {"Minmatar Encryption Methods:", "MinmatarEncryption"},
    {"Amarrian Starship Engineering:", "AmarrStarship"},
    {"Caldari Starship Engineering:", "CaldariStarship"},
    {"Electromagnetic Physics:", "Electromagnetic"},
    {"Electronic Engineering:", "Electronic"},
    {"Gallente Starship Engineering:", "GallenteStarship"},
    {"Graviton Physics:", "Graviton"},
    {"High Energy Physics:", "HighEnergy"},
    {"Hydromagnetic Physics:", "Hydromagnetic"},
    {"Laser Physics:", "Laser"},
    {"Mechanical Engineering:", "Mechanical"},
    {"Minmatar Starship Engineering:", "MinmatarStarship"},
    {"Molecular Engineering:", "Molecular"},
    {"Nanite Engineering:", "Nanite"},
    {"Nuclear Physics:", "Nuclear"},
    {"Plasma Physics:", "Plasma"},
    {"Quantum Physics:", "Quantum"},
    {"Rocket Science:", "Rocket"},
    {"Science:", "Science"},
    {"Industry:", "Industry"},
    {"Production Efficiency:", "ProdEff"},
};

struct SImplantRow {
    const char* caption;
    const char* name;
    const char* entries;  // after "None", separated by blanks
    bool enabled;
};
const SImplantRow kImplantRows[7] = {
    {"Zainou 'Beancounter' F-series:", "ski_cbBeancounterF", "F40 F50 F60", true},
    {"Zainou 'Beancounter' G-series:", "ski_cbBeancounterG", "G40 G50 G60", false},
    {"Zainou 'Beancounter' K-series:", "ski_cbBeancounterK", "K40 K50 K60", true},
    {"Zainou 'Beancounter' CI-series:", "ski_cbBeancounterCI", "CI-1 CI-2", false},
    {"Eifyr and Co. 'Shaman':", "ski_cbShaman", "MI-1 MI-2", false},
    {"Inherent Implants 'Cleric':", "ski_cbCleric", "AI-1 AI-2", false},
    {"Poteque Pharmaceuticals 'Draftsman':", "ski_cbDraftsman", "GI-1 GI-2", false},
};

QLabel* NamedLabel(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

TSettingsSkillsPage::TSettingsSkillsPage(TVexilon& core, const Platform& platform, QWidget* parent)
    : TSettingsPage(core, platform, parent) {
    auto* invention =
        Named(new QGroupBox(QStringLiteral("Invention skills")), "ski_gbInventionSkills");
    auto* other = Named(new QGroupBox(QStringLiteral("Other skills")), "ski_gbOtherSkills");
    auto* inventionGrid = new QGridLayout(invention);
    auto* otherForm = new QFormLayout(other);
    for (int skill = 1; skill <= 24; ++skill) {
        const SSkillRow& row = kSkillRows[skill - 1];
        const QString suffix = QLatin1String(row.suffix);
        auto* spin = new QSpinBox;
        spin->setObjectName(QStringLiteral("ski_ud") + suffix);
        spin->setRange(0, 5);
        // The level is set with the arrows only; its text field carries the edit's name.
        auto* edit = spin->findChild<QLineEdit*>();
        edit->setObjectName(QStringLiteral("ski_edt") + suffix);
        edit->setReadOnly(true);
        udSkills_[skill] = spin;
        QLabel* label = NamedLabel(QLatin1String(row.caption), QStringLiteral("ski_lbl") + suffix);
        if (skill < skScience) {
            const int r = (skill - 1) % 11, c = (skill - 1) / 11;
            inventionGrid->addWidget(label, r, 2 * c);
            inventionGrid->addWidget(spin, r, 2 * c + 1);
        } else {
            otherForm->addRow(label, spin);
        }
    }

    auto* implants = Named(new QGroupBox(QStringLiteral("Implants")), "ski_gbImplants");
    auto* implantForm = new QFormLayout(implants);
    for (int i = 0; i < 7; ++i) {
        const SImplantRow& row = kImplantRows[i];
        auto* combo = Named(new QComboBox, row.name);
        combo->addItem(QStringLiteral("None"));
        combo->addItems(QString::fromLatin1(row.entries).split(QLatin1Char(' ')));
        QLabel* label = new QLabel(QLatin1String(row.caption));
        combo->setEnabled(row.enabled);
        label->setEnabled(row.enabled);
        implantForm->addRow(label, combo);
        cbImplants_[i] = combo;
    }

    auto* api = Named(new QGroupBox(QStringLiteral("Retrieve skills from Eve-API")), "ski_gbAPI");
    auto* apiGrid = new QGridLayout(api);
    auto* site = NamedLabel(
        QStringLiteral("<a href=\"#\" style=\"color:#0000ff\">Your API information can be found "
                       "here on the EVE-Online website.</a>"),
        QStringLiteral("ski_lblAPIsite"));
    site->setTextFormat(Qt::RichText);
    site->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    site->setCursor(Qt::PointingHandCursor);
    site->setWordWrap(true);
    edtUserID_ = Named(new QLineEdit, "ski_edtUserID");
    edtAPIkey_ = Named(new QLineEdit, "ski_edtAPIkey");
    edtAPIkey_->setEchoMode(QLineEdit::Password);
    btnRetrieveCharacters_ =
        Named(new QPushButton(QStringLiteral("Retrieve characters")), "ski_btnRetrieveCharacters");
    cbCharacters_ = Named(new QComboBox, "ski_cbCharacters");
    btnRetrieveSkills_ =
        Named(new QPushButton(QStringLiteral("Retrieve skills")), "ski_btnRetrieveSkills");
    pbRetrieving_ = Named(new QProgressBar, "ski_pbRetrieving");
    pbRetrieving_->setRange(0, 0);  // busy: the answer's size is not known ahead
    pbRetrieving_->setTextVisible(false);
    pbRetrieving_->hide();
    btnCancelRetrieval_ =
        Named(new QPushButton(QStringLiteral("Cancel")), "ski_btnCancelRetrieval");
    btnCancelRetrieval_->hide();
    apiGrid->addWidget(site, 0, 0, 1, 3);
    apiGrid->addWidget(NamedLabel(QStringLiteral("User ID:"), QStringLiteral("ski_lblUserID")), 1,
                       0);
    apiGrid->addWidget(edtUserID_, 1, 1, 1, 2);
    apiGrid->addWidget(
        NamedLabel(QStringLiteral("API Key (limited):"), QStringLiteral("ski_lblAPIkey")), 2, 0);
    apiGrid->addWidget(edtAPIkey_, 2, 1, 1, 2);
    apiGrid->addWidget(btnRetrieveCharacters_, 3, 1, 1, 2);
    apiGrid->addWidget(
        NamedLabel(QStringLiteral("Characters:"), QStringLiteral("ski_lblCharacters")), 4, 0);
    apiGrid->addWidget(cbCharacters_, 4, 1, 1, 2);
    apiGrid->addWidget(btnRetrieveSkills_, 5, 1, 1, 2);
    apiGrid->addWidget(pbRetrieving_, 6, 0, 1, 2);
    apiGrid->addWidget(btnCancelRetrieval_, 6, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(other);
    right->addWidget(implants);
    right->addWidget(api);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(invention, 0, Qt::AlignTop);
    layout->addLayout(right);

    connect(site, &QLabel::linkActivated, this, [this] {
        if (!platform_.desktop) return;
        const QString error = platform_.desktop->open(kApiInformationPage);
        if (!error.isEmpty()) platform_.messages->error(error);
    });
    connect(btnRetrieveCharacters_, &QPushButton::clicked, this,
            &TSettingsSkillsPage::RetrieveCharacters);
    connect(btnRetrieveSkills_, &QPushButton::clicked, this, &TSettingsSkillsPage::RetrieveSkills);
    connect(btnCancelRetrieval_, &QPushButton::clicked, this,
            &TSettingsSkillsPage::CancelRetrieval);
}

TSettingsSkillsPage::~TSettingsSkillsPage() = default;

void TSettingsSkillsPage::Fill() {
    const TSkills& k = *Settings().Skills;
    for (int skill = 1; skill <= 24; ++skill) udSkills_[skill]->setValue(k.SkillLevels[skill]);
    for (int i = 0; i < 7; ++i)
        cbImplants_[i]->setCurrentIndex(std::clamp(k.Implants[i], 0, cbImplants_[i]->count() - 1));
    const TSettings& s = *Settings().Settings;
    edtUserID_->setText(s.ApiUserID);
    edtAPIkey_->setText(s.ApiKey);
}

void TSettingsSkillsPage::Store() {
    TSkills& k = *Settings().Skills;
    for (int skill = 1; skill <= 24; ++skill) k.SkillLevels[skill] = udSkills_[skill]->value();
    for (int i = 0; i < 7; ++i) k.Implants[i] = std::max(0, cbImplants_[i]->currentIndex());
    TSettings& s = *Settings().Settings;
    s.ApiUserID = edtUserID_->text().left(TSettings::kApiTextWidth);
    s.ApiKey = edtAPIkey_->text().left(TSettings::kApiTextWidth);
}

bool TSettingsSkillsPage::IsRetrieving() const {
    return retrieval_ && !retrieval_->IsFinished();
}

void TSettingsSkillsPage::RetrieveCharacters() {
    StartRetrieval(false);
}

void TSettingsSkillsPage::RetrieveSkills() {
    StartRetrieval(true);
}

void TSettingsSkillsPage::CancelRetrieval() {
    if (retrieval_) retrieval_->Abort();
}

void TSettingsSkillsPage::StartRetrieval(bool skills) {
    if (IsRetrieving()) return;
    std::optional<std::int64_t> character;
    if (skills && cbCharacters_->currentIndex() >= 0)
        character = cbCharacters_->currentData().toLongLong();
    retrievingSkills_ = skills;
    retrieval_ = std::make_unique<TApiRetrieval>(
        platform_, core_.Root(), ServiceBaseUrl(core_.Root(), WebServices::Api),
        skills ? TApiRetrieval::Kind::Skills : TApiRetrieval::Kind::Characters, edtUserID_->text(),
        edtAPIkey_->text(), character);
    connect(retrieval_.get(), &TApiRetrieval::finished, this,
            &TSettingsSkillsPage::RetrievalFinished);
    btnRetrieveCharacters_->setEnabled(false);
    btnRetrieveSkills_->setEnabled(false);
    pbRetrieving_->show();
    btnCancelRetrieval_->show();
    retrieval_->Start();
}

void TSettingsSkillsPage::RetrievalFinished() {
    btnRetrieveCharacters_->setEnabled(true);
    btnRetrieveSkills_->setEnabled(true);
    pbRetrieving_->hide();
    btnCancelRetrieval_->hide();
    const SApiOutcome outcome = retrieval_->Outcome();
    // The retrieval is still emitting: let it go once control is back in the event loop.
    retrieval_.release()->deleteLater();
    if (!outcome.Ok) {
        if (!outcome.Cancelled) platform_.messages->error(outcome.Message);
        return;
    }
    if (!retrievingSkills_) {
        cbCharacters_->clear();
        for (const SApiCharacter& character : outcome.Characters)
            cbCharacters_->addItem(character.Name,
                                   QVariant::fromValue<qint64>(character.CharacterID));
        if (cbCharacters_->count() > 0) cbCharacters_->setCurrentIndex(0);
        return;
    }
    for (int skill = 1; skill <= 24; ++skill) udSkills_[skill]->setValue(outcome.Levels[skill]);
    platform_.messages->information(ApiTexts::kSkillsRetrieved);
}
