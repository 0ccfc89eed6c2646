#pragma once
// Numbers in the settings dialog: a point typed in any locale stands for the locale's
// decimal separator.

#include <QString>
#include <optional>

// The text with every '.' replaced by DecimalSep (the field shows this text afterwards).
QString PointAsDecimalSep(const QString& text);
// The number in a settings field after PointAsDecimalSep, read with the locale's rules;
// none for anything else.
std::optional<double> ReadSettingsNumber(const QString& text);
