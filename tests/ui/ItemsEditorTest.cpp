// The items editor driven through its real controls offscreen, on a core whose small
// catalogue is made in memory.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "core/Vexilon.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"
#include "ui/ImportPricesDialog.h"
#include "ui/ItemsEditor.h"
#include "ui/UiHelpers.h"

namespace {

// Compared as exact text in the warning tests.
const QString kInterfaceWarning = QStringLiteral(
    "It is not recommended to change the price of a data interface, as this will severely "
    "reduce the accuracy of this program!");

class ItemsEditorTest : public ::testing::Test {
protected:
    // The items are added in the constructor rather than SetUp, so core can be built in the
    // initializer list after root and tp. Both T1 items need Tritanium, 100 and 10 units, and the
    // itNone item is hidden outside maintenance mode.
    ItemsEditorTest() : core(tp.platform, root.path()) {
        tp.messages.clear();  // the missing files of the empty folder
        tritanium = Add("Tritanium", 34, itMineral, 5.0);
        booster = Add("Shield Booster I", 10, itT1Item, 999.5);
        booster->AddRequirement(34, tritanium, acManufacturing, 100, false, 1.0);
        extender = Add("Large shield Extender I", 11, itT1Item, 1000.0);
        extender->AddRequirement(34, tritanium, acManufacturing, 10, false, 1.0);
        plate = Add("Armor Plate", 12, itComponent, 20.0);
        dataInterface = Add("Occult Data Interface", 13, itInterface, 0.0);
        blank = Add("New item", 14, itNone, 0.0);
        core.Settings().Skills->SkillLevels[skProductionEfficiency] = 5;
    }
    // MaintenanceMode is global, so it is reset after every test to keep it from reaching later
    // ones.
    ~ItemsEditorTest() override { MaintenanceMode = false; }

    CatalogueItem* Add(const char* name, std::int32_t id, ItemTypeCode type, double price) {
        auto item = std::make_unique<CatalogueItem>(QString::fromLatin1(name), id, type);
        item->Price = price;
        // The pointer is taken before AddItem, which is handed the unique_ptr itself.
        CatalogueItem* added = item.get();
        EXPECT_TRUE(core.AddItem(item));
        return added;
    }
    void Open() {
        window = std::make_unique<ItemsEditor>(core, tp.platform);
        // Modal child windows never block the test: each one records its object name in opened and
        // returns Rejected.
        window->RunModal = [this](QDialog& dialog) {
            opened << dialog.objectName();
            return QDialog::Rejected;
        };
    }
    template <typename W>
    W* Find(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        // A missing widget fails the expectation but still returns null.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTreeView* List() { return Find<QTreeView>("ListView"); }
    int RowCount() { return List()->model()->rowCount(); }
    // The column's texts in the order shown.
    QStringList Column(int column, int role = Qt::DisplayRole) {
        QStringList texts;
        for (int i = 0; i < RowCount(); ++i)
            texts << List()->model()->index(i, column).data(role).toString();
        return texts;
    }
    QString CurrentCell(int column) {
        return List()->currentIndex().siblingAtColumn(column).data().toString();
    }
    void Select(const QString& name) {
        // Searches column 1 for exactly this name and requires exactly one hit.
        const QModelIndexList rows = List()->model()->match(
            List()->model()->index(0, 1), Qt::DisplayRole, name, -1, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        List()->setCurrentIndex(rows.front());
    }
    void FocusPrice() {
        // Sends FocusIn straight to the edit, so the price focus handling runs without any window
        // being active.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(Find<QLineEdit>("edtItemPrice"), &in);
    }

    TempRoot root;
    TestPlatform tp;
    Vexilon core;
    CatalogueItem *tritanium, *booster, *extender, *plate, *dataInterface, *blank;
    std::unique_ptr<ItemsEditor> window;
    QStringList opened;
};

TEST_F(ItemsEditorTest, ListsByNameWithItsCellsAndHidesUntypedItemsOutsideMaintenance) {
    Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vexilon - Edit Items"));
    // Five of the six items are listed; New item has no type and is hidden.
    EXPECT_EQ(Column(1), QStringList({"Armor Plate", "Large shield Extender I",
                                      "Occult Data Interface", "Shield Booster I", "Tritanium"}));
    EXPECT_EQ(Column(0), QStringList({"Component", "Tech 1", "Interface", "Tech 1", "Mineral"}));
    // Prices show thousands separators and two decimals. Columns 3 and 4 show "-" for items other
    // than Tech 1.
    EXPECT_EQ(Column(2), QStringList({"20.00", "1,000.00", "0.00", "999.50", "5.00"}));
    EXPECT_EQ(Column(3), QStringList({"-", "No", "-", "No", "-"}));
    EXPECT_EQ(Column(4), QStringList({"-", "0", "-", "0", "-"}));
    EXPECT_FALSE(Find<QPushButton>("btnNewItem")->isVisibleTo(window.get()));
    // The first row is selected and shown.
    EXPECT_EQ(Find<QLabel>("lblItemName")->text(), QStringLiteral("Armor Plate"));
    EXPECT_EQ(Find<QLineEdit>("edtItemPrice")->text(), QStringLiteral("20"));
    EXPECT_FALSE(Find<QCheckBox>("chkItemManufacture")->isEnabled());

    // In maintenance mode untyped items show whatever the type filters say.
    MaintenanceMode = true;
    Open();
    // With the four type boxes unticked, only the untyped item is left.
    for (const char* box : {"chkT1Item", "chkComponent", "chkMineral", "chkInterface"})
        Find<QCheckBox>(box)->click();
    EXPECT_EQ(Column(1), QStringList{"New item"});
    EXPECT_TRUE(Find<QPushButton>("btnNewItem")->isVisibleTo(window.get()));
}

TEST_F(ItemsEditorTest, TypeAndNameFiltersNarrowTheListAndAnEmptyListDisablesTheControls) {
    Open();
    // The name filter ignores case: "shield" also matches "Shield Booster I".
    Find<QLineEdit>("edtNameFilter")->setText(QStringLiteral("shield"));
    EXPECT_EQ(Column(1), QStringList({"Large shield Extender I", "Shield Booster I"}));
    Find<QLineEdit>("edtNameFilter")->clear();
    for (const char* box : {"chkT1Item", "chkComponent", "chkMineral"})
        Find<QCheckBox>(box)->click();
    EXPECT_EQ(Column(1), QStringList{"Occult Data Interface"});
    Find<QCheckBox>("chkInterface")->click();
    EXPECT_EQ(RowCount(), 0);
    // With no rows left, every control for the current item is disabled.
    for (const char* name :
         {"edtItemPrice", "btnBuildCost", "chkItemManufacture", "edtItemBPOME", "btnShowInfo"})
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    // The filter reaches the settings when the window closes.
    window->show();
    window->close();
    EXPECT_FALSE(core.Settings().Settings->ItemTypeFilter(itT1Item));
    EXPECT_FALSE(core.Settings().Settings->ItemTypeFilter(itInterface));
    EXPECT_TRUE(core.Settings().Settings->ItemTypeFilter(itT2Item));
}

TEST_F(ItemsEditorTest, ColumnClicksSortNumbersByValueAndAreStored) {
    Open();
    QHeaderView* header = List()->header();
    emit header->sectionClicked(2);
    // The sort is by value, not by text, so 999.50 comes before 1,000.00. A second click on the
    // same column reverses the order, and both column and direction are stored.
    EXPECT_EQ(Column(2), QStringList({"0.00", "5.00", "20.00", "999.50", "1,000.00"}));
    emit header->sectionClicked(2);
    EXPECT_EQ(Column(2), QStringList({"1,000.00", "999.50", "20.00", "5.00", "0.00"}));
    EXPECT_EQ(core.Settings().Settings->ItemsSortColumn, 2);
    EXPECT_FALSE(core.Settings().Settings->ItemsSortAscending);
    booster->BpoME = 12;
    extender->BpoME = 3;
    Find<QLineEdit>("edtNameFilter")->setText(QStringLiteral("e"));  // rebuild
    emit header->sectionClicked(4);
    // The filter "e" leaves four rows, without Tritanium. Column 4 sorts as numbers, so 3 comes
    // before 12, which a text sort would put the other way round. A click on a new column starts
    // ascending.
    EXPECT_EQ(Column(4), QStringList({"-", "-", "3", "12"}));
    EXPECT_TRUE(core.Settings().Settings->ItemsSortAscending);
}

TEST_F(ItemsEditorTest, PricesSortByValueInEveryLocaleKeepingSelectionAndColours) {
    core.Settings().Colors->TypeColor[itMineral] = 0x0000FF;  // red: red is the lowest byte
    core.Settings().Colors->TypeColor[itInterface] = clDefault;
    for (const LocaleCase& locale : TestLocales()) {
        SCOPED_TRACE(locale.name);
        const LocaleScope scope(locale.locale);
        core.Settings().Settings->ItemsSortColumn = 1;
        core.Settings().Settings->ItemsSortAscending = true;
        // Each locale gets a new window that starts sorted by name ascending.
        Open();
        Select(QStringLiteral("Shield Booster I"));
        emit List()->header()->sectionClicked(2);
        // 0, 5, 20, 999.50 and 1,000 ISK.
        EXPECT_EQ(Column(1), QStringList({"Occult Data Interface", "Tritanium", "Armor Plate",
                                          "Shield Booster I", "Large shield Extender I"}));
        EXPECT_EQ(CurrentCell(1), QStringLiteral("Shield Booster I"));
        EXPECT_EQ(Find<QLabel>("lblItemName")->text(), QStringLiteral("Shield Booster I"));
        // Tritanium is row 1 after the price sort and is drawn in its type colour. The interface,
        // with clDefault, has no foreground set.
        EXPECT_EQ(List()->model()->index(1, 1).data(Qt::ForegroundRole).value<QColor>(),
                  QColor(255, 0, 0));
        EXPECT_FALSE(List()->model()->index(0, 1).data(Qt::ForegroundRole).isValid());
        EXPECT_EQ(List()->columnWidth(1), 250);
        emit List()->header()->sectionClicked(2);
        EXPECT_EQ(Column(1).front(), QStringLiteral("Large shield Extender I"));
    }
}

TEST_F(ItemsEditorTest, PriceEditTakesShorthandAndGroupedNumbers) {
    const struct {
        const char* typed;
        double price;
        const char* shown;
        const char* cell;
    } cases[] = {
        {"2k", 2000, "2000", "2,000.00"},
        {"1.5M", 1500000, "1500000", "1,500,000.00"},
        {"46,500.5", 46500.5, "46,500.5", "46,500.50"},
        {"abc", 20, "abc", "20.00"},  // not a number: the price stays
    };
    // The price is reset and a new window opened for each case. The edit updates the price as keys
    // are typed. Shorthand is shown rewritten as a plain number, grouped input stays as typed, and
    // "abc" leaves 20.
    for (const auto& c : cases) {
        plate->Price = 20;
        Open();
        Select(QStringLiteral("Armor Plate"));
        QLineEdit* edit = Find<QLineEdit>("edtItemPrice");
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(plate->Price, c.price) << c.typed;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(CurrentCell(2), QString::fromLatin1(c.cell)) << c.typed;
    }
}

// Records the boxes and, as a real box does when it closes, gives the focus back to the
// widget that had it.
class FocusReturningMessages : public ScriptedMessages {
public:
    MessageButton show(MessageKind kind, const QString& text, const QList<MessageButton>& buttons,
                       MessageButton defaultButton) override {
        const MessageButton answer = ScriptedMessages::show(kind, text, buttons, defaultButton);
        // After each box, focus is sent back to the edit, as a closing box would do. The cap of
        // five boxes stops a warning that reappears on every focus from looping forever, and the
        // box count then shows the loop.
        if (focusBack && boxes.size() < 5) {  // a few are enough to show a loop
            QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(focusBack, &in);
        }
        return answer;
    }
    QWidget* focusBack = nullptr;
};

TEST_F(ItemsEditorTest, TheFreeInterfacesWarningIsShownOncePerItem) {
    Add("Esoteric Data Interface", 15, itInterface, 0.0);
    FocusReturningMessages boxes;
    tp.platform.messages = &boxes;
    Open();
    QLineEdit* edit = Find<QLineEdit>("edtItemPrice");
    boxes.focusBack = edit;
    Select(QStringLiteral("Occult Data Interface"));
    // The first focus on a free interface raises the warning; the focus the box sends back does
    // not raise it again.
    FocusPrice();
    EXPECT_EQ(boxes.texts(), QStringList{kInterfaceWarning});
    // Entering again, and typing, goes on without a box.
    FocusPrice();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("250"));
    EXPECT_EQ(dataInterface->Price, 250.0);
    Select(QStringLiteral("Armor Plate"));
    FocusPrice();
    // Setting the price back to 0 and coming back does not warn again: each item is warned about
    // only once.
    dataInterface->Price = 0;
    Select(QStringLiteral("Occult Data Interface"));
    FocusPrice();
    EXPECT_EQ(boxes.texts().size(), 1);
    // Another interface is another cause.
    Select(QStringLiteral("Esoteric Data Interface"));
    FocusPrice();
    EXPECT_EQ(boxes.texts(), QStringList({kInterfaceWarning, kInterfaceWarning}));
}

TEST_F(ItemsEditorTest, BulkActionsWorkOnEveryListedItem) {
    dataInterface->Price = 400;
    Open();
    Select(QStringLiteral("Large shield Extender I"));
    // Build cost uses 100 × 5 = 500 for the booster and 10 × 5 = 50 for the extender. Tritanium,
    // the plate and the interface cannot be built and keep their prices, which the message counts
    // as 3. The selected row stays selected.
    ClickButton(window.get(), "btnAllItemsBuildCost");
    // 100 and 10 units of Tritanium at 5 ISK; items that cannot be built keep their price.
    EXPECT_EQ(booster->Price, 500.0);
    EXPECT_EQ(extender->Price, 50.0);
    EXPECT_EQ(tritanium->Price, 5.0);
    EXPECT_EQ(plate->Price, 20.0);
    EXPECT_EQ(dataInterface->Price, 400.0);
    EXPECT_EQ(Column(2), QStringList({"20.00", "50.00", "400.00", "500.00", "5.00"}));
    EXPECT_EQ(tp.messages.texts(),
              QStringList{"3 listed items cannot be built and kept their prices."});
    EXPECT_EQ(Find<QLabel>("lblItemName")->text(), QStringLiteral("Large shield Extender I"));

    ClickButton(window.get(), "btnAllItemsManufacture");
    EXPECT_TRUE(booster->Manufacture && extender->Manufacture);
    EXPECT_EQ(Column(3), QStringList({"-", "Yes", "-", "Yes", "-"}));
    // A second click turns Manufacture off again for every listed buildable item.
    ClickButton(window.get(), "btnAllItemsManufacture");
    EXPECT_FALSE(booster->Manufacture || extender->Manufacture);
    EXPECT_EQ(Column(3), QStringList({"-", "No", "-", "No", "-"}));

    // "many" is refused and the prompt asks again; "-2" is then accepted. Both prompts default to
    // "0", and the plate keeps its ME.
    tp.prompt.answers = {QStringLiteral("many"), QStringLiteral("-2")};
    ClickButton(window.get(), "btnAllItemsBPOME");
    EXPECT_EQ(tp.prompt.captions, QStringList(2, "Vexilon - Enter BPO ME"));
    EXPECT_EQ(tp.prompt.prompts.front(),
              QStringLiteral("Enter the BPO ME value for all current items "));
    EXPECT_EQ(tp.prompt.defaults, QStringList({"0", "0"}));
    EXPECT_EQ(booster->BpoME, -2);
    EXPECT_EQ(extender->BpoME, -2);
    EXPECT_EQ(Column(4), QStringList({"-", "-2", "-", "-2", "-"}));
    EXPECT_EQ(plate->BpoME, 0);
}

TEST_F(ItemsEditorTest, ImportWarnsForInterfacesAndOpensTheImportUnlessCancelled) {
    Open();
    // While an interface is listed, the import asks first; answering Cancel opens nothing.
    tp.messages.answers = {MessageButton::Cancel};
    ClickButton(window.get(), "btnImportPrices");
    EXPECT_EQ(tp.messages.texts(),
              QStringList{kInterfaceWarning +
                          "\n\r\n\rAre you sure you want to continue with importing prices?"});
    EXPECT_TRUE(opened.isEmpty());
    // With interfaces hidden, the import opens without the question.
    Find<QCheckBox>("chkInterface")->click();
    ClickButton(window.get(), "btnImportPrices");
    // The import opens modal to the editor without waiting in a loop of its own.
    auto* import = window->findChild<ImportPricesDialog*>();
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isVisible());
    EXPECT_EQ(import->windowModality(), Qt::WindowModal);
    ClickButton(import, "btnCancel");
    EXPECT_FALSE(import->isVisible());
    ClickButton(window.get(), "btnDecryptors");
    ClickButton(window.get(), "btnShowInfo");
    // Decryptors and Show Info go through RunModal, which records their object names in order.
    EXPECT_EQ(opened, QStringList({"TfrmDecryptors", "TfrmShowInfo"}));
}

TEST_F(ItemsEditorTest, NewItemTakesTheFirstFreeTypeIdAfterTheWarning) {
    MaintenanceMode = true;
    // Type ID 1 is taken, so the first free ID is 2.
    auto taken = std::make_unique<CatalogueItem>(QStringLiteral("One"), 1, itMineral);
    ASSERT_TRUE(core.AddItem(taken));
    Open();
    tp.messages.answers = {MessageButton::No};
    // Answering No to the warning creates nothing: the count stays at 7, the six fixture items
    // plus "One".
    ClickButton(window.get(), "btnNewItem");
    EXPECT_EQ(core.ItemCount(), 7);
    tp.messages.answers = {MessageButton::Yes};
    ClickButton(window.get(), "btnNewItem");
    ASSERT_NE(core.FindItem(2), nullptr);
    EXPECT_EQ(core.FindItem(2)->Name, QStringLiteral("New item"));
    EXPECT_EQ(core.FindItem(2)->ItemType, itNone);
    EXPECT_EQ(tp.messages.texts().back(), QStringLiteral("Item created with name \"New Item\"!"));
}

}  // namespace
