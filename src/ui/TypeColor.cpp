/*
 * Turns a stored per-type colour value into a Qt colour and applies it to labels and list cells,
 * falling back to the default colours when the value gives none.
 */
#include "ui/TypeColor.h"

#include "settings/UserSettings.h"

std::optional<QColor> StoredColor(std::int32_t value, const QPalette& palette) {
    const auto v = static_cast<std::uint32_t>(value);
    // Red is the lowest byte: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
    if ((v >> 24) == 0) return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    if (value == clWindowText) return palette.color(QPalette::WindowText);
    return std::nullopt;
}

void SetLabelColor(QLabel& label, std::optional<std::int32_t> value) {
    const QPalette inherited = label.parentWidget() ? label.parentWidget()->palette() : QPalette();
    const std::optional<QColor> color = value ? StoredColor(*value, inherited) : std::nullopt;
    if (!color) {
        // An empty palette undoes a colour set earlier.
        label.setPalette(QPalette());
        return;
    }
    QPalette palette = inherited;
    palette.setColor(QPalette::WindowText, *color);
    label.setPalette(palette);
}

QVariant TypeForeground(const ColorSettings& colors, int itemType, const QPalette& palette) {
    const std::optional<QColor> color = StoredColor(colors.ItemTypeColor(itemType), palette);
    return color ? QVariant(*color) : QVariant();
}
