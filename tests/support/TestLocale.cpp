#include "support/TestLocale.h"

#include "catalogue/GlobalRecordsAndEnums.h"

void UsePointLocale() {
    InitLocaleGlobals(QLocale(QLocale::English, QLocale::UnitedStates));
}
void UseCommaLocale() {
    InitLocaleGlobals(QLocale(QLocale::German, QLocale::Germany));
}
