#include "settings/SettingsNumbers.h"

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
