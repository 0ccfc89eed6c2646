/*
 * Edits how invention success is worked out. It is either a formula typed in the editor or three
 * fixed chances for normal, ship and rig invention, which decryptor modifiers may still adjust.
 * The checkbox means fixed chances when checked, and updateFormulaEnabled enables only the
 * controls of the side in use. Check hands the formula text to the settings' chance formula and
 * treats any message it returns as a failure. Store writes the switch, the fixed chances and the
 * decryptor flag.
 */
#include "ui/SettingsFormulaPage.h"

#include <QApplication>
#include <QUrl>

#include "catalogue/PlainNumber.h"
#include "core/Vexilon.h"
#include "formula/ChanceFormula.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "settings/SettingsNumbers.h"
#include "settings/UserSettings.h"
#include "ui/InvalidMark.h"
#include "ui_SettingsFormulaPage.h"

namespace {
const QUrl kFormulaPage(QStringLiteral("https://wiki.eveuniversity.org/Invention"));
}  // namespace

SettingsFormulaPage::SettingsFormulaPage(Vexilon& core, const Platform& platform, QWidget* parent)
    : SettingsPage(core, platform, parent), ui(std::make_unique<Ui::SettingsFormulaPage>()) {
    ui->setupUi(this);
    // The warning keeps the program's own font, a size above the dialog's.
    ui->inv_lblImportant1->setFont(QApplication::font(ui->inv_lblImportant1));
    lblFixed_ = {ui->inv_lblNormal, ui->inv_lblShip, ui->inv_lblRig};
    edtFixed_ = {ui->inv_edtNormal, ui->inv_edtShip, ui->inv_edtRig};

    connect(ui->inv_chkFormula, &QCheckBox::toggled, this,
            &SettingsFormulaPage::updateFormulaEnabled);
    connect(ui->inv_btnReset, &QPushButton::clicked, this, &SettingsFormulaPage::resetFormula);
    connect(ui->inv_btnTest, &QPushButton::clicked, this, &SettingsFormulaPage::testFormula);
    connect(ui->inv_edtFormula, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        ui->inv_lblPosition->setText(QString::number(ui->inv_edtFormula->textCursor().position()));
    });
    connect(ui->Label1, &QLabel::linkActivated, this, [this] {
        // Without a desktop service the link does nothing; a non-empty error from opening the page
        // is shown.
        if (platform_.desktop) {
            const QString error = platform_.desktop->open(kFormulaPage);
            if (!error.isEmpty()) platform_.messages->error(error);
        }
    });
}

SettingsFormulaPage::~SettingsFormulaPage() = default;

void SettingsFormulaPage::Fill() {
    const ChanceFormula& s = *Settings().Success;
    ui->inv_chkFormula->setChecked(!s.UseFormula);
    // Called directly because toggled fires only when the state changes, and Fill may leave the
    // state as it was.
    updateFormulaEnabled();
    for (int t = 0; t < 3; ++t) edtFixed_[t]->setText(PlainNumberText(s.FixedChance[t]));
    ui->inv_chkDecryptor->setChecked(s.UseDecryptorModifier);
    ui->inv_edtFormula->setPlainText(s.GetFormula());
}

void SettingsFormulaPage::updateFormulaEnabled() {
    const bool fixed = ui->inv_chkFormula->isChecked();
    for (int t = 0; t < 3; ++t) {
        lblFixed_[t]->setEnabled(fixed);
        edtFixed_[t]->setEnabled(fixed);
    }
    ui->inv_chkDecryptor->setEnabled(fixed);
    ui->inv_edtFormula->setEnabled(!fixed);
    ui->inv_btnTest->setEnabled(!fixed);
    ui->inv_btnReset->setEnabled(!fixed);
}

void SettingsFormulaPage::resetFormula() {
    ui->inv_edtFormula->setPlainText(core_.Rules().DefaultFormula());
}

void SettingsFormulaPage::testFormula() {
    // Passes true where Check passes false, and shows whatever text SetFormula returns.
    platform_.messages->plain(
        Settings().Success->SetFormula(ui->inv_edtFormula->toPlainText(), true));
}

bool SettingsFormulaPage::Check() {
    // Cleared first so that a formula which now parses loses the mark of an earlier failure.
    MarkInvalid(ui->inv_edtFormula, false);
    bool ok = true;
    const QString message =
        Settings().Success->SetFormula(ui->inv_edtFormula->toPlainText(), false);
    if (!message.isEmpty()) {
        platform_.messages->error(message);
        MarkInvalid(ui->inv_edtFormula, true);
        ok = false;
    }
    // The fixed chances are checked with no range, and also while they are disabled.
    for (QLineEdit* edit : edtFixed_) ok = CheckNumber(edit).has_value() && ok;
    return ok;
}

void SettingsFormulaPage::Store() {
    ChanceFormula& s = *Settings().Success;
    // Inverted: a checked box means no formula.
    s.UseFormula = !ui->inv_chkFormula->isChecked();
    for (int t = 0; t < 3; ++t) s.FixedChance[t] = *ReadSettingsNumber(edtFixed_[t]->text());
    s.UseDecryptorModifier = ui->inv_chkDecryptor->isChecked();
}
