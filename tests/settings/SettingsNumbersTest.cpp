// Numbers of the settings dialog: a point works as decimal mark in every locale, and the
// installation multipliers are rounded to significant digits.

#include <gtest/gtest.h>

#include "settings/SettingsNumbers.h"
#include "support/TestLocale.h"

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
    UsePointLocale();
}

TEST(SettingsNumbers, RoundingToSignificantDigits) {
    const struct {
        double value;
        int digits;
        double rounded;
        const char* twoDecimals;
    } cases[] = {
        {0.98, 1, 1.0, "1.00"},   {0.75, 2, 0.75, "0.75"},  {0.75, 1, 0.8, "0.80"},
        {0.666, 2, 0.67, "0.67"}, {0.36, 1, 0.4, "0.40"},   {1.25, 1, 1.0, "1.00"},
        {0.0, 1, 0.0, "0.00"},    {12.6, 2, 13.0, "13.00"}, {0.042, 1, 0.04, "0.04"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundToSignificant(c.value, c.digits), c.rounded) << c.value;
        EXPECT_EQ(TwoDecimalsText(RoundToSignificant(c.value, c.digits)), c.twoDecimals) << c.value;
    }
}
