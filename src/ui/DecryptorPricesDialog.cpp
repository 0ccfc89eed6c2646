/*
 * Lets the user set decryptor prices: the list is filled from the core's listed decryptors,
 * choosing a row copies its name and price into the edit box, and typing in the box writes the
 * parsed price straight into that decryptor and redraws its price cell. The refreshing_ flag keeps
 * both handlers idle while the rows are replaced, and a finished price import refills the list.
 */
#include "ui/DecryptorPricesDialog.h"

#include <QHeaderView>

#include "catalogue/DecryptorItem.h"
#include "catalogue/PlainNumber.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "ui/AboutDialog.h"
#include "ui/DecryptorListModel.h"
#include "ui/ImportPricesDialog.h"
#include "ui/PriceBox.h"
#include "ui_DecryptorPricesDialog.h"

DecryptorPricesDialog::DecryptorPricesDialog(Vexilon& core, const Platform& platform,
                                             QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::DecryptorPricesDialog>()),
      core_(core),
      platform_(platform),
      rows_(new DecryptorListModel(this)) {
    ui->setupUi(this);
    ui->lstDecryptors->setModel(rows_);
    // Column 1 is the name column.
    ui->lstDecryptors->setColumnWidth(1, 150);
    ui->lstDecryptors->setColumnWidth(DecryptorListModel::kPriceColumn, 100);
    // Where every item can use every decryptor, the race tells nothing.
    ui->lstDecryptors->setColumnHidden(0, !core_.Rules().DecryptorsByRace());
    connect(ui->lstDecryptors->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DecryptorPricesDialog::showChosenDecryptor);
    connect(ui->edtItemPrice, &QLineEdit::textChanged, this,
            &DecryptorPricesDialog::storeTypedPrice);
    connect(ui->btnImport, &QPushButton::clicked, this, &DecryptorPricesDialog::importPrices);
    connect(ui->btnHelp, &QPushButton::clicked, this,
            [this] { OpenHelpPage(platform_, HelpPage::Decryptors); });
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);

    RefreshDecryptors();
}

DecryptorPricesDialog::~DecryptorPricesDialog() = default;

void DecryptorPricesDialog::RefreshDecryptors() {
    // Replacing the rows may move the current index; refreshing_ keeps showChosenDecryptor and
    // storeTypedPrice from acting on it halfway.
    refreshing_ = true;
    std::vector<DecryptorListRow> rows;
    for (DecryptorItem* d : core_.ListedDecryptors()) rows.push_back({d->Race, d});
    rows_->SetRows(std::move(rows));
    refreshing_ = false;
    // With no decryptors the price box is disabled and the name label keeps its last text.
    if (rows_->rowCount() == 0) {
        ui->edtItemPrice->setEnabled(false);
        return;
    }
    ui->edtItemPrice->setEnabled(true);
    ui->lstDecryptors->setCurrentIndex(rows_->index(0, 0));
    // Called directly because setCurrentIndex emits no change when the current index is already
    // the first row.
    showChosenDecryptor();
}

void DecryptorPricesDialog::showChosenDecryptor() {
    DecryptorItem* d = rows_->DecryptorAt(ui->lstDecryptors->currentIndex().row());
    // Returns while refreshing or when the current row has no decryptor, leaving the name and box
    // as they are.
    if (refreshing_ || !d) return;
    ui->lblItemName->setText(d->Name);
    // setText fires textChanged, so storeTypedPrice then reads this shown text back into the same
    // decryptor's price.
    ui->edtItemPrice->setText(PlainNumberText(d->Price));
}

void DecryptorPricesDialog::storeTypedPrice() {
    const int row = ui->lstDecryptors->currentIndex().row();
    DecryptorItem* d = rows_->DecryptorAt(row);
    // An empty box leaves the price unchanged, so clearing the box to type a new price does not
    // zero it.
    if (refreshing_ || !d || ui->edtItemPrice->text().isEmpty()) return;
    // Text that does not parse leaves the price as it was; only a parsed value is stored and its
    // cell redrawn.
    if (const std::optional<double> price = ReadPriceEdit(ui->edtItemPrice)) {
        d->Price = *price;
        rows_->PriceChanged(row);
    }
}

void DecryptorPricesDialog::importPrices() {
    CatalogueItemList selection;
    // The import gets every listed decryptor; when it finishes the callback refills the list so
    // the new prices show.
    for (const DecryptorListRow& row : rows_->Rows()) selection.push_back(row.Decryptor);
    OpenImportPrices(core_, platform_, selection, this, [this] { RefreshDecryptors(); });
}

void DecryptorPricesDialog::done(int result) {
    // The import is closed before the dialog itself closes.
    CloseImportPrices(this);
    QDialog::done(result);
}
