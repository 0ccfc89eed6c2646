// The column chooser driven through its controls: the list it opens with, the moves,
// the reset and what OK, Escape and the close box store.

#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/Columns.h"
#include "settings/UserSettings.h"
#include "support/Doubles.h"
#include "ui/ColumnsDialog.h"
#include "ui/UiHelpers.h"

namespace {

// Each test gets a fresh TestPlatform and UserSettings, and s refers into the settings' general
// block, so a test seeds columns or the sort column through s before Open and reads back through s
// what OK stored.
class ColumnsDialogTest : public ::testing::Test {
protected:
    TestPlatform tp;
    UserSettings settings{tp.platform};
    GeneralSettings& s = *settings.Settings;

    // The dialog reads the settings when it is built, so any seeding of s must come before this
    // call; showing it lets mouse clicks and key presses reach its controls.
    std::unique_ptr<ColumnsDialog> Open() {
        auto dialog = std::make_unique<ColumnsDialog>(settings, tp.platform);
        dialog->show();
        return dialog;
    }
    static QListView* List(ColumnsDialog& d) { return d.findChild<QListView*>("CheckListBox"); }
    static QStringList Captions(ColumnsDialog& d) { return ListTexts(List(d)); }
    static QStringList TickedCaptions(ColumnsDialog& d) { return TickedTexts(List(d)); }
    // ASSERT_NE inside a void helper returns only from Click, not from the test, so a missing
    // button reports its name and the test goes on.
    static void Click(ColumnsDialog& d, const char* name) {
        QAbstractButton* button = d.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Writes the check state straight into the list's model at the given row, with no mouse event.
    static void Tick(ColumnsDialog& d, int row, bool ticked) {
        List(d)->model()->setData(ListCell(List(d), row), ticked ? Qt::Checked : Qt::Unchecked,
                                  Qt::CheckStateRole);
    }
};

// With default settings Name and Invention Profit are shown, so they lead ticked; the other nine
// codes follow unticked in code order, eleven entries in all.
TEST_F(ColumnsDialogTest, OpensWithTheShownColumnsTickedFirstThenTheRestInCodeOrder) {
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Vexilon - Edit columns");
    EXPECT_EQ(d->findChild<QLabel*>("lbl1")->text(), "Select which columns to show.");
    EXPECT_EQ(d->findChild<QLabel*>("lbl2")->text(),
              "Use the up and down arrows to rearrange the columns");
    EXPECT_EQ(d->findChild<QPushButton*>("btnOK")->text(), "OK");
    EXPECT_EQ(d->findChild<QPushButton*>("btnHelp")->text(), "Help");
    EXPECT_EQ(Captions(*d), (QStringList{"Name", "Invention Profit", "ID", "Invention Type",
                                         "Datacore 1", "Datacore 2", "T2 Item 1", "T2 Item 2",
                                         "Build Cost", "Race", "Build Profit"}));
    EXPECT_EQ(TickedCaptions(*d), (QStringList{"Name", "Invention Profit"}));
}

// Each case opens a new dialog, optionally selects a row, presses one button, then checks the
// first three captions and the selected row; the selection follows the moved entry, e.g. Down on
// row 1 puts Invention Profit at row 2 and row 2 is selected.
TEST_F(ColumnsDialogTest, UpAndDownExchangeTheSelectedEntryWithItsNeighbour) {
    struct Case {
        const char* name;
        int selected;  // -1: nothing selected
        const char* button;
        QStringList firstThree;
        int selectedAfter;
    };
    const Case cases[] = {
        {"up from the second", 1, "btnUp", {"Invention Profit", "Name", "ID"}, 0},
        {"down from the first", 0, "btnDown", {"Invention Profit", "Name", "ID"}, 1},
        {"down from the second", 1, "btnDown", {"Name", "ID", "Invention Profit"}, 2},
        {"first cannot move up", 0, "btnUp", {"Name", "Invention Profit", "ID"}, 0},
        {"nothing selected, up", -1, "btnUp", {"Name", "Invention Profit", "ID"}, -1},
        {"nothing selected, down", -1, "btnDown", {"Name", "Invention Profit", "ID"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Open();
        if (c.selected >= 0) SetListCurrentRow(List(*d), c.selected);
        Click(*d, c.button);
        EXPECT_EQ(Captions(*d).mid(0, 3), c.firstThree);
        // A move never adds or drops an entry: the list keeps one entry per column code.
        EXPECT_EQ(Captions(*d).size(), kColumnCodeCount);
        const QModelIndexList selected = List(*d)->selectionModel()->selectedIndexes();
        // An empty selection maps to -1 so that the nothing-selected cases compare against the
        // same field.
        EXPECT_EQ(selected.isEmpty() ? -1 : selected.front().row(), c.selectedAfter);
    }
}

TEST_F(ColumnsDialogTest, LastEntryCannotMoveDownAndMovedEntriesKeepTheirTick) {
    auto d = Open();
    // Row 10 is the last of the eleven entries.
    SetListCurrentRow(List(*d), 10);
    Click(*d, "btnDown");
    EXPECT_EQ(Captions(*d).back(), "Build Profit");

    // "Name" (ticked) travels down past two unticked entries and keeps its tick.
    SetListCurrentRow(List(*d), 0);
    // Three presses take Name from row 0 to row 3, passing Invention Profit, ID and Invention
    // Type.
    Click(*d, "btnDown");
    Click(*d, "btnDown");
    Click(*d, "btnDown");
    EXPECT_EQ(Captions(*d).mid(0, 4),
              (QStringList{"Invention Profit", "ID", "Invention Type", "Name"}));
    EXPECT_EQ(TickedCaptions(*d), (QStringList{"Invention Profit", "Name"}));

    Click(*d, "btnOK");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The slots hold the codes of the ticked entries in list order, then zeros: Invention Profit
    // (8) before Name (2).
    EXPECT_EQ(s.MainColumns, (ColumnSlots{8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ColumnsDialogTest, OkStoresTheTickedEntriesCompactedInListOrder) {
    s.MainSortColumn = 1;
    auto d = Open();
    // Reset puts the codes in code order: ticking entries 1, 3 and 11 and unticking the
    // two defaults chooses ID, Invention Type and Build Profit.
    d->resetColumns();
    for (int row = 0; row < kColumnCodeCount; ++row)
        Tick(*d, row, row == 0 || row == 2 || row == 10);
    Click(*d, "btnOK");
    EXPECT_EQ(s.MainColumns, (ColumnSlots{1, 3, 11, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Sort column 1 is ID, which stays ticked, so it is kept.
    EXPECT_EQ(s.MainSortColumn, 1);
}

TEST_F(ColumnsDialogTest, UntickingTheSortColumnClearsIt) {
    struct Case {
        std::uint8_t sortColumn;
        int untickRow;
        std::uint8_t sortAfter;
    };
    // Default list: row 0 "Name" (2), row 1 "Invention Profit" (8).
    const Case cases[] = {{2, 0, 0}, {2, 1, 2}, {8, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sortColumn) << " row " << c.untickRow);
        // Columns and sort column are seeded again on each pass because the previous pass's OK
        // stored into s.
        s.MainColumns = {2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        s.MainSortColumn = c.sortColumn;
        auto d = Open();
        Tick(*d, c.untickRow, false);
        Click(*d, "btnOK");
        EXPECT_EQ(s.MainSortColumn, c.sortAfter);
    }
}

TEST_F(ColumnsDialogTest, ResetListsEveryCodeInOrderWithTheTwoDefaultsTicked) {
    s.MainColumns = {11, 10, 9, 1, 0, 0, 0, 0, 0, 0, 0};
    auto d = Open();
    // The seeded codes 11, 10, 9 and 1 come first, ticked, in slot order.
    ASSERT_EQ(TickedCaptions(*d), (QStringList{"Build Profit", "Race", "Build Cost", "ID"}));

    QLabel* reset = d->findChild<QLabel*>("lblReset");
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->text().contains("Reset columns"));
    // Emitting the label's link signal directly triggers the reset without clicking the text.
    emit reset->linkActivated("reset");
    EXPECT_EQ(Captions(*d),
              (QStringList{"ID", "Name", "Invention Type", "Datacore 1", "Datacore 2", "T2 Item 1",
                           "T2 Item 2", "Invention Profit", "Build Cost", "Race", "Build Profit"}));
    EXPECT_EQ(TickedCaptions(*d), (QStringList{"Name", "Invention Profit"}));
    // Nothing is stored before OK.
    EXPECT_EQ(s.MainColumns, (ColumnSlots{11, 10, 9, 1, 0, 0, 0, 0, 0, 0, 0}));
    Click(*d, "btnOK");
    // OK after a reset stores the two defaults, Name (2) and Invention Profit (8).
    EXPECT_EQ(s.MainColumns, (ColumnSlots{2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ColumnsDialogTest, EscapeStoresLikeOkButTheCloseBoxStoresNothing) {
    {
        auto d = Open();
        Tick(*d, 2, true);  // "ID"
        List(*d)->setFocus();
        // Escape on the list closes the dialog as accepted and stores the ticked ID (1) after Name
        // and Invention Profit.
        QTest::keyClick(List(*d), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(s.MainColumns, (ColumnSlots{2, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
    {
        auto d = Open();
        Tick(*d, 0, false);
        // The close box ends with Rejected and stores nothing, so s keeps the previous block's
        // value even though Name was unticked.
        d->close();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(s.MainColumns, (ColumnSlots{2, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_F(ColumnsDialogTest, HelpOpensTheColumnsPage) {
    auto d = Open();
    Click(*d, "btnHelp");
    // Help hands exactly one local file URL to the platform's desktop, shows no message box and
    // leaves the dialog open.
    ASSERT_EQ(tp.desktop.opened.size(), 1u);
    EXPECT_TRUE(tp.desktop.opened[0].isLocalFile());
    EXPECT_TRUE(tp.desktop.opened[0].toLocalFile().endsWith("/help/Columns.html"));
    EXPECT_TRUE(tp.messages.boxes.empty());
    EXPECT_TRUE(d->isVisible());
}

}  // namespace
