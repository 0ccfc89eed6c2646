// The organisation window, opened from the main window on its small program folder: the
// tree and the unassigned items, dragging items onto nodes, the context menu, adding and
// deleting nodes, and what closing writes and the main window reloads.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeView>

#include "catalogue/CatalogueItem.h"
#include "catalogue/ItemCategory.h"
#include "core/Vexilon.h"
#include "support/Doubles.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"
#include "ui/OrganizeWindow.h"
#include "ui/UiHelpers.h"
#include "ui/WindowKeeper.h"

using namespace mainfixture;

namespace {

// SetUp fills the temporary root through WriteProgramFolder before each test, so a test that
// changes files, as the second one does, must write them before calling Open. Each helper below
// needs Open to have run, because each one reaches the tree through the window pointer that Open
// sets.
class OrganizeWindowTest : public ::testing::Test {
protected:
    void SetUp() override { WriteProgramFolder(root); }
    // The main window must be exposed before its menu action is triggered. The action is found by
    // object name, and the last match wins. It must be enabled, or triggering it would open
    // nothing.
    void Open() {
        main = std::make_unique<MainWindow>(test.platform, root.path());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        QAction* entry = nullptr;
        for (QAction* a : main->findChildren<QAction*>())
            if (a->objectName() == "mnFileCategorize") entry = a;
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        // The organisation window is fetched from the main window's keeper, not created here. If
        // the kept instance is not an OrganizeWindow, qobject_cast yields null, and the next
        // assertion catches that.
        window =
            qobject_cast<OrganizeWindow*>(main->Windows().Instance(ModelessWindow::Organisation));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Every node starts expanded, so each one has a visual rectangle for At. The test on open
        // and closed nodes also starts from this fully expanded state.
        Tree()->expandAll();
    }
    QTreeView* Tree() const { return window->findChild<QTreeView*>("TreeView"); }
    QListView* Unassigned() const { return window->findChild<QListView*>("lstUnassigned"); }
    Vexilon& Core() const { return main->Core(); }
    CatalogueItem* Item(int typeId) const { return Core().FindItem(typeId); }

    // The node at a row under a node (none: at the top), and its caption.
    QModelIndex Child(const QModelIndex& node, int row) const {
        return Tree()->model()->index(row, 0, node);
    }
    int ChildCount(const QModelIndex& node) const { return Tree()->model()->rowCount(node); }
    static QString Text(const QModelIndex& node) { return node.data().toString(); }

    // Every node as its path of names, depth first.
    QStringList Paths() const {
        QStringList paths;
        std::function<void(const QModelIndex&, const QString&)> walk = [&](const QModelIndex& node,
                                                                           const QString& prefix) {
            for (int i = 0; i < ChildCount(node); ++i) {
                const QString path = prefix + Text(Child(node, i));
                paths << path;
                walk(Child(node, i), path + " / ");
            }
        };
        walk(QModelIndex(), QString());
        return paths;
    }
    // The node at a path of names (the first of equal names).
    QModelIndex Node(const QString& path) const {
        QModelIndex node;
        for (const QString& name : path.split(" / ")) {
            QModelIndex next;
            for (int i = 0; i < ChildCount(node) && !next.isValid(); ++i)
                if (Text(Child(node, i)) == name) next = Child(node, i);
            EXPECT_TRUE(next.isValid()) << path.toStdString();
            if (!next.isValid()) return {};
            node = next;
        }
        return node;
    }
    // scrollTo runs first, so the node's rectangle lies inside the viewport. The centre point is
    // in viewport coordinates, which is what Drag and RightClick deliver.
    QPoint At(const QModelIndex& node) const {
        Tree()->scrollTo(node);
        return Tree()->visualRect(node).center();
    }

    // Drags the unassigned entry onto the point of the tree as a mouse drag delivers it.
    void Drag(const QString& entry, const QPoint& point) {
        QListView* list = Unassigned();
        ASSERT_EQ(ListTexts(list).count(entry), 1) << entry.toStdString();
        SetListCurrentRow(list, ListRowOf(list, entry));
        std::unique_ptr<QMimeData> mime(
            list->model()->mimeData(list->selectionModel()->selectedIndexes()));
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QWidget* target = Tree()->viewport();
        QDragEnterEvent enter(point, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(point, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(point), actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    // Right-clicks the point and returns the names of the menu's entries.
    QStringList RightClick(const QPoint& point) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point,
                                Tree()->viewport()->mapToGlobal(point));
        QApplication::sendEvent(Tree()->viewport(), &event);
        QStringList names;
        for (QAction* a : window->TreeViewPopup()->actions())
            names << a->objectName() + "=" + a->text();
        window->TreeViewPopup()->hide();
        return names;
    }
    // Object names carry the node kind and its ID, as in "piDelete_Group_101", so a test picks the
    // action for one exact node. If no action matches, the assertion stops this helper.
    void Choose(const QString& path, const QString& entry) {
        RightClick(At(Node(path)));
        QAction* chosen = nullptr;
        for (QAction* a : window->TreeViewPopup()->actions())
            if (a->objectName() == entry) chosen = a;
        ASSERT_NE(chosen, nullptr) << entry.toStdString();
        chosen->trigger();
    }
    // Compares the item's category, subcategory and group pointers. A null pointer means the item
    // has no place at that level.
    void ExpectPlace(int typeId, ItemCategory* c, ItemSubcategory* s, ItemGroup* g) {
        const CatalogueItem* item = Item(typeId);
        EXPECT_EQ(item->Category, c) << item->Name.toStdString();
        EXPECT_EQ(item->Subcategory, s) << item->Name.toStdString();
        EXPECT_EQ(item->Group, g) << item->Name.toStdString();
    }

    // The platform records every prompt, message box and desktop open, and hands out queued
    // answers. Members are destroyed in reverse order, so the main window goes before the root
    // folder and the platform it uses.
    TestPlatform test;
    TempRoot root;
    std::unique_ptr<MainWindow> main;
    // The window is owned by the main window's keeper, so it is not deleted here.
    OrganizeWindow* window = nullptr;  // kept by the main window
};

TEST_F(OrganizeWindowTest, OpeningShowsTheTreeWithItsItemsAndTheItemsPlacedNowhere) {
    Open();
    EXPECT_EQ(window->windowTitle(), "Vexilon - Organize items");
    // The paths are in the depth-first order that Paths produces. Only "Unplaced Widget I" lacks a
    // place.
    EXPECT_EQ(Paths(), (QStringList{"Modules", "Modules / Launchers", "Modules / Launchers / Light",
                                    "Modules / Launchers / Light / Light Launcher I",
                                    "Modules / Launchers / Heavy",
                                    "Modules / Launchers / Heavy / Heavy Launcher I", "Ships",
                                    "Ships / Rifter", "Rigs", "Rigs / alpha Rig"}));
    EXPECT_EQ(ListTexts(Unassigned()), QStringList{"Unplaced Widget I"});
}

// Two top-level categories share the name "Ships", and the second has ID 4. The Rifter's user
// record is replaced in place by one that points at category 4, so the Rifter must show only under
// the second node.
TEST_F(OrganizeWindowTest, AnItemUnderTheSecondOfTwoSameNamedSiblingsShowsThere) {
    root.write("res/Categories.dat",
               CategoryRecordBytes(kModules, "Modules") + CategoryRecordBytes(kShips, "Ships") +
                   CategoryRecordBytes(kRigs, "Rigs") + CategoryRecordBytes(4, "Ships"));
    QByteArray user = UserItemsBytes();
    user.replace(user.indexOf(UserItemRecordBytes(kRifter, 50, false, 0, kShips)), 40,
                 UserItemRecordBytes(kRifter, 50, false, 0, 4));
    root.write("user/UserItems.dat", user);
    Open();
    // Persistent indexes stay valid after adding a subcategory changes the model. Plain indexes
    // taken here could point at the wrong row after that change.
    const QPersistentModelIndex first = Child(QModelIndex(), 1);
    const QPersistentModelIndex second = Child(QModelIndex(), 3);
    ASSERT_EQ(Text(first), "Ships");
    ASSERT_EQ(Text(second), "Ships");
    EXPECT_EQ(ChildCount(first), 0);
    ASSERT_EQ(ChildCount(second), 1);
    EXPECT_EQ(Text(Child(second, 0)), "Rifter");

    // A subcategory added to the second one shows under it, and so do items dropped there.
    test.prompt.answers = {QString("Frigates")};
    RightClick(At(second));
    window->TreeViewPopup()->findChild<QAction*>("piAddSubcategory_4")->trigger();
    ASSERT_EQ(ChildCount(second), 2);
    EXPECT_EQ(Text(Child(second, 1)), "Frigates");
    EXPECT_EQ(ChildCount(first), 0);
}

// Deassigning "Light Launcher I" appends it to the unassigned list after the widget. Its product,
// kLightLauncherII, loses its place along with it.
TEST_F(OrganizeWindowTest, DroppingOnANodePlacesTheItemAndItsProductsThere) {
    Open();
    ItemSubcategory* launchers = Core().FindSubcategory(kLaunchers);
    ItemGroup* heavy = Core().FindGroup(kHeavy);
    ItemCategory* modules = Core().FindCategory(kModules);

    Choose("Modules / Launchers / Light / Light Launcher I", "piDelete_Item_100");
    EXPECT_EQ(ListTexts(Unassigned()), (QStringList{"Unplaced Widget I", "Light Launcher I"}));
    ExpectPlace(kLightLauncher, nullptr, nullptr, nullptr);
    ExpectPlace(kLightLauncherII, nullptr, nullptr, nullptr);

    // A drop onto a subcategory sets the category and subcategory and leaves the group null. A
    // drop onto a group sets all three and expands that group. Both dropped items leave the
    // unassigned list.
    Drag("Light Launcher I", At(Node("Modules / Launchers")));
    ExpectPlace(kLightLauncher, modules, launchers, nullptr);
    ExpectPlace(kLightLauncherII, modules, launchers, nullptr);
    Drag("Unplaced Widget I", At(Node("Modules / Launchers / Heavy")));
    ExpectPlace(kUnplaced, modules, launchers, heavy);
    EXPECT_TRUE(Tree()->isExpanded(Node("Modules / Launchers / Heavy")));
    EXPECT_EQ(ListRowCount(Unassigned()), 0);
    EXPECT_TRUE(Paths().contains("Modules / Launchers / Light Launcher I"));
    EXPECT_TRUE(Paths().contains("Modules / Launchers / Heavy / Unplaced Widget I"));

    // Onto an item or onto nothing: nothing happens.
    Choose("Ships / Rifter", "piDelete_Item_102");
    const QStringList before = Paths();
    Drag("Rifter", At(Node("Rigs / alpha Rig")));
    // The point lies 40 pixels below the bottom of the viewport, so no node is under it.
    Drag("Rifter", QPoint(2, Tree()->viewport()->height() + 40));
    EXPECT_EQ(Paths(), before);
    EXPECT_EQ(ListTexts(Unassigned()), QStringList{"Rifter"});
    ExpectPlace(kRifter, nullptr, nullptr, nullptr);
    ExpectPlace(kWolf, nullptr, nullptr, nullptr);
}

// Dropping, deassigning and deleting change the tree where they act: what the user opened
// or closed elsewhere stays so.
TEST_F(OrganizeWindowTest, ChangesKeepTheOtherNodesOpenOrClosed) {
    Open();
    Tree()->collapse(Node("Modules / Launchers / Light"));
    Tree()->collapse(Node("Rigs"));
    // The nodes with children that show them.
    const auto open = [this] {
        QStringList shown;
        for (const QString& path : Paths())
            if (ChildCount(Node(path)) > 0 && Tree()->isExpanded(Node(path))) shown << path;
        return shown;
    };
    // Light and Rigs were collapsed above. Heavy stays open because it holds "Heavy Launcher I".
    const QStringList before = {"Modules", "Modules / Launchers", "Modules / Launchers / Heavy",
                                "Ships"};
    ASSERT_EQ(open(), before);

    Drag("Unplaced Widget I", At(Node("Ships")));
    EXPECT_EQ(open(), before);
    // Ships stays open because the widget dropped there is still its child. Deleting Heavy removes
    // only that node from the list of open nodes.
    Choose("Ships / Rifter", "piDelete_Item_102");
    EXPECT_EQ(open(), before);
    test.messages.answers = {MessageButton::Yes};
    Choose("Modules / Launchers / Heavy", "piDelete_Group_101");
    EXPECT_EQ(open(), (QStringList{"Modules", "Modules / Launchers", "Ships"}));
}

// A category offers delete and add-subcategory, a subcategory offers delete and add-group, a group
// offers only delete, and an item offers Deassign. The last entry in each pair is the action text.
TEST_F(OrganizeWindowTest, TheContextMenuOffersWhatTheSelectedNodeTakes) {
    Open();
    const struct {
        QString path;
        QStringList entries;
    } cases[] = {
        {"Modules", {"piDelete_Category_1=Delete", "piAddSubcategory_1=Add subcategory"}},
        {"Modules / Launchers", {"piDelete_Subcategory_10=Delete", "piAddgroup_10=Add group"}},
        {"Modules / Launchers / Light", {"piDelete_Group_100=Delete"}},
        {"Ships / Rifter", {"piDelete_Item_102=Deassign"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RightClick(At(Node(c.path))), c.entries) << c.path.toStdString();
        // The right click must also make the clicked node the tree's current index.
        EXPECT_EQ(Tree()->currentIndex(), Node(c.path)) << "right click selects";
    }
    Tree()->clearSelection();
    // A right click below every row, with no selection, leaves the popup without entries.
    EXPECT_EQ(RightClick(QPoint(2, Tree()->viewport()->height() + 40)), QStringList());
}

TEST_F(OrganizeWindowTest, NewNamesMustDifferFromTheirSiblingsExactly) {
    Open();
    const auto duplicate = [](const QString& name) {
        return "A category with name \"" + name + "\" already exists!";
    };
    // "Ships" is refused as a duplicate and is not asked for again: four clicks give four prompts.
    // "ships" is accepted because names are compared exactly, case included. The empty name adds
    // nothing and shows no message, and the missing answer cancels the prompt. The category count
    // goes from three to four.
    test.prompt.answers = {QString("Ships"), QString("ships"), QString(""), std::nullopt};
    for (int i = 0; i < 4; ++i) ClickButton(window, "btnCategory");
    EXPECT_EQ(test.prompt.captions, QStringList(4, "Vexilon - Add category"));
    EXPECT_EQ(test.prompt.prompts, QStringList(4, "Enter a name for the new category"));
    EXPECT_EQ(test.messages.texts(), QStringList{duplicate("Ships")});
    EXPECT_EQ(Core().CategoryCount(), 4);
    EXPECT_EQ(Text(Child(QModelIndex(), 3)), "ships");

    test.messages.clear();
    test.prompt.answers = {QString("Launchers")};
    // "Launchers" is a duplicate only under Modules, and "Light" only under Launchers. Under Ships
    // and as "Medium" the names are taken, which gives two subcategories and three groups.
    Choose("Modules", "piAddSubcategory_1");
    test.prompt.answers = {QString("Launchers")};
    Choose("Ships", "piAddSubcategory_2");
    test.prompt.answers = {QString("Light")};
    Choose("Modules / Launchers", "piAddgroup_10");
    test.prompt.answers = {QString("Medium")};
    Choose("Modules / Launchers", "piAddgroup_10");
    EXPECT_EQ(test.messages.texts(), (QStringList{duplicate("Launchers"), duplicate("Light")}));
    // mid(4) skips the four category prompts, and mid(6) leaves only the two group prompts.
    EXPECT_EQ(test.prompt.captions.mid(4),
              (QStringList{"Vexilon - Add subcategory", "Vexilon - Add subcategory",
                           "Vexilon - Add group", "Vexilon - Add group"}));
    EXPECT_EQ(test.prompt.prompts.mid(6),
              (QStringList{"Enter a name for the new group", "Enter a name for the new group"}));
    EXPECT_TRUE(Paths().contains("Ships / Launchers"));
    EXPECT_TRUE(Tree()->isExpanded(Node("Ships")));
    EXPECT_TRUE(Paths().contains("Modules / Launchers / Medium"));
    EXPECT_EQ(Core().SubcategoryCount(), 2);
    EXPECT_EQ(Core().GroupCount(), 3);
}

TEST_F(OrganizeWindowTest, NamesTheTreeFilesCannotHoldAreRefusedWhereTheyAreTyped) {
    Open();
    // The refusal names the file that would hold the name and lists the characters it cannot take,
    // separated by spaces. In "Light 🚀" only the emoji is listed.
    const auto refusal = [](const QString& name, const char* file, const QString& characters) {
        return "The name \"" + name + "\" cannot be saved: " + file +
               " holds only Latin-1 characters (the letters of Western European languages), not "
               "these: " +
               characters;
    };
    // Refused, then asked again with the text as typed; a Latin-1 name is taken as it is.
    test.prompt.answers = {QString("Ракеты"), QString("Dépôt")};
    ClickButton(window, "btnCategory");
    test.prompt.answers = {QString("ミサイル"), std::nullopt};
    Choose("Modules", "piAddSubcategory_1");
    test.prompt.answers = {QString("Light 🚀"), QString("Light ß")};
    Choose("Modules / Launchers", "piAddgroup_10");
    EXPECT_EQ(test.messages.texts(),
              (QStringList{refusal("Ракеты", "res/Categories.dat", "Р а к е т ы"),
                           refusal("ミサイル", "res/Subcategories.dat", "ミ サ イ ル"),
                           refusal("Light 🚀", "res/Groups.dat", "🚀")}));
    // The defaults alternate between an empty first prompt and a re-ask that carries the refused
    // text.
    EXPECT_EQ(test.prompt.defaults, (QStringList{"", "Ракеты", "", "ミサイル", "", "Light 🚀"}));
    EXPECT_EQ(Paths(),
              (QStringList{
                  "Modules", "Modules / Launchers", "Modules / Launchers / Light",
                  "Modules / Launchers / Light / Light Launcher I", "Modules / Launchers / Heavy",
                  "Modules / Launchers / Heavy / Heavy Launcher I", "Modules / Launchers / Light ß",
                  "Ships", "Ships / Rifter", "Rigs", "Rigs / alpha Rig", "Dépôt"}));
    // Closing writes the tree files. The new group is written with ID kHeavy + 1, under Launchers.
    ClickButton(window, "btnClose");
    // Written as shown: "Dépôt" in Latin-1, not as question marks.
    EXPECT_TRUE(root.read("res/Categories.dat").endsWith(CategoryRecordBytes(4, "Dépôt")));
    EXPECT_TRUE(root.read("res/Groups.dat")
                    .endsWith(ChildNodeRecordBytes(kHeavy + 1, "Light ß", kLaunchers)));
    EXPECT_EQ(root.read("res/Categories.dat").count('?'), 0);
}

TEST_F(OrganizeWindowTest, DeletingAsksFirstAndBringsTheItemsBack) {
    Open();
    // Each node is chosen twice: first answered No, which must leave the tree as it was, then
    // answered Yes. The messages are cleared each round, so boxes[1] is the warning shown for the
    // Yes. Light goes first, then Launchers, then Ships.
    const struct {
        QString path;
        QString entry;
        QString question;
    } cases[] = {
        {"Modules / Launchers / Light", "piDelete_Group_100",
         "Are you sure you want to delete the group \"Light\"?"},
        {"Modules / Launchers", "piDelete_Subcategory_10",
         "Are you sure you want to delete the subcategory \"Launchers\" and all related groups?"},
        {"Ships", "piDelete_Category_2",
         "Are you sure you want to delete the category \"Ships\" and all related subcategories "
         "and groups?"},
    };
    for (const auto& c : cases) {
        test.messages.clear();
        test.messages.answers = {MessageButton::No};
        const QStringList before = Paths();
        Choose(c.path, c.entry);
        EXPECT_EQ(Paths(), before) << c.entry.toStdString();
        test.messages.answers = {MessageButton::Yes};
        Choose(c.path, c.entry);
        ASSERT_EQ(test.messages.boxes.size(), 2u);
        EXPECT_EQ(test.messages.boxes[1].kind, MessageKind::Warning);
        EXPECT_EQ(test.messages.boxes[1].text, c.question);
        EXPECT_FALSE(Paths().contains(c.path)) << c.entry.toStdString();
    }
    // Every item from the deleted nodes returns to the unassigned list. kWolf is placed nowhere as
    // well.
    EXPECT_EQ(Paths(), (QStringList{"Modules", "Rigs", "Rigs / alpha Rig"}));
    EXPECT_EQ(ListTexts(Unassigned()),
              (QStringList{"Light Launcher I", "Heavy Launcher I", "Rifter", "Unplaced Widget I"}));
    ExpectPlace(kWolf, nullptr, nullptr, nullptr);
    EXPECT_EQ(Core().SubcategoryCount() + Core().GroupCount(), 0);
}

TEST_F(OrganizeWindowTest, ClosingWritesTheTreeAndAFilterWithoutDeletedNodes) {
    Open();
    // The last group's ID is given out again: a filter that still named it would choose
    // the new group.
    test.messages.answers = {MessageButton::Yes};
    // Deleting Heavy frees its ID, and the next group added, "Medium", takes kHeavy again, as the
    // assertion checks.
    Choose("Modules / Launchers / Heavy", "piDelete_Group_101");
    test.prompt.answers = {QString("Medium")};
    Choose("Modules / Launchers", "piAddgroup_10");
    ASSERT_EQ(Core().FindGroup(kHeavy)->Name, "Medium");
    ClickButton(window, "btnClose");
    EXPECT_EQ(main->Windows().Instance(ModelessWindow::Organisation), nullptr);

    // Groups.dat holds only Light and Medium. Filter.dat names the three categories, Launchers and
    // Light, but not kHeavy, so Medium is not chosen by the filter.
    EXPECT_EQ(root.read("res/Groups.dat"), ChildNodeRecordBytes(kLight, "Light", kLaunchers) +
                                               ChildNodeRecordBytes(kHeavy, "Medium", kLaunchers));
    EXPECT_EQ(root.read("res/Filter.dat"),
              FilterRecord(0, kModules) + FilterRecord(0, kShips) + FilterRecord(0, kRigs) +
                  FilterRecord(1, kLaunchers) + FilterRecord(2, kLight));
    EXPECT_EQ(main->Filter().FilterGroups, std::vector<ItemGroup*>{Core().FindGroup(kLight)});
    // The main list was filled again: the launcher that lost its place is gone.
    const QStringList listed = ListColumn(main->findChild<QTreeView*>("ListView"), 0);
    EXPECT_FALSE(listed.contains("Heavy Launcher I"));
    EXPECT_TRUE(listed.contains("Light Launcher I"));
    // The only message expected is the delete confirmation.
    EXPECT_EQ(test.messages.texts().size(), 1) << test.messages.texts().join("\n").toStdString();
}

TEST_F(OrganizeWindowTest, HelpOpensTheOrganizePage) {
    Open();
    ClickButton(window, "btnHelp");
    ASSERT_EQ(test.desktop.opened.size(), 1u);
    // Help is opened through the platform's desktop, at a page whose path ends in
    // help/Organize.html.
    EXPECT_TRUE(test.desktop.opened[0].toString().endsWith("help/Organize.html"));
}

}  // namespace
