// The settings dialog, driven through its real window: each page's fill, check and store,
// the picker, prompt and web API through their seams.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

#include "core/Vexilon.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"
#include "ui/SettingsDialog.h"
#include "ui/UiHelpers.h"

namespace {

// A picker that also changes the custom colours, as a user does in the picker.
class CustomizingPicker : public ColorPicker {
public:
    // Writes the first and last of the sixteen custom slots before answering, so the test can see
    // that slots changed inside the picker are kept. The starting colour argument is ignored.
    std::optional<std::int32_t> pick(std::int32_t, std::array<std::int32_t, 16>& custom) override {
        custom[0] = 0x123456;
        custom[15] = 0x00FF00;
        // An empty answer stands for the user cancelling the picker. Tests set it before the
        // picker is used.
        return answer;
    }
    std::optional<std::int32_t> answer;
};

// Builds a successful 200 reply with the given body. Tests push these onto the HTTP double's
// answers; the skills test pushes two, one for each request it expects.
HttpResult Answer(const QByteArray& body) {
    HttpResult result;
    result.ok = true;
    result.status = 200;
    result.body = body;
    return result;
}

// Each test gets a fresh program folder and a core with three production locations: one for
// copying, one for manufacturing and one with no activity. Together they cover each outcome of the
// installations page's use button.
class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest() {
        mainfixture::WriteProgramFolder(root);
        // The core works on the temporary root, so the settings it loads and saves stay in that
        // folder.
        core = std::make_unique<Vexilon>(tp.platform, root.path());
        auto add = [this](const char* name, double material, double time, ActivityCode activity) {
            auto location = std::make_unique<ProductionLocation>();
            location->Name = QString::fromLatin1(name);
            location->MaterialMultiplier = material;
            location->TimeMultiplier = time;
            location->Activity = activity;
            core->Locations().append(std::move(location));
        };
        add("Copy Lab", 0.98, 0.75, acCopying);
        add("Rapid Equipment Assembly Array", 1.2, 0.65, acManufacturing);
        add("Research Lab", 1.0, 0.36, acNone);
        // Messages raised while loading are cleared, so tests that count message boxes see only
        // the ones the dialog raises.
        tp.messages.clear();
    }
    // Restores the point locale even when an assertion ends a test early, so a comma locale never
    // carries into later tests.
    ~SettingsDialogTest() override { UsePointLocale(); }

    void Open() {
        // The dialog reads the settings when it is built, so a test must write any setting it
        // wants filled in before calling Open. A second Open replaces the earlier dialog.
        dialog = std::make_unique<SettingsDialog>(*core, tp.platform);
        dialog->show();
    }
    template <typename W = QLineEdit>
    W* Find(const QString& name) {
        W* w = dialog->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void SetText(const QString& name, const QString& text) { Find(name)->setText(text); }
    int Page() { return Find<QTabWidget>("PageControl")->currentIndex(); }
    // A field that fails its check gets a pure red base colour, which is the sign these tests read
    // for a rejected field.
    bool IsRed(QWidget* w) { return w->palette().color(QPalette::Base) == QColor(255, 0, 0); }
    void Ok() { ClickButton(dialog.get(), "btnOk"); }
    UserSettings& S() { return core->Settings(); }

    TestPlatform tp;
    TempRoot root;
    std::unique_ptr<Vexilon> core;
    std::unique_ptr<SettingsDialog> dialog;
};

}  // namespace

TEST_F(SettingsDialogTest, TaxesOutsideZeroToOneStayRedOnTheSettingsPage) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"1.5", false}, {"-0.1", false}, {"x", false}, {"1", true}, {"0", true}};
    for (const auto& c : cases) {
        S().Settings->SalesTax = 0.25;
        S().Settings->SettingsPage = 4;
        Open();
        SetText("set_edtSalesTax", c.text);
        Ok();
        EXPECT_EQ(dialog->result(), c.accepted ? QDialog::Accepted : QDialog::Rejected) << c.text;
        EXPECT_EQ(dialog->isVisible(), !c.accepted) << c.text;
        EXPECT_EQ(IsRed(Find("set_edtSalesTax")), !c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(Page(), 0) << c.text;
        }
        // For an accepted case the stored tax equals the typed number read in the point locale, so
        // "1" gives 1.0.
        EXPECT_EQ(S().Settings->SalesTax, c.accepted ? QString(c.text).toDouble() : 0.25) << c.text;
        // Reset so the next case builds a new dialog that reads the settings just written.
        dialog.reset();
    }
}

// The meta item's default price box reads what the main window's price box reads.
TEST_F(SettingsDialogTest, TheDefaultPriceBoxTakesGroupedDigitsAndShorthand) {
    // Each case types a price in the locale chosen by comma and expects the same reading the main
    // window's price box gives. Grouping separators are dropped and M multiplies by a million, so
    // "1,5M" in the comma locale stores 1500000.
    const struct {
        bool comma;
        const char* typed;
        double stored;
    } cases[] = {
        {false, "46,500,000", 46500000.0}, {false, "1.5M", 1500000.0},
        {true, "46.500.000", 46500000.0},  {true, "1,5M", 1500000.0},
        {true, "2500,75", 2500.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog.reset();  // it holds the core that is loaded again below
        if (c.comma) UseCommaLocale();
        // The core is rebuilt after the locale switch so its settings are loaded in that locale.
        core = std::make_unique<Vexilon>(tp.platform, root.path());
        Open();
        SetText("def_ship_edtMetaItem", QString::fromLatin1(c.typed));
        Ok();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(S().Defaults->DefaultMetaPrice[ivShip], c.stored);
        // Restored each round, so a point case that follows a comma case is read in the point
        // locale.
        UsePointLocale();
    }
}

// The first Ok is stopped by a bad hourly cost on page 5. This shows what happens to an earlier
// valid field on a failed Ok: its text is rewritten with the locale's comma, but nothing is
// stored.
TEST_F(SettingsDialogTest, APointTypedInACommaLocaleBecomesACommaAndIsStored) {
    UseCommaLocale();
    core = std::make_unique<Vexilon>(tp.platform, root.path());  // loaded in that locale
    tp.messages.clear();
    Open();
    SetText("set_edtBrokersFee", "0.02");
    SetText("ins_edtManufactureHourlyCost", "lots");  // keeps the dialog open
    Ok();
    EXPECT_EQ(Page(), 5);
    // The point the user typed has become the comma decimal separator, and the field is not
    // marked.
    EXPECT_EQ(Find("set_edtBrokersFee")->text(), "0,02");
    EXPECT_FALSE(IsRed(Find("set_edtBrokersFee")));
    EXPECT_TRUE(IsRed(Find("ins_edtManufactureHourlyCost")));
    // Still the loaded fee, because no page is stored until every page passes.
    EXPECT_EQ(S().Settings->BrokersFee, 0.01);
    SetText("ins_edtManufactureHourlyCost", "250.5");
    Ok();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(S().Settings->BrokersFee, 0.02);
    EXPECT_EQ(S().Installation->ManufactureHourlyCost, 250.5);
}

// Two pages are wrong at once: the sales tax on page 0 and the formula on page 3. The first Ok
// stops at page 0 without parsing the formula, so no box appears and the formula edit stays
// unmarked. Once the tax is fixed, the check reaches page 3, raises one error box and marks the
// formula.
TEST_F(SettingsDialogTest, PagesAreCheckedInOrderAndTheFirstFailingOneStops) {
    const QString formula = S().Success->GetFormula();
    Open();
    SetText("set_edtSalesTax", "2");
    Find<QPlainTextEdit>("inv_edtFormula")->setPlainText("%Base% * (");
    Ok();
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(tp.messages.boxes.empty()) << tp.messages.texts().join('|').toStdString();
    EXPECT_FALSE(IsRed(Find<QPlainTextEdit>("inv_edtFormula")));

    SetText("set_edtSalesTax", "0.02");
    Ok();
    EXPECT_EQ(Page(), 3);
    ASSERT_EQ(tp.messages.boxes.size(), 1u);
    EXPECT_EQ(tp.messages.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(IsRed(Find<QPlainTextEdit>("inv_edtFormula")));
    // The failing formula is not put in force, and the now valid tax is still not stored, because
    // storing waits for all pages.
    EXPECT_EQ(S().Success->GetFormula(), formula);
    EXPECT_EQ(S().Settings->SalesTax, 0.01);  // nothing stored yet
}

// Unlike a failing formula, a valid one is put in force by the check itself. It therefore survives
// the later page-5 failure and the Cancel.
TEST_F(SettingsDialogTest, AFormulaParsedByTheCheckStaysInForceWhenALaterPageFails) {
    Open();
    Find<QPlainTextEdit>("inv_edtFormula")->setPlainText("%Base% * 2");
    // An empty copy time modifier fails on page 5, which comes after the formula page.
    SetText("ins_edtCopyTimeModifier", "");
    Ok();
    EXPECT_EQ(Page(), 5);
    ClickButton(dialog.get(), "btnCancel");
    EXPECT_EQ(S().Success->GetFormula(), "%Base% * 2");
}

// Reset and Test act on the success formula at once rather than on Ok. The Test box reports the
// default formula's chance, and Cancel does not bring back "%Base%".
TEST_F(SettingsDialogTest, ResetThenTestReportsTheDefaultFormulasChance) {
    S().Success->SetFormula("%Base%", false);
    Open();
    ClickButton(dialog.get(), "inv_btnReset");
    ClickButton(dialog.get(), "inv_btnTest");
    ASSERT_EQ(tp.messages.boxes.size(), 1u);
    EXPECT_EQ(tp.messages.boxes[0].kind, MessageKind::Plain);
    // Only the end of the box text is compared.
    EXPECT_TRUE(tp.messages.boxes[0].text.endsWith("Chance for success: 0.4992"))
        << tp.messages.boxes[0].text.toStdString();
    // In force at once, though the dialog is cancelled.
    ClickButton(dialog.get(), "btnCancel");
    EXPECT_NE(S().Success->GetFormula(), "%Base%");
}

// Prompt answers are used in order. "many" is not a number, so the prompt is shown again with that
// text as its default, and then "500" is taken. The label shows 500 while the slider keeps 300
// until it is moved.
TEST_F(SettingsDialogTest, OtherRunsGoBeyondTheTrackBarUntilItMoves) {
    tp.prompt.answers = {QString("many"), QString("500")};
    Open();
    auto* runs = Find<QLabel>("def_nor_lblBPCRuns");
    auto* bar = Find<QSlider>("def_nor_tbCopy");
    Find<QCheckBox>("def_nor_chkMaxRuns")->setChecked(false);
    ClickButton(dialog.get(), "def_nor_btnCopy");
    // One click showed two prompts, the second because the first answer was rejected.
    EXPECT_EQ(tp.prompt.captions, QStringList({"Vexilon - Defaults", "Vexilon - Defaults"}));
    EXPECT_EQ(tp.prompt.prompts[0], "How many runs should a normal BPC have by default?");
    // The first default is the current run count; the second repeats the rejected text.
    EXPECT_EQ(tp.prompt.defaults, QStringList({"300", "many"}));
    EXPECT_EQ(runs->text(), "500");
    EXPECT_EQ(bar->value(), 300);
    // Cancelling the box keeps the value.
    ClickButton(dialog.get(), "def_nor_btnCopy");
    EXPECT_EQ(runs->text(), "500");
    Ok();
    EXPECT_EQ(S().Defaults->DefaultRuns[ivNormal], 500);
    // Unticking max runs is stored along with the run count.
    EXPECT_FALSE(S().Defaults->DefaultMaxRuns[ivNormal]);

    Open();
    // Moving the slider overwrites the label again.
    Find<QSlider>("def_nor_tbCopy")->setValue(120);
    EXPECT_EQ(Find<QLabel>("def_nor_lblBPCRuns")->text(), "120");
}

// Decryptor combo boxes map item text to stored ids, and None at index 0 is stored as -1. The rig
// combo for Amarr holds None and two decryptors.
TEST_F(SettingsDialogTest, DefaultsPageFillsAndStoresDecryptorsAndTheMetaItem) {
    S().Defaults->DefaultDecryptor[ivShip][raCaldari] = 910;
    Open();
    EXPECT_EQ(Find<QComboBox>("def_ship_cbCaldari")->currentText(), "Esoteric Alpha");
    auto* amarr = Find<QComboBox>("def_rig_cbAmarr");
    ASSERT_EQ(amarr->count(), 3);
    EXPECT_EQ(amarr->itemText(0), "None");
    amarr->setCurrentIndex(amarr->findText("Occult Beta"));
    Find<QComboBox>("def_ship_cbCaldari")->setCurrentIndex(0);
    SetText("def_ship_edtMetaItem", "1500.50");
    // The meta level is stored as the combo index, here 3.
    Find<QComboBox>("def_ship_cbMetaitem")->setCurrentIndex(3);
    Ok();
    EXPECT_EQ(S().Defaults->DefaultDecryptor[ivRig][raAmarr], 901);
    EXPECT_EQ(S().Defaults->DefaultDecryptor[ivShip][raCaldari], -1);
    EXPECT_EQ(S().Defaults->DefaultMetaPrice[ivShip], 1500.5);
    EXPECT_EQ(S().Defaults->DefaultMetaLevel[ivShip], 3);
}

// The picker writes custom slots 0 and 15 during the pick. Type colours change only on Ok, so
// Cancel leaves the datacore colour as it was. The custom slots, however, reach the settings at
// once and are kept, each stored as a lettered entry from A to P holding the hex value.
TEST_F(SettingsDialogTest, PickedCustomColoursStayWhenTheDialogIsCancelled) {
    CustomizingPicker picker;
    picker.answer = 0x0000FF;  // red
    tp.platform.colorPicker = &picker;
    const std::int32_t datacore = S().Colors->TypeColor[itDatacore];
    Open();
    // Row 6 of the example list is the row the test expects to show the datacore colour.
    ClickLink(Find<QLabel>("col_lblchgDatacore"));
    EXPECT_EQ(Find<QTreeView>("col_lstExample")
                  ->model()
                  ->index(6, 0)
                  .data(Qt::ForegroundRole)
                  .value<QBrush>()
                  .color(),
              QColor(255, 0, 0));
    ClickButton(dialog.get(), "btnCancel");
    EXPECT_EQ(S().Colors->TypeColor[itDatacore], datacore);
    EXPECT_EQ(S().Colors->CustomColors[0], "ColorA=123456");
    EXPECT_EQ(S().Colors->CustomColors[15], "ColorP=00FF00");

    Open();
    // The picker's answer field was set once, so this pick answers 0x0000FF again, and change all
    // applies it to the type colours.
    ClickLink(Find<QLabel>("col_lblchgColorAll"));
    Ok();
    for (int slot = 0; slot < 12; ++slot) EXPECT_EQ(S().Colors->TypeColor[slot], 0x0000FF) << slot;
    // Slot 12 keeps the window text colour, so change all covers only the first twelve slots.
    EXPECT_EQ(S().Colors->TypeColor[12], clWindowText);
}

// For each installation, every modifier edit is first set to 9 so the test can see which group the
// button fills. Only the group matching the row's activity is filled, with plain numbers ("1.2",
// not the listed "1.20"). No group is filled for a row with no activity.
TEST_F(SettingsDialogTest, UseThisInstallationTakesTheMultipliersAsTheyAre) {
    Open();
    auto* list = Find<QTreeView>("lstInstallations");
    ASSERT_EQ(list->model()->rowCount(), 3);
    const struct {
        const char* name;
        QStringList row;  // name, time, material, activity as listed
        const char* material;
        const char* time;
        const char* filled;  // the group whose edits change, none for other activities
    } cases[] = {
        {"Copy Lab", {"Copy Lab", "0.75", "0.98", ActivityName(acCopying)}, "0.98", "0.75", "Copy"},
        {"Rapid Equipment Assembly Array",
         {"Rapid Equipment Assembly Array", "0.65", "1.20", ActivityName(acManufacturing)},
         "1.2",
         "0.65",
         "Manufacture"},
        {"Research Lab", {"Research Lab", "0.36", "1.00", ActivityName(acNone)}, "", "", nullptr},
    };
    for (const auto& c : cases) {
        const QModelIndex row =
            list->model()
                ->match(list->model()->index(0, 0), Qt::DisplayRole, c.name, 1, Qt::MatchExactly)
                .value(0);
        ASSERT_TRUE(row.isValid()) << c.name;
        QStringList texts;
        // The list shows time before material, the reverse of the order in which the fixture sets
        // them.
        for (int col = 0; col < 4; ++col) texts << row.siblingAtColumn(col).data().toString();
        EXPECT_EQ(texts, c.row);
        for (const char* group : {"Copy", "Invention", "Manufacture"}) {
            SetText(QString("ins_edt%1MaterialModifier").arg(group), "9");
            SetText(QString("ins_edt%1TimeModifier").arg(group), "9");
        }
        list->setCurrentIndex(row);
        ClickButton(dialog.get(), "ins_btnUseInstallation");
        for (const char* group : {"Copy", "Invention", "Manufacture"}) {
            // Compared as text because filled is null for the row with no activity.
            const bool filled = c.filled && QLatin1String(group) == QLatin1String(c.filled);
            EXPECT_EQ(Find(QString("ins_edt%1MaterialModifier").arg(group))->text(),
                      filled ? c.material : "9")
                << c.name << group;
            EXPECT_EQ(Find(QString("ins_edt%1TimeModifier").arg(group))->text(),
                      filled ? c.time : "9")
                << c.name << group;
        }
    }
    // The array's figures reach the settings whole.
    list->setCurrentIndex(list->model()
                              ->match(list->model()->index(0, 0), Qt::DisplayRole,
                                      "Rapid Equipment Assembly Array", 1, Qt::MatchExactly)
                              .value(0));
    ClickButton(dialog.get(), "ins_btnUseInstallation");
    // The Copy and Invention edits still hold 9 from the loop and are set to 1 before Ok. The
    // Manufacture pair keeps the array's figures.
    for (const char* group : {"Copy", "Invention"}) {
        SetText(QString("ins_edt%1MaterialModifier").arg(group), "1");
        SetText(QString("ins_edt%1TimeModifier").arg(group), "1");
    }
    Ok();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // The filled text is stored exactly, without rounding.
    EXPECT_EQ(S().Installation->ManufactureMaterialModifier, 1.2);
    EXPECT_EQ(S().Installation->ManufactureTimeModifier, 0.65);
}

// Tab goes through the pages first and reaches the buttons last, Help before OK and Cancel.
TEST_F(SettingsDialogTest, TabReachesTheButtonsAfterThePages) {
    Open();
    // TabOrderNames lists object names in the order Tab reaches them.
    const QStringList order = TabOrderNames(dialog.get());
    const qsizetype help = order.indexOf("btnHelp");
    ASSERT_GE(help, 0);
    for (const char* control : {"set_chkUseSales", "def_rig_chkMaxRuns", "inv_btnTest",
                                "ski_btnCancelRetrieval", "ins_edtManufactureMaterialModifier"})
        EXPECT_LT(order.indexOf(control), help) << control;
    // The three buttons come last, in this order.
    EXPECT_EQ(order.mid(help), QStringList({"btnHelp", "btnOk", "btnCancel"}));
}

// The last shown page is stored on Cancel as well as on Ok. The next Open uses it, and it survives
// a save and a reload of the settings file.
TEST_F(SettingsDialogTest, ReopensOnTheLastPageAlsoAfterARestart) {
    Open();
    Find<QTabWidget>("PageControl")->setCurrentIndex(4);
    ClickButton(dialog.get(), "btnCancel");
    dialog.reset();
    EXPECT_EQ(S().Settings->SettingsPage, 4);
    Open();
    EXPECT_EQ(Page(), 4);
    dialog.reset();
    ASSERT_TRUE(S().SaveToFile());
    // A separate UserSettings reads the same root, so the page comes from the saved file rather
    // than from memory.
    UserSettings reloaded(tp.platform, root.path());
    EXPECT_EQ(reloaded.Settings->SettingsPage, 4);
}

// Two replies are queued: the character list, then the character sheet. Retrieving skills without
// a user ID, key and character gives only a message. With them, the characters request fills the
// combo in reply order, and the skills request for the chosen character fills the skill edits,
// which are stored only on Ok.
TEST_F(SettingsDialogTest, SkillsAreRetrievedIntoTheFieldsAndStoredOnOk) {
    const QByteArray characters =
        "<eveapi><result><rowset name=\"characters\"><row name=\"Zed\" characterID=\"71\"/>"
        "<row name=\"Amy\" characterID=\"72\"/></rowset></result>"
        "<cachedUntil>2026-12-16 11:00:00</cachedUntil></eveapi>";
    const QByteArray sheet =
        "<eveapi><result><rowset name=\"skills\"><row typeID=\"3402\" level=\"5\"/>"
        "<row typeID=\"11433\" level=\"4\"/></rowset></result>"
        "<cachedUntil>2026-12-16 11:00:00</cachedUntil></eveapi>";
    tp.http.answers.push_back(Answer(characters));
    tp.http.answers.push_back(Answer(sheet));
    S().Skills->SkillLevels[skIndustry] = 3;
    Open();
    EXPECT_EQ(Find("ski_edtIndustry")->text(), "3");
    ClickButton(dialog.get(), "ski_btnRetrieveSkills");
    EXPECT_EQ(tp.messages.texts(),
              QStringList({"Enter you user ID and API key, and select a character."}));
    tp.messages.clear();

    SetText("ski_edtUserID", "1234");
    SetText("ski_edtAPIkey", "secret");
    ClickButton(dialog.get(), "ski_btnRetrieveCharacters");
    auto* characterBox = Find<QComboBox>("ski_cbCharacters");
    // The test waits with the event loop running until the reply has filled the combo.
    ASSERT_TRUE(QTest::qWaitFor([&] { return characterBox->count() == 2; }));
    EXPECT_EQ(characterBox->itemText(0), "Zed");
    EXPECT_EQ(characterBox->itemText(1), "Amy");
    EXPECT_EQ(characterBox->currentIndex(), 0);

    characterBox->setCurrentIndex(1);
    ClickButton(dialog.get(), "ski_btnRetrieveSkills");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tp.messages.boxes.empty(); }));
    EXPECT_EQ(tp.messages.texts(), QStringList({"Skills succesfully retrieved."}));
    ASSERT_EQ(tp.http.requests.size(), 2u);
    EXPECT_EQ(tp.http.requests[1].url.path(), "/char/CharacterSheet.xml.aspx");
    // The sheet request carries the chosen character's id, 72 for Amy, along with the typed user
    // ID and key.
    EXPECT_EQ(tp.http.requests[1].fields,
              HttpFields({{"userID", "1234"}, {"apiKey", "secret"}, {"characterID", "72"}}));
    EXPECT_EQ(Find("ski_edtScience")->text(), "5");
    EXPECT_EQ(Find("ski_edtHighEnergy")->text(), "4");
    // Industry was 3, but the sheet has no row for it, so the retrieved skills replace every edit
    // and a missing skill becomes 0.
    EXPECT_EQ(Find("ski_edtIndustry")->text(), "0");
    EXPECT_EQ(S().Skills->SkillLevels[skScience], 0);  // only OK stores
    Ok();
    EXPECT_EQ(S().Skills->SkillLevels[skScience], 5);
    EXPECT_EQ(S().Skills->SkillLevels[skIndustry], 0);
    // The user ID and key are stored on Ok as well.
    EXPECT_EQ(S().Settings->ApiUserID, "1234");
    EXPECT_EQ(S().Settings->ApiKey, "secret");
}

// With hold set, the request stays open, so the test can check the busy state: the progress bar is
// shown and the skills button is disabled. Cancel ends the retrieval without a message and without
// writing the character list under res/API for that user ID.
TEST_F(SettingsDialogTest, ARetrievalUnderWayShowsItIsBusyAndCanBeCancelled) {
    tp.http.hold = true;
    tp.http.answers.push_back(Answer("<eveapi/>"));
    S().Settings->ApiUserID = "1234";
    S().Settings->ApiKey = "secret";
    S().Settings->SettingsPage = 4;
    Open();
    ClickButton(dialog.get(), "ski_btnRetrieveCharacters");
    ASSERT_EQ(tp.http.requests.size(), 1u);
    EXPECT_TRUE(Find<QProgressBar>("ski_pbRetrieving")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("ski_btnRetrieveSkills")->isEnabled());
    ClickButton(dialog.get(), "ski_btnCancelRetrieval");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Find<QPushButton>("ski_btnRetrieveSkills")->isEnabled(); }));
    EXPECT_FALSE(Find<QProgressBar>("ski_pbRetrieving")->isVisible());
    EXPECT_TRUE(tp.messages.boxes.empty()) << tp.messages.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(root.path() + "/res/API/1234/Characters.xml"));
}

// Triggering the menu entry twice still leaves a single dialog. Its Ok writes to the main window's
// core, and the dialog goes away only after the event loop runs, hence the wait.
TEST(UserSettingsFromMainWindow, EditSettingsOpensOneDialogWhoseOkReachesTheStore) {
    TestPlatform tp;
    TempRoot root;
    mainfixture::WriteProgramFolder(root);
    MainWindow window(tp.platform, root.path());
    tp.messages.clear();
    auto* entry = window.findChild<QAction*>("mnEditSettings");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    entry->trigger();
    const QList<SettingsDialog*> open = window.findChildren<SettingsDialog*>();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->windowTitle(), "Vexilon - User settings");
    open[0]->findChild<QLineEdit*>("set_edtSalesTax")->setText("0.5");
    ClickButton(open[0], "btnOk");
    EXPECT_EQ(window.Core().Settings().Settings->SalesTax, 0.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.findChildren<SettingsDialog*>().isEmpty(); }));
}

// Closing the dialog refills the list with the new settings; the item the user was
// looking at stays selected and shown instead of the panel going blank.
TEST(UserSettingsFromMainWindow, ClosingTheDialogKeepsTheSelectedItemShown) {
    // Runs for Ok and then Cancel. After each, the list keeps exactly one selected row with the
    // same name, and the details panel stays enabled.
    TestPlatform tp;
    TempRoot root;
    mainfixture::WriteProgramFolder(root);
    MainWindow window(tp.platform, root.path());
    auto* list = window.findChild<QTreeView*>("ListView");
    ASSERT_NE(list, nullptr);
    ASSERT_GE(ListRowCount(list), 2);
    // Row 1 rather than 0, so a list that reset to its first row would fail the check.
    SetListCurrentRow(list, 1);
    const QString name = ListText(list, 1, 0);
    for (const char* button : {"btnOk", "btnCancel"}) {
        SCOPED_TRACE(button);
        window.findChild<QAction*>("mnEditSettings")->trigger();
        auto* dialog = window.findChild<SettingsDialog*>();
        ASSERT_NE(dialog, nullptr);
        ClickButton(dialog, button);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.findChildren<SettingsDialog*>().isEmpty(); }));
        ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(list->selectionModel()->selectedRows().front().data().toString(), name);
        EXPECT_TRUE(window.findChild<QWidget*>("pnlDetails")->isEnabled());
    }
}
