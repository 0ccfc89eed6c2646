#include "settings/SettingsNumbers.h"

#include <cmath>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/NumberText.h"

QString PointAsDecimalSep(const QString& text) {
    QString replaced = text;
    replaced.replace(QLatin1Char('.'), DecimalSep);
    return replaced;
}

std::optional<double> ReadSettingsNumber(const QString& text) {
    return ReadNumberText(PointAsDecimalSep(text).trimmed());
}

double RoundToSignificant(double value, int digits) {
    if (value == 0.0 || !std::isfinite(value)) return value;
    const int magnitude = static_cast<int>(std::ceil(std::log10(std::fabs(value))));
    const double scale = std::pow(10.0, digits - magnitude);
    return std::round(value * scale) / scale;
}

QString TwoDecimalsText(double value) {
    QString text = QString::number(value, 'f', 2);
    text.replace(QLatin1Char('.'), DecimalSep);
    return text;
}
