#pragma once
// Switches the locale globals between a point locale (en_US) and a comma locale (de_DE).

#include <QLocale>

void UsePointLocale();
void UseCommaLocale();

// Restores the point locale when it goes out of scope.
class CommaLocaleScope {
public:
    CommaLocaleScope() { UseCommaLocale(); }
    ~CommaLocaleScope() { UsePointLocale(); }
};
