// The single item editor and its add dialog, driven through their controls offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include "core/Vexilon.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"
#include "ui/EditItemDialog.h"
#include "ui/InvalidMark.h"
#include "ui/UiHelpers.h"

namespace {

// Builds a three-item catalogue: Rifter yields Wolf, has five manufacturing links to Armor Plate
// with 1 to 5 in their second column, and one invention link to Armor Plate with 0.5 in its third
// column.
class EditItemDialogTest : public ::testing::Test {
protected:
    EditItemDialogTest() : core(tp.platform, root.path()) {
        // Messages raised while the core loads are cleared, so the tests count only the editor's
        // own messages.
        tp.messages.clear();
        // Each item is added before the editor opens on Rifter, so the selector counts include
        // every link.
        wolf = Add("Wolf", 20, itT2Item);
        plate = Add("Armor Plate", 30, itComponent);
        rifter = Add("Rifter", 10, itT1Item);
        rifter->AddYield(20, wolf, 1, 1.0);
        for (int i = 0; i < 5; ++i)
            rifter->AddRequirement(30, plate, acManufacturing, i + 1, false, 1.0);
        rifter->AddRequirement(30, plate, acInvention, 2, false, 0.5);
        window = std::make_unique<EditItemDialog>(core, tp.platform, *rifter);
    }
    CatalogueItem* Add(const char* name, std::int32_t id, ItemTypeCode type) {
        // The raw pointer is taken before the unique_ptr itself is handed to AddItem; the tests
        // use it to reach the item.
        auto item = std::make_unique<CatalogueItem>(QString::fromLatin1(name), id, type);
        CatalogueItem* added = item.get();
        EXPECT_TRUE(core.AddItem(item));
        return added;
    }
    template <typename W>
    W* Find(const QString& name) {
        // EXPECT rather than ASSERT: a missing widget fails the test and returns null.
        W* w = window->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QStringList Selector() {
        QStringList texts;
        // The four selector buttons are named by index 0 to 3; their texts carry the link counts.
        for (int i = 0; i < 4; ++i)
            texts << Find<QRadioButton>(QStringLiteral("gbLinkedItemsSelector_%1").arg(i))->text();
        return texts;
    }
    QStringList Linked(int column = 0) {
        const QAbstractItemModel* list = Find<QTreeView>("ListView1")->model();
        QStringList texts;
        for (int i = 0; i < list->rowCount(); ++i)
            texts << list->index(i, column).data().toString();
        return texts;
    }
    void Answer(const char* label, const QString& text) {
        // Queues one prompt answer, then clicks the label that opens the prompt; an empty answers
        // list acts as a cancel.
        tp.prompt.answers = {text};
        QTest::mouseClick(Find<QLabel>(QString::fromLatin1(label)), Qt::LeftButton);
    }

    TempRoot root;
    TestPlatform tp;
    Vexilon core;
    CatalogueItem *wolf, *plate, *rifter;
    std::unique_ptr<EditItemDialog> window;
};

TEST_F(EditItemDialogTest, OpensOnTheBuildRequirementsWithCountsInTheSelector) {
    // Rifter has no copy links, so that button shows no count; the others show 1, 1 and 5.
    EXPECT_EQ(Selector(), QStringList({"Copy requirements", "Invention requirements (1)",
                                       "Invention yields (1)", "Build requirements (5)"}));
    EXPECT_EQ(Find<QGroupBox>("gbLinked")->title(),
              QStringLiteral("Linked items - Build requirements"));
    EXPECT_EQ(Linked(1), QStringList({"1", "2", "3", "4", "5"}));
    Find<QRadioButton>("gbLinkedItemsSelector_1")->click();
    EXPECT_EQ(Linked(), QStringList{"Armor Plate"});
    EXPECT_EQ(Linked(2), QStringList{"0.5"});
    // The right-hand list holds all three catalogue items, and the filter matches "PLATE"
    // regardless of case, leaving Armor Plate.
    EXPECT_EQ(Find<QTreeView>("ListView2")->model()->rowCount(), 3);
    Find<QLineEdit>("edtFilter")->setText(QStringLiteral("PLATE"));
    EXPECT_EQ(Find<QTreeView>("ListView2")->model()->rowCount(), 1);
}

TEST_F(EditItemDialogTest, AttributePromptsTakeWhatReadsAndIgnoreTheRest) {
    // The race prompt takes the single-letter form, as its text offers.
    Answer("lblItemRace", QStringLiteral("g"));
    EXPECT_EQ(tp.prompt.captions.back(), QStringLiteral("Vexilon"));
    EXPECT_EQ(tp.prompt.prompts.back(),
              QStringLiteral("What should be the new race for Rifter? Possible options are: "
                             "\n\rAmarr (or a)\n\rCaldari (or c)\n\rGallente (or g)\n\r"
                             "Minmatar (or m)\n\rNone"));
    EXPECT_EQ(rifter->Race, raGallente);

    // "R.A.M." does not read as a type: the item type becomes none and the label shows n/a, while
    // "ram" reads.
    Answer("lblItemType", QStringLiteral("R.A.M."));
    EXPECT_EQ(rifter->ItemType, itNone);
    EXPECT_EQ(Find<QLabel>("lblItemType")->text(), QStringLiteral("n/a"));
    Answer("lblItemType", QStringLiteral("ram"));
    EXPECT_EQ(rifter->ItemType, itRAM);

    // "an hour" does not read as a number and leaves a build time of 0; "5400" is taken as given.
    Answer("lblItemBuildTime", QStringLiteral("an hour"));
    EXPECT_EQ(rifter->BuildTime, 0);
    Answer("lblItemBuildTime", QStringLiteral("5400"));
    EXPECT_EQ(rifter->BuildTime, 5400);
    Answer("lblItemProductionLimit", QStringLiteral("0"));
    EXPECT_EQ(Find<QLabel>("lblItemProductionLimit")->text(), QStringLiteral("n/a"));
    tp.prompt.answers.clear();  // cancel
    QTest::mouseClick(Find<QLabel>("lblItemName"), Qt::LeftButton);
    EXPECT_EQ(rifter->Name, QStringLiteral("Rifter"));
    {
        // Under a comma locale, numbers written with a point are still read as 0.5 and 0.25.
        CommaLocaleScope comma;
        Answer("lblItemVolume", QStringLiteral("0.5"));
        Answer("lblItemBaseChance", QStringLiteral("0.25"));
    }
    EXPECT_EQ(rifter->Volume, 0.5);
    EXPECT_EQ(rifter->BaseChance, 0.25);

    // Ship invention marks the products for component waste; back to normal keeps it.
    Answer("lblItemInventionType", QStringLiteral("ship"));
    // Choosing ship invention marks the yielded Wolf for component waste; switching back to normal
    // leaves the mark set.
    EXPECT_EQ(rifter->InventionType, ivShip);
    EXPECT_TRUE(wolf->ComponentWaste);
    Answer("lblItemInventionType", QStringLiteral("normal"));
    EXPECT_EQ(rifter->InventionType, ivNormal);
    EXPECT_TRUE(wolf->ComponentWaste);
}

TEST_F(EditItemDialogTest, ANameTheCatalogueCannotHoldIsRefusedAndALongOneIsShownAsKept) {
    // A Cyrillic name is refused: the name and its label stay Rifter, and one message lists the
    // characters.
    Answer("lblItemName", QStringLiteral("Рифтер"));
    EXPECT_EQ(rifter->Name, QStringLiteral("Rifter"));
    EXPECT_EQ(Find<QLabel>("lblItemName")->text(), QStringLiteral("Rifter"));
    EXPECT_EQ(tp.messages.texts(),
              QStringList{"The name \"Рифтер\" cannot be saved: res/NewItems.dat holds only "
                          "Latin-1 characters (the letters of Western European languages), not "
                          "these: Р и ф т е р"});
    // The catalogue keeps 100 characters: the name shown is the name kept.
    const QString longName = QStringLiteral("Rifter Größe ") + QString(100, QLatin1Char('x'));
    // 13 characters plus 100 make 113; name and label both keep the first 100, and no second
    // message appears.
    Answer("lblItemName", longName);
    EXPECT_EQ(rifter->Name, longName.left(100));
    EXPECT_EQ(Find<QLabel>("lblItemName")->text(), longName.left(100));
    EXPECT_EQ(tp.messages.texts().size(), 1);
}

TEST_F(EditItemDialogTest, AddDialogMarksWhatDoesNotReadAndAddsWhatDoes) {
    const struct {
        const char* amount;
        const char* damage;
        bool amountRed, damageRed, accepted;
    } cases[] = {
        {"2", "1.5", false, true, false},
        {"x", "0.5", true, false, false},
        {"2", "0", false, false, true},
    };
    for (const auto& c : cases) {
        CatalogueItem* chosen = wolf;
        AddLinkedItemDialog dialog(acCopying, *chosen, *rifter);
        dialog.show();
        EXPECT_EQ(
            dialog.findChild<QLabel*>("lblCaption")->text(),
            QStringLiteral("You are adding Wolf as an item used in the copying of a Rifter BPO."));
        dialog.findChild<QLineEdit*>("edtAmount")->setText(QString::fromLatin1(c.amount));
        dialog.findChild<QLineEdit*>("edtDamage")->setText(QString::fromLatin1(c.damage));
        dialog.findChild<QCheckBox*>("chkWaste")->setChecked(true);
        ClickButton(&dialog, "btnOk");
        EXPECT_EQ(IsMarkedInvalid(dialog.findChild<QLineEdit*>("edtAmount")), c.amountRed)
            << c.amount << " " << c.damage;
        EXPECT_EQ(IsMarkedInvalid(dialog.findChild<QLineEdit*>("edtDamage")), c.damageRed)
            << c.amount << " " << c.damage;
        // Relation is set only by a valid OK, which also carries the waste tick and the copying
        // activity.
        EXPECT_EQ(dialog.Relation != nullptr, c.accepted) << c.amount << " " << c.damage;
        if (c.accepted) {
            EXPECT_EQ(dialog.Relation->Amount, 2);
            EXPECT_EQ(dialog.Relation->Damage, 0.0);
            EXPECT_TRUE(dialog.Relation->SubjectToWaste);
            EXPECT_EQ(dialog.Relation->Activity, acCopying);
        }
        // Only a valid OK closes it; the close box does nothing before.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        // After an OK that was refused the dialog stays visible, and reject does not hide it
        // either.
        dialog.reject();
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
    }
}

TEST_F(EditItemDialogTest, AddingTwiceGivesTwoEntriesAndRemoveTakesBoth) {
    // The modal run is replaced by a lambda that enters amount 3 and presses OK, so Add works
    // without a modal loop.
    window->RunModal = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("edtAmount")->setText(QStringLiteral("3"));
        ClickButton(&dialog, "btnOk");
        return dialog.result();
    };
    Find<QRadioButton>("gbLinkedItemsSelector_0")->click();
    QTreeView* all = Find<QTreeView>("ListView2");
    // Wolf is picked in the full list by an exact match on its display text.
    all->setCurrentIndex(all->model()
                             ->match(all->model()->index(0, 0), Qt::DisplayRole,
                                     QStringLiteral("Wolf"), 1, Qt::MatchExactly)
                             .front());
    ClickButton(window.get(), "btnAdd");
    ClickButton(window.get(), "btnAdd");
    EXPECT_EQ(Linked(), QStringList({"Wolf", "Wolf"}));
    EXPECT_EQ(Selector()[0], QStringLiteral("Copy requirements (2)"));
    // Two copy links added to the six existing links make 8.
    EXPECT_EQ(rifter->RequirementCount(), 8);

    Find<QTreeView>("ListView1")
        ->setCurrentIndex(Find<QTreeView>("ListView1")->model()->index(0, 0));
    // Removing the first Wolf entry removes both, bringing the count back to 6.
    ClickButton(window.get(), "btnRemove");
    EXPECT_TRUE(Linked().isEmpty());
    EXPECT_EQ(rifter->RequirementCount(), 6);
}

}  // namespace
