#pragma once
// The price edits of the items and decryptor windows: a trailing k, M or B is written out
// at once ("2k" becomes "2000"), a point typed for the decimal comma becomes the comma,
// and the text is read with the one reader of typed numbers.

#include <QLineEdit>
#include <QTreeWidgetItem>
#include <optional>

class TNewItem;

// The price the edit's text gives, none while it is no number (yet).
std::optional<double> ReadPriceEdit(QLineEdit* edit);

// A whole number typed into a box (blanks around it allowed); none for anything else.
std::optional<int> WholeNumber(const QString& text);

// The item an editor's list row carries (in column 0's user data); none for no row.
TNewItem* RowItem(const QTreeWidgetItem* row);
