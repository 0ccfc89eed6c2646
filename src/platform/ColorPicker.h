#pragma once
// Seam for the colour picker. Colours are 32-bit values as the settings keep them:
// red in the lowest byte, then green and blue.

#include <array>
#include <cstdint>
#include <optional>

class ColorPicker {
public:
    virtual ~ColorPicker() = default;
    // Shows the picker preset to `color` with the 16 custom colours; returns the chosen
    // colour or nothing on cancel. The custom colours are updated in place.
    virtual std::optional<std::int32_t> pick(std::int32_t color,
                                             std::array<std::int32_t, 16>& customColors) = 0;
};
