/*
 * Lets the user edit a level for each skill of the rule set and manage characters signed in
 * through single sign-on. Sign-in, skill retrieval and sign-out each run as one SsoJob through
 * Run. Run disables the action controls, shows the progress bar and Cancel, and starts the job.
 * JobFinished undoes that, frees the job later and calls the stored success callback. Fill loads
 * skills, client ID and characters into the page. Store writes the levels to the rules, saves the
 * client ID and, after a retrieval, puts that character in force. Every action returns early while
 * IsWorking is true, so only one job runs at a time.
 */
#include "ui/SettingsSkillLevelsPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "catalogue/WebService.h"
#include "core/Vexilon.h"
#include "maintenance/CharacterList.h"
#include "maintenance/CharacterSkills.h"
#include "maintenance/SsoClient.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "ui/SkillLevelsModel.h"
#include "ui_SettingsSkillLevelsPage.h"

namespace {
// Key of the client ID among the service settings of the core's root; Fill reads it and
// StoreClientId compares and writes it.
const QString kClientIdKey = QStringLiteral("client_id");
}  // namespace

// skills_ gets the page as its Qt parent and is deleted with it; the generated form is owned
// through the unique_ptr.
SettingsSkillLevelsPage::SettingsSkillLevelsPage(Vexilon& core, const Platform& platform,
                                                 QWidget* parent)
    : SettingsPage(core, platform, parent),
      ui(std::make_unique<Ui::SettingsSkillLevelsPage>()),
      skills_(new SkillLevelsModel(this)) {
    ui->setupUi(this);
    ui->skl_lstSkills->setModel(skills_);
    // Only the level column gets the special delegate; the view becomes its parent and deletes it.
    ui->skl_lstSkills->setItemDelegateForColumn(SkillLevelsModel::kLevelColumn,
                                                new SkillLevelDelegate(ui->skl_lstSkills));
    QHeaderView* header = ui->skl_lstSkills->header();
    // With the last section not stretching, the name column takes the spare width and the level
    // column stays as wide as its content.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(SkillLevelsModel::kLevelColumn, QHeaderView::ResizeToContents);
    // Shown only while a sign-in or retrieval runs.
    ui->skl_pbWorking->hide();
    ui->skl_btnCancel->hide();
    // Gives every row the level currently in the "all" spin box; nothing reaches the rules until
    // Store.
    connect(ui->skl_btnSetAll, &QPushButton::clicked, this,
            [this] { skills_->SetAllLevels(ui->skl_udAll->value()); });
    connect(ui->skl_btnSignIn, &QPushButton::clicked, this, &SettingsSkillLevelsPage::SignIn);
    connect(ui->skl_btnRetrieveSkills, &QPushButton::clicked, this,
            &SettingsSkillLevelsPage::RetrieveSkills);
    connect(ui->skl_btnSignOut, &QPushButton::clicked, this, &SettingsSkillLevelsPage::SignOut);
    connect(ui->skl_btnCancel, &QPushButton::clicked, this, &SettingsSkillLevelsPage::Cancel);
}

SettingsSkillLevelsPage::~SettingsSkillLevelsPage() = default;

void SettingsSkillLevelsPage::Fill() {
    skills_->SetRows(core_.Rules().Skills());
    ui->skl_edtClientID->setText(ServiceSetting(core_.Root(), kClientIdKey));
    CharacterList list;
    QString error;
    // The load result is ignored here because FillCharacters loads the list again and reports its
    // error itself, so a failure is shown once.
    list.Load(core_.Root(), &error);
    FillCharacters(list.InForceID);
}

void SettingsSkillLevelsPage::Store() {
    RuleSet& rules = core_.Rules();
    for (const RuleSkill& skill : skills_->Rows()) rules.SetSkillLevel(skill.TypeID, skill.Level);
    StoreClientId();
    // retrievedFor_ is 0 unless a retrieval succeeded while the page was open, so a plain OK never
    // changes the character in force.
    if (retrievedFor_ == 0) return;
    CharacterList list;
    QString error;
    // On a load failure only the character choice is skipped; the levels and the client ID were
    // already stored above.
    if (!list.Load(core_.Root(), &error)) return platform_.messages->error(error);
    list.InForceID = retrievedFor_;
    list.Save(core_.Root(), *platform_.messages);
}

bool SettingsSkillLevelsPage::IsWorking() const {
    // job_ stays set until JobFinished releases it, so a finished but not yet released job does
    // not count as working.
    return job_ && !job_->IsFinished();
}

bool SettingsSkillLevelsPage::StoreClientId() {
    const QString text = ui->skl_edtClientID->text().trimmed();
    // An unchanged ID returns true without writing. SignIn and RetrieveSkills stop when the write
    // reports failure.
    if (text == ServiceSetting(core_.Root(), kClientIdKey)) return true;
    return SetServiceSetting(core_.Root(), kClientIdKey, text, *platform_.messages);
}

// Rebuilds the combo from the stored list; a character not signed in shows as "Name (status)".
// Each item carries the ID as data. Adding to the emptied combo makes the first entry current, so
// a selected ID that is absent, such as 0, leaves the first character chosen.
void SettingsSkillLevelsPage::FillCharacters(std::int64_t selected) {
    CharacterList list;
    QString error;
    if (!list.Load(core_.Root(), &error)) platform_.messages->error(error);
    ui->skl_cbCharacter->clear();
    for (const SignedInCharacter& c : list.Characters) {
        const QString text =
            c.Status == CharacterStatus::SignedIn
                ? c.Name
                : c.Name + QStringLiteral(" (") + CharacterStatusText(c.Status) + QLatin1Char(')');
        ui->skl_cbCharacter->addItem(text, QVariant::fromValue<qint64>(c.ID));
        if (c.ID == selected)
            ui->skl_cbCharacter->setCurrentIndex(ui->skl_cbCharacter->count() - 1);
    }
    // Retrieval and sign-out need a chosen character; Sign in stays usable with an empty list.
    const bool any = ui->skl_cbCharacter->count() > 0;
    ui->skl_btnRetrieveSkills->setEnabled(any);
    ui->skl_btnSignOut->setEnabled(any);
}

std::int64_t SettingsSkillLevelsPage::ChosenCharacter() const {
    // 0 stands for no character; SignOut treats it as nothing to do.
    return ui->skl_cbCharacter->currentIndex() < 0
               ? 0
               : ui->skl_cbCharacter->currentData().toLongLong();
}

void SettingsSkillLevelsPage::SignIn() {
    // The client ID is stored first so ReadSsoConfig sees what is typed now rather than the saved
    // value.
    if (IsWorking() || !StoreClientId()) return;
    const SsoConfig config = ReadSsoConfig(core_.Root());
    if (config.ClientID.isEmpty())
        return platform_.messages->information(SsoTexts::NoClientId(config.CallbackPort));
    auto job = std::make_unique<SsoSignIn>(platform_, core_.Root());
    // When the job produces the authorization address it is opened in the browser. Without a
    // desktop, or when opening fails, the fully encoded address is shown so it can be copied by
    // hand.
    connect(job.get(), &SsoSignIn::authorizeAddress, this, [this](const QUrl& address) {
        const QString error =
            platform_.desktop ? platform_.desktop->open(address) : QStringLiteral("No browser.");
        if (!error.isEmpty())
            platform_.messages->error(error +
                                      QStringLiteral("\n\nOpen this address in a browser "
                                                     "to sign in:\n") +
                                      address.toString(QUrl::FullyEncoded));
    });
    // The raw pointer is taken before the move. It is still valid in the callback because
    // JobFinished calls done before the deleteLater-released job is destroyed.
    SsoSignIn* signIn = job.get();
    // On success the list is refilled with the newly signed-in character chosen.
    Run(std::move(job), [this, signIn] { FillCharacters(signIn->Outcome().Character.ID); });
}

void SettingsSkillLevelsPage::RetrieveSkills() {
    if (IsWorking()) return;
    CharacterList list;
    QString error;
    if (!list.Load(core_.Root(), &error)) return platform_.messages->error(error);
    // The character is looked up in a list loaded now, so a choice whose entry has gone from the
    // stored list does nothing.
    const SignedInCharacter* character = list.FindId(ChosenCharacter());
    if (!character) return;
    if (!StoreClientId()) return;
    auto job = std::make_unique<CharacterSkillsRetrieval>(platform_, core_.Root(), *character);
    CharacterSkillsRetrieval* retrieval = job.get();
    // Every row gets a level. A type ID missing from the retrieved levels becomes 0, so levels set
    // by hand before the retrieval are overwritten.
    Run(std::move(job), [this, retrieval] {
        std::vector<RuleSkill> rows = skills_->Rows();
        for (RuleSkill& row : rows) {
            const auto it = retrieval->Levels().find(row.TypeID);
            row.Level = it == retrieval->Levels().end() ? 0 : it->second;
        }
        skills_->SetRows(rows);
        // Store puts this character in force on OK. The retrieval itself only changes the table.
        retrievedFor_ = retrieval->Outcome().Character.ID;
        platform_.messages->information(QStringLiteral("The skills of %1 were retrieved; OK puts "
                                                       "them in force.")
                                            .arg(retrieval->Outcome().Character.Name));
    });
}

void SettingsSkillLevelsPage::SignOut() {
    // The ID is taken before the job starts and captured by value, so the callback clears the
    // character that was actually signed out.
    const std::int64_t id = ChosenCharacter();
    if (IsWorking() || id == 0) return;
    Run(std::make_unique<SsoLogout>(platform_, core_.Root(), id), [this, id] {
        // Once signed out, the character is no longer put in force by Store, although its
        // retrieved levels stay in the table.
        if (retrievedFor_ == id) retrievedFor_ = 0;
        FillCharacters(0);
    });
}

void SettingsSkillLevelsPage::Cancel() {
    // An outcome marked Cancelled is passed over silently by JobFinished.
    if (job_) job_->Abort();
}

void SettingsSkillLevelsPage::Run(std::unique_ptr<SsoJob> job, std::function<void()> done) {
    // Callers check IsWorking first, so a running job is never replaced here.
    job_ = std::move(job);
    done_ = std::move(done);
    // Connected before Start so a finish reported during Start is still handled.
    connect(job_.get(), &SsoJob::finished, this, &SettingsSkillLevelsPage::JobFinished);
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui->skl_btnSignIn, ui->skl_btnRetrieveSkills, ui->skl_btnSignOut, ui->skl_cbCharacter})
        control->setEnabled(false);
    ui->skl_pbWorking->show();
    ui->skl_btnCancel->show();
    job_->Start();
}

// Sign in and the combo are re-enabled here; Retrieve and Sign out get their state from
// FillCharacters at the end, depending on whether any character exists.
void SettingsSkillLevelsPage::JobFinished() {
    ui->skl_pbWorking->hide();
    ui->skl_btnCancel->hide();
    ui->skl_btnSignIn->setEnabled(true);
    ui->skl_cbCharacter->setEnabled(true);
    // Outcome and callback are taken out before job_ is released. Moving done_ leaves it empty for
    // the next Run.
    const SsoOutcome outcome = job_->Outcome();
    const std::function<void()> done = std::move(done_);
    // The job is still emitting: let it go once control is back in the event loop.
    job_.release()->deleteLater();
    if (outcome.Ok) {
        // Runs while the job object still exists, so pointers captured by the callbacks remain
        // usable.
        done();
    } else if (!outcome.Cancelled) {
        platform_.messages->error(outcome.Message);
    }
    // Also after a failure: a refused refresh changed a character's status.
    FillCharacters(ChosenCharacter());
}
