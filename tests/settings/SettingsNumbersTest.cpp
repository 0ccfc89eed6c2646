// Numbers of the settings dialog: a point works as decimal mark in every locale.

#include <gtest/gtest.h>

#include "settings/SettingsNumbers.h"
#include "support/TestLocale.h"

// Each case picks a locale, then checks two things: the text the field shows after
// PointAsDecimalSep, and the value ReadSettingsNumber parses from the typed text. For example,
// under a comma locale "1500.50" shows as "1500,50" and reads 1500.5, while "1.2.3" becomes
// "1,2,3" and reads no value.
TEST(SettingsNumbers, APointIsTheDecimalMarkInEveryLocale) {
    const struct {
        bool comma;
        const char* text;
        const char* shown;  // the field's text afterwards
        std::optional<double> value;
    } cases[] = {
        {false, "0.02", "0.02", 0.02},       {true, "0.02", "0,02", 0.02},
        {true, "0,02", "0,02", 0.02},        {true, "1500.50", "1500,50", 1500.5},
        {true, "1.5M", "1,5M", 1.5e6},       {false, "-0.1", "-0.1", -0.1},
        {false, "abc", "abc", std::nullopt}, {true, "1.2.3", "1,2,3", std::nullopt},
        {false, "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.comma)
            UseCommaLocale();
        else
            UsePointLocale();
        EXPECT_EQ(PointAsDecimalSep(c.text), c.shown) << c.text;
        EXPECT_EQ(ReadSettingsNumber(c.text), c.value) << c.text << (c.comma ? " (comma)" : "");
    }
    // Whatever locale the last case picked, tests that run after this one start from the point
    // locale.
    UsePointLocale();
}
