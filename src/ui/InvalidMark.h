#pragma once
// The red background of a control whose input a dialog refuses, and back to normal.

#include <QPalette>
#include <QWidget>

#include "ui/Colors.h"

inline void MarkInvalid(QWidget* control, bool invalid) {
    QPalette palette;  // nothing set: the control takes the normal colours again
    if (invalid) {
        palette.setColor(QPalette::Base, UiColors::Red);
        palette.setColor(QPalette::Button, UiColors::Red);  // a box without an edit field
    }
    control->setPalette(palette);
}

inline bool IsMarkedInvalid(const QWidget* control) {
    return control->palette().color(QPalette::Base) == UiColors::Red;
}
