/*
 * Builds the bytes of a default settings file with the Bytes builder. A version double sits at
 * offset 0, then sections follow at fixed offsets for settings, defaults, colors, formula and
 * installations. Every byte not set explicitly stays zero in the 1284-byte buffer.
 */
#include "support/Fixtures.h"

#include "catalogue/Vocabulary.h"

QByteArray DefaultSettingsFileBytes() {
    constexpr int settings = 8, defaults = 264, colors = 384, formula = 776, installations = 1188;
    Bytes b(1284);
    b.f64(0, 0.43);
    const int o = settings;
    b.u8(o, 1)
        .f64(o + 8, 0.01)
        .f64(o + 16, 0.01)
        .i32(o + 24, 100)
        .i32(o + 28, 100)
        .i32(o + 32, 813)
        .i32(o + 36, 671)
        .u8(o + 40, 2)
        .u8(o + 41, 8)
        .u8(o + 51, 2)
        .u8(o + 52, 1)
        .i32(o + 56, 1)
        .u8(o + 60, 1);
    for (int k = 0; k < 17; ++k) b.u8(o + 61 + k, 1);  // item-type and race filters
    b.i32(o + 80, 7)
        .i32(o + 84, 1)
        .u8(o + 88, 1)
        .i32(o + 92, 1)
        .u8(o + 96, 1)
        .i32(o + 100, 1)
        .u8(o + 104, 1)
        .u8(o + 120, 1);
    // Each of the three groups at offsets 0, 36 and 76 of the defaults block gets four consecutive
    // -1 values; for example, group 36 fills defaults+36, +40, +44 and +48.
    for (int g : {0, 36, 76})
        for (int r = 0; r < 4; ++r) b.i32(defaults + g + 4 * r, -1);
    b.i32(defaults + 16, 300)
        .u8(defaults + 20, 1)
        .i32(defaults + 52, 1)
        .i32(defaults + 92, 1000)
        .u8(defaults + 96, 1);
    b.u8(colors, 1).u8(colors + 1, 1).u8(colors + 2, 1);
    for (int k = 0; k < 13; ++k) b.i32(colors + 4 + 4 * k, std::int32_t(0xFF000008u));
    // Writes sixteen length-prefixed strings 21 bytes apart, so each slot holds a length byte and
    // up to 20 characters. ColorA=000000 uses 13 of them, and the last slot ends before the
    // formula offset.
    for (int k = 0; k < 16; ++k) b.str(colors + 56 + 21 * k, QStringLiteral("ColorA=000000"));
    const QString defaultFormula = QStringLiteral(
        "%Base% * (1+(0.01*%EncrSkill%)) * (1+((%Skill1% + %Skill2%) * (0.1 / (5 - %Meta%)))) "
        "* %Decryptor%");
    b.str(formula, defaultFormula)
        .u8(formula + 256, 1)
        .f64(formula + 264, 0.4)
        .f64(formula + 272, 0.2)
        .f64(formula + 280, 0.3);
    for (int a = 0; a < 3; ++a)
        b.f64(installations + 32 * a, 1000)
            .f64(installations + 32 * a + 8, 333)
            .f64(installations + 32 * a + 16, 1.0)
            .f64(installations + 32 * a + 24, 1.0);
    return b;
}
