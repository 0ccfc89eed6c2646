#pragma once
// Label fitting with the label's own font.

#include <QFontMetrics>
#include <QWidget>

#include "catalogue/Vocabulary.h"

inline QString FitLabelText(const QString& text, const QWidget& label) {
    const QFontMetrics metrics = label.fontMetrics();
    return FitLabelText(text,
                        [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
}
