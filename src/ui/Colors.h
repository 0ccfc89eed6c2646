#pragma once
// The fixed colours of the windows: red for a cost, a loss, a long job and a refused
// field; green for a gain.

#include <QColor>

namespace UiColors {
inline const QColor Red(255, 0, 0);
inline const QColor Green(0, 128, 0);
}  // namespace UiColors
