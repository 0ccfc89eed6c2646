/*
 * Builds the question asked when a new linked entry is added between two catalogue items for one
 * activity. The constructor fills a pending TItemAmount with the chosen item and the activity. OK
 * checks the amount and damage fields and hands that entry to the public Relation, Cancel throws
 * it away, and done() refuses to close the dialog until one of the two has run.
 */
#include "ui/AddLinkedItem.h"

#include "ui/InvalidMark.h"
#include "ui/PriceBox.h"
#include "ui_AddLinkedItem.h"

TfrmAddLinkedItem::TfrmAddLinkedItem(TActivity activity, const TNewItem& chosen,
                                     const TNewItem& edited, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmAddLinkedItem>()),
      relation_(std::make_unique<TItemAmount>()) {
    ui->setupUi(this);
    relation_->TypeID = chosen.TypeID;
    relation_->Item = const_cast<TNewItem*>(&chosen);
    relation_->Activity = activity;
    // These caption parts serve any activity other than the three tested below. Copying, for
    // example, reads "You are adding X as an item used in the copying of a Y BPO."
    QString middle = QStringLiteral(" as a result when inventing a "), ending = QStringLiteral(".");
    if (activity == acManufacturing)
        middle = QStringLiteral(" as an item used in the manufacturing of ");
    if (activity == acCopying) {
        middle = QStringLiteral(" as an item used in the copying of a ");
        ending = QStringLiteral(" BPO.");
    }
    if (activity == acInvention) middle = QStringLiteral(" as an item used in the invention of a ");
    ui->lblCaption->setText(QStringLiteral("You are adding ") + chosen.Name + middle + edited.Name +
                            ending);
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmAddLinkedItem::btnOkClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmAddLinkedItem::btnCancelClick);
}

TfrmAddLinkedItem::~TfrmAddLinkedItem() = default;

void TfrmAddLinkedItem::btnOkClick() {
    const std::optional<int> amount = WholeNumber(ui->edtAmount->text());
    const std::optional<double> damage = DecimalNumber(ui->edtDamage->text());
    // Damage is a fraction and is accepted only from 0 to 1 inclusive, so 1.5, -0.1 or text that
    // is not a number all fail.
    const bool damageOk = damage && *damage >= 0 && *damage <= 1;
    if (amount && damageOk) {
        relation_->Amount = *amount;
        relation_->Damage = *damage;
        relation_->SubjectToWaste = ui->chkWaste->isChecked();
        // After the move relation_ is empty, so Relation alone owns the entry.
        Relation = std::move(relation_);
        confirmed_ = true;
        accept();
        return;
    }
    // Each field is marked or unmarked on its own: a field that was corrected loses its mark,
    // while one still wrong keeps it.
    MarkInvalid(ui->edtAmount, !amount);
    MarkInvalid(ui->edtDamage, !damageOk);
}

void TfrmAddLinkedItem::btnCancelClick() {
    relation_.reset();
    // Setting this lets done() pass the reject() through, so the dialog closes.
    confirmed_ = true;
    reject();
}

void TfrmAddLinkedItem::done(int result) {
    // The close box does nothing before a valid OK or a Cancel.
    if (confirmed_) QDialog::done(result);
}
