/*
 * Reads numbers typed into settings fields, taking a point as the locale's decimal separator
 * before the locale-aware parse.
 */
#include "settings/SettingsNumbers.h"

#include "catalogue/NumberText.h"
#include "catalogue/Vocabulary.h"

QString PointAsDecimalSep(const QString& text) {
    QString replaced = text;
    replaced.replace(QLatin1Char('.'), DecimalSep);
    return replaced;
}

std::optional<double> ReadSettingsNumber(const QString& text) {
    return ReadNumberText(PointAsDecimalSep(text).trimmed());
}
