#pragma once
// Page 3 of the settings dialog: the invention chance formula, or fixed chances instead.

#include <array>
#include <memory>

#include "ui/SettingsPage.h"

class QLabel;

namespace Ui {
class TSettingsFormulaPage;
}

class TSettingsFormulaPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsFormulaPage(TVexilon& core, const Platform& platform, QWidget* parent);
    ~TSettingsFormulaPage() override;
    void Fill() override;
    bool Check() override;
    void Store() override;

private slots:
    void inv_chkFormulaClick();
    void inv_btnResetClick();
    void inv_btnTestClick();

private:
    std::unique_ptr<Ui::TSettingsFormulaPage> ui;
    std::array<QLabel*, 3> lblFixed_{};
    std::array<QLineEdit*, 3> edtFixed_{};
};
