/*
 * Loads the tax switch and the two rates from the general settings, checks each rate as a number
 * from 0 to 1, and writes all three back on Store.
 */
#include "ui/SettingsSalesPage.h"

#include "catalogue/PlainNumber.h"
#include "settings/SettingsNumbers.h"
#include "settings/UserSettings.h"
#include "ui_SettingsSalesPage.h"

SettingsSalesPage::SettingsSalesPage(Vexilon& core, const Platform& platform, QWidget* parent)
    : SettingsPage(core, platform, parent), ui(std::make_unique<Ui::SettingsSalesPage>()) {
    ui->setupUi(this);
    connect(ui->set_chkUseSales, &QCheckBox::toggled, this, &SettingsSalesPage::updateTaxesEnabled);
}

SettingsSalesPage::~SettingsSalesPage() = default;

void SettingsSalesPage::Fill() {
    const GeneralSettings& s = *Settings().Settings;
    ui->set_chkUseSales->setChecked(s.UseTaxes);
    // setChecked emits toggled only when the state changes, so the enabled state is set here
    // directly for the case where the box already matched.
    updateTaxesEnabled();
    ui->set_edtSalesTax->setText(PlainNumberText(s.SalesTax));
    ui->set_edtBrokersFee->setText(PlainNumberText(s.BrokersFee));
}

void SettingsSalesPage::updateTaxesEnabled() {
    const bool on = ui->set_chkUseSales->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ui->set_lblSalesTax), static_cast<QWidget*>(ui->set_lblBrokersFee),
          static_cast<QWidget*>(ui->set_edtSalesTax), static_cast<QWidget*>(ui->set_edtBrokersFee)})
        w->setEnabled(on);
}

bool SettingsSalesPage::Check() {
    // Both checks run into separate variables, not joined with &&, so each bad field is painted
    // red even when the first one fails.
    const bool tax = CheckNumber(ui->set_edtSalesTax, 0.0, 1.0).has_value();
    const bool fee = CheckNumber(ui->set_edtBrokersFee, 0.0, 1.0).has_value();
    return tax && fee;
}

void SettingsSalesPage::Store() {
    GeneralSettings& s = *Settings().Settings;
    s.UseTaxes = ui->set_chkUseSales->isChecked();
    // The dereference relies on Check having already accepted this text, since Store runs only
    // after every page passed.
    s.SalesTax = *ReadSettingsNumber(ui->set_edtSalesTax->text());
    s.BrokersFee = *ReadSettingsNumber(ui->set_edtBrokersFee->text());
}
