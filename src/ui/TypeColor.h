#pragma once
// Item names drawn in the colours the user chose per item type. A stored colour value
// holds red, green and blue in its low three bytes (red lowest) when its top byte is 0;
// the system colour for window text and the control's default colour are special values.

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <cstdint>
#include <optional>

// The colour a stored value stands for, nothing for the control's default colour (and
// for system colours other than window text).
std::optional<QColor> StoredColor(std::int32_t value, const QPalette& palette);

// Draws the label's text in the stored colour; with nothing to draw in, the label takes
// its parent's colours again.
void SetLabelColor(QLabel& label, std::optional<std::int32_t> value);

class ColorSettings;

// The colour of an item type's texts in a list (a QVariant holding a QColor), nothing for
// the control's default colour.
QVariant TypeForeground(const ColorSettings& colors, int itemType, const QPalette& palette);
