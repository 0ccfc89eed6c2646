#pragma once
// Page 0 of the settings dialog: sales tax and broker's fee.

#include <memory>

#include "ui/SettingsPage.h"

namespace Ui {
class SettingsSalesPage;
}

class SettingsSalesPage : public SettingsPage {
    Q_OBJECT
public:
    SettingsSalesPage(Vexilon& core, const Platform& platform, QWidget* parent);
    ~SettingsSalesPage() override;
    void Fill() override;
    bool Check() override;
    void Store() override;

private slots:
    void updateTaxesEnabled();

private:
    std::unique_ptr<Ui::SettingsSalesPage> ui;
};
