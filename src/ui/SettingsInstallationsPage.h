#pragma once
// Page 5 of the settings dialog: the costs and modifiers of the copy, invention and
// manufacturing installations, and the known installations to take them from.

#include <array>
#include <memory>

#include "ui/SettingsPage.h"

class InstallationsModel;

namespace Ui {
class SettingsInstallationsPage;
}

class SettingsInstallationsPage : public SettingsPage {
    Q_OBJECT
public:
    SettingsInstallationsPage(Vexilon& core, const Platform& platform, QWidget* parent);
    ~SettingsInstallationsPage() override;
    void Fill() override;
    bool Check() override;
    void Store() override;

private slots:
    void useSelectedInstallation();

private:
    std::unique_ptr<Ui::SettingsInstallationsPage> ui;
    InstallationsModel* installations_;
    // [copy, invention, manufacture][installation cost, hourly cost, time, material]
    std::array<std::array<QLineEdit*, 4>, 3> edits_{};
};
