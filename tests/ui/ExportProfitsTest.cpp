// File > "Export profits…" through the real main window: it writes what `vexilon-cli
// profits` prints for the same folder, for the items the window lists, to the file the
// user picks.

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

#include "core/Vexilon.h"
#include "settings/UserSettings.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"

using namespace mainfixture;

namespace {

class ExportProfitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteProgramFolder(root);
        window = std::make_unique<MainWindow>(test.platform, root.path());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        target = QDir(root.path()).filePath(QStringLiteral("out/profits.csv"));
        QDir(root.path()).mkpath(QStringLiteral("out"));
    }

    void Export(MessageButton rows, std::optional<QString> path) {
        test.messages.answers = {rows};
        test.fileDialog.answers = {std::move(path)};
        QAction* action = window->findChild<QAction*>(QStringLiteral("mnFileExportProfits"));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    QString Written() const {
        QFile file(target);
        if (!file.open(QIODevice::ReadOnly)) return QString();
        return QString::fromUtf8(file.readAll());
    }
    // The first field of every row after the header: the Tech 1 item's type ID.
    static QStringList Tech1Ids(const QString& csv) {
        QStringList ids;
        QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty()) lines.removeFirst();
        for (const QString& line : lines) ids << line.section(QLatin1Char(','), 0, 0);
        return ids;
    }

    TestPlatform test;
    TempRoot root;
    std::unique_ptr<MainWindow> window;
    QString target;
};

TEST_F(ExportProfitsTest, WritesWhatTheCommandLinePrintsForTheSameFolder) {
    const struct {
        const char* name;
        MessageButton answer;
        QStringList arguments;
        int rows;  // by hand: the listed products, times the decryptor choices of each
    } cases[] = {
        // Light Launcher I, Heavy Launcher I, Rifter (2 products), alpha Rig.
        {"one row per product", MessageButton::No, {"profits"}, 5},
        // Amarr: none + 2, Caldari: none + 1, Minmatar: none, no race: none.
        {"one row per decryptor choice",
         MessageButton::Yes,
         {"profits", "--decryptors"},
         3 + 2 + 2 * 1 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Export(c.answer, target);
        EXPECT_EQ(test.messages.boxes.size(), 1u) << test.messages.texts().join('\n').toStdString();
        test.messages.clear();
        const CliRun cli = RunCliIn(root.path(), c.arguments, &test.secrets);
        ASSERT_EQ(cli.code, 0) << cli.err.toStdString();
        const QString written = Written();
        EXPECT_EQ(written, cli.out);
        EXPECT_TRUE(written.startsWith(QStringLiteral("t1_id,t1_name,t2_id,")));
        EXPECT_EQ(Tech1Ids(written).size(), c.rows);
    }
    ASSERT_EQ(test.fileDialog.captions.size(), 2);
    EXPECT_EQ(test.fileDialog.captions[0], QStringLiteral("Export profits"));
    EXPECT_TRUE(test.fileDialog.suggestedPaths[0].endsWith(QStringLiteral("/profits.csv")));
    EXPECT_TRUE(test.fileDialog.filters[0].contains(QStringLiteral("*.csv")));
}

TEST_F(ExportProfitsTest, OnlyTheItemsTheWindowListsNow) {
    // Amarr switched off in this run only: the file on disk would still list it.
    window->Core().Settings().Settings->RaceFilter[0] = false;
    window->FillItemList();
    Export(MessageButton::No, target);
    EXPECT_EQ(Tech1Ids(Written()), (QStringList{"101", "102", "102", "103"}));
}

TEST_F(ExportProfitsTest, CancellingEitherQuestionWritesNothing) {
    Export(MessageButton::Cancel, target);
    EXPECT_TRUE(test.fileDialog.captions.isEmpty());
    Export(MessageButton::Yes, std::nullopt);
    EXPECT_EQ(test.fileDialog.captions.size(), 1);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ExportProfitsTest, AFileThatCannotBeWrittenIsReported) {
    const QString nowhere = QDir(root.path()).filePath(QStringLiteral("missing/profits.csv"));
    Export(MessageButton::No, nowhere);
    ASSERT_EQ(test.messages.boxes.size(), 2);
    EXPECT_EQ(test.messages.boxes[1].kind, MessageKind::Error);
    EXPECT_TRUE(test.messages.boxes[1].text.startsWith(QStringLiteral("Unable to write the file ") +
                                                       nowhere))
        << test.messages.boxes[1].text.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
