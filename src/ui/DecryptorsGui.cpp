/*
 * Shows every decryptor race by race, Amarr to Minmatar, with the price of the selected one in an
 * edit box. Choosing a row copies that decryptor's name and price into the box; typing in the box
 * stores the parsed price in the decryptor and redraws its cell. The refreshing_ flag keeps both
 * handlers idle while the rows are replaced, and a finished price import refills the list.
 */
#include "ui/DecryptorsGui.h"

#include <QHeaderView>

#include "catalogue/Decryptor.h"
#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/PlainNumber.h"
#include "core/Vexilon.h"
#include "ui/DecryptorListModel.h"
#include "ui/HelpGui.h"
#include "ui/ImportPricesGui.h"
#include "ui/PriceBox.h"
#include "ui_DecryptorsGui.h"

TfrmDecryptors::TfrmDecryptors(TVexilon& core, const Platform& platform, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmDecryptors>()),
      core_(core),
      platform_(platform),
      rows_(new DecryptorListModel(this)) {
    ui->setupUi(this);
    ui->lstDecryptors->setModel(rows_);
    // Column 1 is the name column.
    ui->lstDecryptors->setColumnWidth(1, 150);
    ui->lstDecryptors->setColumnWidth(DecryptorListModel::kPriceColumn, 100);
    connect(ui->lstDecryptors->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmDecryptors::lstDecryptorsChange);
    connect(ui->edtItemPrice, &QLineEdit::textChanged, this, &TfrmDecryptors::edtItemPriceChange);
    connect(ui->btnImport, &QPushButton::clicked, this, &TfrmDecryptors::btnImportClick);
    connect(ui->btnHelp, &QPushButton::clicked, this,
            [this] { OpenHelpPage(platform_, HelpPage::Decryptors); });
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);

    RefreshDecryptors();
}

TfrmDecryptors::~TfrmDecryptors() = default;

void TfrmDecryptors::RefreshDecryptors() {
    // While refreshing_ is set, lstDecryptorsChange and edtItemPriceChange ignore any
    // current-index or text change the new rows cause.
    refreshing_ = true;
    std::vector<DecryptorListRow> rows;
    // Rows are collected race by race in a fixed order, skipping any index for which the core
    // gives no decryptor.
    for (TRace race : {raAmarr, raCaldari, raGallente, raMinmatar})
        for (int n = 0; n < core_.RaceDecryptorCount(race); ++n)
            if (TDecryptor* d = core_.GetRaceDecryptor(race, n)) rows.push_back({race, d});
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
    lstDecryptorsChange();
}

void TfrmDecryptors::lstDecryptorsChange() {
    TDecryptor* d = rows_->DecryptorAt(ui->lstDecryptors->currentIndex().row());
    if (refreshing_ || !d) return;
    ui->lblItemName->setText(d->Name);
    // setText fires textChanged, so edtItemPriceChange then reads this shown text back into the
    // same decryptor's price.
    ui->edtItemPrice->setText(PlainNumberText(d->Price));
}

void TfrmDecryptors::edtItemPriceChange() {
    const int row = ui->lstDecryptors->currentIndex().row();
    TDecryptor* d = rows_->DecryptorAt(row);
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

void TfrmDecryptors::btnImportClick() {
    TNewItemsList selection;
    // The import gets every listed decryptor, and its callback refills the list when it finishes.
    for (const DecryptorListRow& row : rows_->Rows()) selection.push_back(row.Decryptor);
    OpenImportPrices(core_, platform_, selection, this, [this] { RefreshDecryptors(); });
}

void TfrmDecryptors::done(int result) {
    // The import is closed before the dialog itself closes.
    CloseImportPrices(this);
    QDialog::done(result);
}
