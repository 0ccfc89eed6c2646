// The windows on a folder of today's game: the list and the panel show what today's rules
// give (every decryptor for every item, no meta items, runs up to the invented copy's),
// and the settings dialog shows the facilities and the catalogue's skills in place of the
// 2011 installations and skill table. The 2011 windows stay as they are (their own tests);
// the few checks here that run on a 2011 folder guard what today's controls must not
// change there.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "core/DecryptorComparison.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"
#include "settings/TodaySettings.h"
#include "settings/UserSettings.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"
#include "support/TodayFolder.h"
#include "ui/DecryptorPricesDialog.h"
#include "ui/FilterDialog.h"
#include "ui/InvalidMark.h"
#include "ui/ItemsEditor.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"
#include "ui/SettingsDialog.h"
#include "ui/ShowInfoDialog.h"
#include "ui/UiHelpers.h"

using namespace todayfolder;

namespace {

// The eight decryptors in the folder's order.
const QStringList kDecryptorNames = {"Accelerant Decryptor",
                                     "Attainment Decryptor",
                                     "Augmentation Decryptor",
                                     "Parity Decryptor",
                                     "Process Decryptor",
                                     "Symmetry Decryptor",
                                     "Optimized Attainment Decryptor",
                                     "Optimized Augmentation Decryptor"};

QStringList ComboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// --- the main window ----------------------------------------------------------------------

class TodayMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(WriteTodayFolder(root.path()), QString());
        window = std::make_unique<MainWindow>(test.platform, root.path());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T = QWidget>
    T* Find(const char* name) const {
        return FindNamed<T>(window.get(), name);
    }
    QTreeView* List() const { return Find<QTreeView>("ListView"); }
    void ClickRow(const QString& name) {
        const int row = ListRowOf(List(), name);
        ASSERT_GE(row, 0) << name.toStdString();
        ClickListRow(List(), row);
    }
    void ShowColumns(std::initializer_list<std::uint8_t> codes) {
        GeneralSettings& s = *window->Core().Settings().Settings;
        s.MainColumns.fill(0);
        int slot = 0;
        for (std::uint8_t code : codes) s.MainColumns[slot++] = code;
        s.MainSortColumn = 2;
        s.MainSortAscending = true;
        window->BuildColumns();
        window->FillItemList();
    }

    TestPlatform test;
    TempRoot root;
    std::unique_ptr<MainWindow> window;
};

TEST_F(TodayMainWindowTest, ItemsOfNoRaceAreListedWhateverTheRaceFilter) {
    const QStringList all = {"Damage Control I", "Rifter", "Scourge Cruise Missile"};
    ShowColumns({2});
    EXPECT_EQ(ListColumn(List(), 0), all);
    window->Core().Settings().Settings->RaceFilter = {false, false, false, false};
    window->FillItemList();
    EXPECT_EQ(ListColumn(List(), 0), all);
}

// No decryptor depends on the invention race, so the filter offers no race to choose.
TEST_F(TodayMainWindowTest, TheFilterDialogHasNoRaceButtons) {
    ItemFilter filter;
    filter.SelectEverything(window->Core());
    FilterDialog dialog(filter, window->Core(), test.platform);
    dialog.show();
    EXPECT_FALSE(FindNamed(&dialog, "gbRaces")->isVisible());
}

// Damage Control I takes 500 Tritanium (5 ISK) and 100 Pyerite (10 ISK) a run. In a
// Raitaru (material 0.99) with a T1 rig in high-sec (1 - 0.02) at ME 0: 500 x 0.9702 =
// 485.1, rounded up 486; 100 x 0.9702 = 97.02, 98. 486 x 5 + 98 x 10 = 3,410; its price of
// 50,000 leaves 46,590. The 2011 list would have priced the plain 3,500.
const Facility kRaitaruT1{StructureCode::Raitaru, RigCode::T1, SecurityCode::High, 0, 0.0, 0.0025};

TEST_F(TodayMainWindowTest, BuildCostColumnsPriceTodaysMaterialsInTheFacility) {
    window->Core().TodayUserSettings().FacilityOf(acManufacturing) = kRaitaruT1;
    ShowColumns({2, 9, 11});
    const int row = ListRowOf(List(), QStringLiteral("Damage Control I"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(ListText(List(), row, 1), QStringLiteral("3,410.00"));
    EXPECT_EQ(ListText(List(), row, 2), QStringLiteral("46,590.00"));
}

TEST_F(TodayMainWindowTest, TheItemInformationBuildsInTheFacility) {
    window->Core().TodayUserSettings().FacilityOf(acManufacturing) = kRaitaruT1;
    ShowInfoDialog info(window->Core(), test.platform, window->Core().FindItem(kDamageControl),
                        ShowInfoDialog::pgManufacture, 0, 1);
    EXPECT_EQ(FindNamed<QGroupBox>(&info, "gbBuildRequirements")->title(),
              QStringLiteral("Build requirements (3,410.00 ISK at ME 0) (click to change ME)"));
}

// The items editor's build cost of one run is the same 3,410 (Damage Control I at BPO ME 0).
TEST_F(TodayMainWindowTest, TheItemsEditorsBuildCostBuildsInTheFacility) {
    window->Core().TodayUserSettings().FacilityOf(acManufacturing) = kRaitaruT1;
    window->Core().FindItem(kDamageControl)->BpoME = 0;
    ItemsEditor editor(window->Core(), test.platform);
    QTreeView* list = FindNamed<QTreeView>(&editor, "ListView");
    const QModelIndexList rows =
        list->model()->match(list->model()->index(0, 1), Qt::DisplayRole,
                             QStringLiteral("Damage Control I"), -1, Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    list->setCurrentIndex(rows.front());
    EXPECT_EQ(FindNamed<QPushButton>(&editor, "btnBuildCost")->text(), QStringLiteral("3,410.00"));
}

TEST_F(TodayMainWindowTest, ThePanelOffersEveryDecryptorAndNoMetaItem) {
    ClickRow(QStringLiteral("Damage Control I"));
    EXPECT_EQ(ComboTexts(Find<QComboBox>("cbDecryptors")), QStringList{"None"} + kDecryptorNames);
    EXPECT_EQ(Find<QComboBox>("cbDecryptors")->currentIndex(), 0);
    for (const char* meta : {"lblMetaItemCaption", "edtMetaItem", "cbMetaItem", "lblMetaItemCost"})
        EXPECT_FALSE(Find(meta)->isVisible()) << meta;
    // Nor a race, nor a data interface.
    EXPECT_FALSE(Find("lblItemRace")->isVisible());
    EXPECT_EQ(Find<QLabel>("lblItemInventionType")->text(), QStringLiteral("Normal"));
    // No adjusted prices in the folder: the job costs are 0, and the panel says so.
    EXPECT_TRUE(Find("lblJobCostsNote")->isVisible());
    EXPECT_EQ(Find<QLabel>("lblCopyInstallationCost")->text(), QStringLiteral("0.00"));
}

// The invented copy has the invention's runs plus the decryptor's: Damage Control II 10,
// the Wolf 1 (REFERENCE's runs modifiers: Augmentation +9, Attainment +4, Process 0).
TEST_F(TodayMainWindowTest, TheRunsGoUpToTheInventedCopysRunsWithTheDecryptor) {
    const struct {
        const char* item;
        const char* decryptor;
        int most;
    } cases[] = {
        {"Damage Control I", "None", 10},
        {"Damage Control I", "Augmentation Decryptor", 19},
        {"Damage Control I", "Attainment Decryptor", 14},
        {"Damage Control I", "Process Decryptor", 10},
        {"Rifter", "None", 1},
        {"Rifter", "Augmentation Decryptor", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " / " + c.decryptor);
        List()->clearSelection();
        ClickRow(QString::fromLatin1(c.item));
        QComboBox* decryptors = Find<QComboBox>("cbDecryptors");
        const int index = decryptors->findText(QString::fromLatin1(c.decryptor));
        ASSERT_GE(index, 0);
        decryptors->setCurrentIndex(index);
        EXPECT_EQ(Find<QSlider>("tbCopy")->minimum(), 1);
        EXPECT_EQ(Find<QSlider>("tbCopy")->maximum(), c.most);
        // A decryptor that adds runs keeps the whole copy built, as the comparison does.
        EXPECT_EQ(Find<QSlider>("tbCopy")->value(), c.most);
    }
}

// The 2011 panel keeps its meta controls and knows its job costs.
TEST(Year2011PanelTest, KeepsTheMetaControlsAndNoJobCostNote) {
    TestPlatform test;
    TempRoot root;
    mainfixture::WriteProgramFolder(root);
    MainWindow window(test.platform, root.path());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTreeView* list = FindNamed<QTreeView>(&window, "ListView");
    ClickListRow(list, ListRowOf(list, QStringLiteral("Light Launcher I")));
    for (const char* meta : {"lblMetaItemCaption", "edtMetaItem", "cbMetaItem", "lblMetaItemCost"})
        EXPECT_TRUE(FindNamed(&window, meta)->isVisible()) << meta;
    EXPECT_TRUE(FindNamed(&window, "lblItemRace")->isVisible());
    EXPECT_FALSE(FindNamed(&window, "lblJobCostsNote")->isVisible());
}

// --- decryptor lists without a window -------------------------------------------------------

TEST(TodayDecryptorListsTest, TheComparisonAndThePricesWindowListTheEight) {
    TestPlatform test;
    TempRoot root;
    ASSERT_EQ(WriteTodayFolder(root.path()), QString());
    Vexilon core(test.platform, root.path());
    QStringList compared;
    for (DecryptorItem* d : DecryptorChoices(core, *core.FindItem(kRifter)))
        compared << (d ? d->Name : QStringLiteral("None"));
    EXPECT_EQ(compared, QStringList{"None"} + kDecryptorNames);

    DecryptorPricesDialog prices(core, test.platform);
    QTreeView* rows = FindNamed<QTreeView>(&prices, "lstDecryptors");
    EXPECT_EQ(ListColumn(rows, 1), kDecryptorNames);
    // Every item can use every decryptor: the race column tells nothing.
    EXPECT_TRUE(rows->isColumnHidden(0));
}

// --- the settings dialog ------------------------------------------------------------------

class TodaySettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(WriteTodayFolder(root.path()), QString());
        Load();
    }
    ~TodaySettingsDialogTest() override { UsePointLocale(); }

    void Load() {
        dialog.reset();
        core = std::make_unique<Vexilon>(tp.platform, root.path());
        tp.messages.clear();
    }
    void Open(int page) {
        dialog.reset();
        core->Settings().Settings->SettingsPage = page;
        dialog = std::make_unique<SettingsDialog>(*core, tp.platform);
        dialog->show();
    }
    template <typename W = QLineEdit>
    W* Find(const char* name) {
        return FindNamed<W>(dialog.get(), name);
    }
    int Page() { return Find<QTabWidget>("PageControl")->currentIndex(); }
    void Ok() { ClickButton(dialog.get(), "btnOk"); }
    TodaySettings& Today() { return core->TodayUserSettings(); }

    TestPlatform tp;
    TempRoot root;
    std::unique_ptr<Vexilon> core;
    std::unique_ptr<SettingsDialog> dialog;
};

TEST_F(TodaySettingsDialogTest, TheSkillsAndFacilitiesPagesTakeThePlaceOfThe2011Ones) {
    Open(0);
    QTabWidget* pages = Find<QTabWidget>("PageControl");
    ASSERT_EQ(pages->count(), 6);
    EXPECT_EQ(pages->tabText(4), QStringLiteral("Skills"));
    EXPECT_EQ(pages->tabText(5), QStringLiteral("Facilities"));
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("lstInstallations")), nullptr);
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("ski_udScience")), nullptr);
    // A new folder's facilities: NPC station, no rig, high-sec, index 0, tax 0.25 %.
    for (const char* group : {"man", "inv", "copy"}) {
        SCOPED_TRACE(group);
        const QString prefix = QStringLiteral("fac_%1_").arg(QLatin1String(group));
        auto combo = [&](const char* name) {
            return dialog->findChild<QComboBox*>(prefix + QLatin1String(name))->currentText();
        };
        EXPECT_EQ(combo("cbStructure"), QStringLiteral("NPC station"));
        EXPECT_EQ(combo("cbRig"), QStringLiteral("None"));
        EXPECT_EQ(combo("cbSecurity"), QStringLiteral("High-sec"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>(prefix + QLatin1String("edtCostIndex"))->text(),
                  QStringLiteral("0"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>(prefix + QLatin1String("edtTax"))->text(),
                  QStringLiteral("0.25"));
    }
    EXPECT_FALSE(Find<QCheckBox>("fac_chkAlphaClone")->isChecked());
}

// Typed in a comma locale, as the game gives them: the index as a fraction, the tax in
// percent; a point becomes the decimal comma. OK stores them, and the core writes them.
TEST_F(TodaySettingsDialogTest, TheFacilitiesPageStoresWhatIsTyped) {
    UseCommaLocale();
    Load();
    Open(5);
    Find<QComboBox>("fac_inv_cbStructure")->setCurrentIndex(3);  // Sotiyo
    Find<QComboBox>("fac_inv_cbRig")->setCurrentIndex(2);        // T2
    Find<QComboBox>("fac_inv_cbSecurity")->setCurrentIndex(1);   // Low-sec
    Find("fac_inv_edtCostIndex")->setText(QStringLiteral("0,0456"));
    Find("fac_inv_edtTax")->setText(QStringLiteral("1,5"));
    Find("fac_man_edtCostIndex")->setText(QStringLiteral("0.0123"));
    Find("fac_copy_edtTax")->setText(QStringLiteral("10"));
    Find<QCheckBox>("fac_chkAlphaClone")->setChecked(true);
    Ok();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Find("fac_man_edtCostIndex")->text(), QStringLiteral("0,0123"));

    const auto check = [](const TodaySettings& today) {
        const Facility& invention = today.FacilityOf(acInvention);
        EXPECT_EQ(invention.Structure, StructureCode::Sotiyo);
        EXPECT_EQ(invention.Rig, RigCode::T2);
        EXPECT_EQ(invention.Security, SecurityCode::Low);
        EXPECT_DOUBLE_EQ(invention.CostIndex, 0.0456);
        EXPECT_DOUBLE_EQ(invention.Tax, 0.015);
        const Facility& manufacturing = today.FacilityOf(acManufacturing);
        EXPECT_EQ(manufacturing.Structure, StructureCode::Station);
        EXPECT_DOUBLE_EQ(manufacturing.CostIndex, 0.0123);
        EXPECT_DOUBLE_EQ(manufacturing.Tax, 0.0025);
        EXPECT_DOUBLE_EQ(today.FacilityOf(acCopying).Tax, 0.1);
        EXPECT_TRUE(today.AlphaClone);
    };
    {
        SCOPED_TRACE("stored");
        check(Today());
    }
    dialog.reset();
    ASSERT_TRUE(core->Save());
    Load();
    {
        SCOPED_TRACE("written and read again");
        check(Today());
    }
    // The tax shows in percent again, in the locale.
    Open(5);
    EXPECT_EQ(Find("fac_inv_edtTax")->text(), QStringLiteral("1,5"));
    EXPECT_EQ(Find("fac_inv_edtCostIndex")->text(), QStringLiteral("0,0456"));
}

// The system box offers the catalogue's systems with completion in any case; a system
// typed by name or ID sets the security its status gives; one the catalogue lacks is
// marked and nothing is stored.
TEST_F(TodaySettingsDialogTest, TheFacilitiesPageChoosesASolarSystem) {
    Open(5);
    QComboBox* invention = Find<QComboBox>("fac_inv_cbSystem");
    QStringList offered;
    for (int i = 0; i < invention->count(); ++i) offered << invention->itemText(i);
    EXPECT_EQ(offered, (QStringList{"", "1DQ1-A", "Amamake", "Jita"}));
    invention->completer()->setCompletionPrefix(QStringLiteral("ama"));
    EXPECT_EQ(invention->completer()->currentCompletion(), QStringLiteral("Amamake"));

    invention->setCurrentText(QStringLiteral("amamake"));
    EXPECT_EQ(Find<QComboBox>("fac_inv_cbSecurity")->currentText(), QStringLiteral("Low-sec"));
    Find<QComboBox>("fac_man_cbSystem")->setCurrentText(QStringLiteral("30004759"));
    EXPECT_EQ(Find<QComboBox>("fac_man_cbSecurity")->currentText(),
              QStringLiteral("Null-sec/wormhole"));
    Ok();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Today().FacilityOf(acInvention).SolarSystemID, 30002537);
    EXPECT_EQ(Today().FacilityOf(acInvention).Security, SecurityCode::Low);
    EXPECT_EQ(Today().FacilityOf(acManufacturing).SolarSystemID, 30004759);
    EXPECT_EQ(Today().FacilityOf(acManufacturing).Security, SecurityCode::Null);
    EXPECT_EQ(Today().FacilityOf(acCopying).SolarSystemID, 0);

    Open(5);
    EXPECT_EQ(Find<QComboBox>("fac_man_cbSystem")->currentText(), QStringLiteral("1DQ1-A"));
    Find<QComboBox>("fac_copy_cbSystem")->setCurrentText(QStringLiteral("Perimeter"));
    Ok();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(IsMarkedInvalid(Find<QComboBox>("fac_copy_cbSystem")));
    EXPECT_EQ(Today().FacilityOf(acCopying).SolarSystemID, 0);
}

TEST_F(TodaySettingsDialogTest, ABadCostIndexOrTaxIsMarkedAndNothingIsStored) {
    const struct {
        const char* field;
        const char* text;
    } cases[] = {{"fac_copy_edtCostIndex", "x"},   {"fac_copy_edtCostIndex", "-0.01"},
                 {"fac_copy_edtCostIndex", "1.5"}, {"fac_man_edtTax", "101"},
                 {"fac_man_edtTax", "-1"},         {"fac_inv_edtCostIndex", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        Open(0);
        Find("fac_inv_edtTax")->setText(QStringLiteral("2"));  // valid, but must not be stored
        Find(c.field)->setText(QString::fromLatin1(c.text));
        Ok();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Page(), 5);
        EXPECT_TRUE(IsMarkedInvalid(Find(c.field)));
        EXPECT_FALSE(IsMarkedInvalid(Find("fac_inv_edtTax")));
        EXPECT_DOUBLE_EQ(Today().FacilityOf(acInvention).Tax, 0.0025);
    }
}

TEST_F(TodaySettingsDialogTest, TheSkillsPageListsTheCataloguesSkillsAndStoresALevel) {
    Open(4);
    QTreeView* skills = Find<QTreeView>("skl_lstSkills");
    EXPECT_EQ(ListColumn(skills, 0),
              (QStringList{"Advanced Industry", "Advanced Small Ship Construction",
                           "Caldari Encryption Methods", "Electronic Engineering", "Industry",
                           "Mechanical Engineering", "Minmatar Encryption Methods",
                           "Minmatar Starship Engineering", "Rocket Science", "Science"}));
    EXPECT_EQ(ListColumn(skills, 1), QStringList(10, QStringLiteral("0")));

    // The level is edited in place with a spin box of 0 to 5.
    const int row = ListRowOf(skills, QStringLiteral("Rocket Science"));
    skills->edit(ListCell(skills, row, 1));
    auto* editor = skills->viewport()->findChild<QSpinBox*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->minimum(), 0);
    EXPECT_EQ(editor->maximum(), 5);
    editor->setValue(4);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view takes the level once back in the loop
    EXPECT_EQ(ListText(skills, row, 1), QStringLiteral("4"));
    // Nothing is stored before OK.
    EXPECT_EQ(Today().SkillLevel(kRocketScience), 0);
    Ok();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Today().SkillLevel(kRocketScience), 4);
    EXPECT_EQ(Today().SkillLevel(kElectronicEngineering), 0);

    // Every skill at once.
    Open(4);
    Find<QSpinBox>("skl_udAll")->setValue(3);
    ClickButton(dialog.get(), "skl_btnSetAll");
    Ok();
    for (std::int32_t skill : {kIndustry, kScience, kRocketScience, kMinmatarEncryption})
        EXPECT_EQ(Today().SkillLevel(skill), 3) << skill;
}

// Every item can use every decryptor: one box per invention type, stored for every race;
// no meta item boxes.
TEST_F(TodaySettingsDialogTest, TheDefaultsPageHasOneDecryptorBoxPerInventionType) {
    Open(1);
    QComboBox* ship = Find<QComboBox>("def_ship_cbAmarr");
    EXPECT_EQ(ComboTexts(ship), QStringList{"None"} + kDecryptorNames);
    EXPECT_EQ(Find<QLabel>("def_ship_lblAmarr")->text(), QStringLiteral("Any race:"));
    for (const char* hidden : {"def_ship_cbCaldari", "def_ship_lblGallente", "def_nor_cbMinmatar",
                               "def_nor_gbMetaItem", "def_ship_gbMetaItem", "def_rig_gbMetaItem"})
        EXPECT_FALSE(Find<QWidget>(hidden)->isVisible()) << hidden;
    ship->setCurrentIndex(ship->findText(QStringLiteral("Parity Decryptor")));
    Ok();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const InventionDefaults& d = *core->Settings().Defaults;
    for (int race = 0; race < 4; ++race) {
        EXPECT_EQ(d.DefaultDecryptor[ivShip][race], kParity) << race;
        EXPECT_EQ(d.DefaultDecryptor[ivNormal][race], -1) << race;
    }
}

TEST_F(TodaySettingsDialogTest, TheFormulaPagesDefaultIsTodays) {
    Open(3);
    Find<QCheckBox>("inv_chkFormula")->setChecked(false);
    Find<QPlainTextEdit>("inv_edtFormula")->setPlainText(QStringLiteral("%Base%"));
    ClickButton(dialog.get(), "inv_btnReset");
    // Two sciences over 30, the encryption over 40, in parentheses as the formula
    // language reads left to right.
    EXPECT_EQ(Find<QPlainTextEdit>("inv_edtFormula")->toPlainText(),
              QStringLiteral("%Base% * (1 + ((%Skill1% + %Skill2%) / 30) + (%EncrSkill% / 40)) "
                             "* %Decryptor%"));
}

}  // namespace
