#pragma once
// Numbers as people type them into price and cost boxes, read with the locale of the
// process-wide globals (DecimalSep, ThousandSep): plain ("46500000,5") or grouped as the
// program itself shows money ("46.500.000,50" in a comma locale, "46,500,000.50" in a
// point locale), with an optional trailing multiplier k, M or B in either case ("1.5M",
// "2b", "0,5k" in a comma locale). Where the locale's reading fails, the other of point
// and comma is taken for the decimal separator when the text can mean nothing else
// ("12.5" in a comma locale, "46,5" in a point locale; not "12.500" in a comma locale,
// which is the grouped 12500).

#include <QString>
#include <optional>

// Digits of any script count (fa_IR and ar_EG write their own), and so does the locale's
// minus sign.
// The value of a whole number text; none for anything else, including a text that may
// still become a number ("12," while typing) and a grouping that is not the locale's
// ("46,50,000" in a point locale).
std::optional<double> ReadNumberText(const QString& text);

// The value of a text under the locale's own rules alone: ReadNumberText without the other
// decimal mark, for telling whether a separator may start a group.
std::optional<double> ReadLocaleNumberText(const QString& text);

// The value of a text that MoneyText wrote, in any locale: grouped with two decimals or in
// exponent notation; none for other text.
std::optional<double> ReadMoneyText(const QString& text);

// True for a text that is not a number yet but may become one as typing goes on: empty,
// a sign, a number that ends with the decimal separator or with a group separator that a
// group of three digits may follow, or a last group still short of its three digits
// ("46,5" on the way to "46,500").
bool IsUnfinishedNumberText(const QString& text);
