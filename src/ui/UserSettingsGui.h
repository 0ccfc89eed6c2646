#pragma once
// The settings dialog: a shell over its six pages. OK checks the pages in order and stays
// on the first that fails; only when all pass are they stored. The page shown last is
// remembered in the settings.

#include <QDialog>
#include <array>
#include <memory>

#include "platform/Platform.h"

class TSettingsPage;
class TVexilon;

namespace Ui {
class TfrmUserSettings;
}

class TfrmUserSettings : public QDialog {
    Q_OBJECT
public:
    TfrmUserSettings(TVexilon& core, const Platform& platform, QWidget* parent = nullptr);
    // Stores the page shown.
    ~TfrmUserSettings() override;

    static constexpr int kPageCount = 6;

private slots:
    void btnOkClick();
    void btnCancelClick();
    void btnHelpClick();

private:
    std::unique_ptr<Ui::TfrmUserSettings> ui;
    TVexilon& core_;
    Platform platform_;
    std::array<TSettingsPage*, kPageCount> pages_{};
};
