#include "catalogue/NumberText.h"

#include <cmath>

#include "catalogue/Vocabulary.h"

namespace {

bool IsSpaceLike(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// A locale whose group separator is a space groups with any of the usual spaces.
bool IsGroupSeparator(QChar c) {
    if (c == ThousandSep) return true;
    return IsSpaceLike(ThousandSep) && IsSpaceLike(c);
}

double Multiplier(QChar c) {
    switch (c.toLower().unicode()) {
        case 'k':
            return 1e3;
        case 'm':
            return 1e6;
        case 'b':
            return 1e9;
        default:
            return 0.0;
    }
}

// Reads [sign] integer [DecimalSep fraction] where the integer part is either plain
// digits or 1-3 digits followed by groups of exactly three; writes the digits with a
// point as decimal mark to `plain`.
bool ReadPlain(const QString& text, QString* plain) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    plain->clear();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-')) plain->append(QLatin1Char('-'));
        ++i;
    }
    int digits = 0;  // digits of the current group
    int groups = 0;  // group separators seen
    bool anyDigit = false;
    for (; i < n && text[i] != DecimalSep; ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            plain->append(QChar(u'0' + c.digitValue()));
            ++digits;
            anyDigit = true;
        } else if (IsGroupSeparator(c)) {
            // The first group holds 1..3 digits, every later one exactly 3.
            if (digits == 0 || (groups == 0 ? digits > 3 : digits != 3)) return false;
            ++groups;
            digits = 0;
        } else {
            return false;
        }
    }
    if (groups > 0 && digits != 3) return false;
    if (i < n) {  // the decimal separator
        ++i;
        if (i == n) return false;
        plain->append(QLatin1Char('.'));
        for (; i < n; ++i) {
            const QChar c = text[i];
            if (!c.isDigit()) return false;
            plain->append(QChar(u'0' + c.digitValue()));
            anyDigit = true;
        }
    }
    return anyDigit;
}

// The text with the locale's minus sign as '-' and without the direction marks that
// right-to-left locales put around numbers (fa_IR writes "\u200E\u2212", ar_EG "\u061C-").
QString WithPlainSign(const QString& text) {
    QString plain = text;
    plain.remove(QChar(0x200E)).remove(QChar(0x200F)).remove(QChar(0x061C));
    plain.replace(QChar(0x2212), QLatin1Char('-'));
    return plain;
}

// The text with the other of point and comma in place of the locale's decimal separator,
// where that is the only reading it has: one such mark after a digit, and none of the
// locale's decimal separator ("12.5" in a comma locale, "46,5" in a point locale). Empty
// for any other text. It is tried only after the locale's own reading failed, so
// "12.500" in a comma locale stays a grouped 12500.
QString WithOtherDecimalMark(const QString& text) {
    if (text.contains(DecimalSep)) return {};
    qsizetype at = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('.') && c != QLatin1Char(',')) continue;
        if (at >= 0) return {};
        at = i;
    }
    if (at <= 0 || !text[at - 1].isDigit()) return {};
    QString replaced = text;
    replaced[at] = DecimalSep;
    return replaced;
}

// ReadNumberText, with or without the other decimal mark.
std::optional<double> ReadNumber(const QString& text, bool otherDecimalMark) {
    QString body = WithPlainSign(text).trimmed();
    if (body.isEmpty()) return std::nullopt;
    double factor = 1.0;
    if (const double m = Multiplier(body.back()); m > 0.0) {
        factor = m;
        body.chop(1);
        body = body.trimmed();
    }
    QString plain;
    if (!ReadPlain(body, &plain)) {
        const QString other = otherDecimalMark ? WithOtherDecimalMark(body) : QString();
        if (other.isEmpty() || !ReadPlain(other, &plain)) return std::nullopt;
    }
    bool ok = false;
    const double value = plain.toDouble(&ok) * factor;
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ReadNumberText(const QString& text) {
    return ReadNumber(text, true);
}

std::optional<double> ReadLocaleNumberText(const QString& text) {
    return ReadNumber(text, false);
}

std::optional<double> ReadMoneyText(const QString& text) {
    if (const std::optional<double> value = ReadNumberText(text)) return value;
    // Exponent notation: a mantissa, the locale's exponent mark ("E", fa_IR "×۱۰^", ar_EG
    // "اس") and a signed exponent in the locale's digits. QLocale does not read the
    // marks of all locales back.
    const QString plain = WithPlainSign(text).trimmed();
    QString mark = WithPlainSign(LocaleFormat.exponential());
    qsizetype at = mark.isEmpty() ? -1 : plain.indexOf(mark);
    if (at < 0) {
        mark = QStringLiteral("E");
        at = plain.indexOf(mark, 0, Qt::CaseInsensitive);
    }
    if (at <= 0) return std::nullopt;
    const std::optional<double> mantissa = ReadNumberText(plain.left(at));
    QString exponent = plain.mid(at + mark.size());
    int sign = 1;
    if (exponent.startsWith(QLatin1Char('+')) || exponent.startsWith(QLatin1Char('-'))) {
        sign = exponent.front() == QLatin1Char('-') ? -1 : 1;
        exponent.remove(0, 1);
    }
    if (!mantissa || exponent.isEmpty() || exponent.size() > 3) return std::nullopt;
    int power = 0;
    for (const QChar c : exponent) {
        if (!c.isDigit()) return std::nullopt;
        power = power * 10 + c.digitValue();
    }
    const double value = *mantissa * std::pow(10.0, sign * power);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

bool IsUnfinishedNumberText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+")) return true;
    const QChar last = t.back();
    const QString head = t.left(t.size() - 1);
    if (last == DecimalSep) {
        if (head.contains(DecimalSep)) return false;
        return head.isEmpty() || head == QLatin1String("-") || ReadNumberText(head).has_value();
    }
    // "46." in a locale that groups with a point: the next group may follow.
    if (IsGroupSeparator(last)) return ReadLocaleNumberText(t + QStringLiteral("000")).has_value();
    // A last group still short of its three digits: "46,500,5" on the way to "46,500,500".
    if (ReadNumberText(t)) return false;
    return ReadLocaleNumberText(t + QStringLiteral("0")) ||
           ReadLocaleNumberText(t + QStringLiteral("00"));
}
