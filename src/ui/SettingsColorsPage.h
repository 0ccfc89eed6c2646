#pragma once
// Page 2 of the settings dialog: the colour of each item type and the windows that use
// them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "ui/SettingsPage.h"

class ColorExamplesModel;
class QLabel;

namespace Ui {
class SettingsColorsPage;
}

class SettingsColorsPage : public SettingsPage {
    Q_OBJECT
public:
    SettingsColorsPage(Vexilon& core, const Platform& platform, QWidget* parent);
    ~SettingsColorsPage() override;
    void Fill() override;
    bool Check() override { return true; }
    void Store() override;

private:
    // The picker preset to `preset`; the chosen colour or none on cancel. A confirmed
    // choice hands the picker's custom colours to the store at once.
    std::optional<std::int32_t> PickColor(std::int32_t preset);
    void SetSlotColor(int slot, std::int32_t color);
    void pickSlotColor(int slot);
    void pickColorForAll();

    std::unique_ptr<Ui::SettingsColorsPage> ui;
    ColorExamplesModel* examplesModel_;
    std::array<QLabel*, 12> examples_{};
    std::array<std::int32_t, 12> colors_{};
};
