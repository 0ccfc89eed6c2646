#pragma once
// The price edits of the items and decryptor windows: a trailing k, M or B is written out
// at once ("2k" becomes "2000"), a point typed for the decimal comma becomes the comma,
// and the text is read with the one reader of typed numbers.

#include <QLineEdit>
#include <optional>

// The price the edit's text gives, none while it is no number (yet).
std::optional<double> ReadPriceEdit(QLineEdit* edit);
