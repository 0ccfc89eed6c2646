// The decryptor comparison beside the main window's panel, driven through the real
// window: its rows and their figures, how it follows the panel's inputs, picking a row,
// and folding it away (remembered in user/Window.txt).

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <memory>
#include <utility>

#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/NumberText.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "settings/UserSettings.h"
#include "support/Doubles.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"
#include "ui/UiHelpers.h"

using namespace mainfixture;

namespace {

// Columns of the comparison.
enum { kName, kChance, kRuns, kME, kPE, kCost, kProfitPerJob, kProfitPerSuccess };

// Three families that differ in every modifier, three Amarr decryptors (the Light
// Launcher's race), one Gallente and one Minmatar (the Rifter's race).
QByteArray ComparisonDecryptors() {
    QByteArray b = Int32Bytes(3);
    b += DecryptorTypeRecordBytes(QStringLiteral("Process"), 1, 1.1, 3, 3, 0);
    b += DecryptorTypeRecordBytes(QStringLiteral("Augmentation"), 2, 0.6, -2, 1, 9);
    b += DecryptorTypeRecordBytes(QStringLiteral("Symmetry"), 3, 1.0, 1, 4, 2);
    b += DecryptorRecordBytes(900, 1, QStringLiteral("Occult Alpha"), 0);
    b += DecryptorRecordBytes(901, 2, QStringLiteral("Occult Beta"), 0);
    b += DecryptorRecordBytes(902, 3, QStringLiteral("Occult Gamma"), 0);
    b += DecryptorRecordBytes(910, 1, QStringLiteral("Esoteric Alpha"), 1);
    b += DecryptorRecordBytes(920, 2, QStringLiteral("Cryptic Beta"), 3);
    return b;
}

class DecryptorComparisonViewTest : public ::testing::Test {
public:  // the input cases below drive the window through the fixture
    void SetUp() override {
        WriteProgramFolder(root);
        root.write(QStringLiteral("res/decryptors"), ComparisonDecryptors());
        // The user file holds one price per decryptor of the catalogue, in its order.
        QByteArray prices = VersionBytes(0.41);
        for (const auto& [id, price] :
             {std::pair{900, 50000.0}, std::pair{901, 70000.0}, std::pair{902, 30000.0},
              std::pair{910, 60000.0}, std::pair{920, 40000.0}})
            prices += DecryptorPriceRecordBytes(id, price);
        root.write(QStringLiteral("user/UserItems.dat"), prices + UserItemsBytes().mid(8 + 3 * 16));
        Open();
    }

    void Open() {
        window.reset();
        window = std::make_unique<MainWindow>(test.platform, root.path());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T = QWidget>
    T* Find(const char* name) const {
        return FindNamed<T>(window.get(), name);
    }
    QTreeView* Comparison() const { return Find<QTreeView>("lstDecryptorComparison"); }
    QAction* Toggle() const { return Find<QAction>("mnExtraDecryptorComparison"); }
    QString Text(const char* label) const { return Find<QLabel>(label)->text(); }

    void SelectItem(const char* name) {
        QTreeView* list = Find<QTreeView>("ListView");
        for (int r = 0; r < ListRowCount(list); ++r)
            if (ListText(list, r, 0) == QLatin1String(name)) return ClickListRow(list, r);
        ADD_FAILURE() << "no row " << name << " of " << ListRowCount(list) << ": "
                      << test.messages.texts().join(QLatin1Char('|')).toStdString();
    }
    void ShowComparison() {
        Toggle()->trigger();
        ASSERT_TRUE(Find("pnlDecryptorComparison")->isVisible());
    }
    QStringList Column(int column) const { return ListColumn(Comparison(), column); }
    QStringList RowTexts(int row) const {
        QStringList texts;
        for (int c = 0; c < ListColumnCount(Comparison()); ++c)
            texts << ListText(Comparison(), row, c);
        return texts;
    }

    TestPlatform test;
    TempRoot root;
    std::unique_ptr<MainWindow> window;
};

TEST_F(DecryptorComparisonViewTest, RowsAreNoneThenTheRacesDecryptorsWithTheirModifiers) {
    ShowComparison();
    SelectItem("Light Launcher I");
    ASSERT_EQ(ListRowCount(Comparison()), 4);
    // The default copy has the production limit of 300 runs, so the invented copy has
    // a tenth of the product's 100 runs plus the decryptor's: 10 + 0, 9, 2. ME and PE
    // start at -4 and take the family's modifiers.
    EXPECT_EQ(Column(kName), (QStringList{"None", "Occult Alpha", "Occult Beta", "Occult Gamma"}));
    EXPECT_EQ(Column(kRuns), (QStringList{"10", "10", "19", "12"}));
    EXPECT_EQ(Column(kME), (QStringList{"-4", "-1", "-6", "-3"}));
    EXPECT_EQ(Column(kPE), (QStringList{"-4", "-1", "-3", "0"}));

    // The chance: the product's base chance of 40 % with the skills' bonuses at meta
    // level 0, times the decryptor's factor (1, 1.1, 0.6, 1).
    const CatalogueItem& t1 = *window->Core().FindItem(kLightLauncher);
    const SkillSettings& skills = *window->Core().Settings().Skills;
    const double none =
        40.0 * (1 + 0.01 * skills.SkillLevel(t1.EncryptionSkill)) *
        (1 +
         (skills.SkillLevel(t1.DatacoreSkill1) + skills.SkillLevel(t1.DatacoreSkill2)) * 0.1 / 5);
    EXPECT_EQ(Column(kChance), (QStringList{MoneyText(none) + QStringLiteral(" %"),
                                            MoneyText(none * 1.1) + QStringLiteral(" %"),
                                            MoneyText(none * 0.6) + QStringLiteral(" %"),
                                            MoneyText(none) + QStringLiteral(" %")}));
    // The decryptor's price is the only cost that differs: 50,000, 70,000 and 30,000
    // more per job.
    const double cost = ReadNumberText(Column(kCost)[0]).value_or(0);
    EXPECT_EQ(Column(kCost)[1], MoneyText(cost + 50000));
    EXPECT_EQ(Column(kCost)[2], MoneyText(cost + 70000));
    EXPECT_EQ(Column(kCost)[3], MoneyText(cost + 30000));

    // Another race has its own decryptors; an item of no race has none to compare.
    SelectItem("Rifter");
    EXPECT_EQ(Column(kName), (QStringList{"None", "Cryptic Beta"}));
    SelectItem("alpha Rig");
    EXPECT_EQ(Column(kName), QStringList{"None"});
}

// Each row shows what the panel shows with that decryptor picked, after every kind of
// input the panel takes; and the rows do not change with the panel's own decryptor.
TEST_F(DecryptorComparisonViewTest, FollowsEveryInputOfThePanel) {
    ShowComparison();
    const struct {
        const char* name;
        const char* item;
        std::function<void(DecryptorComparisonViewTest&)> change;
    } cases[] = {
        {"selection", "Light Launcher I", [](DecryptorComparisonViewTest&) {}},
        {"second product", "Rifter",
         [](DecryptorComparisonViewTest& t) {
             SetListCurrentRow(t.Find<QListView>("lstT2Items"), 1);
         }},
        {"meta level", "Light Launcher I",
         [](DecryptorComparisonViewTest& t) {
             t.Find<QComboBox>("cbMetaItem")->setCurrentIndex(3);
         }},
        {"meta item price", "Light Launcher I",
         [](DecryptorComparisonViewTest& t) {
             QTest::keyClicks(t.Find<QLineEdit>("edtMetaItem"), QStringLiteral("250k"));
         }},
        {"runs", "Light Launcher I",
         [](DecryptorComparisonViewTest& t) {
             t.test.prompt.answers = {QStringLiteral("150")};
             ClickButton(t.window.get(), "btnCopy");
         }},
        {"product price", "Heavy Launcher I",
         [](DecryptorComparisonViewTest& t) {
             QLineEdit* price = t.Find<QLineEdit>("edtItemCost");
             price->selectAll();
             QTest::keyClicks(price, QStringLiteral("3M"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectItem(c.item);
        c.change(*this);
        QComboBox* decryptors = Find<QComboBox>("cbDecryptors");
        ASSERT_EQ(decryptors->count(), ListRowCount(Comparison()));
        std::vector<QStringList> rows;
        for (int r = 0; r < ListRowCount(Comparison()); ++r) rows.push_back(RowTexts(r));
        for (int r = 0; r < decryptors->count(); ++r) {
            decryptors->setCurrentIndex(r);
            EXPECT_EQ(RowTexts(r), rows[static_cast<std::size_t>(r)]) << r;
            EXPECT_EQ(rows[r][kName], decryptors->itemText(r));
            EXPECT_EQ(rows[r][kChance], Text("lblSuccess")) << r;
            EXPECT_EQ(rows[r][kRuns], Text("lblItemOutputRuns")) << r;
            EXPECT_EQ(QStringLiteral("at ME ") + rows[r][kME], Text("lblItemME")) << r;
            EXPECT_EQ(rows[r][kCost], Text("lblInventionCost")) << r;
            EXPECT_EQ(rows[r][kProfitPerJob], Text("lblProfitperjob")) << r;
            EXPECT_EQ(rows[r][kProfitPerSuccess], Text("lblProfitpersuccess")) << r;
        }
    }
    // Half the runs: the invented copies have 5 runs plus the decryptor's.
    SelectItem("Light Launcher I");
    test.prompt.answers = {QStringLiteral("150")};
    ClickButton(window.get(), "btnCopy");
    EXPECT_EQ(Column(kRuns), (QStringList{"5", "5", "14", "7"}));
}

TEST_F(DecryptorComparisonViewTest, TheBestProfitPerJobIsBoldAndClickingARowPicksItsDecryptor) {
    ShowComparison();
    SelectItem("Light Launcher I");
    int best = -1, bold = 0;
    double highest = 0;
    for (int r = 0; r < ListRowCount(Comparison()); ++r) {
        const double profit = ReadNumberText(Column(kProfitPerJob)[r]).value_or(0);
        if (best < 0 || profit > highest) {
            best = r;
            highest = profit;
        }
        if (ListFont(Comparison(), r, kName).bold()) {
            ++bold;
            EXPECT_TRUE(ListFont(Comparison(), r, kProfitPerJob).bold());
        }
    }
    EXPECT_EQ(bold, 1);
    EXPECT_TRUE(ListFont(Comparison(), best, kName).bold()) << best;

    ClickListRow(Comparison(), 2);
    EXPECT_EQ(Find<QComboBox>("cbDecryptors")->currentText(), QStringLiteral("Occult Beta"));
    EXPECT_EQ(window->Invention()->Decryptor, window->Core().FindDecryptor(901));
    EXPECT_EQ(Text("lblDecryptorCost"), MoneyText(70000));
    EXPECT_EQ(ListCurrentRow(Comparison()), 2);
    ClickListRow(Comparison(), 0);
    EXPECT_EQ(window->Invention()->Decryptor, nullptr);
    // The panel's box moves the comparison's current row along.
    Find<QComboBox>("cbDecryptors")->setCurrentIndex(3);
    EXPECT_EQ(ListCurrentRow(Comparison()), 3);
}

TEST_F(DecryptorComparisonViewTest, FoldedAtFirstAndTheWindowRemembersTheChoice) {
    QWidget* comparison = Find("pnlDecryptorComparison");
    EXPECT_FALSE(comparison->isVisible());
    EXPECT_FALSE(Toggle()->isChecked());
    const int folded = window->width();
    const int panel = Find("pnlDetails")->width();

    ShowComparison();
    EXPECT_TRUE(Toggle()->isChecked());
    // The window grows by the comparison and the gap before it; the figures keep theirs.
    EXPECT_EQ(window->width(), folded + comparison->width() + 6);
    EXPECT_EQ(Find("pnlDetails")->width(), panel + comparison->width() + 6);
    EXPECT_EQ(Find("pnlFigures")->width(), panel);
    EXPECT_EQ(root.read(QStringLiteral("user/Window.txt")),
              QByteArray("DecryptorComparison=shown\n"));

    Open();
    EXPECT_TRUE(Find("pnlDecryptorComparison")->isVisible());
    EXPECT_TRUE(Toggle()->isChecked());
    // The first row's item is shown in it at once.
    EXPECT_EQ(ListRowCount(Comparison()), Find<QComboBox>("cbDecryptors")->count());
    EXPECT_GT(ListRowCount(Comparison()), 0);

    ClickButton(window.get(), "btnFoldComparison");
    EXPECT_FALSE(Find("pnlDecryptorComparison")->isVisible());
    EXPECT_FALSE(Toggle()->isChecked());
    EXPECT_EQ(Find("pnlDetails")->width(), panel);
    EXPECT_EQ(root.read(QStringLiteral("user/Window.txt")),
              QByteArray("DecryptorComparison=folded\n"));
    Open();
    EXPECT_FALSE(Find("pnlDecryptorComparison")->isVisible());
}

TEST_F(DecryptorComparisonViewTest, AnUnreadableStateFileLeavesItFolded) {
    for (const char* content : {"DecryptorComparison=maybe\n", "garbage", "shown\n", ""}) {
        SCOPED_TRACE(content);
        root.write(QStringLiteral("user/Window.txt"), QByteArray(content));
        Open();
        EXPECT_FALSE(Find("pnlDecryptorComparison")->isVisible());
    }
    root.write(QStringLiteral("user/Window.txt"),
               QByteArray("Other=1\r\nDecryptorComparison = shown\r\n"));
    Open();
    EXPECT_TRUE(Find("pnlDecryptorComparison")->isVisible());
}

}  // namespace
