#pragma once
// Switches the locale globals (and Qt's default locale) as start-up does for the user's
// locale: a point locale (en_US), a comma locale (de_DE), a locale that groups with a
// narrow no-break space (fr_FR) or the C locale.

#include <QLocale>
#include <string>
#include <vector>

void UseLocale(const QLocale& locale);
void UsePointLocale();
void UseCommaLocale();

// Switches to the locale; restores the point locale when it goes out of scope.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { UseLocale(locale); }
    ~LocaleScope() { UsePointLocale(); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
};

class CommaLocaleScope : public LocaleScope {
public:
    CommaLocaleScope() : LocaleScope(QLocale(QLocale::German, QLocale::Germany)) {}
};

// The locales a locale-dependent behaviour is tried under: de_DE (decimal comma, point
// groups), fr_FR (decimal comma, groups by U+202F) and C (decimal point, no groups).
struct LocaleCase {
    std::string name;
    QLocale locale;
};
const std::vector<LocaleCase>& TestLocales();
