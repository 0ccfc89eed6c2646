/*
 * Reads numbers typed into edit boxes. The price edit first has its shorthand written out in place
 * and is then read with the shared number reader. Whole numbers are parsed as trimmed integers,
 * and decimals are parsed through the locale's format after any point becomes its separator.
 */
#include "ui/PriceBox.h"

#include <QSignalBlocker>
#include <algorithm>

#include "catalogue/NumberText.h"
#include "catalogue/Vocabulary.h"

std::optional<double> ReadPriceEdit(QLineEdit* edit) {
    const QString typed = edit->text();
    const QString expanded = ExpandNumberShorthand(typed);
    if (expanded != typed) {
        // The caret keeps its distance from the end, so typing goes on after the zeros.
        const int fromEnd = static_cast<int>(typed.size()) - edit->cursorPosition();
        // The rewrite emits no text-change signal of its own, so the edit's listeners see only
        // what was typed.
        const QSignalBlocker block(edit);
        edit->setText(expanded);
        // The clamp keeps the caret at 0 or beyond when the new text is shorter than the old
        // distance from the end.
        edit->setCursorPosition(std::max(0, static_cast<int>(expanded.size()) - fromEnd));
    }
    return ReadNumberText(expanded);
}

std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    // Fractions, stray text and values outside int make ok false.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<double> DecimalNumber(QString text) {
    // Where the point is already the separator, this changes nothing.
    text.replace(QLatin1Char('.'), DecimalSep);
    bool ok = false;
    const double value = LocaleFormat.toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return value;
}
