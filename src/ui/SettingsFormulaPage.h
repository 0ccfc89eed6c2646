/*
 * Declares the formula page; its three fixed-chance labels and edits sit in arrays indexed normal,
 * ship, rig, so the page handles them in loops over that index.
 */
#pragma once
// Page 3 of the settings dialog: the invention chance formula, or fixed chances instead.

#include <array>
#include <memory>

#include "ui/SettingsPage.h"

class QLabel;

namespace Ui {
class SettingsFormulaPage;
}

class SettingsFormulaPage : public SettingsPage {
    Q_OBJECT
public:
    SettingsFormulaPage(Vexilon& core, const Platform& platform, QWidget* parent);
    ~SettingsFormulaPage() override;
    void Fill() override;
    bool Check() override;
    void Store() override;

private slots:
    void updateFormulaEnabled();
    void resetFormula();
    void testFormula();

private:
    std::unique_ptr<Ui::SettingsFormulaPage> ui;
    std::array<QLabel*, 3> lblFixed_{};
    std::array<QLineEdit*, 3> edtFixed_{};
};
