#include "ui/SettingsSalesPage.h"

#include "catalogue/PlainNumber.h"
#include "settings/SettingsNumbers.h"
#include "settings/UserSettings.h"
#include "ui_SettingsSalesPage.h"

TSettingsSalesPage::TSettingsSalesPage(TVexilon& core, const Platform& platform, QWidget* parent)
    : TSettingsPage(core, platform, parent), ui(std::make_unique<Ui::TSettingsSalesPage>()) {
    ui->setupUi(this);
    connect(ui->set_chkUseSales, &QCheckBox::toggled, this,
            &TSettingsSalesPage::set_chkUseSalesClick);
}

TSettingsSalesPage::~TSettingsSalesPage() = default;

void TSettingsSalesPage::Fill() {
    const TSettings& s = *Settings().Settings;
    ui->set_chkUseSales->setChecked(s.UseTaxes);
    set_chkUseSalesClick();
    ui->set_edtSalesTax->setText(PlainNumberText(s.SalesTax));
    ui->set_edtBrokersFee->setText(PlainNumberText(s.BrokersFee));
}

void TSettingsSalesPage::set_chkUseSalesClick() {
    const bool on = ui->set_chkUseSales->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ui->set_lblSalesTax), static_cast<QWidget*>(ui->set_lblBrokersFee),
          static_cast<QWidget*>(ui->set_edtSalesTax), static_cast<QWidget*>(ui->set_edtBrokersFee)})
        w->setEnabled(on);
}

bool TSettingsSalesPage::Check() {
    const bool tax = CheckNumber(ui->set_edtSalesTax, 0.0, 1.0).has_value();
    const bool fee = CheckNumber(ui->set_edtBrokersFee, 0.0, 1.0).has_value();
    return tax && fee;
}

void TSettingsSalesPage::Store() {
    TSettings& s = *Settings().Settings;
    s.UseTaxes = ui->set_chkUseSales->isChecked();
    s.SalesTax = *ReadSettingsNumber(ui->set_edtSalesTax->text());
    s.BrokersFee = *ReadSettingsNumber(ui->set_edtBrokersFee->text());
}
