// The filter dialog driven through its controls on a small organisation tree: the race
// buttons, the three tick lists and how each click changes the main window's filter,
// select and deselect everything, OK and Cancel.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include "UiHelpers.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "ui/FilterDialog.h"

namespace {

// Modules > Armor > {Plates, Hardeners}; Modules > Weapons (no groups);
// Ships > Frigates > Assault; Rigs (no subcategories).
class FilterDialogTest : public ::testing::Test {
protected:
    // The categories go in as Modules, Ships, Rigs, and the tests rely on that order when they
    // click list rows by index: row 1 is Ships and row 2 is Rigs. Each subcategory and group is
    // attached to the node returned just before it, so parents must be added first. Clearing the
    // messages here leaves only boxes raised during the test itself, which the check at the end of
    // the category-ticking test counts on.
    void SetUp() override {
        modules = core.AddCategory("Modules");
        ships = core.AddCategory("Ships");
        rigs = core.AddCategory("Rigs");
        armor = core.AddSubcategory("Armor", modules);
        weapons = core.AddSubcategory("Weapons", modules);
        frigates = core.AddSubcategory("Frigates", ships);
        plates = core.AddGroup("Plates", armor);
        hardeners = core.AddGroup("Hardeners", armor);
        assault = core.AddGroup("Assault", frigates);
        tp.messages.clear();
    }

    // Each call builds a new dialog over the fixture's filter and core, so the dialog starts from
    // whatever the test put in the filter or the race switches before this call. Showing it gives
    // the Cancel test a visible state to lose.
    std::unique_ptr<FilterDialog> Open() {
        auto dialog = std::make_unique<FilterDialog>(filter, core, tp.platform);
        dialog->show();
        return dialog;
    }
    // Gives null when no child has that object name; the callers hand the result straight to the
    // list helpers.
    static QListView* List(FilterDialog& d, const char* name) {
        return d.findChild<QListView*>(name);
    }
    // Collects the checked buttons in the fixed order Amarr, Caldari, Gallente, Minmatar, so
    // results compare against ordered lists; an empty list means every button is off.
    static QStringList Races(FilterDialog& d) {
        QStringList on;
        for (const char* name : {"btnAmarr", "btnCaldari", "btnGallente", "btnMinmatar"})
            if (d.findChild<QPushButton*>(name)->isChecked()) on << name;
        return on;
    }
    // Returns a reference into the stored settings, so a test can preset the switches before Open
    // and read them after OK or Cancel. Index 0 to 3 follows the race order used by Races: the
    // stored {false, true, false, true} shows as Caldari and Minmatar.
    std::array<bool, 4>& RaceFilter() { return core.Settings().Settings->RaceFilter; }

    // Members are built in declaration order, so root and tp must come before core, whose
    // initializer uses root.path() and tp.platform.
    TempRoot root;
    TestPlatform tp;
    Vexilon core{tp.platform, root.path()};
    // The filter outlives each dialog, so every change the dialog writes into it can still be
    // checked after the dialog is gone.
    ItemFilter filter;
    ItemCategory *modules, *ships, *rigs;
    ItemSubcategory *armor, *weapons, *frigates;
    ItemGroup *plates, *hardeners, *assault;
};

// On and off must read apart at a glance, without colour: beyond the shade a style gives
// a pressed button, a mark of strong contrast differs between the two pictures.
TEST_F(FilterDialogTest, RaceButtonsLookPlainlyDifferentOnAndOff) {
    auto d = Open();
    for (const char* name : {"btnAmarr", "btnCaldari", "btnGallente", "btnMinmatar"}) {
        SCOPED_TRACE(name);
        auto* button = d->findChild<QPushButton*>(name);
        button->setChecked(false);
        // Each button is grabbed off and on at the same size. A pixel counts when its grey level
        // moves by 96 or more out of 255, and at least 12 such pixels are required. A slight
        // darkening of the whole face therefore does not pass, however many pixels it touches.
        const QImage off = button->grab().toImage();
        button->setChecked(true);
        const QImage on = button->grab().toImage();
        ASSERT_EQ(on.size(), off.size());
        int contrasting = 0;
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                if (std::abs(qGray(on.pixel(x, y)) - qGray(off.pixel(x, y))) >= 96) ++contrasting;
        EXPECT_GE(contrasting, 12);
        // The caption is the object name without its "btn" prefix, so "btnCaldari" must read
        // "Caldari".
        EXPECT_EQ(button->text(), QString::fromLatin1(name).mid(3));
    }
}

TEST_F(FilterDialogTest, CaptionsAndControls) {
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Vexilon - Filter Items");
    struct Case {
        const char* name;
        const char* text;
    };
    const Case buttons[] = {{"btnAmarr", "Amarr"},       {"btnCaldari", "Caldari"},
                            {"btnGallente", "Gallente"}, {"btnMinmatar", "Minmatar"},
                            {"btnHelp", "Help"},         {"btnOk", "OK"},
                            {"btnCancel", "Cancel"}};
    for (const Case& c : buttons) EXPECT_EQ(d->findChild<QPushButton*>(c.name)->text(), c.text);
    const Case labels[] = {
        {"lblCategories", "Categories:"},
        {"lblSubcategories", "Subcategories:"},
        {"lblGroups", "Groups:"},
        {"lblCategorize",
         "Check File > Organize Items to see which modules belong to each category, "
         "subcategory and group"}};
    for (const Case& c : labels) EXPECT_EQ(d->findChild<QLabel*>(c.name)->text(), c.text);
    EXPECT_TRUE(d->findChild<QLabel*>("lblSelectAll")->text().contains("Select everything"));
    EXPECT_TRUE(d->findChild<QLabel*>("lblDeselectAll")->text().contains("Deselect everything"));
    EXPECT_EQ(d->findChild<QGroupBox*>("gbRaces")->title(), "Races");
    // Being the default button makes Enter accept the dialog.
    EXPECT_TRUE(d->findChild<QPushButton*>("btnOk")->isDefault());
}

TEST_F(FilterDialogTest, RaceButtonsStartFromTheStoredSwitchesAndOnlyOkStoresThem) {
    struct Case {
        std::array<bool, 4> stored;
        QStringList shown;
    };
    const Case cases[] = {
        {{true, true, true, true}, {"btnAmarr", "btnCaldari", "btnGallente", "btnMinmatar"}},
        {{false, true, false, true}, {"btnCaldari", "btnMinmatar"}},
        {{false, false, false, false}, {}},
    };
    // A new dialog is opened for each stored state, so the buttons must be read from the settings
    // when the dialog is built.
    for (const Case& c : cases) {
        RaceFilter() = c.stored;
        auto d = Open();
        EXPECT_EQ(Races(*d), c.shown);
    }

    RaceFilter() = {true, true, true, true};
    {
        auto d = Open();
        // Caldari is toggled off and then Cancel is pressed, so the stored switches must still be
        // all on.
        ClickButton(d.get(), "btnCaldari");
        ClickButton(d.get(), "btnCancel");
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(RaceFilter(), (std::array<bool, 4>{true, true, true, true}));
    }
    {
        auto d = Open();
        // Starting from all on, toggling Caldari and Minmatar and pressing OK stores {true, false,
        // true, false}.
        ClickButton(d.get(), "btnCaldari");
        ClickButton(d.get(), "btnMinmatar");
        ClickButton(d.get(), "btnOk");
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(RaceFilter(), (std::array<bool, 4>{true, false, true, false}));
    }
}

// Every category is listed, but subcategories appear only under ticked categories and groups only
// under subcategories that are shown. Ships is unticked, so Frigates is hidden, and Assault goes
// with it even though the filter holds it; Hardeners, under the shown Armor, appears ticked.
TEST_F(FilterDialogTest, ListsShowOnlyTheChildrenOfTickedNodesWithTheirPaths) {
    filter.FilterCategories = {modules, rigs};
    filter.FilterSubcategories = {armor, frigates};
    filter.FilterGroups = {hardeners, assault};
    auto d = Open();
    EXPECT_EQ(ListTexts(List(*d, "lstCategories")), (QStringList{"Modules", "Ships", "Rigs"}));
    EXPECT_EQ(TickedTexts(List(*d, "lstCategories")), (QStringList{"Modules", "Rigs"}));
    // Ships is not ticked: Frigates is hidden although the filter holds it.
    EXPECT_EQ(ListTexts(List(*d, "lstSubcategories")),
              (QStringList{"Modules > Armor", "Modules > Weapons"}));
    EXPECT_EQ(TickedTexts(List(*d, "lstSubcategories")), (QStringList{"Modules > Armor"}));
    EXPECT_EQ(ListTexts(List(*d, "lstGroups")),
              (QStringList{"Modules > Armor > Plates", "Modules > Armor > Hardeners"}));
    EXPECT_EQ(TickedTexts(List(*d, "lstGroups")), (QStringList{"Modules > Armor > Hardeners"}));
}

TEST_F(FilterDialogTest, TickingACategoryReplacesTheCategoriesAndShowsItsSubcategories) {
    auto d = Open();
    EXPECT_TRUE(ListTexts(List(*d, "lstSubcategories")).isEmpty());

    // A tick writes the list's ticked rows back into FilterCategories; from an empty filter that
    // is just Ships.
    ClickCheckBox(List(*d, "lstCategories"), 1);  // Ships
    EXPECT_EQ(filter.FilterCategories, (std::vector<ItemCategory*>{ships}));
    EXPECT_EQ(ListTexts(List(*d, "lstSubcategories")), (QStringList{"Ships > Frigates"}));
    // Subcategories that have just appeared start unticked.
    EXPECT_TRUE(TickedTexts(List(*d, "lstSubcategories")).isEmpty());

    // A category without subcategories adds nothing to the lists below.
    ClickCheckBox(List(*d, "lstCategories"), 2);  // Rigs
    EXPECT_EQ(filter.FilterCategories, (std::vector<ItemCategory*>{ships, rigs}));
    EXPECT_EQ(ListTexts(List(*d, "lstSubcategories")), (QStringList{"Ships > Frigates"}));

    // Row 0 is the only subcategory shown, Ships > Frigates, and ticking it brings in its one
    // group.
    ClickCheckBox(List(*d, "lstSubcategories"), 0);
    EXPECT_EQ(filter.FilterSubcategories, (std::vector<ItemSubcategory*>{frigates}));
    EXPECT_EQ(ListTexts(List(*d, "lstGroups")), (QStringList{"Ships > Frigates > Assault"}));

    ClickCheckBox(List(*d, "lstGroups"), 0);
    EXPECT_EQ(filter.FilterGroups, (std::vector<ItemGroup*>{assault}));
    EXPECT_EQ(TickedTexts(List(*d, "lstGroups")), (QStringList{"Ships > Frigates > Assault"}));
    // The whole chain of ticks raises no message box.
    EXPECT_TRUE(tp.messages.boxes.empty());
}

// A tick refills the lists from the filter; one that shows the same nodes keeps its place:
// the row the user chose stays the current one.
TEST_F(FilterDialogTest, ATickKeepsTheCurrentRowOfListsThatShowTheSameNodes) {
    filter.FilterCategories = {modules};
    auto d = Open();
    // ClickListRow makes a row current without ticking it. Ticking Weapons and then Rigs leaves
    // the subcategory list showing Armor and Weapons, so its row 1 stays current.
    ClickListRow(List(*d, "lstCategories"), 0);
    ClickListRow(List(*d, "lstSubcategories"), 1);
    ClickCheckBox(List(*d, "lstSubcategories"), 1);  // Weapons
    ClickCheckBox(List(*d, "lstCategories"), 2);     // Rigs
    EXPECT_EQ(ListCurrentRow(List(*d, "lstCategories")), 0);
    EXPECT_EQ(ListCurrentRow(List(*d, "lstSubcategories")), 1);
    EXPECT_EQ(TickedTexts(List(*d, "lstCategories")), (QStringList{"Modules", "Rigs"}));
    EXPECT_EQ(TickedTexts(List(*d, "lstSubcategories")), (QStringList{"Modules > Weapons"}));

    // Ticking Ships adds its subcategory: that list is new and has no current row.
    ClickCheckBox(List(*d, "lstCategories"), 1);
    EXPECT_EQ(ListCurrentRow(List(*d, "lstCategories")), 0);
    EXPECT_EQ(ListCurrentRow(List(*d, "lstSubcategories")), -1);
}

TEST_F(FilterDialogTest, UntickedCategoryHidesItsSubtreeUntilTickedAgain) {
    filter.FilterCategories = {modules, ships};
    filter.FilterSubcategories = {armor, frigates};
    filter.FilterGroups = {plates, assault};
    auto d = Open();

    // Unticking Modules hides Armor, Weapons and Plates but leaves them in the filter's
    // subcategory and group lists.
    ClickCheckBox(List(*d, "lstCategories"), 0);  // untick Modules
    EXPECT_EQ(filter.FilterCategories, (std::vector<ItemCategory*>{ships}));
    EXPECT_EQ(ListTexts(List(*d, "lstSubcategories")), (QStringList{"Ships > Frigates"}));
    EXPECT_EQ(ListTexts(List(*d, "lstGroups")), (QStringList{"Ships > Frigates > Assault"}));
    // Hidden nodes stay in the filter.
    EXPECT_EQ(filter.FilterSubcategories, (std::vector<ItemSubcategory*>{armor, frigates}));

    // Because the ticks are read from the filter, ticking Modules again shows Armor and Plates
    // ticked as before.
    ClickCheckBox(List(*d, "lstCategories"), 0);  // tick Modules again
    EXPECT_EQ(filter.FilterCategories, (std::vector<ItemCategory*>{modules, ships}));
    EXPECT_EQ(TickedTexts(List(*d, "lstSubcategories")),
              (QStringList{"Modules > Armor", "Ships > Frigates"}));
    EXPECT_EQ(TickedTexts(List(*d, "lstGroups")),
              (QStringList{"Modules > Armor > Plates", "Ships > Frigates > Assault"}));
}

TEST_F(FilterDialogTest, AClickInAListKeepsOnlyItsVisibleTickedEntries) {
    filter.FilterCategories = {modules, ships};
    filter.FilterSubcategories = {armor, frigates};
    auto d = Open();
    // With Ships unticked only Modules' two subcategories show, so row 1 in the next click is
    // Weapons.
    ClickCheckBox(List(*d, "lstCategories"), 1);     // untick Ships: Frigates is hidden
    ClickCheckBox(List(*d, "lstSubcategories"), 1);  // tick Weapons
    // A click in a list rewrites that list's part of the filter from its visible ticked rows, so
    // the hidden Frigates drops out: {armor, frigates} becomes {armor, weapons}.
    EXPECT_EQ(filter.FilterSubcategories, (std::vector<ItemSubcategory*>{armor, weapons}));

    ClickCheckBox(List(*d, "lstCategories"), 1);  // Ships again: Frigates lost its tick
    EXPECT_EQ(ListTexts(List(*d, "lstSubcategories")),
              (QStringList{"Modules > Armor", "Modules > Weapons", "Ships > Frigates"}));
    EXPECT_EQ(TickedTexts(List(*d, "lstSubcategories")),
              (QStringList{"Modules > Armor", "Modules > Weapons"}));
    // No group was ever ticked, so the group filter stays empty.
    EXPECT_TRUE(filter.FilterGroups.empty());
}

TEST_F(FilterDialogTest, SelectEverythingChoosesEveryNodeAndEveryRace) {
    RaceFilter() = {false, false, false, false};
    auto d = Open();
    // The link ticks all four races and every node in tree order: three categories, three
    // subcategories and three groups.
    ClickLink(d->findChild<QLabel*>("lblSelectAll"));
    EXPECT_EQ(Races(*d), (QStringList{"btnAmarr", "btnCaldari", "btnGallente", "btnMinmatar"}));
    EXPECT_EQ(filter.FilterCategories, (std::vector<ItemCategory*>{modules, ships, rigs}));
    EXPECT_EQ(filter.FilterSubcategories,
              (std::vector<ItemSubcategory*>{armor, weapons, frigates}));
    EXPECT_EQ(filter.FilterGroups, (std::vector<ItemGroup*>{plates, hardeners, assault}));
    EXPECT_EQ(TickedTexts(List(*d, "lstGroups")),
              (QStringList{"Modules > Armor > Plates", "Modules > Armor > Hardeners",
                           "Ships > Frigates > Assault"}));
    EXPECT_EQ(TickedTexts(List(*d, "lstSubcategories")).size(), 3);
    // The switches are stored on OK only.
    EXPECT_EQ(RaceFilter(), (std::array<bool, 4>{false, false, false, false}));
    ClickButton(d.get(), "btnOk");
    EXPECT_EQ(RaceFilter(), (std::array<bool, 4>{true, true, true, true}));
}

TEST_F(FilterDialogTest, DeselectEverythingEmptiesTheFilterAndOkHidesEveryItem) {
    // The filter starts full, so the deselect link has something to empty.
    filter.SelectEverything(core);
    auto d = Open();
    ClickLink(d->findChild<QLabel*>("lblDeselectAll"));
    EXPECT_TRUE(Races(*d).isEmpty());
    EXPECT_TRUE(filter.FilterCategories.empty());
    EXPECT_TRUE(filter.FilterSubcategories.empty());
    EXPECT_TRUE(filter.FilterGroups.empty());
    EXPECT_EQ(ListTexts(List(*d, "lstCategories")), (QStringList{"Modules", "Ships", "Rigs"}));
    EXPECT_TRUE(TickedTexts(List(*d, "lstCategories")).isEmpty());
    // Nothing is ticked in the categories, so the two lists below have no rows at all.
    EXPECT_EQ(ListRowCount(List(*d, "lstSubcategories")), 0);
    EXPECT_EQ(ListRowCount(List(*d, "lstGroups")), 0);
    ClickButton(d.get(), "btnOk");

    // An item in Rigs fails Passes once the filter is empty and OK has stored all four switches as
    // off.
    CatalogueItem raceless("Small Rig", 1, itT1Item);
    raceless.Category = rigs;
    EXPECT_FALSE(filter.Passes(raceless, RaceFilter()));
}

TEST_F(FilterDialogTest, CancelKeepsTheListClicksButNotTheRaceButtons) {
    filter.FilterCategories = {modules};
    auto d = Open();
    // The Rigs tick is written into the filter at once, so Cancel cannot take it back. The Amarr
    // toggle changes only the button, so the stored switches keep their all-on values.
    ClickCheckBox(List(*d, "lstCategories"), 2);  // tick Rigs
    ClickButton(d.get(), "btnAmarr");
    ClickButton(d.get(), "btnCancel");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(filter.FilterCategories, (std::vector<ItemCategory*>{modules, rigs}));
    EXPECT_EQ(RaceFilter(), (std::array<bool, 4>{true, true, true, true}));
}

TEST_F(FilterDialogTest, HelpOpensTheFilterPageAndReportsTheSystemsError) {
    // The fake desktop fails with this text; the dialog must open exactly one local file ending in
    // /help/Filter.html and show the text unchanged in a single Error box.
    tp.desktop.errorText = "The system cannot find the file specified.";
    auto d = Open();
    ClickButton(d.get(), "btnHelp");
    ASSERT_EQ(tp.desktop.opened.size(), 1u);
    EXPECT_TRUE(tp.desktop.opened[0].toLocalFile().endsWith("/help/Filter.html"));
    ASSERT_EQ(tp.messages.boxes.size(), 1u);
    EXPECT_EQ(tp.messages.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(tp.messages.boxes[0].text, "The system cannot find the file specified.");
}

}  // namespace
