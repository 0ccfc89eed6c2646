// vexilon-cli formula: the settings dialog's Test, on the command line.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogue/Vocabulary.h"
#include "formula/ChanceFormula.h"
#include "support/CliRunner.h"
#include "support/TestLocale.h"

namespace {

// The command loads nothing, so any folder will do; an empty one proves it.
CliRun RunFormula(const QStringList& args) {
    QTemporaryDir empty;
    return RunCliIn(empty.path(), QStringList{QStringLiteral("formula")} + args);
}

class CliFormulaTest : public ::testing::Test {
protected:
    // The command runs in the system locale; the suite goes on in the point locale.
    void TearDown() override { UsePointLocale(); }
};

}  // namespace

TEST_F(CliFormulaTest, PrintsTheTestReportOneLineEach) {
    const CliRun run = RunFormula({QStringLiteral("%Base% * %EncrSkill% / (%Meta% + 7)")});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, QString());
    // 0.4 x 4 / 8 in the locale the command ran in
    EXPECT_EQ(run.out, QStringLiteral("Testing formula with the following parameters: \n"
                                      "Base: 0.40\nEncrSkill: 4\nSkill1: 4\nSkill2: 4\n"
                                      "Datacore1: 2\nDatacore2: 2\nDecryptor: 1.0\nMeta: 1\n"
                                      "Chance for success: ") +
                           LocaleFormat.toString(0.2, 'f', 4) + QLatin1Char('\n'));
}

TEST_F(CliFormulaTest, TheDefaultFormulaGives04992) {
    RunFormula({QStringLiteral("1")});  // sets the locale globals as the command sees them
    const CliRun run = RunFormula({DefaultFormula()});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("Chance for success: ") +
                                 LocaleFormat.toString(0.4992, 'f', 4) + QLatin1Char('\n')))
        << run.out.toStdString();
}

TEST_F(CliFormulaTest, AParseErrorIsPrintedOnTheErrorStreamWithExitCode1) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"%Foo%", "Error at 5: \"%Foo%\" is an unknown identifier.\n"},
        {"(1", "Error: Too many opening parenthesis\n"},
        {"", "Error: No formula!\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunFormula({QString::fromLatin1(c.text)});
        EXPECT_EQ(run.code, 1) << c.text;
        EXPECT_EQ(run.out, QString()) << c.text;
        EXPECT_EQ(run.err.toStdString(), c.message);
    }
}

TEST_F(CliFormulaTest, WantsExactlyOneText) {
    EXPECT_EQ(RunFormula({}).code, 2);
    EXPECT_EQ(RunFormula({QStringLiteral("1"), QStringLiteral("+2")}).code, 2);
}
