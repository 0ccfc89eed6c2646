#pragma once
// Page 5 of the settings dialog: the costs and modifiers of the copy, invention and
// manufacturing installations, and the known installations to take them from.

#include <array>
#include <memory>

#include "ui/SettingsPage.h"

class InstallationsModel;

namespace Ui {
class TSettingsInstallationsPage;
}

class TSettingsInstallationsPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsInstallationsPage(TVexilon& core, const Platform& platform, QWidget* parent);
    ~TSettingsInstallationsPage() override;
    void Fill() override;
    bool Check() override;
    void Store() override;

private slots:
    void ins_btnUseInstallationClick();

private:
    std::unique_ptr<Ui::TSettingsInstallationsPage> ui;
    InstallationsModel* installations_;
    // [copy, invention, manufacture][installation cost, hourly cost, time, material]
    std::array<std::array<QLineEdit*, 4>, 3> edits_{};
};
