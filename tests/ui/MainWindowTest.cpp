// The main window on a small program folder: the list's columns, sorting and filter,
// the detail panel's figures against values worked out by hand, the panel's inputs, the
// colour rules, the menus and what closing writes.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <array>
#include <functional>
#include <memory>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "settings/UserSettings.h"
#include "support/DamagedCopy.h"
#include "support/Doubles.h"
#include "support/RunJob.h"
#include "support/TestLocale.h"
#include "support/ZipBytes.h"
#include "ui/ColumnsDialog.h"
#include "ui/FilterDialog.h"
#include "ui/ImportProgressDialog.h"
#include "ui/ItemsEditor.h"
#include "ui/LabelText.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"
#include "ui/ShowInfoDialog.h"
#include "ui/UiHelpers.h"

using namespace mainfixture;

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteProgramFolder(root);
        Open();
    }

    void Open() {
        window.reset();
        test.messages.clear();
        window = std::make_unique<MainWindow>(test.platform, root.path());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T = QWidget>
    T* Find(const char* name) const {
        return FindNamed<T>(window.get(), name);
    }
    QLabel* Label(const char* name) const { return Find<QLabel>(name); }
    QTreeView* List() const { return Find<QTreeView>("ListView"); }
    GeneralSettings& Settings() const { return *window->Core().Settings().Settings; }
    CatalogueItem* Item(int typeId) const { return window->Core().FindItem(typeId); }

    QStringList Captions() const { return ListCaptions(List()); }
    QStringList Column(int column) const { return ListColumn(List(), column); }
    // The text of the named row's cell; the row is found by its first column.
    QString Cell(const QString& name, int column) const {
        const int row = ListRowOf(List(), name);
        EXPECT_GE(row, 0) << name.toStdString();
        return ListText(List(), row, column);
    }
    // The first column's texts of the selected rows.
    QStringList Selected() const {
        QStringList names;
        for (const QModelIndex& row : List()->selectionModel()->selectedRows())
            names << row.data().toString();
        return names;
    }
    void ClickRow(const QString& name) {
        const int row = ListRowOf(List(), name);
        ASSERT_GE(row, 0) << name.toStdString();
        ClickListRow(List(), row);
    }
    void ClickHeader(int column) {
        QHeaderView* header = List()->header();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, header->height() / 2));
    }
    void SetColumns(std::initializer_list<std::uint8_t> codes, std::uint8_t sortCode) {
        Settings().MainColumns.fill(0);
        int slot = 0;
        for (std::uint8_t code : codes) Settings().MainColumns[slot++] = code;
        Settings().MainSortColumn = sortCode;
        Settings().MainSortAscending = true;
        window->BuildColumns();
        window->FillItemList();
    }
    // The number a money text shows (grouped with commas).
    static double ShownMoney(QString text) { return text.remove(QLatin1Char(',')).toDouble(); }
    // A duration as the panel's time labels show it: shortened to fit.
    QString Fitted(const char* label, std::int64_t seconds) const {
        return FitLabelText(SecondsToText(seconds), *Label(label));
    }
    static QColor TextColor(const QLabel* label) {
        return label->palette().color(QPalette::Active, QPalette::WindowText);
    }
    // Runs `inside` once the next modal dialog is up.
    static void WhenModal(std::function<void(QWidget*)> inside) {
        QTimer::singleShot(0, [inside] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            inside(modal);
        });
    }

    TestPlatform test;
    TempRoot root;
    std::unique_ptr<MainWindow> window;
};

// --- start-up and the list -------------------------------------------------------------

TEST_F(MainWindowTest, StartsQuietlyWithNameAndProfitSortedByNameAndTheStoredGeometry) {
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join('\n').toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vexilon"));
    EXPECT_EQ(Captions(),
              (QStringList{QStringLiteral("Name"), QStringLiteral("Invention Profit")}));
    EXPECT_EQ(window->SortColumn(), 0);
    // The unplaced item is never listed; "alpha" sorts with "Alpha".
    EXPECT_EQ(Column(0),
              (QStringList{QStringLiteral("alpha Rig"), QStringLiteral("Heavy Launcher I"),
                           QStringLiteral("Light Launcher I"), QStringLiteral("Rifter")}));
    EXPECT_EQ(window->size(), QSize(813, 671));
    EXPECT_EQ(window->pos(), QPoint(100, 100));
    // The first row is selected, so the panel shows it.
    EXPECT_TRUE(Find("pnlDetails")->isEnabled());
    EXPECT_GE(Find("pnlDetails")->width(), 400);
    EXPECT_EQ(window->maximumHeight(), 696);
    // Until the stored width is applied, the columns decide it.
    window->BuildColumns();
    EXPECT_EQ(window->width(), 732);
}

TEST_F(MainWindowTest, StartSelectsTheFirstRowSoDownGoesToTheSecond) {
    ASSERT_EQ(Selected().size(), 1);
    EXPECT_EQ(Selected()[0], QStringLiteral("alpha Rig"));
    EXPECT_EQ(Label("lblItemName")->text(), QStringLiteral("alpha Rig"));
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Down);
    ASSERT_EQ(Selected().size(), 1);
    EXPECT_EQ(Selected()[0], QStringLiteral("Heavy Launcher I"));
    EXPECT_EQ(Label("lblItemName")->text(), QStringLiteral("Heavy Launcher I"));
}

TEST_F(MainWindowTest, TheSortedColumnsCaptionKeepsRoomBesideItsArrow) {
    ClickHeader(1);
    ASSERT_EQ(window->SortColumn(), 1);
    QHeaderView* header = List()->header();
    EXPECT_GE(header->sectionSize(1), header->sectionSizeHint(1));
    // Also when the column layout is rebuilt with the sort column already in place.
    SetColumns({1, 2}, 1);
    EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));
}

// The fixture's figures worked out by hand (no skills, installations 1000 ISK plus 333 ISK
// an hour, taxes 1 % each, the chance the base chance):
// - one attempt costs the datacores 8 x 10,000 + 2 x 50,000, the data interface 400, the
//   copy job and the invention job;
// - the invented copy is at ME -4 and PE -4: a run takes 1,000 Tritanium x 1.5 waste x 1.25
//   skill = 1,875 at 5 ISK, 9,375 ISK, and 3,000 s x (1 + 5 x 1,200 / 3,000) = 9,000 s,
//   1,832.50 ISK; its runs are 10 x copy runs / production limit;
// - a success earns 98 % of runs x (price - 9,375 - 1,832.50), and the profit per job is
//   the chance x that minus the cost of one attempt.
// Light Launcher I, 300 copy runs of 40 s: copy 12,000 s, 2,110 ISK; invention 3,600 s,
// 1,333 ISK; attempt 183,843; success 0.98 x 10 x 388,792.50 = 3,810,166.50; profit per
// job 0.4 x 3,810,166.50 - 183,843 = 1,340,223.60.
// Heavy Launcher I, 100 copy runs of 180 s: copy 18,000 s, 2,665 ISK; invention 7,200 s,
// 1,666 ISK; attempt 184,731; success 0.98 x 10 x 888,792.50 = 8,710,166.50; profit per
// job 3,299,335.60.
// Rifter, 1 copy run of 2,400 s: copy 1,222 ISK, invention 1,333 ISK, attempt 182,955; one
// run of the Jaguar (22,000,000) earns 21,549,016.65, profit per job 0.3 x that - 182,955
// = 6,281,749.995; the Wolf (20,000,000) less.
TEST_F(MainWindowTest, ProfitCellIsTheBestProfitOfTheItemsProducts) {
    EXPECT_EQ(Cell(QStringLiteral("Light Launcher I"), 1), QStringLiteral("1,340,223.60"));
    EXPECT_EQ(Cell(QStringLiteral("Heavy Launcher I"), 1), QStringLiteral("3,299,335.60"));
    // Half a cent: either rounding is right.
    EXPECT_NEAR(ShownMoney(Cell(QStringLiteral("Rifter"), 1)), 6281749.995, 0.0051);
}

TEST_F(MainWindowTest, AllElevenColumnsAppearInSlotOrderWithTheirCells) {
    SetColumns({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1);
    EXPECT_EQ(Captions(),
              (QStringList{"ID", "Name", "Invention Type", "Datacore 1", "Datacore 2", "T2 Item 1",
                           "T2 Item 2", "Invention Profit", "Build Cost", "Race", "Build Profit"}));
    EXPECT_EQ(window->width(), 1032);
    const int widths[] = {45, 195, 60, 155, 155, 195, 195, 100, 100, 120, 100};
    for (int c = 0; c < 11; ++c) EXPECT_EQ(List()->columnWidth(c), widths[c]) << c;

    const int rifter = ListRowOf(List(), QStringLiteral("Rifter"), 1);
    ASSERT_GE(rifter, 0);
    const QStringList expected = {"102", "Rifter", "Ship",
                                  // Linking visits the requirements from the last.
                                  SkillName(skQuantumPhysics), SkillName(skLaserPhysics), "Wolf",
                                  "Jaguar", "(the profit)", "0.00", RaceName(raMinmatar), "50.00"};
    for (int c = 0; c < 11; ++c) {
        if (c != 7) {
            EXPECT_EQ(ListText(List(), rifter, c), expected[c]) << c;
        }
    }
    EXPECT_NEAR(ShownMoney(ListText(List(), rifter, 7)), 6281749.995,
                0.0051);  // the Jaguar's, as above
    // Numbers stand to the right: ID, Invention Profit, Build Cost, Build Profit.
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(ListCell(List(), rifter, c).data(Qt::TextAlignmentRole).toInt(),
                  (c == 0 || c == 7 || c == 8 || c == 10) ? right : 0)
            << c;
    // One product: the second product's cell is empty.
    EXPECT_EQ(Column(6), (QStringList{"", "", "Jaguar", ""}));
    EXPECT_EQ(Column(0), (QStringList{"100", "101", "102", "103"}));

    // Slots in another order give the columns in that order; the window stops growing.
    SetColumns({10, 1}, 0);
    EXPECT_EQ(Captions(), (QStringList{"Race", "ID"}));
    // ... down to the narrowest the window can be with its panel.
    EXPECT_EQ(window->width(), std::max(120 + 45 + 5 + 432, window->minimumSizeHint().width()));
    EXPECT_EQ(window->SortColumn(), -1);
}

TEST_F(MainWindowTest, HeaderClicksSortAndToggleTheDirection) {
    SetColumns({2, 11}, 2);
    const QStringList byName = {"alpha Rig", "Heavy Launcher I", "Light Launcher I", "Rifter"};
    struct Case {
        int column;
        std::uint8_t code;
        bool ascending;
        QStringList names;
    };
    QStringList reversed = byName;
    std::reverse(reversed.begin(), reversed.end());
    // Build profit is the Tech 1 price: 50 < 999 < 1,000 < 20,000 as numbers.
    const QStringList byProfit = {"Rifter", "Light Launcher I", "Heavy Launcher I", "alpha Rig"};
    QStringList byProfitDown = byProfit;
    std::reverse(byProfitDown.begin(), byProfitDown.end());
    const Case cases[] = {
        {0, 2, false, reversed},                             // the sorted column again: reversed
        {0, 2, true, byName},                                // and back
        {1, 11, true, byProfit},                             // another column: ascending, by value
        {1, 11, false, byProfitDown}, {0, 2, true, byName},  // back to the name: ascending again
    };
    for (const Case& c : cases) {
        ClickHeader(c.column);
        SCOPED_TRACE(c.column);
        EXPECT_EQ(window->SortColumn(), c.column);
        EXPECT_EQ(Settings().MainSortColumn, c.code);
        EXPECT_EQ(Settings().MainSortAscending, c.ascending);
        EXPECT_EQ(Column(0), c.names);
    }
}

TEST_F(MainWindowTest, MoneyColumnsSortByValueInEveryLocale) {
    // Build profit is the Tech 1 price: 50 < 999 < 1,000 < 20,000.
    const QStringList byProfit = {"Rifter", "Light Launcher I", "Heavy Launcher I", "alpha Rig"};
    for (const LocaleCase& locale : TestLocales()) {
        SCOPED_TRACE(locale.name);
        const LocaleScope scope(locale.locale);
        Open();
        SetColumns({2, 11}, 11);
        EXPECT_EQ(Column(0), byProfit);
        ClickHeader(1);
        EXPECT_EQ(Column(0), QStringList(byProfit.rbegin(), byProfit.rend()));
    }
}

TEST_F(MainWindowTest, ARefillKeepsTheSortAndTheSelectedItem) {
    // Build profit is the Tech 1 price: 50 < 999 < 1,000 < 20,000; the Rifter then costs
    // 30,000 and goes to the other end.
    SetColumns({2, 11}, 11);
    ClickRow(QStringLiteral("Heavy Launcher I"));
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        Settings().MainSortAscending = ascending;
        Item(102)->Price = ascending ? 30000 : 50;
        window->RefillKeepingSelection();
        QStringList expected = {"Light Launcher I", "Heavy Launcher I", "alpha Rig", "Rifter"};
        if (!ascending) expected = {"alpha Rig", "Heavy Launcher I", "Light Launcher I", "Rifter"};
        EXPECT_EQ(Column(0), expected);
        EXPECT_EQ(Selected(), QStringList{"Heavy Launcher I"});
        EXPECT_EQ(ListCurrentRow(List()), 1);
    }
}

TEST_F(MainWindowTest, FilterDecidesTheRows) {
    Vexilon& core = window->Core();
    struct Case {
        const char* what;
        std::vector<int> categories, subcategories, groups;
        std::array<bool, 4> races;
        QStringList names;
    };
    const std::array<bool, 4> all{true, true, true, true};
    const Case cases[] = {
        {"everything",
         {kModules, kShips, kRigs},
         {kLaunchers},
         {kLight, kHeavy},
         all,
         {"alpha Rig", "Heavy Launcher I", "Light Launcher I", "Rifter"}},
        {"Amarr off",
         {kModules, kShips, kRigs},
         {kLaunchers},
         {kLight, kHeavy},
         {false, true, true, true},
         {"alpha Rig", "Heavy Launcher I", "Rifter"}},
        // The rig has no race: no switch hides it.
        {"every race off",
         {kModules, kShips, kRigs},
         {kLaunchers},
         {kLight, kHeavy},
         {false, false, false, false},
         {"alpha Rig"}},
        // A category without subcategories lists its items as soon as it is chosen.
        {"only Ships", {kShips}, {}, {}, all, {"Rifter"}},
        // Items in a subcategory need it chosen too, and their group.
        {"Modules alone", {kModules}, {}, {}, all, {}},
        {"Modules and Launchers", {kModules}, {kLaunchers}, {}, all, {}},
        {"one group", {kModules}, {kLaunchers}, {kLight}, all, {"Light Launcher I"}},
        {"a group without its category", {}, {kLaunchers}, {kLight}, all, {}},
        {"nothing", {}, {}, {}, all, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemFilter& filter = window->Filter();
        filter.FilterCategories.clear();
        filter.FilterSubcategories.clear();
        filter.FilterGroups.clear();
        for (int id : c.categories) filter.FilterCategories.push_back(core.FindCategory(id));
        for (int id : c.subcategories)
            filter.FilterSubcategories.push_back(core.FindSubcategory(id));
        for (int id : c.groups) filter.FilterGroups.push_back(core.FindGroup(id));
        Settings().RaceFilter = c.races;
        window->FillItemList();
        EXPECT_EQ(Column(0), c.names);
    }
}

TEST_F(MainWindowTest, DeselectingEverythingInTheFilterDialogEmptiesTheList) {
    bool opened = false;
    WhenModal([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<FilterDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        opened = true;
        dialog->deselectEverything();
        dialog->storeFilter();
    });
    ClickButton(window.get(), "btnFilter");
    EXPECT_TRUE(opened);
    EXPECT_EQ(ListRowCount(List()), 0);
    EXPECT_TRUE(window->Filter().FilterCategories.empty());
}

TEST_F(MainWindowTest, ColumnChooserOkRebuildsTheColumns) {
    ClickRow(QStringLiteral("Rifter"));
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ColumnsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Shown first: Name, Invention Profit; then ID.
        ClickCheckBox(dialog->findChild<QListView*>(QStringLiteral("CheckListBox")), 2);
        dialog->storeColumns();
    });
    ClickButton(window.get(), "btnColumns");
    EXPECT_EQ(Captions(), (QStringList{"Name", "Invention Profit", "ID"}));
    EXPECT_EQ(window->width(), 195 + 100 + 45 + 5 + 432);
    EXPECT_EQ(Column(2), (QStringList{"103", "101", "100", "102"}));
    // The rows are new: nothing is selected and the panel is greyed.
    EXPECT_TRUE(List()->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(Find("pnlDetails")->isEnabled());
}

// --- the panel ---------------------------------------------------------------------------

TEST_F(MainWindowTest, SelectingAnItemFillsEveryFigureFromTheCalculation) {
    ClickRow(QStringLiteral("Light Launcher I"));
    ASSERT_NE(window->Invention(), nullptr);
    EXPECT_TRUE(Find("pnlDetails")->isEnabled());
    EXPECT_EQ(window->Invention()->T1Item, Item(kLightLauncher));

    EXPECT_EQ(Label("lblItemName")->text(), QStringLiteral("Light Launcher I"));
    EXPECT_EQ(Label("lblItemRace")->text(), RaceName(raAmarr));
    EXPECT_EQ(Label("lblItemInventionType")->text(), InventionTypeName(ivNormal));
    EXPECT_EQ(ListTexts(Find<QListView>("lstT2Items")), QStringList{"Light Launcher II"});
    EXPECT_EQ(Label("lblItemProductionLimit")->text(), QStringLiteral("300"));
    QComboBox* decryptors = Find<QComboBox>("cbDecryptors");
    QStringList decryptorTexts;
    for (int i = 0; i < decryptors->count(); ++i) decryptorTexts << decryptors->itemText(i);
    EXPECT_EQ(decryptorTexts, (QStringList{"None", "Occult Alpha", "Occult Beta"}));
    EXPECT_EQ(decryptors->currentIndex(), 0);
    QComboBox* meta = Find<QComboBox>("cbMetaItem");
    EXPECT_EQ(meta->count(), 5);
    EXPECT_EQ(meta->currentText(), QStringLiteral("0"));
    EXPECT_EQ(Find<QLineEdit>("edtMetaItem")->text(), QString());
    EXPECT_EQ(Find<QSlider>("tbCopy")->minimum(), 1);
    EXPECT_EQ(Find<QSlider>("tbCopy")->maximum(), 300);

    // Worked out by hand above ProfitCellIsTheBestProfitOfTheItemsProducts.
    const struct {
        const char* label;
        QString text;
    } figures[] = {
        {"lblItemCopyTime", "40 seconds"},  // 6,000 s / 300 runs x 2
        {"lblItemMaxRunCopyTime", "3 hours 20 minutes"},
        {"lblRequiredMaterialsCost", "180,400.00"},
        {"lblDecryptorCost", "0.00"},
        {"lblMetaItemCost", "0.00"},
        {"lblItemBPCRuns", "300"},
        {"lblCopyInstallationTime", Fitted("lblCopyInstallationTime", 12000)},
        {"lblCopyInstallationCost", "2,110.00"},
        {"lblInventionInstallationTime", Fitted("lblInventionInstallationTime", 3600)},
        {"lblInventionInstallationCost", "1,333.00"},
        {"lblInventionCost", "183,843.00"},
        {"lblT2ItemName", "Light Launcher II"},
        {"lblItemCost", "400,000.00"},
        {"lblItemME", "at ME -4"},
        {"lblItemBuildCost", "9,375.00"},
        {"lblItemOutputRuns", "10"},
        {"lblManufactureInstallationTime", Fitted("lblManufactureInstallationTime", 9000)},
        {"lblManufactureInstallationCost", "1,832.50"},
        {"lblT2ItemRevenue", "Revenue for this item, incl. sales tax & brokers fee:"},
        {"lblItemInventionRevenue", "3,810,166.50"},
        {"lblSuccess", "40.00 %"},
        {"lblAttempts", "2.50"},
        {"lblSuccessCost", "459,607.50"},  // 2.5 attempts
        {"lblRevenue", "3,810,166.50"},
        {"lblProfitpersuccess", "3,350,559.00"},
        {"lblProfitperjob", "1,340,223.60"},
        // (459,607.50 + 10 x (9,375 + 1,832.50)) / 10 units
        {"lblTotalInventionCost", "57,168.25"},
    };
    for (const auto& f : figures) EXPECT_EQ(Label(f.label)->text(), f.text) << f.label;
    EXPECT_EQ(Find<QLineEdit>("edtItemCost")->text(), QStringLiteral("400000"));

    // The fixed colours, and a profitable job drawn green.
    EXPECT_EQ(TextColor(Label("lblInventionCost")), kRed);
    EXPECT_EQ(TextColor(Label("lblItemOutputRuns")), kGreen);
    EXPECT_EQ(TextColor(Label("lblProfitperjob")), kGreen);
    EXPECT_TRUE(Label("lblProfitperjob")->font().bold());

    // Selecting nothing greys the panel and keeps the figures.
    List()->clearSelection();
    EXPECT_FALSE(Find("pnlDetails")->isEnabled());
    EXPECT_EQ(Label("lblItemName")->text(), QStringLiteral("Light Launcher I"));
}

TEST_F(MainWindowTest, EveryInputRedrawsTheFigures) {
    // Laser and Quantum Physics at 3 and 2 make the chance 0.4 x (1 + 5 x 0.1 / (5 - meta
    // level)) x the decryptor's 1.1. The Heavy Launcher I's figures as worked out above
    // ProfitCellIsTheBestProfitOfTheItemsProducts: an attempt costs 184,731, a success
    // earns 8,710,166.50; the profit per job is the chance x the success - the attempt.
    SkillSettings& skills = *window->Core().Settings().Skills;
    skills.SkillLevels[skLaserPhysics] = 3;
    skills.SkillLevels[skQuantumPhysics] = 2;
    struct Case {
        const char* what;
        std::function<void()> change;
        const char *chance, *costPerJob, *me, *runs, *profitPerJob, *metaCost;
        std::int64_t copySeconds;
    };
    const Case cases[] = {
        // Esoteric Alpha at 60,000: chance 0.484; ME and PE -1, so a run takes 1,500
        // Tritanium (7,500) and 5,400 s (1,499.50), a success 0.98 x 10 x 891,000.50 =
        // 8,731,804.90.
        {"decryptor", [this] { Find<QComboBox>("cbDecryptors")->setCurrentIndex(1); }, "48.40 %",
         "244,731.00", "at ME -1", "100", "3,981,462.57", "0.00", 18000},
        {"meta level", [this] { Find<QComboBox>("cbMetaItem")->setCurrentIndex(3); }, "50.00 %",
         "184,731.00", "at ME -4", "100", "4,170,352.25", "0.00", 18000},
        {"meta item price",
         [this] {
             QLineEdit* edit = Find<QLineEdit>("edtMetaItem");
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("2500.5"));
         },
         "44.00 %", "187,231.50", "at ME -4", "100", "3,645,241.76", "2,500.50", 18000},
        // 10 copy runs: copying 1,800 s (1,166.50); one invented run earns 0.98 x
        // 888,792.50 = 871,016.65.
        {"runs slider", [this] { Find<QSlider>("tbCopy")->setValue(10); }, "44.00 %", "183,232.50",
         "at ME -4", "10", "200,014.83", "0.00", 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickRow(QStringLiteral("Heavy Launcher I"));
        c.change();
        EXPECT_EQ(Label("lblSuccess")->text(), QString::fromLatin1(c.chance));
        EXPECT_EQ(Label("lblInventionCost")->text(), QString::fromLatin1(c.costPerJob));
        EXPECT_EQ(Label("lblItemME")->text(), QString::fromLatin1(c.me));
        EXPECT_EQ(Label("lblItemBPCRuns")->text(), QString::fromLatin1(c.runs));
        EXPECT_EQ(Label("lblProfitperjob")->text(), QString::fromLatin1(c.profitPerJob));
        EXPECT_EQ(Label("lblMetaItemCost")->text(), QString::fromLatin1(c.metaCost));
        EXPECT_EQ(Label("lblCopyInstallationTime")->text(),
                  Fitted("lblCopyInstallationTime", c.copySeconds));
        // A new selection starts again from the defaults.
        List()->clearSelection();
    }
}

TEST_F(MainWindowTest, ChoosingTheSecondProductRedrawsForIt) {
    ClickRow(QStringLiteral("Rifter"));
    QListView* products = Find<QListView>("lstT2Items");
    EXPECT_EQ(ListTexts(products), (QStringList{"Wolf", "Jaguar"}));
    EXPECT_EQ(Label("lblT2ItemName")->text(), QStringLiteral("Wolf"));
    SetListCurrentRow(products, 1);
    EXPECT_EQ(window->Invention()->T2Item, Item(kJaguar));
    EXPECT_EQ(Label("lblT2ItemName")->text(), QStringLiteral("Jaguar"));
    EXPECT_EQ(Label("lblItemCost")->text(), QStringLiteral("22,000,000.00"));
    EXPECT_EQ(Find<QLineEdit>("edtItemCost")->text(), QStringLiteral("22000000"));
}

TEST_F(MainWindowTest, PriceEditExpandsShorthandAndSetsTheProductPrice) {
    ClickRow(QStringLiteral("Light Launcher I"));
    QLineEdit* edit = Find<QLineEdit>("edtItemCost");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("5k"));
    EXPECT_EQ(edit->text(), QStringLiteral("5000"));
    EXPECT_EQ(Item(kLightLauncherII)->Price, 5000.0);
    EXPECT_EQ(Label("lblItemCost")->text(), QStringLiteral("5,000.00"));
    // 0.98 x 10 x (5,000 - 9,375 - 1,832.50): a loss.
    EXPECT_EQ(Label("lblItemInventionRevenue")->text(), QStringLiteral("-60,833.50"));
    // Typing goes on after the zeros; an unreadable text leaves the price alone.
    QTest::keyClicks(edit, QStringLiteral("1x"));
    EXPECT_EQ(edit->text(), QStringLiteral("50001x"));
    EXPECT_EQ(Item(kLightLauncherII)->Price, 50001.0);
    // Emptied: nothing changes.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(Item(kLightLauncherII)->Price, 50001.0);
}

TEST_F(MainWindowTest, CommaLocaleTakesItsGroupingAndAPointThatCannotGroup) {
    CommaLocaleScope comma;
    ClickRow(QStringLiteral("Light Launcher I"));
    QLineEdit* edit = Find<QLineEdit>("edtItemCost");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1234."));
    EXPECT_EQ(edit->text(), QStringLiteral("1234,"));
    EXPECT_EQ(Item(kLightLauncherII)->Price, 1234.0);  // from the "1234" before the point
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("1234,5"));
    EXPECT_EQ(Item(kLightLauncherII)->Price, 1234.5);
    // The grouped form the program shows, typed key by key.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("46.500.000"));
    EXPECT_EQ(edit->text(), QStringLiteral("46.500.000"));
    EXPECT_EQ(Item(kLightLauncherII)->Price, 46500000.0);
}

// A price box that cannot take its text is painted red.
bool ShownInvalid(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Base) == kRed;
}

struct TypedCase {
    const char* typed;
    const char* shown;
    double value;
    bool invalid;
};

// Types each case over the whole text of the price box and checks what the box shows,
// the price the item then has and whether the box is marked as not taken.
template <std::size_t N>
void TypeEach(QLineEdit* edit, const TypedCase (&cases)[N], const CatalogueItem* item) {
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(item->Price, c.value);
        EXPECT_EQ(ShownInvalid(edit), c.invalid);
    }
}

TEST_F(MainWindowTest, PriceBoxTakesNumbersAsPeopleTypeThemAndMarksWhatItCannotTake) {
    ClickRow(QStringLiteral("Light Launcher I"));
    QLineEdit* edit = Find<QLineEdit>("edtItemCost");
    const TypedCase cases[] = {
        {"46,500,000", "46,500,000", 46500000.0, false},
        {"1.5M", "1500000", 1500000.0, false},
        {"2b", "2000000000", 2e9, false},
        {"0.5k", "500", 500.0, false},
        // Not a number: left as typed, the price before stays.
        {"abc", "abc", 500.0, true},
        {"7", "7", 7.0, false},
        // Unfinished: what was a number before the last key stays, nothing is red.
        {"12.", "12.", 12.0, false},
        // A comma that cannot group is the decimal mark.
        {"46,5", "46,5", 46.5, false},
    };
    TypeEach(edit, cases, Item(kLightLauncherII));
}

TEST_F(MainWindowTest, PriceBoxInACommaLocale) {
    CommaLocaleScope comma;
    ClickRow(QStringLiteral("Light Launcher I"));
    QLineEdit* edit = Find<QLineEdit>("edtItemCost");
    const TypedCase cases[] = {
        {"46.500.000", "46.500.000", 46500000.0, false},
        {"1,5M", "1500000", 1500000.0, false},
        {"xyz", "xyz", 1500000.0, true},
        {"12,", "12,", 12.0, false},
    };
    TypeEach(edit, cases, Item(kLightLauncherII));
}

TEST_F(MainWindowTest, MetaPriceTakesEitherDecimalMarkInEveryLocale) {
    for (const LocaleCase& locale : TestLocales()) {
        const LocaleScope scope(locale.locale);
        ClickRow(QStringLiteral("Light Launcher I"));
        QLineEdit* meta = Find<QLineEdit>("edtMetaItem");
        for (const char* typed : {"12.5", "12,5"}) {
            SCOPED_TRACE(std::string(typed) + " in " + locale.name);
            meta->selectAll();
            QTest::keyClick(meta, Qt::Key_Backspace);
            QTest::keyClicks(meta, QString::fromLatin1(typed));
            EXPECT_EQ(window->Invention()->MetaPrice, 12.5);
            EXPECT_FALSE(ShownInvalid(meta));
        }
        List()->clearSelection();
    }
}

TEST_F(MainWindowTest, MetaPriceBoxHintIsAPlaceholderAndItReadsTypedNumbers) {
    ClickRow(QStringLiteral("Light Launcher I"));
    QLineEdit* meta = Find<QLineEdit>("edtMetaItem");
    EXPECT_EQ(meta->text(), QString());
    EXPECT_EQ(meta->placeholderText(), QStringLiteral("<meta-item price>"));
    EXPECT_EQ(Find<QComboBox>("cbMetaItem")->placeholderText(), QStringLiteral("<lvl>"));
    // Typing into the empty box gives the number typed, wherever the caret was.
    meta->setFocus();
    QTest::keyClicks(meta, QStringLiteral("150000"));
    EXPECT_EQ(meta->text(), QStringLiteral("150000"));
    EXPECT_EQ(window->Invention()->MetaPrice, 150000.0);

    const TypedCase cases[] = {
        {"1.5k", "1.5k", 1500.0, false},
        {"46,500", "46,500", 46500.0, false},
        {"abc", "abc", 0.0, true},
        {"", "", 0.0, false},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        meta->selectAll();
        QTest::keyClick(meta, Qt::Key_Backspace);
        QTest::keyClicks(meta, QString::fromLatin1(c.typed));
        EXPECT_EQ(window->Invention()->MetaPrice, c.value);
        EXPECT_EQ(Label("lblMetaItemCost")->text(), MoneyText(c.value));
        EXPECT_EQ(ShownInvalid(meta), c.invalid);
    }
}

TEST_F(MainWindowTest, LinkCaptionsGreyWithTheDisabledPanel) {
    // Pixels drawn in the link colour (blue, far from any grey).
    const auto linkPixels = [](QLabel* label) {
        const QImage image = label->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() - std::max(c.red(), c.green()) > 80) ++count;
            }
        return count;
    };
    ClickRow(QStringLiteral("Rifter"));
    for (const char* name : {"lblRequiredMaterials", "lblBuildCost"})
        EXPECT_GT(linkPixels(Label(name)), 0) << name;
    List()->clearSelection();
    ASSERT_FALSE(Find("pnlDetails")->isEnabled());
    for (const char* name : {"lblRequiredMaterials", "lblBuildCost"})
        EXPECT_EQ(linkPixels(Label(name)), 0) << name;
}

TEST_F(MainWindowTest, EveryFigureAndCaptionIsWholeAtTheMinimumSize) {
    window.reset();
    root.write(QStringLiteral("res/decryptors"),
               DecryptorsFileBytes({{900, "Occult Alpha", 0},
                                    {901, "Occult Beta", 0},
                                    {910, "Interface Alignment Chart", 1}}));
    Open();
    // A copy that takes years, a product worth a hundred billion, and names as long as
    // the game's longest.
    Item(kHeavyLauncher)->CopyTime = 4796510;
    Item(kHeavyLauncherII)->Price = 99999999999.0;
    Item(kHeavyLauncher)->Name =
        QStringLiteral("Local Power Plant Manager: Reaction Shield Power Relay I");
    Item(kHeavyLauncherII)->Name =
        QStringLiteral("Local Power Plant Manager: Reaction Shield Power Relay II");
    window->resize(window->minimumSizeHint());
    ClickRow(QStringLiteral("Heavy Launcher I"));
    // Wrapped lines settle over more than one layout pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QWidget* panel = Find("pnlDetails");
    ASSERT_TRUE(Label("lblCopyInstallationTime")->text().endsWith(QStringLiteral("...")));

    QList<QLabel*> labels;
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) labels << label;
    ASSERT_GT(labels.size(), 40);
    for (QLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
        // A label that wraps is whole when it has the height its lines need.
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        else
            EXPECT_GE(label->width(), label->sizeHint().width());
    }
    for (int i = 0; i < labels.size(); ++i)
        for (int j = i + 1; j < labels.size(); ++j) {
            const QRect a(labels[i]->mapTo(panel, QPoint()), labels[i]->size());
            const QRect b(labels[j]->mapTo(panel, QPoint()), labels[j]->size());
            EXPECT_FALSE(a.intersects(b)) << labels[i]->objectName().toStdString() << " and "
                                          << labels[j]->objectName().toStdString();
        }

    QComboBox* decryptors = Find<QComboBox>("cbDecryptors");
    ASSERT_EQ(decryptors->itemText(1), QStringLiteral("Interface Alignment Chart"));
    // The chosen name shows whole in the closed box, and so does every name in its list.
    decryptors->setCurrentIndex(1);
    QStyleOptionComboBox option;
    option.initFrom(decryptors);
    const QRect field = decryptors->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, decryptors);
    EXPECT_GE(field.width(),
              decryptors->fontMetrics().horizontalAdvance(decryptors->currentText()));
    decryptors->showPopup();
    EXPECT_GE(decryptors->view()->viewport()->width(), decryptors->view()->sizeHintForColumn(0));
    decryptors->hidePopup();
}

TEST_F(MainWindowTest, OtherRunsAsksUntilAWholeNumberAndMayPassTheLimit) {
    ClickRow(QStringLiteral("Light Launcher I"));
    const int before = window->Invention()->Runs;
    test.prompt.answers = {QStringLiteral("many"), QStringLiteral("0"), QStringLiteral("500")};
    ClickButton(window.get(), "btnCopy");
    ASSERT_EQ(test.prompt.prompts.size(), 3);
    EXPECT_EQ(test.prompt.prompts[0], QStringLiteral("How many runs should the BPC have?"));
    EXPECT_EQ(window->Invention()->Runs, 500);
    EXPECT_EQ(Find<QSlider>("tbCopy")->value(), 300);
    EXPECT_EQ(Label("lblItemBPCRuns")->text(), QStringLiteral("500"));
    // 500 runs of 40 s.
    EXPECT_EQ(Label("lblCopyInstallationTime")->text(), Fitted("lblCopyInstallationTime", 20000));
    // A redraw by another input keeps the runs above the limit.
    Find<QComboBox>("cbMetaItem")->setCurrentIndex(1);
    EXPECT_EQ(window->Invention()->Runs, 500);

    // Cancel changes nothing.
    test.prompt.answers.clear();
    ClickButton(window.get(), "btnCopy");
    EXPECT_EQ(window->Invention()->Runs, 500);
    EXPECT_NE(before, 500);
}

TEST_F(MainWindowTest, WeekLongJobsAreDrawnRed) {
    struct Case {
        const char* what;
        std::function<void(CatalogueItem&)> set;
        const char* label;
        bool red;
    };
    const Case cases[] = {
        {"invention 604800", [](CatalogueItem& i) { i.InventionTime = 604800; },
         "lblInventionInstallationTime", true},
        {"invention 604799", [](CatalogueItem& i) { i.InventionTime = 604799; },
         "lblInventionInstallationTime", false},
        // Without science skill the full copy takes twice the copy time.
        {"max runs 604800", [](CatalogueItem& i) { i.CopyTime = 302400; }, "lblItemMaxRunCopyTime",
         true},
        {"max runs 604798", [](CatalogueItem& i) { i.CopyTime = 302399; }, "lblItemMaxRunCopyTime",
         false},
        {"copy job 604800",
         [](CatalogueItem& i) {
             i.CopyTime = 302400;
             i.ProductionLimit = 1;
         },
         "lblCopyInstallationTime", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List()->clearSelection();
        c.set(*Item(kRig));
        ClickRow(QStringLiteral("alpha Rig"));
        const QColor color = TextColor(Label(c.label));
        EXPECT_EQ(color == kRed, c.red) << color.name().toStdString();
        if (!c.red) {
            EXPECT_EQ(color, window->palette().color(QPalette::WindowText));
        }
    }
}

TEST_F(MainWindowTest, LossesAreDrawnRed) {
    Item(kLightLauncherII)->Price = 0;
    ClickRow(QStringLiteral("Light Launcher I"));
    for (const char* name :
         {"lblItemInventionRevenue", "lblRevenue", "lblProfitpersuccess", "lblProfitperjob"})
        EXPECT_EQ(TextColor(Label(name)), kRed) << name;
    EXPECT_EQ(Label("lblItemCost")->text(), QStringLiteral("0.00"));
}

TEST_F(MainWindowTest, RevenueCaptionFollowsTheTaxSetting) {
    Settings().UseTaxes = false;
    ClickRow(QStringLiteral("Rifter"));
    EXPECT_EQ(Label("lblT2ItemRevenue")->text(),
              QStringLiteral("Revenue for this item, excl. sales tax & brokers fee:"));
}

TEST_F(MainWindowTest, FourPlacesOpenTheItemInformation) {
    ClickRow(QStringLiteral("Light Launcher I"));
    struct Seen {
        QString name, page;
        int me = -99;
        std::int64_t runs = -1;
    };
    const struct {
        std::function<void()> open;
        Seen expected;
    } cases[] = {
        {[this] { ClickButton(window.get(), "imgShowInfo1"); },
         {"Light Launcher I", "tsAttributes", 0, 1}},
        {[this] { ClickLink(Label("lblRequiredMaterials")); },
         {"Light Launcher I", "tsInvention", 0, 1}},
        {[this] { ClickButton(window.get(), "imgShowInfo2"); },
         {"Light Launcher II", "tsAttributes", 0, 1}},
        {[this] { ClickLink(Label("lblBuildCost")); },
         {"Light Launcher II", "tsManufacture", -4, 10}},  // the invented copy's ME and runs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.page.toStdString());
        Seen seen;
        WhenModal([&seen](QWidget* modal) {
            auto* info = qobject_cast<ShowInfoDialog*>(modal);
            ASSERT_NE(info, nullptr);
            seen.name = info->findChild<QLabel*>(QStringLiteral("lblName"))->text();
            seen.page = info->findChild<QTabWidget*>(QStringLiteral("pcInfo"))
                            ->currentWidget()
                            ->objectName();
            seen.me = info->ME();
            seen.runs = info->Runs();
            info->close();
        });
        c.open();
        EXPECT_EQ(seen.name, c.expected.name);
        EXPECT_EQ(seen.page, c.expected.page);
        EXPECT_EQ(seen.me, c.expected.me);
        EXPECT_EQ(seen.runs, c.expected.runs);
    }
}

// --- menus ---------------------------------------------------------------------------------

QAction* ActionByName(QWidget* window, const char* name) {
    QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

TEST_F(MainWindowTest, MenusCarryTheirAcceleratorsShortcutsAndDisabledEntries) {
    const struct {
        const char* name;
        QString text;
        QString shortcut;
        bool enabled;
    } entries[] = {
        {"mnFileCategorize", "&Organize items", "", true},
        {"mnFileExit", "E&xit", "Ctrl+Q", true},
        {"mnEditItems", "Items", "", true},
        {"mnEditSettings", "Settings", "", true},
        {"mnExtraShoppingList", "Shopping list", "Alt+S", true},
        {"mnExtraShoppingAddT2", "Add T2 item to list", "", true},
        {"mnExtraShoppingAddInvention", "Add invention to list", "", true},
        {"mnExtraResultsList", "Results list", "Alt+R", true},
        // The first row is shown at start: there is a Tech 2 item to add a result for.
        {"mnResultsAdd", "Add invention result", "", true},
        {"mnHelpHelp", "Help", "", true},
        {"mnHelpAbout", "&About", "", true},
    };
    for (const auto& e : entries) {
        QAction* action = ActionByName(window.get(), e.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), e.text) << e.name;
        EXPECT_EQ(action->shortcut().toString(), e.shortcut) << e.name;
        EXPECT_EQ(action->isEnabled(), e.enabled) << e.name;
    }
    QStringList titles;
    for (QAction* top : Find<QMenuBar>("MainMenu")->actions())
        if (top->isVisible()) titles << top->text();
    EXPECT_EQ(titles, (QStringList{"&File", "Edit", "Extra", "&Help"}));
}

TEST_F(MainWindowTest, EditItemsOpensOneItemsEditorThatKeepsItsTypeFilterOnClosing) {
    QAction* items = ActionByName(window.get(), "mnEditItems");
    items->trigger();
    items->trigger();
    const QList<ItemsEditor*> editors = window->findChildren<ItemsEditor*>();
    ASSERT_EQ(editors.size(), 1);
    EXPECT_TRUE(editors.front()->isVisible());
    editors.front()->findChild<QCheckBox*>("chkMineral")->click();
    editors.front()->close();
    EXPECT_FALSE(Settings().ItemTypeFilter(itMineral));
    EXPECT_TRUE(Settings().ItemTypeFilter(itDatacore));
}

TEST_F(MainWindowTest, HelpOpensTheIndexPageAndShowsTheSystemsError) {
    ActionByName(window.get(), "mnHelpHelp")->trigger();
    ASSERT_EQ(test.desktop.opened.size(), 1u);
    EXPECT_TRUE(test.desktop.opened[0].toLocalFile().endsWith(QStringLiteral("help/Index.html")));
    EXPECT_TRUE(test.messages.boxes.empty());

    test.desktop.errorText = QStringLiteral("No such file or directory");
    ActionByName(window.get(), "mnHelpHelp")->trigger();
    EXPECT_EQ(test.messages.texts(), QStringList{"No such file or directory"});
}

TEST_F(MainWindowTest, AboutOpensModal) {
    QString caption;
    WhenModal([&caption](QWidget* modal) {
        caption = modal->windowTitle();
        modal->close();
    });
    ActionByName(window.get(), "mnHelpAbout")->trigger();
    EXPECT_EQ(caption, QStringLiteral("Vexilon - Help"));
}

class MaintenanceModeScope {
public:
    MaintenanceModeScope() { MaintenanceMode = true; }
    ~MaintenanceModeScope() { MaintenanceMode = false; }
};

TEST_F(MainWindowTest, AdminMenuOnlyInMaintenanceModeWithItsToolsInOrder) {
    EXPECT_FALSE(Find<QMenu>("mnAdmin")->menuAction()->isVisible());
    MaintenanceModeScope maintenance;
    Open();
    QMenu* admin = Find<QMenu>("mnAdmin");
    EXPECT_TRUE(admin->menuAction()->isVisible());
    EXPECT_EQ(admin->title(), QStringLiteral("Admin"));
    QStringList entries;
    for (QAction* a : admin->actions()) entries << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(
        entries,
        (QStringList{"Generate decryptors from XML", "Generate T1-T2.txt",
                     "Import all items from database files", "Import today's static data...",
                     "Import the newest static data", "Import installations", "Import regions", "-",
                     "List market groups with items", "List items with their market groups", "-",
                     "Export all items", "Create category list"}));
}

TEST_F(MainWindowTest, AdminToolsReportThroughMessages) {
    MaintenanceModeScope maintenance;
    Open();
    const struct {
        const char* action;
        QString message;
    } cases[] = {
        {"mnAdminGenerateT1T2", "dbo_invMetaTypes.sql."},
        {"mnAdminImportInstallations", "dbo_ramAssemblyLineTypes.sql."},
        {"mnAdminImportRegions", "dbo_mapRegions.sql."},
        {"mnAdminListMarketgroups", "dbo_invTypes.sql."},
        {"mnAdminListItemsMarketGroup", "dbo_invMarketGroups.sql."},
        {"mnAdminDecryptors", "decryptors.xml"},
    };
    for (const auto& c : cases) {
        test.messages.clear();
        ActionByName(window.get(), c.action)->trigger();
        ASSERT_EQ(test.messages.boxes.size(), 1u) << c.action;
        EXPECT_TRUE(test.messages.boxes[0].text.endsWith(c.message))
            << test.messages.boxes[0].text.toStdString();
    }
    test.messages.clear();
    ActionByName(window.get(), "mnAdminExport")->trigger();
    EXPECT_TRUE(root.exists(QStringLiteral("ExportedItems.txt")));
    ActionByName(window.get(), "mnAdminCreateCategoryList")->trigger();
    EXPECT_TRUE(root.exists(QStringLiteral("res/categories, subcategories and groups.txt")));
}

TEST_F(MainWindowTest, ImportRebuildsTheListAndClearsThePanel) {
    // The shipped sample dump in res/, and user data that places the sample's Rifter.
    const QDir dump(QStringLiteral(VEXILON_SAMPLE_DUMP_DIR));
    for (const QString& file : dump.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile in(dump.filePath(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        root.write(QStringLiteral("res/") + file, in.readAll());
    }
    window.reset();
    root.write(QStringLiteral("user/UserItems.dat"),
               UserItemsBytes() + UserItemRecordBytes(587, 1000, false, 0, kShips));
    MaintenanceModeScope maintenance;
    Open();
    ClickRow(QStringLiteral("Rifter"));
    ASSERT_NE(window->Invention(), nullptr);
    ASSERT_EQ(window->Invention()->T1Item->TypeID, kRifter);

    ActionByName(window.get(), "mnAdminGenerateT1T2")->trigger();
    test.messages.clear();
    test.messages.answers = {MessageButton::Yes};
    ActionByName(window.get(), "mnAdminImport")->trigger();
    ASSERT_FALSE(test.messages.boxes.empty());
    EXPECT_EQ(test.messages.boxes[0].text, kImportQuestion);

    // The panel let go of the old catalogue; the list is the new one's.
    EXPECT_EQ(window->Invention(), nullptr);
    EXPECT_FALSE(Find("pnlDetails")->isEnabled());
    EXPECT_EQ(ListRowCount(Find<QListView>("lstT2Items")), 0);
    EXPECT_EQ(Column(0), QStringList{"Rifter"});
    ClickRow(QStringLiteral("Rifter"));
    ASSERT_NE(window->Invention(), nullptr);
    EXPECT_EQ(window->Invention()->T1Item, window->Core().FindItem(587));
}

// The window's import of today's static data: the export is read behind a progress
// window, the 2011 catalogue is replaced only after the user's Yes to both questions (a
// 2011 folder; every priced or placed item dropped), and the list is filled anew.
TEST_F(MainWindowTest, ImportOfTodaysStaticDataAsksShowsProgressAndReplacesTheCatalogue) {
    MaintenanceModeScope maintenance;
    Open();
    ClickRow(QStringLiteral("Rifter"));
    ASSERT_NE(window->Invention(), nullptr);
    test.fileDialog.answers = {QStringLiteral(VEXILON_SOURCE_DIR "/tests/data/sde/types.jsonl")};
    test.messages.answers = {MessageButton::Yes, MessageButton::Yes};
    ActionByName(window.get(), "mnAdminImportSde")->trigger();

    auto* progress = window->findChild<ImportProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(FindNamed<QLabel>(progress, "lblImportPrices")
                    ->text()
                    .endsWith(QStringLiteral("/tests/data/sde.")));
    ASSERT_TRUE(WaitFor([&] { return window->findChild<ImportProgressDialog*>() == nullptr; }));

    ASSERT_EQ(test.messages.boxes.size(), 3u) << test.messages.texts().join('|').toStdString();
    EXPECT_TRUE(test.messages.boxes[0].text.contains(QStringLiteral("2011 game")));
    EXPECT_TRUE(test.messages.boxes[1].text.contains(QStringLiteral("keeps only")));
    EXPECT_TRUE(test.messages.boxes[2].text.startsWith(
        QStringLiteral("Imported static data build 3607705: 3 Tech 1 items")));
    EXPECT_EQ(window->Core().Game(), GameCode::Today);
    EXPECT_EQ(window->Core().DecryptorCount(), 8);
    EXPECT_EQ(window->Invention(), nullptr);
    // The folder keeps its own tree, where the new items have no place yet.
    EXPECT_EQ(Column(0), QStringList());
    EXPECT_TRUE(root.exists(QStringLiteral("res/Today.dat")));
}

TEST_F(MainWindowTest, AbortedImportOfTodaysStaticDataChangesNothing) {
    MaintenanceModeScope maintenance;
    Open();
    const QByteArray items = root.read(QStringLiteral("res/NewItems.dat"));
    test.fileDialog.answers = {QStringLiteral(VEXILON_SOURCE_DIR "/tests/data/sde/types.jsonl")};
    test.messages.answers = {MessageButton::Yes};
    ActionByName(window.get(), "mnAdminImportSde")->trigger();
    auto* progress = window->findChild<ImportProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    ClickButton(progress, "btnAbort");
    ASSERT_TRUE(WaitFor([&] { return window->findChild<ImportProgressDialog*>() == nullptr; }));
    EXPECT_EQ(window->Core().Game(), GameCode::Year2011);
    EXPECT_EQ(root.read(QStringLiteral("res/NewItems.dat")), items);
    EXPECT_FALSE(root.exists(QStringLiteral("res/Today.dat")));
    EXPECT_EQ(Column(0).size(), 4);
}

// The Admin entry's newest static data: latest.jsonl is read, the newer build's zip
// downloaded and imported behind the progress window with the questions of an import;
// asked again, the folder is up to date.
TEST_F(MainWindowTest, NewestStaticDataIsDownloadedAndImported) {
    MaintenanceModeScope maintenance;
    Open();
    HttpResult latest;
    latest.ok = true;
    latest.status = 200;
    latest.body = R"({"_key":"sde","buildNumber":3607705})";
    HttpResult zip = latest;
    zip.body = ZipOfFolder(QStringLiteral(VEXILON_SOURCE_DIR "/tests/data/sde"));
    zip.headers = {{"Content-Type", "application/zip"}};
    test.http.answers = {latest, zip};
    test.messages.answers = {MessageButton::Yes, MessageButton::Yes};
    ActionByName(window.get(), "mnAdminImportSdeLatest")->trigger();
    auto* progress = window->findChild<ImportProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(FindNamed<QLabel>(progress, "lblImportPrices")
                    ->text()
                    .startsWith(QStringLiteral("Importing the newest static data from ")));
    ASSERT_TRUE(WaitFor([&] { return window->findChild<ImportProgressDialog*>() == nullptr; }));

    ASSERT_EQ(test.messages.boxes.size(), 3u) << test.messages.texts().join('|').toStdString();
    EXPECT_TRUE(test.messages.boxes[0].text.contains(QStringLiteral("2011 game")));
    EXPECT_TRUE(test.messages.boxes[2].text.startsWith(
        QStringLiteral("Imported static data build 3607705: 3 Tech 1 items")));
    ASSERT_EQ(test.http.requests.size(), 2u);
    EXPECT_TRUE(test.http.requests[0].url.path().endsWith(QStringLiteral("/latest.jsonl")));
    EXPECT_TRUE(test.http.requests[1].url.path().endsWith(
        QStringLiteral("/eve-online-static-data-3607705-jsonl.zip")));
    EXPECT_EQ(window->Core().Game(), GameCode::Today);
    EXPECT_FALSE(root.exists(QStringLiteral("eve-online-static-data-3607705-jsonl.zip")));

    test.messages.clear();
    test.http.answers = {latest};
    ActionByName(window.get(), "mnAdminImportSdeLatest")->trigger();
    ASSERT_TRUE(WaitFor([&] { return window->findChild<ImportProgressDialog*>() == nullptr; }));
    ASSERT_EQ(test.messages.boxes.size(), 1u) << test.messages.texts().join('|').toStdString();
    EXPECT_TRUE(test.messages.boxes[0].text.endsWith(QStringLiteral("it is up to date.")));
    EXPECT_EQ(test.http.requests.size(), 3u);
}

TEST_F(MainWindowTest, CancelledDownloadOfTheNewestStaticDataChangesNothing) {
    MaintenanceModeScope maintenance;
    Open();
    const QByteArray items = root.read(QStringLiteral("res/NewItems.dat"));
    HttpResult latest;
    latest.ok = true;
    latest.status = 200;
    latest.body = R"({"_key":"sde","buildNumber":3607705})";
    test.http.answers = {latest, HttpResult()};
    ActionByName(window.get(), "mnAdminImportSdeLatest")->trigger();
    auto* progress = window->findChild<ImportProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    // latest.jsonl is answered; the download stays under way.
    test.http.hold = true;
    ASSERT_TRUE(WaitFor([&] { return test.http.requests.size() == 2u; }));
    ClickButton(progress, "btnAbort");
    ASSERT_TRUE(WaitFor([&] { return window->findChild<ImportProgressDialog*>() == nullptr; }));
    ASSERT_EQ(test.messages.boxes.size(), 1u) << test.messages.texts().join('|').toStdString();
    EXPECT_TRUE(test.messages.boxes[0].text.contains(QStringLiteral("cancelled")));
    EXPECT_EQ(window->Core().Game(), GameCode::Year2011);
    EXPECT_EQ(root.read(QStringLiteral("res/NewItems.dat")), items);
    EXPECT_FALSE(root.exists(QStringLiteral("res/Today.dat")));
    EXPECT_FALSE(root.exists(QStringLiteral("eve-online-static-data-3607705-jsonl.zip.part")));
}

TEST_F(MainWindowTest, NewDecryptorsClearThePanelAndReachTheNextSelection) {
    QFile xml(QStringLiteral(VEXILON_SAMPLE_DUMP_DIR "/decryptors.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    root.write(QStringLiteral("res/decryptors.xml"), xml.readAll());
    MaintenanceModeScope maintenance;
    Open();
    ClickRow(QStringLiteral("Light Launcher I"));
    Find<QComboBox>("cbDecryptors")->setCurrentIndex(1);
    ASSERT_NE(window->Invention()->Decryptor, nullptr);

    ActionByName(window.get(), "mnAdminDecryptors")->trigger();
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join('\n').toStdString();
    // The panel let go of the old decryptors; a new selection offers the new ones.
    EXPECT_EQ(window->Invention(), nullptr);
    EXPECT_FALSE(Find("pnlDetails")->isEnabled());
    ClickRow(QStringLiteral("Light Launcher I"));
    QComboBox* decryptors = Find<QComboBox>("cbDecryptors");
    ASSERT_GT(decryptors->count(), 1);
    EXPECT_EQ(decryptors->itemText(1), QStringLiteral("Formation Layout"));
    decryptors->setCurrentIndex(1);
    EXPECT_EQ(window->Invention()->Decryptor, window->Core().FindDecryptor(23300));
}

TEST_F(MainWindowTest, ImportCancelledKeepsThePanel) {
    MaintenanceModeScope maintenance;
    Open();
    ClickRow(QStringLiteral("Rifter"));
    root.write(QStringLiteral("res/T1-T2.txt"), "202\t102\r\n");
    test.messages.answers = {MessageButton::Cancel};
    ActionByName(window.get(), "mnAdminImport")->trigger();
    ASSERT_NE(window->Invention(), nullptr);
    EXPECT_EQ(window->Invention()->T1Item, Item(kRifter));
    EXPECT_TRUE(Find("pnlDetails")->isEnabled());
}

// --- closing ---------------------------------------------------------------------------------

TEST_F(MainWindowTest, ClosingStoresTheGeometryAndWritesTheFilterThenTheCoreSaves) {
    // A size that fits the offscreen screen (800 x 600) or the default size 813 x 671: a
    // stored size beyond both is cut to them.
    window->resize(790, 660);
    window->move(140, 120);
    window->Filter().FilterGroups.clear();
    root.write(QStringLiteral("user/UserItems.dat"), QByteArray());
    // Ctrl+Q is File > Exit.
    QSignalSpy closed(window.get(), &MainWindow::closed);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Settings().MainWidth, 790);
    EXPECT_EQ(Settings().MainHeight, 660);
    EXPECT_EQ(Settings().MainLeft, 140);
    EXPECT_EQ(Settings().MainTop, 120);
    EXPECT_EQ(root.read(QStringLiteral("res/Filter.dat")),
              FilterRecord(0, kModules) + FilterRecord(0, kShips) + FilterRecord(0, kRigs) +
                  FilterRecord(1, kLaunchers));
    window.reset();
    EXPECT_FALSE(root.read(QStringLiteral("user/UserItems.dat")).isEmpty());
    // The next start comes back where the window was.
    Open();
    EXPECT_EQ(window->size(), QSize(790, 660));
    EXPECT_EQ(window->pos(), QPoint(140, 120));
    EXPECT_EQ(Column(0), (QStringList{"alpha Rig", "Rifter"}));
}

TEST_F(MainWindowTest, GeometryFromADamagedFileStaysOnTheScreen) {
    struct Case {
        const char* what;
        std::int32_t left, top, width, height;
    };
    const Case cases[] = {
        {"huge width and height", 100, 100, 0x7FFFFFFF, 0x7FFFFFFF},
        {"far off to the left and top", -2000000000, -2000000000, 813, 671},
        {"far off to the right and bottom", 2000000000, 2000000000, 813, 671},
        {"no size", 100, 100, 0, -5},
    };
    for (const Case& c : cases) {
        window.reset();  // its exit save would write over the file below
        // The settings section starts after the 8-byte version; its geometry at 24..39.
        QByteArray settings = DefaultSettingsFileBytes();
        settings.replace(
            8 + 24, 16,
            Int32Bytes(c.left) + Int32Bytes(c.top) + Int32Bytes(c.width) + Int32Bytes(c.height));
        root.write(QStringLiteral("user/Settings.dat"), settings);
        // What the window asks of the screen before it is shown (the platform may still
        // cut a shown window; a real one would first try to allocate its backing store).
        window = std::make_unique<MainWindow>(test.platform, root.path());
        // At most the screens' size, or the default 813 x 671 where the screens are smaller
        // (the offscreen screen is); the top left corner on the screens.
        const QRect screens = window->screen()->availableVirtualGeometry();
        EXPECT_LE(window->width(), std::max(screens.width(), 813)) << c.what;
        EXPECT_LE(window->height(), std::max(screens.height(), 671)) << c.what;
        EXPECT_GT(window->width(), 0) << c.what;
        EXPECT_TRUE(screens.contains(window->pos()))
            << c.what << ": " << window->x() << "," << window->y();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get())) << c.what;
    }
}

TEST_F(MainWindowTest, AFilterThatCannotBeWrittenIsReportedAndClosingGoesOn) {
    QFile::remove(root.path() + QStringLiteral("/res/Filter.dat"));
    root.write(QStringLiteral("res/Filter.dat/blocker"), "x");
    window->close();
    ASSERT_EQ(test.messages.boxes.size(), 1u);
    EXPECT_EQ(test.messages.boxes[0].kind, MessageKind::Error);
    root.write(QStringLiteral("user/UserItems.dat"), QByteArray());
    window.reset();
    EXPECT_FALSE(root.read(QStringLiteral("user/UserItems.dat")).isEmpty());
}

TEST_F(MainWindowTest, ACutShortFilterFileKeepsTheRecordsBeforeIt) {
    window.reset();
    root.write(QStringLiteral("res/Filter.dat"), FilterRecord(0, kShips) + QByteArray(4, '\0'));
    Open();
    EXPECT_EQ(test.messages.texts(),
              QStringList{"Error loading filter" + DamagedCopyNote(root.path(), "res/Filter.dat")});
    EXPECT_EQ(Column(0), QStringList{"Rifter"});
}

TEST_F(MainWindowTest, SaveForTheSessionWritesWithoutClosing) {
    window->resize(790, 660);
    window->move(140, 120);
    root.write(QStringLiteral("user/UserItems.dat"), QByteArray());
    QFile::remove(root.path() + QStringLiteral("/res/Filter.dat"));
    window->SaveUserFiles();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(root.read(QStringLiteral("user/UserItems.dat")).isEmpty());
    EXPECT_EQ(root.read(QStringLiteral("res/Filter.dat")), EverythingFilterBytes());
    // The session may end the process now: the settings file holds the window's place.
    TestPlatform reader;
    Vexilon saved(reader.platform, root.path());
    const GeneralSettings& s = *saved.Settings().Settings;
    EXPECT_EQ((std::array{s.MainLeft, s.MainTop, s.MainWidth, s.MainHeight}),
              (std::array{140, 120, 790, 660}));
}

}  // namespace
