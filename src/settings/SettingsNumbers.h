#pragma once
// Numbers in the settings dialog: a point typed in any locale stands for the locale's
// decimal separator, and the installation list shows multipliers rounded to a number of
// significant digits.

#include <QString>
#include <optional>

// The text with every '.' replaced by DecimalSep (the field shows this text afterwards).
QString PointAsDecimalSep(const QString& text);
// The number in a settings field after PointAsDecimalSep, read with the locale's rules;
// none for anything else.
std::optional<double> ReadSettingsNumber(const QString& text);
// value rounded to `digits` significant digits (0 stays 0).
double RoundToSignificant(double value, int digits);
// value with exactly two decimals and the locale's decimal separator, without groups.
QString TwoDecimalsText(double value);
