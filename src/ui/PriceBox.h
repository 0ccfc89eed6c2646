#pragma once
// The price edits of the items and decryptor windows: a trailing k, M or B is written out
// at once ("2k" becomes "2000"), a point typed for the decimal comma becomes the comma,
// and the text is read with the one reader of typed numbers.

#include <QLineEdit>
#include <optional>

// The price the edit's text gives, none while it is no number (yet).
std::optional<double> ReadPriceEdit(QLineEdit* edit);

// A whole number typed into a box (blanks around it allowed); none for anything else.
std::optional<int> WholeNumber(const QString& text);

// A decimal typed into a box, a point taken for the locale's decimal separator; none for
// anything else.
std::optional<double> DecimalNumber(QString text);
