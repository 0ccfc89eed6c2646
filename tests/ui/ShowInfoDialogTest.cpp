/*
 * Tests the item information dialog against a catalogue built in memory instead of read from
 * files. The fixture adds items through the core and gives the Tech 1 laser copy, invention and
 * manufacturing requirements plus one Tech 2 yield. Open then builds and shows a dialog for an
 * item, with a starting page, an ME and a number of runs. The tests find labels and group boxes by
 * object name and check several things: the texts of the four pages, the totals worked from runs,
 * ME and waste, the 16-pixel line layout and window growth, the runs limit of 32767, the ME prompt
 * that clicks on the build groups raise, the type colours and closing.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "core/Vexilon.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "ui/ShowInfoDialog.h"
#include "ui/UiHelpers.h"

namespace {

// The text every ME prompt must show; the tests check it with an empty default answer.
const QString kMePrompt = "For which ME value should the build requirements be shown?";

// A core over an empty program folder, holding a small catalogue made in memory: a Tech 1
// laser with requirements of all three kinds and one Tech 2 product, and what it needs.
class ShowInfoDialogTest : public ::testing::Test {
protected:
    // Members are built in the order root, tp, core, so the core is made over the temporary folder
    // with the test platform. Every figure below is worked with Production Efficiency set to 5.
    ShowInfoDialogTest() : core(tp.platform, root.path()) {
        tp.messages.clear();  // the missing files of the empty folder
        tritanium = Add("Tritanium", 34, itMineral, 2.5);
        pyerite = Add("Pyerite", 35, itMineral, 4.0);
        datacore = Add("Datacore - Laser Physics", 20413, itDatacore, 100000.0);
        dataInterface = Add("Occult Data Interface", 25554, itInterface, 500000.0);
        laserII = Add("Small Laser II", 3002, itT2Item, 0.0);
        laser = Add("Small Laser", 3001, itT1Item, 0.0);
        // Volume 5, build time 600 s (10 minutes), invention time 3600 s (1 hour) and copy time
        // 90061 s = 86400 + 3600 + 60 + 1 give the attribute texts checked below.
        laser->Volume = 5;
        laser->Race = raAmarr;
        laser->BuildTime = 600;
        laser->InventionTime = 3600;
        laser->InventionType = ivNormal;
        laser->InventionRace = raAmarr;
        laser->CopyTime = 90061;
        laser->ProductionLimit = 1500;
        laser->BaseChance = 0.4;
        // Waste factor 10 and portion size 100 drive the manufacture figures: at ME 0 the
        // Tritanium line becomes 100 x 1.10 = 110 a run, and one run yields 100 Small Lasers.
        laser->WasteFactor = 10;
        laser->PortionSize = 100;
        laser->AddYield(3002, laserII, 1, 1.0);
        // Only Tritanium has the true flag, and only its amount changes with ME; the 1200 Pyerite
        // stays 1200 a run.
        laser->AddRequirement(34, tritanium, acManufacturing, 100, true, 1.0);
        laser->AddRequirement(35, pyerite, acManufacturing, 1200, false, 1.0);
        laser->AddRequirement(20413, datacore, acInvention, 8, false, 1.0);
        // The data interface, with factor 0.0, is listed as not consumed and shows 1x whatever the
        // runs.
        laser->AddRequirement(25554, dataInterface, acInvention, 1, false, 0.0);
        laser->AddRequirement(35, pyerite, acCopying, 7, false, 1.0);
        core.Settings().Skills->SkillLevels[skProductionEfficiency] = 5;
    }

    // The raw pointer is taken before the owning pointer is passed to AddItem, and a refused item
    // fails the test.
    CatalogueItem* Add(const QString& name, std::int32_t id, ItemTypeCode type, double price) {
        auto item = std::make_unique<CatalogueItem>(name, id, type);
        item->Price = price;
        CatalogueItem* added = item.get();
        EXPECT_TRUE(core.AddItem(item));
        return added;
    }

    // The defaults open on the attributes page at ME 0 and 1 run. The dialog is shown so that
    // layout gives labels their real positions and sizes.
    std::unique_ptr<ShowInfoDialog> Open(const CatalogueItem* item,
                                         int page = ShowInfoDialog::pgAttributes, int me = 0,
                                         std::int64_t runs = 1) {
        auto window = std::make_unique<ShowInfoDialog>(core, tp.platform, item, page, me, runs);
        window->show();
        return window;
    }

    template <typename T = QLabel>
    static T* Find(const QWidget& window, const char* name) {
        return FindNamed<T>(&window, name);
    }

    // The texts of a group's lines, top to bottom.
    static QStringList Lines(const QWidget& window, const char* group) {
        QList<QLabel*> labels =
            Find<QGroupBox>(window, group)->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        // Only direct child labels of the group count, sorted by y so the list reads top to bottom
        // whatever order they were made in.
        std::sort(labels.begin(), labels.end(),
                  [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
        QStringList texts;
        for (const QLabel* label : labels) texts << label->text();
        return texts;
    }
    // The sorted y positions of the same labels, used to check the spacing.
    static QList<int> LineTops(const QWidget& window, const char* group) {
        QList<int> tops;
        for (const QLabel* label :
             Find<QGroupBox>(window, group)->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            tops << label->y();
        std::sort(tops.begin(), tops.end());
        return tops;
    }
    static QString Title(const QWidget& window, const char* group) {
        return Find<QGroupBox>(window, group)->title();
    }
    // Clicks 4 pixels in from the widget's top-left corner, which lands inside even a small label.
    static void Click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
    }

    TempRoot root;
    TestPlatform tp;
    Vexilon core;
    CatalogueItem* tritanium;
    CatalogueItem* pyerite;
    CatalogueItem* datacore;
    CatalogueItem* dataInterface;
    CatalogueItem* laserII;
    CatalogueItem* laser;
};

}  // namespace

TEST_F(ShowInfoDialogTest, AttributesPageShowsEveryRow) {
    auto window = Open(laser);
    EXPECT_EQ(window->windowTitle(), "Vexilon - Show Info");
    const auto* pages = Find<QTabWidget>(*window, "pcInfo");
    ASSERT_EQ(pages->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pages->tabText(i),
                  (QStringList{"Attributes", "Copy", "Invention", "Manufacture"}[i]));
    EXPECT_EQ(Title(*window, "gbBasicInformation"), "Basic information");
    const std::pair<const char*, QString> rows[] = {
        {"lblName", "Small Laser"},
        {"lblItemType", "Tech 1"},
        {"lblVolume", QString::fromUtf8("5 m\u00B3")},
        {"lblRace", "Amarr (Occult)"},
        {"lblBuildTime", "10 minutes"},
        {"lblInventionTime", "1 hour"},
        {"lblInventionType", "Normal (Data interface)"},
        {"lblInventionRace", "Amarr (Occult)"},
        {"lblCopyTime", "1 day 1 hour 1 minute 1 second"},
        {"lblProductionLimit", "1500"},
        {"lblBaseChance", "0.40"},
        {"lblPortionSize", "100"},
    };
    // Each row is the text of one named label on the attributes page; the copy time shows every
    // unit from day down to second.
    for (const auto& [name, text] : rows) EXPECT_EQ(Find(*window, name)->text(), text) << name;
    EXPECT_EQ(Find(*window, "lblCaptionProductionLimit")->text(), "Production limit:");
    // The dialog's only button reads Close.
    EXPECT_EQ(Find<QPushButton>(*window, "btnOk")->text(), "Close");
    EXPECT_EQ(Find<QLineEdit>(*window, "edtRuns")->text(), "1");
}

// Tritanium has no limit, chance, build time, yields or requirements, so each text falls back to
// n/a or to a sentence saying why nothing is listed.
TEST_F(ShowInfoDialogTest, AnItemWithoutDataShowsPlaceholdersAndNotAvailable) {
    auto window = Open(tritanium);
    EXPECT_EQ(Find(*window, "lblProductionLimit")->text(), "n/a");
    EXPECT_EQ(Find(*window, "lblBaseChance")->text(), "n/a");
    EXPECT_EQ(Find(*window, "lblBuildTime")->text(), "n/a");
    EXPECT_EQ(Title(*window, "gbCopy"), "Copy requirements");
    EXPECT_EQ(Lines(*window, "gbCopy"),
              QStringList{"No items needed to copy or it cannot be copied."});
    EXPECT_EQ(Lines(*window, "gbUsedIn"), QStringList{"This item cannot be invented."});
    EXPECT_EQ(Title(*window, "gbInvention"), "Invention requirements");
    EXPECT_EQ(Lines(*window, "gbInvention"), QStringList{"This item cannot be invented."});
    EXPECT_EQ(Title(*window, "gbBuildRequirements"), "Build requirements");
    EXPECT_EQ(Lines(*window, "gbBuildRequirements"),
              QStringList{"This item cannot be manufactured."});
    EXPECT_EQ(Lines(*window, "gbBuildYields"), QStringList{"This item cannot be manufactured."});

    // Nothing to build: a click asks for no ME.
    Click(Find<QGroupBox>(*window, "gbBuildRequirements"));
    Click(Find(*window, "lblManufacture"));
    EXPECT_TRUE(tp.prompt.prompts.isEmpty());
}

TEST_F(ShowInfoDialogTest, OpensOnTheAskedPage) {
    // Page codes do not follow tab order: 0 is manufacture and 3 is attributes. Any code outside 0
    // to 3, such as 7 or -1, opens the attributes page.
    const std::pair<int, const char*> cases[] = {{0, "tsManufacture"}, {1, "tsCopy"},
                                                 {2, "tsInvention"},   {3, "tsAttributes"},
                                                 {7, "tsAttributes"},  {-1, "tsAttributes"}};
    for (const auto& [page, name] : cases) {
        auto window = Open(laser, page);
        EXPECT_EQ(Find<QTabWidget>(*window, "pcInfo")->currentWidget()->objectName(), name) << page;
    }
}

TEST_F(ShowInfoDialogTest, RequirementPagesForTheRunsAndME) {
    // At 3 runs and ME 0, copying needs 3 x 7 = 21 Pyerite at 4 ISK, which is 84.00. Invention
    // needs 3 x 8 = 24 datacores at 100,000 plus the one interface at 500,000, which is
    // 2,900,000.00. Building needs 3 x 110 = 330 Tritanium and 3 x 1200 = 3,600 Pyerite, and
    // produces 3 x 100 = 300 lasers.
    auto window = Open(laser, ShowInfoDialog::pgManufacture, 0, 3);
    EXPECT_EQ(Title(*window, "gbCopy"), "Copy requirements (84.00 ISK)");
    EXPECT_EQ(Lines(*window, "gbCopy"), QStringList{"21x Pyerite"});

    // The used-in list holds the laser's one yield, the Tech 2 laser.
    EXPECT_EQ(Lines(*window, "gbUsedIn"), QStringList{"Small Laser II"});
    EXPECT_EQ(Title(*window, "gbInvention"), "Invention requirements (2,900,000.00 ISK)");
    EXPECT_EQ(
        Lines(*window, "gbInvention"),
        (QStringList{"24x Datacore - Laser Physics", "1x Occult Data Interface (Not consumed)"}));

    // 330 x 2.50 + 3600 x 4.00
    EXPECT_EQ(Title(*window, "gbBuildRequirements"),
              "Build requirements (15,225.00 ISK at ME 0) (click to change ME)");
    EXPECT_EQ(Lines(*window, "gbBuildRequirements"),
              (QStringList{"330x Tritanium", "3,600x Pyerite"}));
    EXPECT_EQ(Find(*window, "lblManufacture")->text(), "300x Small Laser");
    EXPECT_EQ(Title(*window, "gbBuildYields"), "Item(s) produced");
    EXPECT_EQ(window->ME(), 0);
}

TEST_F(ShowInfoDialogTest, LinesAreSixteenPixelsApartAndGroupsGrowWithThem) {
    auto window = Open(laser);
    EXPECT_EQ(LineTops(*window, "gbCopy"), QList<int>{18});
    EXPECT_EQ(LineTops(*window, "gbInvention"), (QList<int>{18, 34}));
    EXPECT_EQ(LineTops(*window, "gbBuildRequirements"), (QList<int>{18, 34}));
    EXPECT_EQ(Find<QGroupBox>(*window, "gbBuildRequirements")->height(),
              Find<QGroupBox>(*window, "gbCopy")->height() + 16);
    for (const char* group : {"gbCopy", "gbInvention", "gbBuildRequirements", "gbUsedIn"})
        for (const QLabel* line : Find<QGroupBox>(*window, group)->findChildren<QLabel*>())
            EXPECT_EQ(line->height(), 16) << group;
}

TEST_F(ShowInfoDialogTest, EveryFurtherYieldAddsALineAndMovesTheRequirementsDown) {
    // This window, opened before the extra yields, gives the base height and position; later
    // windows read the catalogue as it stands when they open.
    auto one = Open(laser, ShowInfoDialog::pgInvention);
    const int usedInHeight = Find<QGroupBox>(*one, "gbUsedIn")->height();
    const int inventionTop = Find<QGroupBox>(*one, "gbInvention")->y();

    CatalogueItem* laserIIb = Add("Small Laser II Variant", 3003, itT2Item, 0.0);
    CatalogueItem* laserIIc = Add("Small Laser II Prototype", 3004, itT2Item, 0.0);
    laser->AddYield(3003, laserIIb, 1, 1.0);
    laser->AddYield(3004, laserIIc, 1, 1.0);
    auto three = Open(laser, ShowInfoDialog::pgInvention);
    EXPECT_EQ(Lines(*three, "gbUsedIn"), (QStringList{"Small Laser II", "Small Laser II Variant",
                                                      "Small Laser II Prototype"}));
    // Three yields put lines at 18, 34 and 50. The two extra lines add 32 pixels to the used-in
    // group and move the invention group below it down by 32.
    EXPECT_EQ(LineTops(*three, "gbUsedIn"), (QList<int>{18, 34, 50}));
    EXPECT_EQ(Find<QGroupBox>(*three, "gbUsedIn")->height(), usedInHeight + 32);
    EXPECT_EQ(Find<QGroupBox>(*three, "gbInvention")->y(), inventionTop + 32);
}

TEST_F(ShowInfoDialogTest, TheWindowGrowsUntilEveryPageFits) {
    // small is opened before the 20 extra Tritanium lines and large after, so the two windows
    // differ only in the build group's 22 lines.
    auto small = Open(laser, ShowInfoDialog::pgManufacture);
    for (int i = 0; i < 20; ++i)
        laser->AddRequirement(34, tritanium, acManufacturing, 10 + i, false, 1.0);
    auto large = Open(laser, ShowInfoDialog::pgManufacture);
    EXPECT_EQ(Lines(*large, "gbBuildRequirements").size(), 22);
    const auto* group = Find<QGroupBox>(*large, "gbBuildRequirements");
    const auto* page = Find<QWidget>(*large, "tsManufacture");
    // The grown group still ends above the page's bottom, so the window took the extra height.
    EXPECT_LT(group->geometry().bottom(), page->height());
    EXPECT_GT(large->height(), small->height());
    // Every page shares the grown window.
    const QSize size = large->size();
    // Index 0 is the attributes tab; switching to it keeps the grown size.
    Find<QTabWidget>(*large, "pcInfo")->setCurrentIndex(0);
    EXPECT_EQ(large->size(), size);
}

TEST_F(ShowInfoDialogTest, RunsEditRecomputesEveryListWithinItsLimit) {
    // Opens at 1 run. Each case types into the runs edit, then checks the text left in it, the
    // runs in force and the first build line, which at ME 0 is runs x 110 Tritanium.
    auto window = Open(laser, ShowInfoDialog::pgManufacture);
    auto* runs = Find<QLineEdit>(*window, "edtRuns");
    struct Case {
        const char* typed;
        const char* shown;
        std::int64_t runs;
        const char* firstBuildLine;
    };
    // "40000" is cut to the limit of 32767, giving 32767 x 110 = 3,604,370. Text that is not a
    // positive number stays in the edit but leaves the runs as they were, and "007" reads as 7.
    const Case cases[] = {
        {"3", "3", 3, "330x Tritanium"},
        {"40000", "32767", 32767, "3,604,370x Tritanium"},
        {"abc", "abc", 32767, "3,604,370x Tritanium"},  // not a number: nothing changes
        {"2", "2", 2, "220x Tritanium"},
        {"0", "0", 2, "220x Tritanium"},  // no run is no valid number of runs
        {"-4", "-4", 2, "220x Tritanium"},
        {"", "", 2, "220x Tritanium"},
        {"007", "7", 7, "770x Tritanium"},
    };
    for (const Case& c : cases) {
        runs->setText(c.typed);
        EXPECT_EQ(runs->text(), c.shown) << c.typed;
        EXPECT_EQ(window->Runs(), c.runs) << c.typed;
        EXPECT_EQ(Lines(*window, "gbBuildRequirements").value(0), c.firstBuildLine) << c.typed;
    }
    // Every page follows the runs.
    EXPECT_EQ(Lines(*window, "gbCopy"), QStringList{"49x Pyerite"});
    // After the last case the runs are 7: copying needs 7 x 7 = 49 Pyerite, invention needs 7 x 8
    // = 56 datacores costing 5,600,000 + 500,000 = 6,100,000.00, and 7 x 100 lasers are produced.
    EXPECT_EQ(Lines(*window, "gbInvention").value(0), "56x Datacore - Laser Physics");
    EXPECT_EQ(Title(*window, "gbInvention"), "Invention requirements (6,100,000.00 ISK)");
    EXPECT_EQ(Find(*window, "lblManufacture")->text(), "700x Small Laser");
}

TEST_F(ShowInfoDialogTest, TypingARunAtATimeAndTheUpDown) {
    auto window = Open(laser, ShowInfoDialog::pgCopy);
    auto* runs = Find<QLineEdit>(*window, "edtRuns");
    // selectAll makes the typed digits replace the 1. The text is held to 32767 as the keys
    // arrive, and copying needs 32767 x 7 = 229369 Pyerite.
    runs->selectAll();
    QTest::keyClicks(runs, "999999");
    EXPECT_EQ(runs->text(), "32767");
    EXPECT_EQ(Lines(*window, "gbCopy"), QStringList{"229369x Pyerite"});

    // Up at the limit stays at 32767. From 5 it steps to 6, two Down keys bring it to 4 (28
    // Pyerite), and Down at 1 stays at 1.
    Click(Find<QToolButton>(*window, "btnRunsUp"));
    EXPECT_EQ(runs->text(), "32767");
    runs->setText("5");
    Click(Find<QToolButton>(*window, "btnRunsUp"));
    EXPECT_EQ(runs->text(), "6");
    QTest::keyClick(runs, Qt::Key_Down);
    QTest::keyClick(runs, Qt::Key_Down);
    EXPECT_EQ(window->Runs(), 4);
    EXPECT_EQ(Lines(*window, "gbCopy"), QStringList{"28x Pyerite"});
    runs->setText("1");
    Click(Find<QToolButton>(*window, "btnRunsDown"));
    EXPECT_EQ(runs->text(), "1");
}

TEST_F(ShowInfoDialogTest, OpeningWithTooManyRunsShowsTheLimit) {
    // Opening with 50000 runs both shows and uses the 32767 limit.
    auto window = Open(laser, ShowInfoDialog::pgCopy, 0, 50000);
    EXPECT_EQ(Find<QLineEdit>(*window, "edtRuns")->text(), "32767");
    EXPECT_EQ(window->Runs(), 32767);
}

TEST_F(ShowInfoDialogTest, AClickOnTheBuildGroupsAsksForTheME) {
    struct Case {
        const char* clicked;
        std::deque<std::optional<QString>> answers;
        int asked;
        int me;
        QString caption;
        QString firstLine;
    };
    // Each case clicks one build group or line and gives the prompt its answers in turn; "x",
    // "1.5", "" and 99999999999 are refused and asked again, and a cancel leaves ME 0. At ME 5,
    // -4, 2, 1 and 0 the Tritanium line is 102, 150, 103, 105 and 110. Each caption is that line
    // at 2.50 plus 1200 Pyerite at 4.00, for example 102 x 2.50 + 4,800 = 5,055.00.
    const Case cases[] = {
        {"gbBuildRequirements",
         {"5"},
         1,
         5,
         "Build requirements (5,055.00 ISK at ME 5) (click to change ME)",
         "102x Tritanium"},
        {"lblBuild1",
         {"x", "1.5", "-4"},
         3,
         -4,
         "Build requirements (5,175.00 ISK at ME -4) (click to change ME)",
         "150x Tritanium"},
        {"lblBuild2",
         {"", "2"},
         2,
         2,
         "Build requirements (5,057.50 ISK at ME 2) (click to change ME)",
         "103x Tritanium"},
        {"gbBuildYields",
         {"99999999999", "1"},
         2,
         1,
         "Build requirements (5,062.50 ISK at ME 1) (click to change ME)",
         "105x Tritanium"},
        {"lblManufacture",
         {std::nullopt},
         1,
         0,
         "Build requirements (5,075.00 ISK at ME 0) (click to change ME)",
         "110x Tritanium"},
        {"gbBuildRequirements",
         {"x", std::nullopt},
         2,
         0,
         "Build requirements (5,075.00 ISK at ME 0) (click to change ME)",
         "110x Tritanium"},
    };
    for (const Case& c : cases) {
        // A new scripted prompt for each case clears the counts and answers of the previous case,
        // and each case opens its own window at 1 run and ME 0.
        tp.prompt = ScriptedPrompt();
        tp.prompt.answers = c.answers;
        auto window = Open(laser, ShowInfoDialog::pgManufacture);
        Click(Find<QWidget>(*window, c.clicked));
        EXPECT_EQ(tp.prompt.prompts.size(), c.asked) << c.clicked;
        for (int i = 0; i < tp.prompt.prompts.size(); ++i) {
            EXPECT_EQ(tp.prompt.captions[i], "Vexilon - Show Info");
            EXPECT_EQ(tp.prompt.prompts[i], kMePrompt);
            EXPECT_EQ(tp.prompt.defaults[i], "");
        }
        EXPECT_EQ(window->ME(), c.me) << c.clicked;
        EXPECT_EQ(Title(*window, "gbBuildRequirements"), c.caption) << c.clicked;
        EXPECT_EQ(Lines(*window, "gbBuildRequirements").value(0), c.firstLine) << c.clicked;
    }
}

TEST_F(ShowInfoDialogTest, TheMEStaysWhenTheRunsChange) {
    // Opened at ME 1 and 2 runs: 2 x 105 = 210 Tritanium. At 4 runs ME 1 stays, giving 420, and
    // 420 x 2.50 + 4 x 1200 x 4.00 = 1,050 + 19,200 = 20,250.00.
    auto window = Open(laser, ShowInfoDialog::pgManufacture, 1, 2);
    EXPECT_EQ(Lines(*window, "gbBuildRequirements").value(0), "210x Tritanium");
    Find<QLineEdit>(*window, "edtRuns")->setText("4");
    EXPECT_EQ(Lines(*window, "gbBuildRequirements").value(0), "420x Tritanium");
    EXPECT_EQ(Title(*window, "gbBuildRequirements"),
              "Build requirements (20,250.00 ISK at ME 1) (click to change ME)");
}

TEST_F(ShowInfoDialogTest, NamesTakeTheColourOfTheirItemType) {
    // Type colours hold red in the low byte, so 0x0000FF is QColor(255, 0, 0). The interface keeps
    // clWindowText, so its line, lblInvention2, stays in the window's normal text colour, as
    // lblItemType does.
    ColorSettings& colors = *core.Settings().Colors;
    colors.TypeColor[itMineral] = 0x0000FF;   // red
    colors.TypeColor[itT1Item] = 0x008000;    // green
    colors.TypeColor[itT2Item] = 0xFF0000;    // blue
    colors.TypeColor[itDatacore] = 0x00FFFF;  // yellow
    colors.TypeColor[itInterface] = clWindowText;
    const std::pair<const char*, QColor> colored[] = {
        {"lblName", QColor(0, 128, 0)},         {"lblUsedIn", QColor(0, 0, 255)},
        {"lblManufacture", QColor(0, 128, 0)},  {"lblBuild1", QColor(255, 0, 0)},
        {"lblBuild2", QColor(255, 0, 0)},       {"lblCopy1", QColor(255, 0, 0)},
        {"lblInvention1", QColor(255, 255, 0)},
    };
    for (const bool on : {true, false}) {
        colors.ColorShowInfo = on;
        auto window = Open(laser);
        // With ColorShowInfo off, every listed label shows the window's own text colour.
        const QColor normal = window->palette().color(QPalette::WindowText);
        for (const auto& [name, color] : colored) {
            EXPECT_EQ(Find(*window, name)->palette().color(QPalette::WindowText),
                      on ? color : normal)
                << name << (on ? " coloured" : " plain");
        }
        EXPECT_EQ(Find(*window, "lblInvention2")->palette().color(QPalette::WindowText), normal);
        EXPECT_EQ(Find(*window, "lblItemType")->palette().color(QPalette::WindowText), normal);
    }
}

TEST_F(ShowInfoDialogTest, DecryptorsAreNeverColoured) {
    // Every type colour, the decryptor's included, is set to red, yet the decryptor's copy line
    // keeps the normal colour while the Pyerite line above it turns red.
    CatalogueItem* decryptor = Add("Occult Augmentation", 34201, itDecryptor, 0.0);
    laser->AddRequirement(34201, decryptor, acCopying, 1, false, 1.0);
    core.Settings().Colors->TypeColor.fill(0x0000FF);
    auto window = Open(laser, ShowInfoDialog::pgCopy);
    EXPECT_EQ(Lines(*window, "gbCopy"), (QStringList{"7x Pyerite", "1x Occult Augmentation"}));
    EXPECT_EQ(Find(*window, "lblCopy1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(Find(*window, "lblCopy2")->palette().color(QPalette::WindowText),
              window->palette().color(QPalette::WindowText));
}

// With the longest names of the sample catalogue and totals of the most runs, every
// caption and every line is readable whole in the window as it opens (its size is its
// minimum): the text's own width fits the control, and the control fits its page.
TEST_F(ShowInfoDialogTest, LongNamesAndTotalsFitWhole) {
    CatalogueItem* rig = Add("Small Hybrid Collision Accelerator I", 31466, itT1Item, 0.0);
    CatalogueItem* rigII = Add("Small Hybrid Collision Accelerator II", 31470, itT2Item, 0.0);
    CatalogueItem* engineering =
        Add("Datacore - Gallentean Starship Engineering", 20414, itDatacore, 950.0);
    CatalogueItem* stabilizer =
        Add("Federation Navy Magnetic Field Stabilizer", 15806, itT1Item, 9870.0);
    CatalogueItem* plate = Add("Fernite Carbide Composite Armor Plate", 11570, itComponent, 987.0);
    CatalogueItem* network = Add("Damaged Artificial Neural Network", 25598, itSalvage, 987.0);
    rig->InventionType = ivRig;
    rig->InventionRace = raGallente;
    rig->PortionSize = 1;
    rig->AddYield(31470, rigII, 1, 1.0);
    rig->AddRequirement(20414, engineering, acCopying, 3, false, 1.0);
    rig->AddRequirement(20414, engineering, acInvention, 30, false, 1.0);
    rig->AddRequirement(15806, stabilizer, acInvention, 1, false, 0.0);
    rig->AddRequirement(15806, stabilizer, acManufacturing, 1, false, 1.0);
    rig->AddRequirement(11570, plate, acManufacturing, 30, true, 1.0);
    rig->AddRequirement(25598, network, acManufacturing, 3, false, 1.0);

    // Opened on the manufacture page at ME -4, then set to 32767 runs for the longest totals.
    // Posted layout requests are delivered so that sizes are measured after the window has grown.
    auto window = Open(rig, ShowInfoDialog::pgManufacture, -4);
    // Runs typed later make every total longer: the window grows with them.
    Find<QLineEdit>(*window, "edtRuns")->setText("32767");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_EQ(Title(*window, "gbBuildRequirements").left(20), "Build requirements (");
    ASSERT_EQ(window->size(), window->minimumSize());

    auto* pages = Find<QTabWidget>(*window, "pcInfo");
    // Each tab is shown in turn and its layout settled before its groups and labels are measured
    // against the page.
    for (int p = 0; p < pages->count(); ++p) {
        pages->setCurrentIndex(p);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* page = pages->currentWidget();
        SCOPED_TRACE(page->objectName().toStdString());
        for (const QGroupBox* group : page->findChildren<QGroupBox*>()) {
            SCOPED_TRACE(group->title().toStdString());
            EXPECT_LE(group->minimumSizeHint().width(), group->width());
            EXPECT_LE(group->geometry().right(), page->width() - 1);
        }
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            SCOPED_TRACE(label->text().toStdString());
            // A label's size hint is the width its whole text needs; a label narrower than that
            // would cut the text off.
            EXPECT_LE(label->sizeHint().width(), label->width());
            const QRect onPage(label->mapTo(page, QPoint(0, 0)), label->size());
            EXPECT_TRUE(page->rect().contains(onPage))
                << "right edge " << onPage.right() << " on a page " << page->width() << " wide";
        }
    }
}

TEST_F(ShowInfoDialogTest, CloseEndsTheWindow) {
    auto window = Open(laser);
    // The Close button accepts the dialog and hides it.
    Click(Find<QPushButton>(*window, "btnOk"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}
