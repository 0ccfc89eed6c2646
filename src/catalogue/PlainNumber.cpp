/*
 * Formats a value in fixed notation with the fewest digits that read back exactly, using
 * LocaleFormat's decimal mark and no grouping.
 */
#include "catalogue/PlainNumber.h"

#include "catalogue/Vocabulary.h"

QString PlainNumberText(double value) {
    QLocale locale = LocaleFormat;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}
