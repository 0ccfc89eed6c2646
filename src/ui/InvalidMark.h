#pragma once
// The red background of a control whose input a dialog refuses, and back to normal.

#include <QColor>
#include <QPalette>
#include <QWidget>

inline const QColor kInvalidColor(255, 0, 0);

inline void MarkInvalid(QWidget* control, bool invalid) {
    QPalette palette;  // nothing set: the control takes the normal colours again
    if (invalid) {
        palette.setColor(QPalette::Base, kInvalidColor);
        palette.setColor(QPalette::Button, kInvalidColor);  // a box without an edit field
    }
    control->setPalette(palette);
}

inline bool IsMarkedInvalid(const QWidget* control) {
    return control->palette().color(QPalette::Base) == kInvalidColor;
}
