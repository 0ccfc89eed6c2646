/*
 * Switches locales for tests; TestLocales builds its list once, on the first call, and returns
 * that same vector on every later call.
 */
#include "support/TestLocale.h"

#include "catalogue/Vocabulary.h"

// Sets Qt's default and the program's own globals from the one locale, so the two agree.
void UseLocale(const QLocale& locale) {
    QLocale::setDefault(locale);
    InitLocaleGlobals(locale);
}

void UsePointLocale() {
    UseLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

void UseCommaLocale() {
    UseLocale(QLocale(QLocale::German, QLocale::Germany));
}

const std::vector<LocaleCase>& TestLocales() {
    static const std::vector<LocaleCase> locales = {
        {"de_DE", QLocale(QLocale::German, QLocale::Germany)},
        {"fr_FR", QLocale(QLocale::French, QLocale::France)},
        {"C", QLocale::c()},
    };
    return locales;
}
