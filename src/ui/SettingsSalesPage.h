#pragma once
// Page 0 of the settings dialog: sales tax and broker's fee.

#include <memory>

#include "ui/SettingsPage.h"

namespace Ui {
class TSettingsSalesPage;
}

class TSettingsSalesPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsSalesPage(TVexilon& core, const Platform& platform, QWidget* parent);
    ~TSettingsSalesPage() override;
    void Fill() override;
    bool Check() override;
    void Store() override;

private slots:
    void set_chkUseSalesClick();

private:
    std::unique_ptr<Ui::TSettingsSalesPage> ui;
};
