#include "support/TestLocale.h"

#include "core/GlobalRecordsAndEnums.h"

void UsePointLocale() { InitLocaleGlobals(QLocale(QLocale::English, QLocale::UnitedStates)); }
void UseCommaLocale() { InitLocaleGlobals(QLocale(QLocale::German, QLocale::Germany)); }
