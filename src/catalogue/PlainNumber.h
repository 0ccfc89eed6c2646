#pragma once
// Plain number format, as edit boxes and the About page show numbers: the shortest
// decimal text that reads back to the same value, with the locale's decimal separator
// (DecimalSep) and no thousands separators.

#include <QString>

QString PlainNumberText(double value);
