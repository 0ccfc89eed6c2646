// The results windows driven through their controls on the main window's program folder
// with a results log laid out byte by byte: the list with its tallies, sorting and
// summary, the add-result, add-configuration and remove-results dialogs, and the menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "calc/InventionCalculation.h"
#include "catalogue/ItemCategory.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/Vocabulary.h"
#include "core/ItemFilter.h"
#include "core/ResultsLog.h"
#include "core/Vexilon.h"
#include "formula/ChanceFormula.h"
#include "settings/UserSettings.h"
#include "support/Doubles.h"
#include "support/ResultsBytes.h"
#include "support/TestLocale.h"
#include "ui/AddConfigurationDialog.h"
#include "ui/AddResultDialog.h"
#include "ui/InvalidMark.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"
#include "ui/ResultsWindow.h"
#include "ui/UiHelpers.h"
#include "ui/WindowKeeper.h"

using namespace mainfixture;

namespace {

// Location IDs for the two invention labs and the factory, plus the decryptor family ID that the
// add-configuration dialog shows as "Process".
constexpr std::int32_t kLabA = 30, kLabB = 31, kFactory = 40, kProcess = 1;

// Writes all successes before all failures for one item and configuration, each with the same
// 45000.0 value.
QByteArray Many(std::int32_t typeId, std::int32_t configuration, int successes, int failures) {
    QByteArray bytes;
    for (int i = 0; i < successes; ++i) bytes += ResultBytes(typeId, configuration, true, 45000.0);
    for (int i = 0; i < failures; ++i) bytes += ResultBytes(typeId, configuration, false, 45000.0);
    return bytes;
}

// "Beta" (ID 0): no decryptor, meta 1, 10 runs, Lab A; "alpha" (ID 1): Process, max runs,
// Lab B; "gamma" (ID 2) without results. Heavy Launcher II: 3 of 10 under Beta. Light
// Launcher II: 9 of 100 under alpha, then 1 of 10 under Beta. Tritanium (no Tech 1 item
// yields it): one failure under Beta.
QByteArray LogFile() {
    // ConfigurationBytes takes its arguments as name, ID, decryptor family (-1 for none), meta
    // level, max runs, runs, ME, PE and location; the summary test reads Beta's fields back in
    // that order.
    return ResultsFile(3, ConfigurationBytes("Beta", 0, -1, 1, false, 10, -2, 3, kLabA) +
                              ConfigurationBytes("alpha", 1, kProcess, 0, true, 0, 0, 0, kLabB) +
                              ConfigurationBytes("gamma", 2, -1, 0, false, 1, 0, 0, kLabA) +
                              Many(kHeavyLauncherII, 0, 3, 7) + Many(kLightLauncherII, 1, 9, 91) +
                              Many(kLightLauncherII, 0, 1, 9) + Many(kTritanium, 0, 0, 1));
}

QByteArray Locations(bool withLabs) {
    // Lab A and Lab B are invention locations and Factory a manufacturing one; without the labs
    // only the factory is written.
    QByteArray bytes = VersionBytes(0.41);
    if (withLabs)
        bytes += LocationRecordBytes("Lab A", kLabA, 1.0, 1.0, acInvention) +
                 LocationRecordBytes("Lab B", kLabB, 1.0, 1.0, acInvention);
    return bytes + LocationRecordBytes("Factory", kFactory, 1.0, 1.0, acManufacturing);
}

// Runs `inside` on the modal dialog the next action opens.
void WhenModal(std::function<void(QDialog*)> inside) {
    // singleShot(0) fires from the event loop that the modal dialog's exec runs, so WhenModal must
    // be called before the click that opens the dialog; a failed ASSERT leaves only the lambda.
    QTimer::singleShot(0, [inside] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        inside(modal);
    });
}

QStringList Column(const QTreeView* list, int column) {
    return ListColumn(list, column);
}

void SelectRow(QAbstractItemView* list, const QString& caption) {
    // The caption must match exactly one row of the first column, or selecting by caption would be
    // ambiguous.
    ASSERT_EQ(ListColumn(list, 0).count(caption), 1) << caption.toStdString();
    SetListCurrentRow(list, ListRowOf(list, caption));
}

void ClickHeader(QTreeView* list, int column) {
    QHeaderView* header = list->header();
    // Aims at the middle of the header section in viewport coordinates, so the click lands on that
    // column wherever it is placed.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// As the system delivers a double click: press, release, a second press and the double
// click itself.
void DoubleClick(QWidget* widget, const QPoint& at) {
    // The first click gives press and release; the second press is followed by the double-click
    // event, then the last release.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void Type(QDialog* dialog, const char* edit, const QString& text) {
    QLineEdit* box = dialog->findChild<QLineEdit*>(edit);
    ASSERT_NE(box, nullptr) << edit;
    // setText sets the value without key events, so QLineEdit emits textChanged but not
    // textEdited.
    box->setText(text);
}

class ResultsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Point locale so decimals render with "." as in the expected strings; the files are
        // written before any core reads them.
        UsePointLocale();
        WriteProgramFolder(root);
        root.write("res/Locations.dat", Locations(true));
        root.write("user/InventionResults.dat", LogFile());
    }

    Vexilon& Core() {
        // The core is built on first use, so a test can rewrite files such as the locations before
        // any of them is read.
        if (!core) {
            core = std::make_unique<Vexilon>(test.platform, root.path());
            // A formula worked by hand: base x decryptor x (1 + meta).
            core->Settings().Success->SetFormula("%Base% * %Decryptor% * (1 + %Meta%)", false);
            // The filter is loaded from the same core after the formula is set.
            filter.LoadFilter(*core, core->Msg());
        }
        return *core;
    }

    ResultsWindow& OpenResults() {
        // Assigning the pointer destroys any earlier window, so each round of the sorting loop
        // opens a fresh window that reads the current settings.
        results = std::make_unique<ResultsWindow>(Core(), filter, test.platform);
        results->show();
        // Waits until the window is exposed, so clicks and visual rectangles use real positions.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(results.get()));
        return *results;
    }

    template <typename T = QWidget>
    T* In(QWidget* window, const char* name) {
        return FindNamed<T>(window, name);
    }
    QTreeView* Items() { return In<QTreeView>(results.get(), "lstItems"); }
    QTreeView* Configurations() { return In<QTreeView>(results.get(), "lstConfigurations"); }
    QString Summary(const char* label) { return In<QLabel>(results.get(), label)->text(); }
    GeneralSettings& Settings() { return *Core().Settings().Settings; }

    TestPlatform test;
    TempRoot root;
    std::unique_ptr<Vexilon> core;
    ItemFilter filter;
    // Declared last, so it is destroyed first, before the filter and core it was built from.
    std::unique_ptr<ResultsWindow> results;
};

}  // namespace

// --- the results list ----------------------------------------------------------------------

TEST_F(ResultsWindowTest, ListsTheItemsWithResultsByName) {
    OpenResults();
    EXPECT_EQ(results->windowTitle(), "Vexilon - Invention results");
    // Items are listed by name; Tritanium appears even though it has only one failure.
    EXPECT_EQ(Column(Items(), 0),
              (QStringList{"Heavy Launcher II", "Light Launcher II", "Tritanium"}));
    // No item is current yet, so there are no configuration rows.
    EXPECT_EQ(ListRowCount(Configurations()), 0);
    EXPECT_FALSE(In<QPushButton>(results.get(), "btnApplyFilter")->isChecked());
}

TEST_F(ResultsWindowTest, TalliesAnItemAndSummarisesTheSelectedConfiguration) {
    OpenResults();
    SelectRow(Items(), "Heavy Launcher II");
    EXPECT_EQ(Column(Configurations(), 0), QStringList{"Beta"});
    EXPECT_EQ(Column(Configurations(), 1), QStringList{"10"});
    // Heavy Launcher II under Beta: 3 of 10 = 30.00.
    EXPECT_EQ(Column(Configurations(), 2), QStringList{"30.00"});
    SelectRow(Configurations(), "Beta");
    const struct {
        const char* label;
        QString text;
    } rows[] = {
        {"lblResultItem", "Heavy Launcher II"},
        {"lblResultConfiguration", "Beta"},
        {"lblResultDecryptor", "No decryptor"},
        {"lblResultMetaLevel", "1"},
        {"lblResultBPCMaxRuns", "False"},
        {"lblResultBPCRuns", "10"},
        {"lblResultBPCME", "-2"},
        {"lblResultBPCPE", "3"},
        {"lblResultLocation", "Lab A"},
        {"lblResultAmount", "10"},
        {"lblResultSuccesses", "3"},
        {"lblResultFailures", "7"},
        {"lblResultSuccessPercentage", "30.00%"},
        // 0.4 x 1 x (1 + 1)
        {"lblResultExpectedPercentage", "80.00%"},
    };
    for (const auto& row : rows) EXPECT_EQ(Summary(row.label), row.text) << row.label;

    // Max runs and a decryptor family: 0.4 x 1.1 x (1 + 0).
    SelectRow(Items(), "Light Launcher II");
    SelectRow(Configurations(), "alpha");
    // With max runs the runs label shows "Maximum possible" in place of the stored 0.
    EXPECT_EQ(Summary("lblResultBPCRuns"), "Maximum possible");
    EXPECT_EQ(Summary("lblResultBPCMaxRuns"), "True");
    EXPECT_EQ(Summary("lblResultDecryptor"), "Process");
    EXPECT_EQ(Summary("lblResultExpectedPercentage"), "44.00%");

    // No Tech 1 item yields Tritanium: the expected chance stays as it was.
    SelectRow(Items(), "Tritanium");
    SelectRow(Configurations(), "Beta");
    EXPECT_EQ(Summary("lblResultItem"), "Tritanium");
    // Tritanium under Beta: 0 of 1.
    EXPECT_EQ(Summary("lblResultSuccessPercentage"), "0.00%");
    EXPECT_EQ(Summary("lblResultExpectedPercentage"), "44.00%");
}

TEST_F(ResultsWindowTest, SortsByHeaderClicksAndKeepsTheOrderInTheSettings) {
    OpenResults();
    SelectRow(Items(), "Light Launcher II");
    // Column 2: alpha 9 of 100 = 9.00, Beta 1 of 10 = 10.00.
    ASSERT_EQ(Column(Configurations(), 2), (QStringList{"9.00", "10.00"}));
    // The first click on a column sorts ascending, which here leaves the order as it was; the
    // second click reverses it, and both are written to the settings.
    ClickHeader(Configurations(), 2);
    EXPECT_EQ(Column(Configurations(), 2), (QStringList{"9.00", "10.00"}));
    EXPECT_EQ(Settings().ResultsSortColumn, 2);
    EXPECT_TRUE(Settings().ResultsSortAscending);
    ClickHeader(Configurations(), 2);
    EXPECT_EQ(Column(Configurations(), 2), (QStringList{"10.00", "9.00"}));
    EXPECT_FALSE(Settings().ResultsSortAscending);

    // The row selected after sorting shows its own tallies.
    SelectRow(Configurations(), "alpha");
    EXPECT_EQ(Summary("lblResultAmount"), "100");
    SelectRow(Configurations(), "Beta");
    EXPECT_EQ(Summary("lblResultAmount"), "10");

    ClickHeader(Configurations(), 0);
    // Names compare without regard to case, so "alpha" comes before "Beta".
    EXPECT_EQ(Column(Configurations(), 0), (QStringList{"alpha", "Beta"}));
    EXPECT_EQ(Settings().ResultsSortColumn, 0);
    EXPECT_TRUE(Settings().ResultsSortAscending);

    // A new window sorts as the settings say; a negative column counts as the first.
    const struct {
        int column;
        bool ascending;
        QStringList order;
    } stored[] = {
        {1, false, {"alpha", "Beta"}},
        {2, true, {"alpha", "Beta"}},
        {0, false, {"Beta", "alpha"}},
        {-4, false, {"Beta", "alpha"}},
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(s.column);
        Settings().ResultsSortColumn = s.column;
        Settings().ResultsSortAscending = s.ascending;
        OpenResults();
        SelectRow(Items(), "Light Launcher II");
        EXPECT_EQ(Column(Configurations(), 0), s.order);
    }
}

TEST_F(ResultsWindowTest, NumbersSortByValueInEveryLocale) {
    // Light Launcher II: alpha 9 of 100 (9 %), Beta 1 of 10 (10 %).
    for (const LocaleCase& locale : TestLocales()) {
        SCOPED_TRACE(locale.name);
        const LocaleScope scope(locale.locale);
        Settings().ResultsSortColumn = 0;
        Settings().ResultsSortAscending = true;
        OpenResults();
        SelectRow(Items(), "Light Launcher II");
        // A text sort would put "10.00" before "9.00"; alpha first shows the comparison is by
        // value, and column 1 then puts Beta's 10 before alpha's 100.
        ClickHeader(Configurations(), 2);
        EXPECT_EQ(Column(Configurations(), 0), (QStringList{"alpha", "Beta"}));
        ClickHeader(Configurations(), 1);
        EXPECT_EQ(Column(Configurations(), 0), (QStringList{"Beta", "alpha"}));
    }
}

TEST_F(ResultsWindowTest, DoubleClickShowsTheDetails) {
    OpenResults();
    SelectRow(Items(), "Light Launcher II");
    SelectRow(Configurations(), "alpha");
    const QRect rect = Configurations()->visualRect(Configurations()->currentIndex());
    // The double click lands on the centre of the current row, in viewport coordinates.
    DoubleClick(Configurations()->viewport(), rect.center());
    // On failure this prints the texts of whatever boxes came instead.
    ASSERT_EQ(test.messages.boxes.size(), 1u) << test.messages.texts().join('\n').toStdString();
    EXPECT_EQ(test.messages.boxes[0].kind, MessageKind::Information);
    EXPECT_EQ(test.messages.boxes[0].text,
              "Details for configuration alpha:\n\nDecryptor type: Process\n"
              "Meta-item level: 0\nBPC is max runs: True\nBPC runs: 0\nBPC ME: 0\nBPC PE: 0\n"
              "Location: Lab B\n");
}

TEST_F(ResultsWindowTest, ApplyFilterListsWhatTheMainFilterPassesAndCloseStoresIt) {
    Vexilon& c = Core();
    // Light Launcher II sits where its Tech 1 item sits; Heavy Launcher II nowhere.
    CatalogueItem* light = c.FindItem(kLightLauncherII);
    light->Category = c.FindCategory(kModules);
    light->Subcategory = c.FindSubcategory(kLaunchers);
    light->Group = c.FindGroup(kLight);
    OpenResults();
    // The first click turns the filter on; the main filter passes only Light Launcher II, which
    // now sits in a category, subcategory and group.
    ClickButton(results.get(), "btnApplyFilter");
    EXPECT_EQ(Column(Items(), 0), QStringList{"Light Launcher II"});
    Settings().RaceFilter[raAmarr] = false;  // Light Launcher I is invented by the Amarr
    light->InventionRace = raAmarr;
    // Off and on again, so the list is rebuilt under the changed race setting, which Light
    // Launcher II now fails.
    ClickButton(results.get(), "btnApplyFilter");
    ClickButton(results.get(), "btnApplyFilter");
    EXPECT_EQ(Column(Items(), 0), QStringList{});
    // Turning the filter off brings back all three items.
    ClickButton(results.get(), "btnApplyFilter");
    EXPECT_EQ(ListRowCount(Items()), 3);

    // On again, then Close, which stores the button's state.
    ClickButton(results.get(), "btnApplyFilter");
    ClickButton(results.get(), "btnClose");
    EXPECT_TRUE(Settings().ResultsApplyFilter);
    EXPECT_FALSE(results->isVisible());
}

// Closing by any means writes the log; only Close stores the filter button.
TEST_F(ResultsWindowTest, ClosingSavesTheLog) {
    OpenResults();
    // A configuration with no results, added so the log has something new to write.
    Core().Results().AddConfiguration("new", nullptr, 0, false, 1, 0, 0, nullptr);
    ClickButton(results.get(), "btnApplyFilter");
    results->close();
    // One such configuration adds 288 bytes to the saved log.
    EXPECT_EQ(root.read("user/InventionResults.dat").size(), LogFile().size() + 288);
    // The filter was turned on, but close() is not the Close button, so the stored setting stays
    // false.
    EXPECT_FALSE(Settings().ResultsApplyFilter);
}

TEST_F(ResultsWindowTest, RemoveResultRefusesTooManyAndCanTakeTheConfigurationAlong) {
    OpenResults();
    SelectRow(Items(), "Light Launcher II");
    SelectRow(Configurations(), "alpha");
    QStringList shown;
    WhenModal([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Vexilon - Remove results");
        for (const char* label : {"lblItem", "lblConfiguration", "lblSuccesses", "lblFailures"})
            shown << dialog->findChild<QLabel*>(label)->text();
        // 10 successes exceed alpha's 9, and "x" is not a number: both edits are marked and the
        // dialog stays open.
        Type(dialog, "edtRemoveSuccesses", "10");
        Type(dialog, "edtRemoveFailures", "x");
        ClickButton(dialog, "btnRemove");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(IsMarkedInvalid(dialog->findChild<QLineEdit*>("edtRemoveSuccesses")));
        EXPECT_TRUE(IsMarkedInvalid(dialog->findChild<QLineEdit*>("edtRemoveFailures")));
        // Removing all 9 successes and 91 failures empties alpha for this item, and with the
        // checkbox as the dialog sets it, the configuration goes too.
        Type(dialog, "edtRemoveSuccesses", "9");
        Type(dialog, "edtRemoveFailures", "91");
        ClickButton(dialog, "btnRemove");
        EXPECT_FALSE(dialog->isVisible());
    });
    // The click runs the modal dialog, which the lambda queued by WhenModal drives; the checks
    // below run once it has closed.
    ClickButton(results.get(), "btnRemoveResult");
    EXPECT_EQ(shown, (QStringList{"Light Launcher II", "alpha", "9", "91"}));
    EXPECT_EQ(ListRowCount(Configurations()), 0);
    // ID 1 is alpha.
    EXPECT_EQ(Core().Results().FindConfiguration(1), nullptr);
    // Left are Heavy Launcher II's 10 under Beta, Light Launcher II's 10 under Beta and
    // Tritanium's 1.
    EXPECT_EQ(Core().Results().ResultCount(), 10 + 10 + 1);

    // The add-result dialog no longer offers it.
    AddResultDialog add(Core().FindItem(kLightLauncherII), Core(), test.platform);
    EXPECT_EQ(ListTexts(In<QListView>(&add, "lstConfigurations")), (QStringList{"Beta", "gamma"}));
}

TEST_F(ResultsWindowTest, RemovingSomeResultsKeepsTheConfiguration) {
    OpenResults();
    SelectRow(Items(), "Heavy Launcher II");
    SelectRow(Configurations(), "Beta");
    WhenModal([&](QDialog* dialog) {
        Type(dialog, "edtRemoveSuccesses", "1");
        // Unchecking keeps Beta even though some of its results go.
        dialog->findChild<QCheckBox*>("chkRemoveConfiguration")->setChecked(false);
        ClickButton(dialog, "btnRemove");
    });
    ClickButton(results.get(), "btnRemoveResult");
    // Selecting the item again reloads its configuration rows after the removal.
    SelectRow(Items(), "Heavy Launcher II");
    EXPECT_EQ(Column(Configurations(), 1), QStringList{"9"});
    // 2 of 9 = 22.22.
    EXPECT_EQ(Column(Configurations(), 2), QStringList{"22.22"});
}

// --- the add-result dialog -----------------------------------------------------------------

TEST_F(ResultsWindowTest, AddResultMarksWhatIsMissingAndRecordsTheSuccessesFirst) {
    // Wolf has no results in the log, so every result found below was added by the dialog.
    CatalogueItem* wolf = Core().FindItem(kWolf);
    const struct {
        const char* attempts;
        const char* successes;
        int recordedSuccesses;
        int recordedFailures;
    } cases[] = {{"5", "7", 5, 0}, {"4", "1", 1, 3}, {"0", "0", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempts);
        AddResultDialog dialog(wolf, Core(), test.platform);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Vexilon - Add invention result");
        EXPECT_EQ(In<QLabel>(&dialog, "lblResultItem")->text(), "Wolf");
        QListView* list = In<QListView>(&dialog, "lstConfigurations");
        EXPECT_EQ(ListTexts(list), (QStringList{"alpha", "Beta", "gamma"}));

        // With no configuration selected and non-numeric attempts, both are marked; the successes
        // box is left unmarked.
        Type(&dialog, "edtResultAttempts", "three");
        ClickButton(&dialog, "btnAdd");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(IsMarkedInvalid(list));
        EXPECT_TRUE(IsMarkedInvalid(In<QLineEdit>(&dialog, "edtResultAttempts")));
        EXPECT_FALSE(IsMarkedInvalid(In<QLineEdit>(&dialog, "edtResultSuccesses")));

        // Selecting a configuration clears its mark and shows its name in the label.
        SelectRow(list, "gamma");
        EXPECT_FALSE(IsMarkedInvalid(list));
        EXPECT_EQ(In<QLabel>(&dialog, "lblResultConfiguration")->text(), "gamma");
        Type(&dialog, "edtResultAttempts", c.attempts);
        Type(&dialog, "edtResultSuccesses", c.successes);
        ClickButton(&dialog, "btnAdd");
        EXPECT_FALSE(dialog.isVisible());
        int successes = 0, failures = 0;
        for (const InventionResult* r : Core().Results().ResultsOfItem(wolf)) {
            // Increments whichever counter the result's outcome picks.
            ++(r->Success ? successes : failures);
            EXPECT_EQ(r->Configuration->Name, "gamma");
        }
        EXPECT_EQ(successes, c.recordedSuccesses);
        EXPECT_EQ(failures, c.recordedFailures);
        // Wolf had no results: the next case starts from none again.
        Core().Results().RemoveResults(wolf, Core().Results().FindConfiguration(2), 99, 99, false);
    }
}

TEST_F(ResultsWindowTest, NewConfigurationFromTheAddResultDialogIsListedAtOnce) {
    AddResultDialog dialog(Core().FindItem(kWolf), Core(), test.platform);
    dialog.show();
    // The configuration dialog opened from btnNewConfiguration is modal; creating Delta there puts
    // it in the list at its place by name, with no reopening.
    WhenModal([&](QDialog* modal) {
        Type(modal, "edtName", "Delta");
        ClickButton(modal, "btnCreate");
    });
    ClickButton(&dialog, "btnNewConfiguration");
    EXPECT_EQ(ListTexts(In<QListView>(&dialog, "lstConfigurations")),
              (QStringList{"alpha", "Beta", "Delta", "gamma"}));
}

// --- the add-configuration dialog ----------------------------------------------------------

TEST_F(ResultsWindowTest, AddConfigurationOffersFamiliesAndInventionLabsAndChecksNumbers) {
    AddConfigurationDialog dialog(Core(), test.platform);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Vexilon - Add Configuration");
    QComboBox* types = In<QComboBox>(&dialog, "cbDecryptorTypes");
    QComboBox* labs = In<QComboBox>(&dialog, "cbLocation");
    QStringList typeTexts, labTexts;
    for (int i = 0; i < types->count(); ++i) typeTexts << types->itemText(i);
    for (int i = 0; i < labs->count(); ++i) labTexts << labs->itemText(i);
    // Only "No decryptor" and the one decryptor family are offered, and the lab list leaves out
    // the factory.
    EXPECT_EQ(typeTexts, (QStringList{"No decryptor", "Process"}));
    EXPECT_EQ(types->currentText(), "No decryptor");
    EXPECT_EQ(labTexts, (QStringList{"Lab A", "Lab B"}));
    EXPECT_EQ(labs->currentText(), "Lab B");

    QLineEdit* runs = In<QLineEdit>(&dialog, "edtBPCRuns");
    // The meta level must be whole, so "1.5" is refused; runs of "x" and an empty PE are refused
    // as well, while ME keeps the dialog's own value and stays unmarked.
    Type(&dialog, "edtMetaLevel", "1.5");
    Type(&dialog, "edtBPCRuns", "x");
    Type(&dialog, "edtBPCPE", "");
    ClickButton(&dialog, "btnCreate");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(IsMarkedInvalid(In<QLineEdit>(&dialog, "edtMetaLevel")));
    EXPECT_TRUE(IsMarkedInvalid(runs));
    EXPECT_FALSE(IsMarkedInvalid(In<QLineEdit>(&dialog, "edtBPCME")));
    EXPECT_TRUE(IsMarkedInvalid(In<QLineEdit>(&dialog, "edtBPCPE")));
    // No configuration is added while any field is marked.
    EXPECT_EQ(Core().Results().ConfigurationCount(), 3);

    // With max runs the runs box is not read.
    In<QCheckBox>(&dialog, "chkBPCMaxRuns")->click();
    EXPECT_FALSE(runs->isEnabled());
    EXPECT_FALSE(In<QLabel>(&dialog, "lblBPCRuns")->isEnabled());
    Type(&dialog, "edtName", "Max");
    Type(&dialog, "edtMetaLevel", "2");
    Type(&dialog, "edtBPCME", "-4");
    Type(&dialog, "edtBPCPE", "5");
    // Index 1 of the types is Process; index 0 of the labs is Lab A.
    types->setCurrentIndex(1);
    labs->setCurrentIndex(0);
    ClickButton(&dialog, "btnCreate");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(Core().Results().ConfigurationCount(), 4);
    // The new configuration takes ID 3, after the log's 0 to 2.
    const InventionConfiguration* c = Core().Results().GetConfiguration(3);
    EXPECT_EQ(c->ID, 3);
    EXPECT_EQ(c->Name, "Max");
    EXPECT_EQ(c->DecryptorType->ID, kProcess);
    EXPECT_EQ(c->MetaLevel, 2);
    EXPECT_TRUE(c->MaxRuns);
    // The "x" left in the disabled runs box is ignored, and 0 runs are stored.
    EXPECT_EQ(c->Runs, 0);
    EXPECT_EQ(c->ME, -4);
    EXPECT_EQ(c->PE, 5);
    EXPECT_EQ(c->Location->ID, kLabA);
}

TEST_F(ResultsWindowTest, AddConfigurationRefusesANameTheResultsFileCannotHold) {
    AddConfigurationDialog dialog(Core(), test.platform);
    dialog.show();
    QLineEdit* name = In<QLineEdit>(&dialog, "edtName");
    Type(&dialog, "edtName", "ミサイル T2");
    ClickButton(&dialog, "btnCreate");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(IsMarkedInvalid(name));
    // The message names the file's character set and lists each refused character, separated by
    // spaces.
    EXPECT_EQ(test.messages.texts(),
              QStringList{"The name \"ミサイル T2\" cannot be saved: user/InventionResults.dat "
                          "holds only Latin-1 characters (the letters of Western European "
                          "languages), not these: ミ サ イ ル"});
    EXPECT_EQ(Core().Results().ConfigurationCount(), 3);

    // Accented letters inside Latin-1 are accepted.
    Type(&dialog, "edtName", "Dépôt");
    ClickButton(&dialog, "btnCreate");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(Core().Results().ConfigurationCount(), 4);
    // Kept as shown, in Latin-1.
    EXPECT_TRUE(Core().Results().SaveToBytes().contains(
        ConfigurationBytes("Dépôt", 3, -1, 0, false, 0, 0, 0, kLabB)));
}

TEST_F(ResultsWindowTest, AddConfigurationWithoutAnInventionLabIsRefused) {
    // Written before the first Core() call, so the core loads a locations file that holds only the
    // factory.
    root.write("res/Locations.dat", Locations(false));
    AddConfigurationDialog dialog(Core(), test.platform);
    dialog.show();
    QComboBox* labs = In<QComboBox>(&dialog, "cbLocation");
    EXPECT_EQ(labs->count(), 0);
    ClickButton(&dialog, "btnCreate");
    EXPECT_TRUE(dialog.isVisible());
    // The empty lab list itself is marked.
    EXPECT_TRUE(IsMarkedInvalid(labs));
    EXPECT_EQ(Core().Results().ConfigurationCount(), 3);
    ClickButton(&dialog, "btnCancel");
    EXPECT_FALSE(dialog.isVisible());
    // After Cancel nothing is created.
    EXPECT_EQ(dialog.Created(), nullptr);
}

// --- from the main window --------------------------------------------------------------------

TEST_F(ResultsWindowTest, TheMenuOpensOneResultsListAndAddsResultsForThePanelsItem) {
    MainWindow window(test.platform, root.path());
    window.show();
    auto* list = window.findChild<QAction*>("mnExtraResultsList");
    auto* add = window.findChild<QAction*>("mnResultsAdd");
    ASSERT_TRUE(list && add);
    EXPECT_TRUE(list->isEnabled());
    list->trigger();
    // Windows() keeps one instance per kind; the second trigger brings back the same window
    // instead of opening another.
    QDialog* first = window.Windows().Instance(ModelessWindow::ResultsList);
    ASSERT_NE(qobject_cast<ResultsWindow*>(first), nullptr);
    list->trigger();
    EXPECT_EQ(window.Windows().Instance(ModelessWindow::ResultsList), first);

    // The first row is shown at start: its first product is the item results are added for.
    ASSERT_NE(window.Invention(), nullptr);
    EXPECT_TRUE(add->isEnabled());
    add->trigger();
    QDialog* dialog = window.Windows().Instance(ModelessWindow::AddResult);
    ASSERT_NE(qobject_cast<AddResultDialog*>(dialog), nullptr);
    // The label names the T2 item of the invention shown in the panel.
    EXPECT_EQ(dialog->findChild<QLabel*>("lblResultItem")->text(),
              window.Invention()->T2Item->Name);
}

TEST_F(ResultsWindowTest, AddResultWaitsForAnItemInThePanel) {
    // An empty filter file chooses nothing, so the item list is empty and Add result stays
    // disabled until a row is current.
    root.write("res/Filter.dat", QByteArray());  // nothing chosen: the list is empty
    MainWindow window(test.platform, root.path());
    window.show();
    auto* add = window.findChild<QAction*>("mnResultsAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled());
    window.Filter().SelectEverything(window.Core());
    window.FillItemList();
    // Making a row current is what enables Add result.
    SetListCurrentRow(window.findChild<QTreeView*>("ListView"), 0);
    EXPECT_TRUE(add->isEnabled());
}

// The dump import frees every result and configuration: the windows showing them close.
TEST_F(ResultsWindowTest, TheDumpImportClosesTheResultsWindows) {
    const QDir dump(QStringLiteral(VEXILON_SAMPLE_DUMP_DIR));
    // The sample dump's .sql files are copied into res/, where the import reads them.
    for (const QString& file : dump.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile in(dump.filePath(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        root.write(QStringLiteral("res/") + file, in.readAll());
    }
    // Sets the global MaintenanceMode for this test and clears it on scope exit, including after
    // an early ASSERT return.
    struct MaintenanceScope {
        MaintenanceScope() { MaintenanceMode = true; }
        ~MaintenanceScope() { MaintenanceMode = false; }
    } maintenance;
    {
        // The inner block destroys the window while maintenance mode is still on.
        MainWindow window(test.platform, root.path());
        window.show();
        window.findChild<QAction*>("mnExtraResultsList")->trigger();
        window.findChild<QAction*>("mnResultsAdd")->trigger();
        ASSERT_NE(window.Windows().Instance(ModelessWindow::ResultsList), nullptr);
        ASSERT_NE(window.Windows().Instance(ModelessWindow::AddResult), nullptr);
        window.findChild<QAction*>("mnAdminGenerateT1T2")->trigger();
        // The answer is queued before the trigger, since the import asks a Yes/No question while
        // the action runs.
        test.messages.answers = {MessageButton::Yes};
        window.findChild<QAction*>("mnAdminImport")->trigger();
        // The import leaves no configurations, and both results windows are gone.
        EXPECT_EQ(window.Core().Results().ConfigurationCount(), 0);
        EXPECT_EQ(window.Windows().Instance(ModelessWindow::ResultsList), nullptr);
        EXPECT_EQ(window.Windows().Instance(ModelessWindow::AddResult), nullptr);
    }
}
