// The shopping list window on the main window's small program folder: its three pages,
// the merged buy rows and totals, the manufacture page's figures and captions, sorting,
// colours, removal, clearing, the clipboard exports and the item information; and the
// main window's two commands that add jobs. Figures are worked by hand from the folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "core/ShoppingListStore.h"
#include "core/Vexilon.h"
#include "settings/UserSettings.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"
#include "ui/ShoppingWindow.h"
#include "ui/ShowInfoDialog.h"
#include "ui/UiHelpers.h"
#include "ui/WindowKeeper.h"

using namespace mainfixture;

namespace {

// A shopping list record, 40 bytes: decryptor, item, amount, shop type, ME, factor, list byte.
QByteArray Record(std::int32_t item, std::int32_t amount, std::uint8_t list, std::int32_t me = 0,
                  double factor = 1.0, std::int32_t decryptor = -1, std::uint8_t shopType = 1) {
    // Takes the fields a test varies first and passes them on in record order. The defaults make a
    // buy row with shop type 1, ME 0, factor 1 and decryptor -1.
    return ShoppingRecordBytes(decryptor, item, amount, shopType, me, factor, list);
}

// Open loads a core from the program folder with the chosen records, and a test may then change
// catalogue items through Item. Only Show builds the window, so the window reads those edits. Item
// and Settings need Open first; Find, Text and View need Show.
class ShoppingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected texts use comma grouping and point decimals, as in "1,600" and "800.00", so
        // the point locale is set before any window formats a number.
        UsePointLocale();
        WriteProgramFolder(root);
    }
    // Loads the folder with the given shopping list records and opens the window.
    void Open(const QByteArray& records = {}) {
        // The file is the version bytes for 0.41 followed by the records; with no records the list
        // loads empty.
        root.write("user/Shoppinglist.dat", VersionBytes(0.41) + records);
        core = std::make_unique<Vexilon>(test.platform, root.path());
        // Any message box raised while loading fails the test, with all box texts joined so the
        // cause shows.
        ASSERT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join("\n").toStdString();
    }
    void Show() {
        // Each call builds a fresh window and destroys the old one, so the loops below see
        // settings and locale as they stand at that call.
        window = std::make_unique<ShoppingWindow>(*core, test.platform);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename T = QWidget>
    T* Find(const char* name) const {
        return FindNamed<T>(window.get(), name);
    }
    QString Text(const char* label) const { return Find<QLabel>(label)->text(); }
    QTreeView* View(const char* name) const { return Find<QTreeView>(name); }
    // Reads every cell of every row as text, so a whole view can be compared against one expected
    // table.
    static std::vector<QStringList> Rows(const QTreeView* view) {
        std::vector<QStringList> rows;
        for (int r = 0; r < ListRowCount(view); ++r) {
            QStringList cells;
            for (int c = 0; c < ListColumnCount(view); ++c) cells << ListText(view, r, c);
            rows.push_back(cells);
        }
        return rows;
    }
    void ClickRow(QTreeView* view, int row) { ClickListRow(view, row); }
    // Clicks the middle of the column's visible header section, so sorting goes through the same
    // header click a user makes.
    void ClickHeader(QTreeView* view, int column) {
        QHeaderView* header = view->header();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, header->height() / 2));
    }
    void ShowPage(const char* page) {
        // page names a widget inside the tab widget pcShopping, and that widget becomes the
        // current tab.
        auto* pages = Find<QTabWidget>("pcShopping");
        pages->setCurrentWidget(Find(page));
    }
    CatalogueItem* Item(int typeId) const { return core->FindItem(typeId); }
    GeneralSettings& Settings() const { return *core->Settings().Settings; }

    TestPlatform test;
    TempRoot root;
    std::unique_ptr<Vexilon> core;
    std::unique_ptr<ShoppingWindow> window;
};

TEST_F(ShoppingWindowTest, AnEmptyListShowsZeroTotals) {
    Open();
    Show();
    EXPECT_EQ(window->windowTitle(), "Vexilon - Shopping list");
    EXPECT_EQ(Find<QTabWidget>("pcShopping")->currentWidget(), Find("tsItems"));
    for (const char* view : {"lvItems", "lvBuy", "lvManufacture"})
        EXPECT_EQ(ListRowCount(View(view)), 0) << view;
    EXPECT_EQ(Text("lblItemTotalBuyVolume"), QString::fromUtf8("0.00 m\u00b3"));
    EXPECT_EQ(Text("lblItemTotalBuyCost"), "0.00 ISK");
    // With no job to time, the total build time shows n/a while volume and cost show zeros.
    EXPECT_EQ(Text("lblItemTotalBuildTime"), "n/a");
    // The comma locale holds to the end of the test; RefreshLists formats the totals again under
    // it, giving "0,00 ISK" with a comma as the decimal mark.
    const CommaLocaleScope comma;
    window->RefreshLists();
    EXPECT_EQ(Text("lblItemTotalBuyCost"), "0,00 ISK");
}

TEST_F(ShoppingWindowTest, InventionJobsBuyWhatTheyUseUpMergedByName) {
    Open();
    // Volumes are set after Open and before Show: 1600 laser cores at 0.5 make 800 m3, and 400
    // quantum cores at 0.25 make 100 m3.
    Item(kLaserCore)->Volume = 0.5;
    Item(kQuantumCore)->Volume = 0.25;
    // The data interface gets a volume of 1, so if it were bought the total would exceed 1,100 m3.
    Item(kInterface)->Volume = 1.0;
    // Both jobs share the same decryptor object, so their 100 + 100 uses merge into one row of
    // 200.
    DecryptorItem* alpha = core->FindDecryptor(900);
    // 100 jobs each of two launchers with the same decryptor: 8 laser and 2 quantum
    // datacores a job; the data interface is only needed, not used up.
    for (int t1 : {kLightLauncher, kHeavyLauncher}) {
        auto job = std::make_unique<ShoppingEntry>();
        job->Item = Item(t1);
        job->Amount = 100;
        job->ShopType = stInvention;
        job->Decryptor = alpha;
        core->ShoppingList().AddJob(std::move(job));
    }
    Show();
    // Job rows show amount, name and kind in name order, so Heavy comes before Light.
    EXPECT_EQ(Rows(View("lvItems")),
              (std::vector<QStringList>{{"100", "Heavy Launcher I", "Invention"},
                                        {"100", "Light Launcher I", "Invention"}}));
    // Merged rows group their amount as every other row does.
    EXPECT_EQ(Rows(View("lvBuy")),
              (std::vector<QStringList>{
                  {"1,600", "Datacore - Laser Physics", "Datacore", "800.00", "16,000,000.00"},
                  {"400", "Datacore - Quantum Physics", "Datacore", "100.00", "20,000,000.00"},
                  {"200", "Occult Alpha", "Decryptor", "200.00", "10,000,000.00"}}));
    // A decryptor takes 1 m3.
    EXPECT_EQ(Text("lblItemTotalBuyVolume"), QString::fromUtf8("1,100.00 m\u00b3"));
    // 16,000,000 + 20,000,000 + 10,000,000 = 46,000,000, which puts the units at 10,000, 50,000
    // and 50,000 ISK. The volume is 800 + 100 + 200 = 1,100.
    EXPECT_EQ(Text("lblItemTotalBuyCost"), "46,000,000.00 ISK");
}

// Each unit costs 1875 x 5 = 9,375.00 ISK to build. Light Launcher II sells at 400,000 for a
// profit of 390,625, and Heavy Launcher II at 900,000 for a profit of 890,625 a unit. The Rig II
// row has amount 0, so its totals are zero and its time is n/a.
TEST_F(ShoppingWindowTest, AManufactureRowShowsItsFiguresWithSingularOrPluralCaptions) {
    // ME -4 at factor 1.25: 1000 * 1.5 * 1.25 = 1875 Tritanium a run at 5 ISK. A run takes
    // (1 - 1200/3000) * 3000 = 1800 seconds.
    Open(Record(kLightLauncherII, 1, 2, -4, 1.25) + Record(kHeavyLauncherII, 2, 2, -4, 1.25) +
         Record(kRigII, 0, 2, -4, 1.25));
    Show();
    ShowPage("tsManufacture");
    // Each case names a row of the manufacture view and the ten labels it should show once
    // clicked. The figures per unit stay fixed while the totals follow the amount, and the
    // captions say "item" only for an amount of 1.
    const struct {
        int row;  // in name order: alpha Rig II, Heavy Launcher II, Light Launcher II
        QStringList labels;
    } cases[] = {
        {2,
         {"9,375.00", "400,000.00", "390,625.00", "Total build cost for 1 item:", "9,375.00",
          "Total value of 1 item:", "400,000.00", "Total profit for 1 item:", "390,625.00",
          "30 minutes"}},
        {1,
         {"9,375.00", "900,000.00", "890,625.00", "Total build cost for 2 items:", "18,750.00",
          "Total value of 2 items:", "1,800,000.00", "Total profit for 2 items:", "1,781,250.00",
          "1 hour"}},
        {0,
         {"9,375.00", "100,000.00", "90,625.00", "Total build cost for 0 items:", "0.00",
          "Total value of 0 items:", "0.00", "Total profit for 0 items:", "0.00", "n/a"}},
    };
    for (const auto& c : cases) {
        ClickRow(View("lvManufacture"), c.row);
        // The labels are read in a fixed order, so one comparison checks every figure and caption
        // of the clicked row.
        QStringList shown;
        for (const char* label :
             {"lblItemBuildCost", "lblItemPrice", "lblItemProfit", "lblTotalBuildCost",
              "lblItemTotalBuildCost", "lblTotalPrice", "lblItemTotalPrice", "lblTotalProfit",
              "lblItemTotalProfit", "lblItemBuildTime"})
            shown << Text(label);
        EXPECT_EQ(shown, c.labels) << c.row;
    }
    // The totals sum the rows: 1 + 2 runs of 30 minutes make 90 minutes, and 390,625 + 1,781,250 =
    // 2,171,875.
    EXPECT_EQ(Text("lblItemTotalBuildTime"), "1 hour 30 minutes");
    EXPECT_EQ(Text("lblItemProfitFromManufacturing"), "2,171,875.00");
}

// Once the item's build time is 0, both the row and the total show n/a, even with 3 runs.
TEST_F(ShoppingWindowTest, AnItemWithoutBuildTimeShowsNone) {
    Open(Record(kLightLauncherII, 3, 2, -4, 1.25));
    Item(kLightLauncherII)->BuildTime = 0;
    Show();
    ShowPage("tsManufacture");
    ClickRow(View("lvManufacture"), 0);
    EXPECT_EQ(Text("lblItemBuildTime"), "n/a");
    EXPECT_EQ(Text("lblItemTotalBuildTime"), "n/a");
}

TEST_F(ShoppingWindowTest, ColumnClicksSortByValueAndTheExportFollowsTheOrder) {
    // 1999 * 0.50 = 999.50, 1 * 1000 = 1,000.00, 2 * 250.25 = 500.50.
    Open(Record(kTritanium, 1999, 1) + Record(kLaserCore, 1, 1) + Record(kQuantumCore, 2, 1));
    Item(kTritanium)->Price = 0.5;
    Item(kLaserCore)->Price = 1000;
    Item(kQuantumCore)->Price = 250.25;
    Show();
    QTreeView* buy = View("lvBuy");
    auto prices = [&] {
        QStringList texts;
        for (const QStringList& row : Rows(buy)) texts << row[4];
        return texts;
    };
    ShowPage("tsBuy");
    // Sorting by value gives 500.50, then 999.50, then 1,000.00; sorted as text, "1,000.00" would
    // come first. The settings record column 4 and ascending.
    ClickHeader(buy, 4);
    EXPECT_EQ(prices(), (QStringList{"500.50", "999.50", "1,000.00"}));
    EXPECT_EQ(Settings().ShopBuySortColumn, 4);
    EXPECT_TRUE(Settings().ShopBuySortAscending);
    // A second click on the same column turns the order descending, and the setting follows.
    ClickHeader(buy, 4);
    EXPECT_EQ(prices(), (QStringList{"1,000.00", "999.50", "500.50"}));
    EXPECT_FALSE(Settings().ShopBuySortAscending);

    // Two clicks on the name column leave it sorted by name descending: Tritanium, then the
    // Quantum and Laser datacores.
    ClickHeader(buy, 1);
    ClickHeader(buy, 1);
    EXPECT_EQ(Settings().ShopBuySortColumn, 1);
    EXPECT_FALSE(Settings().ShopBuySortAscending);
    ShowPage("tsItems");
    // The buy export copies the rows in the order shown, each as "amount name" ending in CRLF,
    // with the amount grouped as on screen. The jobs page has no rows and copies an empty text,
    // the second clipboard entry.
    ClickButton(window.get(), "btnExportBuy");
    ClickButton(window.get(), "btnExportItems");
    EXPECT_EQ(test.clipboard.texts,
              (QStringList{"1,999 Tritanium\r\n2 Datacore - Quantum Physics\r\n1 Datacore - Laser "
                           "Physics\r\n",
                           ""}));
}

TEST_F(ShoppingWindowTest, NumbersSortByValueInEveryLocale) {
    // Amounts 1999, 1 and 2; total prices 999.50, 1,000.00 and 500.50.
    Open(Record(kTritanium, 1999, 1) + Record(kLaserCore, 1, 1) + Record(kQuantumCore, 2, 1));
    Item(kTritanium)->Price = 0.5;
    Item(kLaserCore)->Price = 1000;
    Item(kQuantumCore)->Price = 250.25;
    const QString tritanium = "Tritanium", laser = "Datacore - Laser Physics",
                  quantum = "Datacore - Quantum Physics";
    // Each locale formats numbers with its own separators, so the texts compare differently in
    // each one; the expected orders hold only if the views sort by value.
    for (const LocaleCase& locale : TestLocales()) {
        SCOPED_TRACE(locale.name);
        const LocaleScope scope(locale.locale);
        // The sort settings are reset before each Show, so every pass starts from the name order
        // of the first pass rather than the amount order the previous pass left.
        Settings().ShopBuySortColumn = 1;
        Settings().ShopBuySortAscending = true;
        Show();
        ShowPage("tsBuy");
        QTreeView* buy = View("lvBuy");
        auto names = [&] {
            QStringList texts;
            for (const QStringList& row : Rows(buy)) texts << row[1];
            return texts;
        };
        // By total price: quantum at 500.50, Tritanium at 999.50, laser at 1,000.00.
        ClickHeader(buy, 4);
        EXPECT_EQ(names(), (QStringList{quantum, tritanium, laser}));
        // By amount: laser 1, quantum 2, Tritanium 1999.
        ClickHeader(buy, 0);
        EXPECT_EQ(names(), (QStringList{laser, quantum, tritanium}));
    }
}

TEST_F(ShoppingWindowTest, RowsTakeTheColourOfTheirEntrysItemWhenTheSettingIsOn) {
    Open(Record(kLightLauncher, 2, 0, 0, 1.0, -1, 0) + Record(kTritanium, 5, 1));
    ColorSettings& colors = *core->Settings().Colors;
    // Colours are held with red in the low byte: 0x00FF00 is QColor(0, 255, 0) and 0xFF0000 is
    // QColor(0, 0, 255).
    colors.TypeColor[itT1Item] = 0x00FF00;    // green
    colors.TypeColor[itMineral] = 0xFF0000;   // blue
    colors.TypeColor[itDatacore] = 0x0000FF;  // red, never used: the job's item colours
    for (bool on : {true, false}) {
        colors.ColorShoppingList = on;
        Show();
        std::map<QString, QBrush> brushes;
        // The map is keyed by the name in column 1 and holds the brush of column 2. The job, the
        // rows its invention buys and Tritanium make four distinct names.
        for (QTreeView* view : {View("lvItems"), View("lvBuy")})
            for (int r = 0; r < ListRowCount(view); ++r)
                brushes[ListText(view, r, 1)] = ListForeground(view, r, 2);
        ASSERT_EQ(brushes.size(), 4u);
        // With the setting off, rows carry no foreground brush, which equals a default QBrush.
        const QBrush none;
        EXPECT_EQ(brushes["Light Launcher I"], on ? QBrush(QColor(0, 255, 0)) : none);
        // A datacore bought for the job takes the job item's T1 colour, green, not the datacore
        // colour.
        EXPECT_EQ(brushes["Datacore - Laser Physics"], on ? QBrush(QColor(0, 255, 0)) : none);
        EXPECT_EQ(brushes["Tritanium"], on ? QBrush(QColor(0, 0, 255)) : none);
    }
}

TEST_F(ShoppingWindowTest, RemoveTakesTheSelectedJobAndClearTakesEverything) {
    Open();
    for (int runs : {4, 6}) {
        auto job = std::make_unique<ShoppingEntry>();
        // The 4-run job is Light Launcher II and the 6-run job is a Wolf, both at ME -4 and factor
        // 1.25, which is the 1875-Tritanium-a-run case worked above.
        job->Item = Item(runs == 4 ? kLightLauncherII : kWolf);
        job->Amount = runs;
        job->ME = -4;
        job->MaterialFactor = 1.25;
        core->ShoppingList().AddJob(std::move(job));
    }
    Show();
    QTreeView* jobs = View("lvItems");
    ClickButton(window.get(), "btnRemove");  // nothing selected: nothing happens
    EXPECT_EQ(core->ShoppingList().JobCount(), 2);
    ClickRow(jobs, 0);  // "Light Launcher II" before "Wolf"
    ClickButton(window.get(), "btnRemove");
    ASSERT_EQ(core->ShoppingList().JobCount(), 1);
    EXPECT_EQ(core->ShoppingList().GetJob(0)->Item, Item(kWolf));
    // Only the Wolf is left; the buy row's 56,250.00 is 11,250 x 5 ISK.
    EXPECT_EQ(Rows(jobs), (std::vector<QStringList>{{"6", "Wolf", "Manufacturing"}}));
    // The Wolf's 6 * 1875 Tritanium is what is left to buy.
    EXPECT_EQ(Rows(View("lvBuy")),
              (std::vector<QStringList>{{"11,250", "Tritanium", "Mineral", "0.00", "56,250.00"}}));
    // Clear empties both views, and both the jobs and the buys in the store.
    ClickButton(window.get(), "btnClear");
    EXPECT_EQ(ListRowCount(jobs) + ListRowCount(View("lvBuy")), 0);
    EXPECT_EQ(core->ShoppingList().JobCount() + core->ShoppingList().BuyCount(), 0);
}

TEST_F(ShoppingWindowTest, DoubleClickOpensTheItemInformationOnTheJobsPage) {
    Open(Record(kLightLauncher, 7, 0, 0, 1.0, 900, 0) + Record(kWolf, 3, 0, -2, 1.25) +
         Record(kTritanium, 5, 1));
    Show();
    // Each case names the view and row to double-click and what the opened information dialog
    // should show: its page, plus the runs and ME taken from the row.
    const struct {
        const char* view;
        int row;
        const char* page;
        std::int64_t runs;
        int me;
    } cases[] = {
        {"lvItems", 0, "tsInvention", 7, 0},     // "Light Launcher I"
        {"lvItems", 1, "tsManufacture", 3, -2},  // "Wolf"
        {"lvBuy", 0, "tsAttributes", 5, 0},      // "Tritanium", after the job's rows by name
    };
    for (const auto& c : cases) {
        QTreeView* view = View(c.view);
        int row = c.row;
        // The buy view also holds the rows the jobs need, so the Tritanium row is found by name
        // rather than by index.
        if (QString(c.view) == "lvBuy") {
            ShowPage("tsBuy");
            for (int r = 0; r < ListRowCount(view); ++r)
                if (ListText(view, r, 1) == "Tritanium") row = r;
        } else {
            ShowPage("tsItems");
        }
        bool seen = false;
        // The dialog runs modally inside the double click, so the checks are queued to run from
        // its event loop. They reject the dialog so that mouseDClick returns. seen stays false if
        // no modal info dialog was opened.
        QTimer::singleShot(0, [&] {
            auto* info = qobject_cast<ShowInfoDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(info, nullptr);
            seen = true;
            EXPECT_EQ(info->findChild<QTabWidget*>("pcInfo")->currentWidget()->objectName(),
                      c.page);
            EXPECT_EQ(info->Runs(), c.runs);
            EXPECT_EQ(info->ME(), c.me);
            info->reject();
        });
        // A double click is the second click on the row the first one pressed.
        ClickRow(view, row);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                           ListRowCenter(view, row));
        EXPECT_TRUE(seen) << c.view << " " << c.row;
    }
}

TEST_F(ShoppingWindowTest, HelpOpensTheShoppingListPage) {
    Open();
    Show();
    ClickButton(window.get(), "btnHelp");
    // Help opens one URL through the platform desktop, ending in the shopping list help page.
    ASSERT_EQ(test.desktop.opened.size(), 1u);
    EXPECT_TRUE(test.desktop.opened[0].toString().endsWith("help/ShoppingList.html"));
}

// --- the main window's commands ----------------------------------------------------

class MainShoppingTest : public ::testing::Test {
protected:
    // Builds and shows the main window over the program folder; its core holds the shopping list
    // that the commands fill.
    void SetUp() override {
        UsePointLocale();
        WriteProgramFolder(root);
        window = std::make_unique<MainWindow>(test.platform, root.path());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Looks up the action by object name among all of the window's actions; if none matches, the
    // test fails and nullptr is returned.
    QAction* Action(const char* name) const {
        for (QAction* a : window->findChildren<QAction*>())
            if (a->objectName() == QLatin1String(name)) return a;
        ADD_FAILURE() << name;
        return nullptr;
    }
    // Makes current the main list's row whose first column equals name; with no match the
    // selection is left as it was.
    void Select(const QString& name) {
        auto* list = window->findChild<QTreeView*>("ListView");
        for (int r = 0; r < ListRowCount(list); ++r)
            if (ListText(list, r, 0) == name) SetListCurrentRow(list, r);
    }
    ShoppingListStore& List() const { return window->Core().ShoppingList(); }

    TestPlatform test;
    TempRoot root;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainShoppingTest, TheCommandsAskUntilAWholeNumberAndAddTheJob) {
    Select("Light Launcher I");
    // The invention calculation of the selected item. Its decryptor is set before the commands
    // run, so the invention job takes it.
    InventionCalculation* shown = window->Invention();
    ASSERT_NE(shown, nullptr);
    shown->Decryptor = window->Core().FindDecryptor(901);
    // Read after the decryptor is set, because the manufacturing prompt offers this value as its
    // default.
    const QString outputRuns = QString::number(shown->OutputRuns());
    // "many" and "0" are refused and asked again, so 5 is the third answer; the invention command
    // then refuses "2.5" and takes 3.
    test.prompt.answers = {QString("many"), QString("0"), QString("5")};
    Action("mnExtraShoppingAddT2")->trigger();
    test.prompt.answers = {QString("2.5"), QString("3")};
    Action("mnExtraShoppingAddInvention")->trigger();
    // A cancelled prompt adds no job, so two jobs remain.
    test.prompt.answers = {std::nullopt};
    Action("mnExtraShoppingAddInvention")->trigger();

    const QString caption = "Vexilon - Enter amount for shopping list";
    // Six prompts in all: three for the T2 command, two for the first invention and one for the
    // cancelled one.
    EXPECT_EQ(test.prompt.captions, QStringList(6, caption));
    const QString t2 = "How many times should a Light Launcher II be added to the shopping list?";
    const QString t1 = "How many times do you want to invent with a Light Launcher I?";
    EXPECT_EQ(test.prompt.prompts, (QStringList{t2, t2, t2, t1, t1, t1}));
    // The T2 prompts keep the output runs as the default each time. The second invention prompt
    // offers the refused "2.5", and the next command starts again at 1.
    EXPECT_EQ(test.prompt.defaults,
              (QStringList{outputRuns, outputRuns, outputRuns, "1", "2.5", "1"}));

    ASSERT_EQ(List().JobCount(), 2);
    // The manufacturing job is added first and takes the calculation's output ME and no decryptor.
    const ShoppingEntry& build = *List().GetJob(0);
    EXPECT_EQ(build.Item, window->Core().FindItem(kLightLauncherII));
    EXPECT_EQ(build.Amount, 5);
    EXPECT_EQ(build.ShopType, stManufacturing);
    EXPECT_EQ(build.ME, shown->OutputME());
    EXPECT_EQ(build.Decryptor, nullptr);
    EXPECT_DOUBLE_EQ(build.MaterialFactor, 1.25);  // no Production Efficiency, factor 1
    const ShoppingEntry& invention = *List().GetJob(1);
    EXPECT_EQ(invention.Item, window->Core().FindItem(kLightLauncher));
    EXPECT_EQ(invention.Amount, 3);
    EXPECT_EQ(invention.ShopType, stInvention);
    EXPECT_EQ(invention.Decryptor, window->Core().FindDecryptor(901));
    EXPECT_EQ(invention.ME, 0);
    EXPECT_DOUBLE_EQ(invention.MaterialFactor, 1.0);

    // With two jobs, the shopping list command is enabled and opens the modeless window through
    // the window keeper, and that window lists both jobs.
    ASSERT_TRUE(Action("mnExtraShoppingList")->isEnabled());
    Action("mnExtraShoppingList")->trigger();
    QDialog* shopping = window->Windows().Instance(ModelessWindow::ShoppingList);
    ASSERT_NE(shopping, nullptr);
    EXPECT_EQ(ListRowCount(shopping->findChild<QTreeView*>("lvItems")), 2);
}

}  // namespace
