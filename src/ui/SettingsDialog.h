#pragma once
// The settings dialog: a shell over its six pages (the skills and the installations or
// facilities page as the folder's rules have them). OK checks the pages in order and stays
// on the first that fails; only when all pass are they stored. The page shown last is
// remembered in the settings.

#include <QDialog>
#include <array>
#include <memory>

#include "platform/Platform.h"

class SettingsPage;
class Vexilon;

namespace Ui {
class SettingsDialog;
}

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(Vexilon& core, const Platform& platform, QWidget* parent = nullptr);
    // Stores the page shown.
    ~SettingsDialog() override;

    static constexpr int kPageCount = 6;

private slots:
    void storeSettings();
    void discardSettings();
    void showHelp();

private:
    std::unique_ptr<Ui::SettingsDialog> ui;
    Vexilon& core_;
    Platform platform_;
    std::array<SettingsPage*, kPageCount> pages_{};
};
