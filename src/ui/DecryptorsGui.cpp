#include "ui/DecryptorsGui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalogue/Decryptor.h"
#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/PlainNumber.h"
#include "core/Vexilon.h"
#include "ui/HelpGui.h"
#include "ui/ImportPricesGui.h"
#include "ui/PriceBox.h"

namespace {

constexpr int kPriceColumn = 2;

TDecryptor* RowDecryptor(const QTreeWidgetItem* row) {
    return row ? static_cast<TDecryptor*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

TfrmDecryptors::TfrmDecryptors(TVexilon& core, const Platform& platform, QWidget* parent)
    : QDialog(parent), core_(core), platform_(platform) {
    setObjectName(QStringLiteral("TfrmDecryptors"));
    setWindowTitle(QStringLiteral("Vexilon - Edit Decryptors"));
    auto* layout = new QVBoxLayout(this);

    lstDecryptors_ = new QTreeWidget(this);
    lstDecryptors_->setObjectName(QStringLiteral("lstDecryptors"));
    lstDecryptors_->setRootIsDecorated(false);
    lstDecryptors_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstDecryptors_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstDecryptors_->setHeaderLabels({QStringLiteral("Race"), QStringLiteral("Name"),
                                     QStringLiteral("Price"), QStringLiteral("Chance"),
                                     QStringLiteral("ME"), QStringLiteral("PE"),
                                     QStringLiteral("Runs")});
    lstDecryptors_->setColumnWidth(1, 150);
    lstDecryptors_->setColumnWidth(kPriceColumn, 100);
    lstDecryptors_->setMinimumWidth(520);
    connect(lstDecryptors_, &QTreeWidget::currentItemChanged, this,
            &TfrmDecryptors::lstDecryptorsChange);
    layout->addWidget(lstDecryptors_);

    auto* group = new QGroupBox(QStringLiteral("Edit decryptor properties"), this);
    group->setObjectName(QStringLiteral("gbDecryptor"));
    auto* grid = new QGridLayout(group);
    auto* lblName = new QLabel(QStringLiteral("Name:"), group);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblItemName_ = new QLabel(group);
    lblItemName_->setObjectName(QStringLiteral("lblItemName"));
    auto* lblPrice = new QLabel(QStringLiteral("Price:"), group);
    lblPrice->setObjectName(QStringLiteral("lblPrice"));
    edtItemPrice_ = new QLineEdit(group);
    edtItemPrice_->setObjectName(QStringLiteral("edtItemPrice"));
    connect(edtItemPrice_, &QLineEdit::textChanged, this, &TfrmDecryptors::edtItemPriceChange);
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(lblItemName_, 0, 1);
    grid->addWidget(lblPrice, 1, 0);
    grid->addWidget(edtItemPrice_, 1, 1);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* import =
        new QPushButton(QStringLiteral("Import decryptor prices from EVE-Central"), this);
    import->setObjectName(QStringLiteral("btnImport"));
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {import, help, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(import, &QPushButton::clicked, this, &TfrmDecryptors::btnImportClick);
    connect(help, &QPushButton::clicked, this,
            [this] { OpenHelpPage(platform_, HelpPage::Decryptors); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(buttons);

    RefreshDecryptors();
}

void TfrmDecryptors::RefreshDecryptors() {
    refreshing_ = true;
    lstDecryptors_->clear();
    const char* const races[] = {"Amarr", "Caldari", "Gallente", "Minmatar"};
    for (TRace race : {raAmarr, raCaldari, raGallente, raMinmatar}) {
        for (int n = 0; n < core_.RaceDecryptorCount(race); ++n) {
            TDecryptor* d = core_.GetRaceDecryptor(race, n);
            if (!d) continue;
            auto* row = new QTreeWidgetItem(
                lstDecryptors_, {QLatin1String(races[race]), d->Name, MoneyText(d->Price),
                                 PlainNumberText(d->Probability()), QString::number(d->ME()),
                                 QString::number(d->PE()), QString::number(d->Runs())});
            row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(d));
        }
    }
    refreshing_ = false;
    if (lstDecryptors_->topLevelItemCount() == 0) {
        edtItemPrice_->setEnabled(false);
        return;
    }
    edtItemPrice_->setEnabled(true);
    lstDecryptors_->setCurrentItem(lstDecryptors_->topLevelItem(0));
    lstDecryptorsChange();
}

void TfrmDecryptors::lstDecryptorsChange() {
    TDecryptor* d = RowDecryptor(lstDecryptors_->currentItem());
    if (refreshing_ || !d) return;
    lblItemName_->setText(d->Name);
    edtItemPrice_->setText(PlainNumberText(d->Price));
}

void TfrmDecryptors::edtItemPriceChange() {
    QTreeWidgetItem* row = lstDecryptors_->currentItem();
    TDecryptor* d = RowDecryptor(row);
    if (refreshing_ || !d || edtItemPrice_->text().isEmpty()) return;
    if (const std::optional<double> price = ReadPriceEdit(edtItemPrice_)) {
        d->Price = *price;
        row->setText(kPriceColumn, MoneyText(d->Price));
    }
}

void TfrmDecryptors::btnImportClick() {
    TNewItemsList selection;
    for (int i = 0; i < lstDecryptors_->topLevelItemCount(); ++i)
        selection.push_back(RowDecryptor(lstDecryptors_->topLevelItem(i)));
    OpenImportPrices(core_, platform_, selection, this, [this] { RefreshDecryptors(); });
}

void TfrmDecryptors::done(int result) {
    CloseImportPrices(this);
    QDialog::done(result);
}
