// The chance formula: scanner messages and positions, left-to-right evaluation, the
// test report and the chance itself, in a point and a comma locale.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "catalogue/RecordFile.h"
#include "formula/ChanceFormula.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"

namespace {

// Selects the decimal separator a parameterised run uses.
enum class Sep { Point, Comma };

// Runs each test in both locales; texts are written with '.' as the decimal separator
// and localised before use.
class FormulaLocaleTest : public ::testing::TestWithParam<Sep> {
protected:
    // Only the Comma run switches locale; the Point run relies on the point locale being in force
    // already.
    void SetUp() override {
        if (GetParam() == Sep::Comma) UseCommaLocale();
    }
    // Restoring the point locale after every run keeps later tests, including the
    // non-parameterised ones, starting from points.
    void TearDown() override { UsePointLocale(); }
    // Every '.' is replaced, so "1..2" becomes "1,,2" in the comma run; use it only on formula
    // texts, never on expected report numbers that hold group separators.
    static QString L(const char* text) {
        return QString::fromUtf8(text).replace(QLatin1Char('.'), DecimalSep);
    }
    // The separator the current locale does not use, for checking that it is rejected rather than
    // converted.
    static QChar Foreign() { return DecimalSep == QLatin1Char('.') ? u',' : u'.'; }
};

// Names the two instantiations Point and Comma in test output.
INSTANTIATE_TEST_SUITE_P(Locales, FormulaLocaleTest, ::testing::Values(Sep::Point, Sep::Comma),
                         [](const auto& paramInfo) {
                             return paramInfo.param == Sep::Point ? "Point" : "Comma";
                         });

// A formula text and the value it must evaluate to.
struct ValueCase {
    const char* text;
    double value;
};

// Fresh objects show the evaluator has no operator precedence and folds strictly left to right:
// "2+3*6" is (2+3)*6 = 30, "2^3^2" is (2^3)^2 = 64, "10-2-3" is 5. Products are rounded to four
// decimals, so "1.23456*1" gives 1.2346 while "1.23456+0" keeps 1.23456. Division by zero yields
// 0, a trailing operator is ignored ("1+" is 1), and whitespace including "\n\r" is dropped
// between digits, so "1 2" reads as 12.
TEST_P(FormulaLocaleTest, EvaluatesLeftToRightWithRoundedProducts) {
    const ValueCase cases[] = {
        {"2+3*6", 30},
        {"2*3+6", 12},
        {"2^3", 8},
        {"7/0", 0},
        {"1+", 1},
        {"1 2", 12},
        {"1\n\r2", 12},
        {"1.23456*1", 1.2346},
        {"1.23456+0", 1.23456},
        {"10-2-3", 5},
        {"8/2/2", 2},
        {"2^3^2", 64},
        {"2*(3+4)", 14},
        {"((2))", 2},
        {"1+(2*(3-1))/5", 1},
        {"0.00004*1", 0},
        {"0.00005*1", 0} /* half to even */,
        {"0.00006*1", 0.0001},
        {".5+1", 1.5},
        {"5.+1", 6},
        {"0.5*0.5*0.5", 0.125},
    };
    // Each case gets its own object, so a failure in one cannot leave a formula in force for the
    // next; an empty returned string means the parse succeeded.
    for (const ValueCase& c : cases) {
        ChanceFormula success;
        const QString text = L(c.text);
        ASSERT_EQ(success.SetFormula(text, false), QString()) << c.text;
        // GetFormula must hand back the localised text exactly as given, not a normalised form.
        EXPECT_NEAR(EvaluateGroup(*success.Root, success.ParamValues), c.value, 1e-12) << c.text;
        EXPECT_EQ(success.GetFormula(), text);
    }
}

// Mixed-case spellings such as %base%, %BASE% and %Meta% must all resolve to the same slots as the
// canonical names.
TEST_P(FormulaLocaleTest, ParametersAreMatchedWithoutRegardToCase) {
    // Chance takes the type, then EncrSkill, Base, Skill1, Skill2, Datacore1, Datacore2, Decryptor
    // and Meta, as the traced comments below show.
    ChanceFormula success;
    ASSERT_EQ(success.SetFormula(QStringLiteral("%base%+%BASE%*%Meta%+%encrskill%-%SKILL1%/"
                                                "%Skill2%+%Datacore1%^%DATACORE2%-%Decryptor%"),
                                 false),
              QString());
    // (((0.4+0.4)*1+4-4)/4+2)^2-1 = 3.84, capped at 1
    EXPECT_NEAR(success.Chance(ivNormal, 4, 0.4, 4, 4, 2, 2, 1.0, 1), 1.0, 1e-12);
    // ((0.1+0.1)*1+0-0)/1+0)^1-0.5
    EXPECT_NEAR(success.Chance(ivNormal, 0, 0.1, 0, 1, 0, 1, 0.5, 1), -0.3, 1e-12);
    // Each parameter lands in its own slot: only Datacore2 differs from the call above.
    EXPECT_NEAR(success.Chance(ivNormal, 0, 0.1, 0, 1, 0, 2, 0.5, 1), -0.46, 1e-12);
}

// Pairs an input with an exact expected string; also reused for the expected chance text in the
// report test.
struct ErrorCase {
    const char* text;
    const char* message;
};

// Positions are 1-based and count raw characters, whitespace and line breaks included: in "% F
// o\no%+1" the closing '%' is character 8, yet the identifier is quoted with the whitespace
// removed. Invalid constants are reported at the character after them ("1..2" at 5, "(1..2)+1" at
// its ')'), with '.' rather than ':' after the position. Unbalanced parenthesis counts carry no
// position, while a balanced but misordered text such as "1)+(2" does.
TEST_P(FormulaLocaleTest, ReportsEachParseErrorWithItsPosition) {
    const ErrorCase cases[] = {
        {"", "Error: No formula!"},
        {"(1", "Error: Too many opening parenthesis"},
        {"1)", "Error: Too many closing parenthesis"},
        {"%Skill3%", "Error at 7: Parameter expected, but constant found."},
        {"%Foo%", "Error at 5: \"%Foo%\" is an unknown identifier."},
        {"% F o\no%+1", "Error at 8: \"%Foo%\" is an unknown identifier."},
        {"1..2", "Error at 5. \"1##2\" is not a valid constant."},
        {"(1..2)+1", "Error at 6. \"1##2\" is not a valid constant."},
        {"1..2*3", "Error at 5. \"1##2\" is not a valid constant."},
        {"1\t", "Error at 2. Invalid character."},
        {"%Ba\tse%", "Error at 4. Invalid character."},
        {"1+a", "Error at 3: Constant, opening parenthesis or parameter expected."},
        {"a", "Error at 1: Constant, opening parenthesis or parameter expected."},
        {"1\n\r+a", "Error at 5: Constant, opening parenthesis or parameter expected."},
        {"1a", "Error at 2: Constant or operator expected."},
        {"%Base%a", "Error at 7: Operator expected."},
        {"(1)x", "Error at 4: Operator expected."},
        {"%Base%1", "Error at 7: Missing operator."},
        {"(1)(2)", "Error at 4: Missing operator."},
        {"1(", "Error at 2: Missing operator."},
        {"1%", "Error at 2: Missing operator."},
        {"%Ba(", "Error at 4: Parameter expected, but parenthesis found."},
        {"%Ba)", "Error at 4: Parameter expected, but parenthesis found."},
        {"%Ba+", "Error at 4: Parameter expected, but operator found."},
        {"%Base", "Error at 6: Parameter expected, but end found."},
        {"*1",
         "Error at 1: Parameter, opening parenthesis or constant expected, but operator "
         "found."},
        {"1+-1",
         "Error at 3: Parameter, opening parenthesis or constant expected, but "
         "operator found."},
        {"1+)",
         "Error at 3: Parameter, opening parenthesis or constant expected, but closing "
         "parenthesis found."},
        // Groups without an operand, and closing parentheses without a group to close.
        {"()",
         "Error at 2: Parameter, opening parenthesis or constant expected, but closing "
         "parenthesis found."},
        {"(( ))+1",
         "Error at 4: Parameter, opening parenthesis or constant expected, but "
         "closing parenthesis found."},
        {" \n\r ", "Error: No formula!"},
        {"1)+(2", "Error at 2: Closing parenthesis without a matching opening parenthesis."},
        {"(1))+((2)", "Error at 4: Closing parenthesis without a matching opening parenthesis."},
    };
    // A failed parse must leave the previous formula (here the default) in place and the token
    // list empty.
    for (const ErrorCase& c : cases) {
        ChanceFormula success;
        const QString before = success.GetFormula();
        // '#' in the expected message stands for the locale separator, so the quoted constant
        // matches in both runs.
        EXPECT_EQ(success.SetFormula(L(c.text), false),
                  QString::fromUtf8(c.message).replace(QLatin1Char('#'), DecimalSep))
            << c.text;
        EXPECT_EQ(success.GetFormula(), before) << c.text;
        EXPECT_TRUE(success.Tokens.empty());
    }
}

// The foreign separator is not treated as a decimal point: "0,5" in the point run fails at
// position 4, one past the three-character constant, and in "1,5+1" the error falls on the '+'.
TEST_P(FormulaLocaleTest, OnlyTheLocaleSeparatorConverts) {
    ChanceFormula success;
    const QString text = QStringLiteral("0") + Foreign() + QStringLiteral("5");
    EXPECT_EQ(success.SetFormula(text, false), QStringLiteral("Error at 4. \"") + text +
                                                   QStringLiteral("\" is not a valid constant."));
    EXPECT_EQ(success.SetFormula(QStringLiteral("1") + Foreign() + QStringLiteral("5+1"), false),
              QStringLiteral("Error at 4. \"1") + Foreign() +
                  QStringLiteral("5\" is not a valid constant."));
    // Thousand separators are no part of a number either.
    EXPECT_NE(success.SetFormula(L("1") + Foreign() + QStringLiteral("000.5"), false), QString());
}

// A fresh object holds DefaultFormula, written with the locale separator. Traced: 0.4*(1+0.01*4) =
// 0.416, then (4+4)*(0.1/(5-1)) = 0.2, 0.416*1.2 = 0.4992, times Decryptor 1.0.
TEST_P(FormulaLocaleTest, DefaultFormulaReports04992) {
    ChanceFormula success;
    EXPECT_EQ(success.GetFormula(), DefaultFormula());
    EXPECT_TRUE(DefaultFormula().contains(QStringLiteral("(1+(0") + DecimalSep +
                                          QStringLiteral("01*%EncrSkill%))")));
    const QString report = success.SetFormula(DefaultFormula(), true);
    const QString lb = QStringLiteral("\n\r");
    // The test report lists the parameters with literal points in both runs and separates lines
    // with "\n\r"; only the final chance is localised.
    EXPECT_EQ(report, QStringLiteral("Testing formula with the following parameters: ") + lb +
                          "Base: 0.40" + lb + "EncrSkill: 4" + lb + "Skill1: 4" + lb + "Skill2: 4" +
                          lb + "Datacore1: 2" + lb + "Datacore2: 2" + lb + "Decryptor: 1.0" + lb +
                          "Meta: 1" + lb + "Chance for success: " + L("0.4992"));
    EXPECT_NEAR(success.Chance(ivNormal, 4, 0.4, 4, 4, 2, 2, 1.0, 1), 0.4992, 1e-12);
}

// InitLocaleGlobals must pick up U+066B as DecimalSep. No message boxes at construction means the
// default formula parsed, and "0٫25*2" must evaluate to 0.5.
TEST(SuccessFormula, LocalesWithAnArabicDecimalSeparatorReadTheirOwnNumbers) {
    // U+066B is neither a point nor a comma; the default formula is written with it.
    for (const char* name : {"fa_IR", "ar_EG", "ar_SA", "ps_AF"}) {
        InitLocaleGlobals(QLocale(QString::fromLatin1(name)));
        ASSERT_EQ(DecimalSep, QChar(0x066B)) << name;
        ScriptedMessages messages;
        ChanceFormula success(&messages);
        EXPECT_TRUE(messages.boxes.empty()) << name << messages.texts().join("\n").toStdString();
        EXPECT_NEAR(success.Chance(ivNormal, 4, 0.4, 4, 4, 2, 2, 1.0, 1), 0.4992, 1e-12) << name;
        EXPECT_EQ(success.SetFormula(QStringLiteral("0") + QChar(0x066B) + "25*2", false), "");
        EXPECT_DOUBLE_EQ(success.Chance(ivNormal, 0, 0, 0, 0, 0, 0, 1, 0), 0.5) << name;
    }
    // This test is outside the fixture, so it restores the point locale itself.
    UsePointLocale();
}

// The report caps at 1 but has no lower bound, groups thousands, and shows non-finite or subnormal
// results as 0. For example, "1/10^310" folds to 0.1^310 = 1e-310, below the normal range, so it
// shows as 0.
TEST_P(FormulaLocaleTest, TestReportFormatsTheChance) {
    const ErrorCase cases[] = {
        {"1.3", "1.0000"},     // capped at 1
        {"0-0.1", "-0.1000"},  // no lower bound
        {"0-12345.6", "-12,346.0000"},
        {"0.123456+0", "0.1235"},  // five significant digits, then four decimals
        {"(0-8)^0.5", "0.0000"},   // not a number
        {"10^400", "0.0000"},      // overflow
        {"1/10^310", "0.0000"},    // below the smallest normal number
    };
    for (const ErrorCase& c : cases) {
        ChanceFormula success;
        QString expected = QString::fromUtf8(c.message);
        // In the comma run ',' and '.' swap places, using '#' as a temporary so "-12,346.0000"
        // becomes "-12.346,0000".
        if (DecimalSep == QLatin1Char(','))
            expected.replace(QLatin1Char(','), QLatin1Char('#'))
                .replace(QLatin1Char('.'), QLatin1Char(','))
                .replace(QLatin1Char('#'), QLatin1Char('.'));
        const QString report = success.SetFormula(L(c.text), true);
        EXPECT_TRUE(report.endsWith(QStringLiteral("\n\rChance for success: ") + expected))
            << c.text << " gave " << report.toStdString();
    }
}

}  // namespace

// --- chances ------------------------------------------------------------------------------

TEST(SuccessChance, FormulaValuesAreCappedAtOneAndMustBeFinite) {
    // "0-10^400" folds to (-10)^400, which overflows to positive infinity and so yields 0 like
    // "10^400"; exactly 1 stays 1.
    const ValueCase cases[] = {
        {"1.3", 1.0},       {"1", 1.0},      {"0-0.1", -0.1},   {"0.7", 0.7},
        {"(0-8)^0.5", 0.0}, {"10^400", 0.0}, {"0-10^400", 0.0},
    };
    for (const ValueCase& c : cases) {
        ChanceFormula success;
        ASSERT_EQ(success.SetFormula(QString::fromLatin1(c.text), false), QString()) << c.text;
        // None of these formulas uses a parameter, so the arguments do not matter.
        EXPECT_DOUBLE_EQ(success.Chance(ivNormal, 0, 0, 0, 0, 0, 0, 1, 0), c.value) << c.text;
    }
}

// With UseFormula off, the chance is FixedChance for the type, times the decryptor only when
// UseDecryptorModifier is set. The expectations imply defaults of 0.4 normal, 0.2 ship and 0.3 rig
// (0.2*1.2 = 0.24, 0.3*0.5 = 0.15). ivNone gives 0, 0.4*3 = 1.2 is capped at 1, and an infinite
// decryptor yields 0.
TEST(SuccessChance, FixedChancesByInventionType) {
    struct Case {
        InventionTypeCode type;
        bool useDecryptor;
        double decryptor;
        double chance;
    } cases[] = {
        {ivShip, true, 1.2, 0.24},
        {ivShip, false, 1.2, 0.2},
        {ivNormal, false, 0.6, 0.4},
        {ivRig, true, 0.5, 0.15},
        {ivNone, true, 1.2, 0.0},
        {ivNormal, true, 3.0, 1.0},
        {ivNormal, true, std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const Case& c : cases) {
        ChanceFormula success;
        success.UseFormula = false;
        success.UseDecryptorModifier = c.useDecryptor;
        EXPECT_NEAR(success.Chance(c.type, 5, 0.9, 5, 5, 1, 1, c.decryptor, 4), c.chance, 1e-12)
            << int(c.type) << " " << c.decryptor;
    }
}

// Valid false forces 0 even though a formula is held.
TEST(SuccessChance, WithoutAParsedFormulaIsZero) {
    ChanceFormula success;
    success.Valid = false;
    EXPECT_EQ(success.Chance(ivNormal, 4, 0.4, 4, 4, 2, 2, 1.0, 1), 0.0);
}

// With test on, a failing parse still returns the error, reports false through the out flag, and
// keeps the old formula, its evaluation (0.25*3 = 0.75) and Valid.
TEST(SuccessFormula, AFailedParseKeepsTheFormulaInForce) {
    ChanceFormula success;
    ASSERT_EQ(success.SetFormula(QStringLiteral("%Base%*3"), false), QString());
    bool parsed = true;
    EXPECT_EQ(success.SetFormula(QStringLiteral("%Base%*(2"), true, &parsed),
              QStringLiteral("Error: Too many opening parenthesis"));
    EXPECT_FALSE(parsed);
    EXPECT_EQ(success.GetFormula(), QStringLiteral("%Base%*3"));
    EXPECT_NEAR(success.Chance(ivNormal, 0, 0.25, 0, 0, 0, 0, 1, 0), 0.75, 1e-12);
    EXPECT_TRUE(success.Valid);
}

// A successful test both reports and applies the formula: the report uses Decryptor 1.0 (0.5), and
// the later call with 1.5 gives 0.75.
TEST(SuccessFormula, ASuccessfulTestPutsTheFormulaInForce) {
    ChanceFormula success;
    const QString report = success.SetFormula(QStringLiteral("%Decryptor%/2"), true);
    EXPECT_TRUE(report.startsWith(QStringLiteral("Testing formula")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("Chance for success: 0.5000")));
    EXPECT_EQ(success.GetFormula(), QStringLiteral("%Decryptor%/2"));
    EXPECT_NEAR(success.Chance(ivNormal, 0, 0, 0, 0, 0, 0, 1.5, 0), 0.75, 1e-12);
}

// The text is 1 + 140*2 + 4 = 285 characters. Only the first 255 are kept for display, yet the
// trailing "+0.5", which lies past that cut, still counts.
TEST(SuccessFormula, ALongFormulaIsKeptCutButEvaluatedInFull) {
    ChanceFormula success;
    QString text = QStringLiteral("0");
    for (int i = 0; i < 140; ++i) text += QStringLiteral("+0");
    text += QStringLiteral("+0.5");
    ASSERT_GT(text.size(), 255);
    ASSERT_EQ(success.SetFormula(text, false), QString());
    EXPECT_EQ(success.GetFormula(), text.left(255));
    EXPECT_NEAR(success.Chance(ivNormal, 0, 0, 0, 0, 0, 0, 1, 0), 0.5, 1e-12);
}

// --- the formula section of the settings file ----------------------------------------------

namespace {
// Builds the 288-byte settings record: the formula string at offset 0 (read back with
// shortString(0, 255)), the two flags as bytes at 256 and 257, and the normal, ship and rig fixed
// chances as doubles at 264, 272 and 280. Bytes 258 to 263 stay zero.
QByteArray FormulaSection(const QString& formula, bool useFormula, bool useDecryptor, double normal,
                          double ship, double rig) {
    return Bytes(288)
        .str(0, formula)
        .u8(256, useFormula)
        .u8(257, useDecryptor)
        .f64(264, normal)
        .f64(272, ship)
        .f64(280, rig);
}
}  // namespace

// Saving right after loading must reproduce the section byte for byte.
TEST(SuccessRecord, LoadsAndSavesTheFormulaSection) {
    const QByteArray section =
        FormulaSection(QStringLiteral("%Base%*2"), false, true, 0.5, 0.25, 0.125);
    ScriptedMessages messages;
    ChanceFormula success(&messages);
    ASSERT_TRUE(success.LoadFromRecord(RecordView(section)));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(success.GetFormula(), QStringLiteral("%Base%*2"));
    EXPECT_FALSE(success.UseFormula);
    EXPECT_TRUE(success.UseDecryptorModifier);
    EXPECT_EQ(success.FixedChance[ivShip], 0.25);
    EXPECT_EQ(success.SaveToRecord(), section);
}

// A stored formula that fails to parse yields one error box: the parse message plus a reset note
// joined by "\n\r\n\r". The default formula is then put in force.
TEST(SuccessRecord, AStoredFormulaThatDoesNotParseIsReportedAndReset) {
    ScriptedMessages messages;
    ChanceFormula success(&messages);
    ASSERT_TRUE(success.LoadFromRecord(
        RecordView(FormulaSection(QStringLiteral("%Foo%"), true, false, 0.1, 0.2, 0.3))));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.boxes[0].text,
              QStringLiteral("Error at 5: \"%Foo%\" is an unknown identifier.\n\r\n\rThe invention "
                             "formula was reset to the default formula."));
    EXPECT_EQ(success.GetFormula(), DefaultFormula());
    EXPECT_EQ(success.FixedChance[ivNormal], 0.1);  // the rest of the section still loads
    EXPECT_NEAR(success.Chance(ivNormal, 4, 0.4, 4, 4, 2, 2, 1.0, 1), 0.4992, 1e-12);
}

// One byte short of 288 is rejected, and the default formula stays untouched.
TEST(SuccessRecord, RefusesARecordOfTheWrongSize) {
    ChanceFormula success;
    EXPECT_FALSE(success.LoadFromRecord(RecordView(QByteArray(287, '\0'))));
    EXPECT_EQ(success.GetFormula(), DefaultFormula());
}

TEST(SuccessRecord, TheStoredFormulaMeansTheSameInEveryLocale) {
    // The file holds decimal points; a file written by an older version in a comma
    // locale holds commas. Either reads in every locale, shown with the locale's own
    // separator, and is written back with points.
    const QString written = QStringLiteral("%Base%*1.5+0.25");
    // ar_EG's decimal separator (U+066B) has no place in a Latin-1 field.
    std::vector<LocaleCase> locales = TestLocales();
    // Added beside the usual test locales to cover a separator that is neither a point nor a
    // comma.
    locales.push_back({"ar_EG", QLocale(QStringLiteral("ar_EG"))});
    for (const QString& stored : {written, QStringLiteral("%Base%*1,5+0,25")}) {
        for (const LocaleCase& locale : locales) {
            SCOPED_TRACE(stored.toStdString() + " in " + locale.name);
            // The scope restores the previous locale when each iteration ends.
            const LocaleScope scope(locale.locale);
            ScriptedMessages messages;
            ChanceFormula success(&messages);
            ASSERT_TRUE(success.LoadFromRecord(
                RecordView(FormulaSection(stored, true, false, 0.4, 0.2, 0.3))));
            EXPECT_TRUE(messages.boxes.empty()) << messages.texts().join("\n").toStdString();
            EXPECT_EQ(success.GetFormula(), QStringLiteral("%Base%*1") + DecimalSep +
                                                QStringLiteral("5+0") + DecimalSep +
                                                QStringLiteral("25"));
            // 0.4 x 1.5 + 0.25
            EXPECT_NEAR(success.Chance(ivNormal, 0, 0.4, 0, 0, 0, 0, 1, 0), 0.85, 1e-12);
            // Whatever separator was stored or is shown, saving writes points.
            EXPECT_EQ(success.SaveToRecord(), FormulaSection(written, true, false, 0.4, 0.2, 0.3));
        }
    }
}

// Saving the default formula in any test locale writes the same point-and-space text, and loading
// it in any locale gives that locale's DefaultFormula and 0.4992.
TEST(SuccessRecord, TheDefaultFormulaWrittenInOneLocaleReadsInAnother) {
    const QString stored = QStringLiteral(
        "%Base% * (1+(0.01*%EncrSkill%)) * (1+((%Skill1% + %Skill2%) * (0.1 / (5 "
        "- %Meta%)))) * %Decryptor%");
    for (const LocaleCase& writer : TestLocales()) {
        QByteArray section;
        {
            const LocaleScope scope(writer.locale);
            // The writer's scope ends before reading, so each reader locale is set from a restored
            // state.
            section = ChanceFormula().SaveToRecord();
        }
        EXPECT_EQ(RecordView(section).shortString(0, 255), stored) << writer.name;
        for (const LocaleCase& reader : TestLocales()) {
            SCOPED_TRACE(writer.name + " to " + reader.name);
            const LocaleScope scope(reader.locale);
            ScriptedMessages messages;
            ChanceFormula success(&messages);
            ASSERT_TRUE(success.LoadFromRecord(RecordView(section)));
            EXPECT_TRUE(messages.boxes.empty()) << messages.texts().join("\n").toStdString();
            EXPECT_EQ(success.GetFormula(), DefaultFormula());
            EXPECT_NEAR(success.Chance(ivNormal, 4, 0.4, 4, 4, 2, 2, 1.0, 1), 0.4992, 1e-12);
        }
    }
}
