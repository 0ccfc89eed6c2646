/*
 * Builds the question for a new linked entry between two catalogue items for one activity. The
 * constructor prepares a pending ItemAmount that holds the chosen item and the activity.
 * storeRelation checks the typed amount and damage and moves that entry into the public Relation,
 * discardRelation drops it, and done() keeps the dialog open until one of the two has set
 * confirmed_.
 */
#include "ui/AddLinkedItemDialog.h"

#include "ui/InvalidMark.h"
#include "ui/PriceBox.h"
#include "ui_AddLinkedItemDialog.h"

AddLinkedItemDialog::AddLinkedItemDialog(ActivityCode activity, const CatalogueItem& chosen,
                                         const CatalogueItem& edited, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::AddLinkedItemDialog>()),
      relation_(std::make_unique<ItemAmount>()) {
    ui->setupUi(this);
    relation_->TypeID = chosen.TypeID;
    relation_->Item = const_cast<CatalogueItem*>(&chosen);
    relation_->Activity = activity;
    // These caption parts apply to any activity other than the three tested below. Manufacturing,
    // for example, gives "You are adding X as an item used in the manufacturing of Y."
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
    connect(ui->btnOk, &QPushButton::clicked, this, &AddLinkedItemDialog::storeRelation);
    connect(ui->btnCancel, &QPushButton::clicked, this, &AddLinkedItemDialog::discardRelation);
}

AddLinkedItemDialog::~AddLinkedItemDialog() = default;

void AddLinkedItemDialog::storeRelation() {
    const std::optional<int> amount = WholeNumber(ui->edtAmount->text());
    const std::optional<double> damage = DecimalNumber(ui->edtDamage->text());
    // Damage must be a number from 0 to 1 inclusive, so "2" or "abc" is refused.
    const bool damageOk = damage && *damage >= 0 && *damage <= 1;
    if (amount && damageOk) {
        relation_->Amount = *amount;
        relation_->Damage = *damage;
        relation_->SubjectToWaste = ui->chkWaste->isChecked();
        // The move leaves relation_ empty, so only Relation owns the entry from here on.
        Relation = std::move(relation_);
        confirmed_ = true;
        accept();
        return;
    }
    // Each field is marked according to its own result, so a field fixed since the last try is
    // unmarked again.
    MarkInvalid(ui->edtAmount, !amount);
    MarkInvalid(ui->edtDamage, !damageOk);
}

void AddLinkedItemDialog::discardRelation() {
    relation_.reset();
    // Without this flag done() would swallow the reject() and the dialog would stay open.
    confirmed_ = true;
    reject();
}

void AddLinkedItemDialog::done(int result) {
    // The close box does nothing before a valid OK or a Cancel.
    if (confirmed_) QDialog::done(result);
}
