// The decryptor prices window and the price import dialog with its progress window,
// driven through their controls offscreen; the market is an HTTP server of the test's own
// on loopback, which answers late or never where a test acts while the request waits.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include "core/Vexilon.h"
#include "platform/Http.h"
#include "support/Bytes.h"
#include "support/CatalogueBytes.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"
#include "support/RunJob.h"
#include "ui/DecryptorPricesDialog.h"
#include "ui/ImportPricesDialog.h"
#include "ui/ItemsEditor.h"
#include "ui/UiHelpers.h"

namespace {

QByteArray Answer(const std::vector<int>& ids) {
    QString xml = QStringLiteral("<evec_api><marketstat>");
    for (int id : ids)
        xml += QStringLiteral(
                   "<type id=\"%1\"><buy><median>%1.5</median></buy>"
                   "<sell><min>%1.25</min></sell></type>")
                   .arg(id);
    return (xml + QStringLiteral("</marketstat></evec_api>")).toUtf8();
}

// Regions by name, with their factions: 40 of them fill two columns of 17 and one of 6.
QByteArray RegionsBytes(int count) {
    QByteArray bytes = VersionBytes(0.43);
    for (int k = 0; k < count; ++k)
        bytes += RegionRecordBytes(QStringLiteral("Region %1").arg(k, 2, 10, QLatin1Char('0')),
                                   10000000 + k, static_cast<std::uint8_t>(k % 14));
    return bytes;
}

class PriceDialogsTest : public ::testing::Test {
protected:
    explicit PriceDialogsTest(int regions = 3) {
        root.write(QStringLiteral("res/decryptors"), DecryptorsFileBytes({{901, "Minmatar One", 3},
                                                                          {902, "Amarr One", 0},
                                                                          {903, "Caldari One", 1},
                                                                          {905, "Amarr Two", 0},
                                                                          {904, "No Race", 4}}));
        root.write(QStringLiteral("res/Regions.dat"), RegionsBytes(regions));
        root.write(QStringLiteral("user/Services.ini"), "market=" + server.base().toUtf8() + "\n");
        tp.platform.http = &http;
        core = std::make_unique<Vexilon>(tp.platform, root.path());
        tp.messages.clear();
        ProgramVersion = 0.43;
    }
    template <typename W>
    static W* Find(QWidget* window, const QString& name) {
        W* w = window->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static QStringList Column(QTreeView* list, int column) { return ListColumn(list, column); }

    TempRoot root;
    LoopbackServer server;
    QtHttp http;
    TestPlatform tp;
    std::unique_ptr<Vexilon> core;
};

// Decryptor file order is 901, 902, 903, 905, 904; the list groups rows by race and sorts by name
// within a race, and 904, with race 4, gets no row at all.
TEST_F(PriceDialogsTest, DecryptorsAreListedRaceByRaceAndTakeTypedPrices) {
    DecryptorPricesDialog window(*core, tp.platform);
    QTreeView* list = Find<QTreeView>(&window, "lstDecryptors");
    EXPECT_EQ(Column(list, 0), QStringList({"Amarr", "Amarr", "Caldari", "Minmatar"}));
    EXPECT_EQ(Column(list, 1),
              QStringList({"Amarr One", "Amarr Two", "Caldari One", "Minmatar One"}));
    // The fixture's family: chance 1.1, ME 3, PE 3, runs 0.
    EXPECT_EQ(ListText(list, 0, 3), QStringLiteral("1.1"));
    EXPECT_EQ(ListText(list, 0, 4), QStringLiteral("3"));
    EXPECT_EQ(ListText(list, 0, 6), QStringLiteral("0"));
    EXPECT_EQ(Find<QLabel>(&window, "lblItemName")->text(), QStringLiteral("Amarr One"));

    // Row 2 is Caldari One, ID 903, whose price starts at 0.
    SetListCurrentRow(list, 2);
    QLineEdit* price = Find<QLineEdit>(&window, "edtItemPrice");
    EXPECT_EQ(price->text(), QStringLiteral("0"));
    price->clear();
    // Typing the suffixed "150k" stores 150000 on the decryptor with no confirm step; the edit is
    // rewritten to the plain number and the list's price column shows it grouped with two
    // decimals.
    QTest::keyClicks(price, QStringLiteral("150k"));
    EXPECT_EQ(core->FindDecryptor(903)->Price, 150000.0);
    EXPECT_EQ(price->text(), QStringLiteral("150000"));
    EXPECT_EQ(ListText(list, 2, 2), QStringLiteral("150,000.00"));
}

// Row 3 is selected first so the check after the import shows the rebuilt list back at row 0.
TEST_F(PriceDialogsTest, DecryptorImportPricesEveryRowAndRebuildsTheList) {
    DecryptorPricesDialog window(*core, tp.platform);
    QTreeView* list = Find<QTreeView>(&window, "lstDecryptors");
    SetListCurrentRow(list, 3);
    // The reply names the four listed decryptors in list order, the same order the request body
    // must carry; 904 has no row, so it is not asked for.
    server.answers.push_back({Answer({902, 905, 903, 901})});
    ClickButton(&window, "btnImport");
    // QPointer turns null when the dialog is deleted, which the wait below depends on.
    const QPointer<ImportPricesDialog> dialog = window.findChild<ImportPricesDialog*>();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // This is the import dialog's own Import button; the window's button only opened the dialog.
    ClickButton(dialog, "btnImport");
    // Once closed, the dialog goes.
    ASSERT_TRUE(WaitFor([&] { return dialog.isNull(); }));
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].body, "typeid=902&typeid=905&typeid=903&typeid=901");
    EXPECT_EQ(core->FindDecryptor(905)->Price, 905.5);  // buy median, the stored kind
    EXPECT_EQ(ListText(list, 1, 2), QStringLiteral("905.50"));
    EXPECT_EQ(ListCurrentRow(list), 0);
    EXPECT_EQ(tp.messages.texts(),
              QStringList{"Loaded 0 prices from cache and successfully retrieved 4 prices from "
                          "EVE-Central."});
}

// A bare temp root with nothing written: no decryptors load, the list has no rows and the price
// edit is disabled because no row can be priced.
TEST(PriceDialogsEmpty, WithoutDecryptorsThePriceEditIsDisabled) {
    TempRoot root;
    TestPlatform tp;
    Vexilon core(tp.platform, root.path());
    DecryptorPricesDialog window(core, tp.platform);
    EXPECT_EQ(ListRowCount(window.findChild<QTreeView*>("lstDecryptors")), 0);
    EXPECT_FALSE(window.findChild<QLineEdit*>("edtItemPrice")->isEnabled());
}

// Forty regions give the full three-column layout the region tests check: 17, 17 and 6.
class ImportDialogTest : public PriceDialogsTest {
protected:
    ImportDialogTest() : PriceDialogsTest(40) {}
    // Boxes are looked up by region ID, so vector index k is region k, which is also bit k of the
    // stored PriceRegions.
    std::vector<QCheckBox*> Boxes(QWidget* dialog) {
        std::vector<QCheckBox*> boxes;
        for (int k = 0; k < 40; ++k)
            boxes.push_back(
                Find<QCheckBox>(dialog, QStringLiteral("chkRegion_%1").arg(10000000 + k)));
        return boxes;
    }
    // Owns the items handed out by Items(), so they outlive the dialog that receives raw pointers
    // to them.
    std::vector<std::unique_ptr<CatalogueItem>> items;
    CatalogueItemList Items(std::initializer_list<int> ids) {
        CatalogueItemList list;
        for (int id : ids) {
            // Every item is a mineral named "Item"; only the IDs differ, and only the IDs appear
            // in the request.
            items.push_back(std::make_unique<CatalogueItem>(QStringLiteral("Item"), id, itMineral));
            list.push_back(items.back().get());
        }
        return list;
    }
    // Watches the dialog's end: its result, or -1 while it is open.
    static std::shared_ptr<int> Ending(QDialog& dialog) {
        // Shared ownership keeps the int alive inside the connected lambda however long the
        // connection lasts.
        auto ending = std::make_shared<int>(-1);
        QObject::connect(&dialog, &QDialog::finished, [ending](int result) { *ending = result; });
        return ending;
    }
};

TEST_F(ImportDialogTest, RegionBoxesFillColumnsOf17AndKeepTheStoredSelection) {
    // PriceRegions holds 30 boxes per double as bit values: 1 + 4 sets bits 0 and 2 of the first,
    // and 512 = 2^9 in the second is box 30 + 9 = 39.
    core->Settings().Settings->PriceRegions = {1.0 + 4.0, 512.0, 0.0};  // boxes 0, 2, 39
    ImportPricesDialog dialog(*core, tp.platform, Items({1}));
    EXPECT_EQ(Find<QLabel>(&dialog, "lblAmount")->text(),
              QStringLiteral("You have selected 1 item."));
    const std::vector<QCheckBox*> boxes = Boxes(&dialog);
    // Columns start at x 8, 133 and 258, 125 apart; rows start at y 16 and step 16, so box 16 sits
    // at 16 + 16 × 16 = 272, and box 39, sixth in the third column, at 16 + 5 × 16 = 96.
    const struct {
        int box, left, top;
    } places[] = {{0, 8, 16},     {16, 8, 272},  {17, 133, 16},
                  {33, 133, 272}, {34, 258, 16}, {39, 258, 96}};
    for (const auto& p : places) {
        EXPECT_EQ(boxes[p.box]->geometry().topLeft(), QPoint(p.left, p.top)) << p.box;
        EXPECT_EQ(boxes[p.box]->width(), 117) << p.box;
    }
    std::vector<int> checked;
    for (int k = 0; k < 40; ++k)
        if (boxes[k]->isChecked()) checked.push_back(k);
    EXPECT_EQ(checked, std::vector<int>({0, 2, 39}));
    // No PriceSetting is written by the fixture, yet kind 7 is checked; the decryptor import test
    // shows that kind takes the buy median.
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "rgSetting_7")->isChecked());
    // The doubled "&&" displays as a single ampersand, since a single "&" in a Qt label marks a
    // shortcut key.
    EXPECT_EQ(Find<QRadioButton>(&dialog, "rgSetting_8")->text(),
              QStringLiteral("Minimum (buy && sell)"));

    // Quick selections by faction: empire 1-5 and 12, null-sec 0, 6-8, 10, 11, 13.
    ClickButton(&dialog, "btnRegionsEmpire");
    // Only the first 14 boxes are read, one per faction; regions 14 and up repeat the same
    // factions.
    checked.clear();
    for (int k = 0; k < 14; ++k)
        if (boxes[k]->isChecked()) checked.push_back(k);
    EXPECT_EQ(checked, std::vector<int>({1, 2, 3, 4, 5, 12}));
    ClickButton(&dialog, "btnRegionsZero");
    checked.clear();
    for (int k = 0; k < 14; ++k)
        if (boxes[k]->isChecked()) checked.push_back(k);
    EXPECT_EQ(checked, std::vector<int>({0, 6, 7, 8, 10, 11, 13}));
    ClickButton(&dialog, "btnRegionsNone");
    EXPECT_TRUE(
        std::none_of(boxes.begin(), boxes.end(), [](QCheckBox* b) { return b->isChecked(); }));
    ClickButton(&dialog, "btnRegionsAll");
    EXPECT_TRUE(
        std::all_of(boxes.begin(), boxes.end(), [](QCheckBox* b) { return b->isChecked(); }));

    // Cancel keeps the kind but not the regions.
    Find<QRadioButton>(&dialog, "rgSetting_0")->setChecked(true);
    ClickButton(&dialog, "btnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(core->Settings().Settings->PriceSetting, 0);
    EXPECT_EQ(core->Settings().Settings->PriceRegions, (std::array<double, 3>{5.0, 512.0, 0.0}));
    // Cancel sends no request at all.
    EXPECT_TRUE(server.requests.empty());
}

// The answer comes late: meanwhile the dialog and its progress window stay responsive and
// show the wait; then the prices are taken and the summary shown.
// Tab goes down the region columns, then the quick selections, the price kinds row by row
// and the buttons.
TEST_F(ImportDialogTest, TabGoesThroughRegionsSelectionsKindsAndButtonsInThatOrder) {
    ImportPricesDialog dialog(*core, tp.platform, Items({1}));
    QStringList expected;
    for (int k = 0; k < 40; ++k) expected << QStringLiteral("chkRegion_%1").arg(10000000 + k);
    expected << "btnRegionsAll"
             << "btnRegionsEmpire"
             << "btnRegionsZero"
             << "btnRegionsNone";
    // Twelve price kinds, 0 to 11, in row order.
    for (int kind = 0; kind < 12; ++kind) expected << QStringLiteral("rgSetting_%1").arg(kind);
    expected << "btnHelp"
             << "btnImport"
             << "btnCancel";
    EXPECT_EQ(TabOrderNames(&dialog), expected);
}

TEST_F(ImportDialogTest, ImportStoresTheRegionsSendsThemAndShowsTheSummary) {
    CatalogueItemList selection = Items({7, 8});
    ImportPricesDialog dialog(*core, tp.platform, selection);
    const auto ending = Ending(dialog);
    EXPECT_EQ(Find<QLabel>(&dialog, "lblAmount")->text(),
              QStringLiteral("You have selected 2 items."));
    const std::vector<QCheckBox*> boxes = Boxes(&dialog);
    // Box 1 is bit 1 of the first double and box 30 is bit 0 of the second, so the stored regions
    // become {2, 1, 0}.
    boxes[1]->setChecked(true);
    boxes[30]->setChecked(true);
    Find<QRadioButton>(&dialog, "rgSetting_0")->setChecked(true);
    // The late answer lets the checks below run while the request is still waiting.
    server.answers.push_back({Answer({7, 8}), 200, 300});
    QStringList lines;
    // Called at each progress step, this collects both progress labels so the order of the steps
    // can be checked once the import ends.
    dialog.OnProgressStep = [&](ImportProgressDialog& progress) {
        lines << Find<QLabel>(&progress, "lblAmount")->text() + " " +
                     Find<QLabel>(&progress, "lblTotal")->text();
    };
    ClickButton(&dialog, "btnImport");
    // The request reaching the server marks the waiting state: the dialog is still open, Import is
    // disabled and no price has been set.
    ASSERT_TRUE(WaitFor([&] { return server.requests.size() == 1; }));
    auto* progress = dialog.findChild<ImportProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(Find<QLabel>(progress, "lblTotal")->text(),
              QStringLiteral("out of 1 item lists sent to EVE-Central, waiting for response"));
    EXPECT_FALSE(Find<QPushButton>(&dialog, "btnImport")->isEnabled());
    EXPECT_EQ(*ending, -1);
    EXPECT_EQ(selection[0]->Price, 0.0);

    ASSERT_TRUE(WaitFor([&] { return *ending != -1; }));
    EXPECT_EQ(*ending, QDialog::Accepted);
    // Cancel left the regions alone; Import writes them.
    EXPECT_EQ(core->Settings().Settings->PriceRegions, (std::array<double, 3>{2.0, 1.0, 0.0}));
    EXPECT_EQ(core->Settings().Settings->PriceSetting, 0);
    // Items come first in selection order, then one regionlimit per checked box in box order.
    EXPECT_EQ(server.requests[0].body,
              "typeid=7&typeid=8&regionlimit=10000001&regionlimit=10000030");
    // Kind 0 takes the sell minimum, the ID plus .25.
    EXPECT_EQ(selection[0]->Price, 7.25);
    EXPECT_EQ(selection[1]->Price, 8.25);
    EXPECT_EQ(tp.messages.texts(),
              QStringList{"Loaded 0 prices from cache and successfully retrieved 2 prices from "
                          "EVE-Central."});
    // The first step reports nothing checked yet, and the last reports the prices processed.
    EXPECT_EQ(lines.front(), QStringLiteral("0 out of 2 selected items checked"));
    EXPECT_TRUE(lines.contains(QStringLiteral("2 out of 2 selected items checked")));
    EXPECT_TRUE(lines.contains(QStringLiteral("40 out of 40 regions checked for selection")));
    EXPECT_EQ(lines.back(), QStringLiteral("2 out of 2 item prices processed"));
    EXPECT_TRUE(WaitFor([&] { return dialog.findChild<ImportProgressDialog*>() == nullptr; }));
}

// Cancel in the dialog or Abort in the progress window while the answer is still due: the
// request ends at once (the server sees the client hang up before its late answer), the
// dialog closes as cancelled, and no price, no cache and no box comes of it.
TEST_F(ImportDialogTest, CancelOrAbortWhileWaitingEndsTheRequestAndChangesNothing) {
    const QString cache = QStringLiteral("res/EVE-Central/AllItems.xml");
    const QByteArray cached = "<evec_api><marketstat/></evec_api>";
    // Both buttons run the same scenario on fresh state: the cache file is rewritten, the server
    // counters reset and a new selection is made.
    for (const char* button : {"btnCancel", "btnAbort"}) {
        root.write(cache, cached);
        server.dropped = 0;
        server.requests.clear();
        CatalogueItemList selection = Items({7});
        // A nonzero starting price shows that nothing overwrote it.
        selection[0]->Price = 3.5;
        ImportPricesDialog dialog(*core, tp.platform, selection);
        const auto ending = Ending(dialog);
        server.answers.push_back({Answer({7}), 200, 400});
        ClickButton(&dialog, "btnImport");
        ASSERT_TRUE(WaitFor([&] { return server.requests.size() == 1; })) << button;
        auto* progress = dialog.findChild<ImportProgressDialog*>();
        ASSERT_NE(progress, nullptr) << button;
        // Abort sits on the progress window and Cancel on the import dialog, so the click goes to
        // whichever window holds the button.
        ClickButton(std::string(button) == "btnAbort" ? static_cast<QWidget*>(progress) : &dialog,
                    button);
        // This is checked right after the click with no waiting: the dialog has already ended as
        // rejected.
        EXPECT_EQ(*ending, QDialog::Rejected) << button;
        EXPECT_FALSE(dialog.IsImporting()) << button;
        // dropped counts the connections the client closed before the late answer went out.
        EXPECT_TRUE(WaitFor([&] { return server.dropped == 1; })) << button;
        EXPECT_EQ(selection[0]->Price, 3.5) << button;
        EXPECT_TRUE(tp.messages.texts().isEmpty()) << button;
        // The cache keeps the exact bytes written before the import.
        EXPECT_EQ(root.read(cache), cached) << button;
    }
}

// A failed request says so in an error box, and only so: no summary of "0 retrieved".
TEST_F(ImportDialogTest, AFailedRequestShowsItsErrorAndNoSummary) {
    ImportPricesDialog dialog(*core, tp.platform, Items({7}));
    const auto ending = Ending(dialog);
    // An empty body with status 501, sent without delay; the error text carries that status's
    // standard reason phrase.
    server.answers.push_back({"", 501});
    ClickButton(&dialog, "btnImport");
    ASSERT_TRUE(WaitFor([&] { return *ending != -1; }));
    ASSERT_EQ(tp.messages.boxes.size(), 1u);
    EXPECT_EQ(tp.messages.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(tp.messages.boxes[0].text, "Error transferring " + server.base() +
                                             "/api/marketstat - server replied: Not Implemented");
}

// The window that opened the import (the items editor, the decryptor window) closes while
// the request waits, or after Cancel: the import is aborted first, nothing is taken, and
// the windows go without harm.
TEST_F(ImportDialogTest, ClosingTheWindowThatOpenedTheImportAbortsItFirst) {
    auto item = std::make_unique<CatalogueItem>(QStringLiteral("Tritanium"), 34, itMineral);
    item->Price = 4.0;
    // Kept so the price can be read after each case.
    CatalogueItem* tritanium = item.get();
    ASSERT_TRUE(core->AddItem(item));
    const struct {
        const char* owner;
        bool cancelFirst;
    } cases[] = {{"items editor", false},
                 {"items editor", true},
                 {"decryptor window", false},
                 {"decryptor window", true}};
    // Each owner is tried twice, once closed while the request waits and once after Cancel.
    for (const auto& c : cases) {
        const std::string name = std::string(c.owner) + (c.cancelFirst ? ", Cancel first" : "");
        server.dropped = 0;
        server.requests.clear();
        std::unique_ptr<QDialog> owner;
        if (std::string(c.owner) == "items editor")
            owner = std::make_unique<ItemsEditor>(*core, tp.platform);
        else
            owner = std::make_unique<DecryptorPricesDialog>(*core, tp.platform);
        owner->show();
        ClickButton(owner.get(),
                    std::string(c.owner) == "items editor" ? "btnImportPrices" : "btnImport");
        QPointer<ImportPricesDialog> dialog = owner->findChild<ImportPricesDialog*>();
        ASSERT_FALSE(dialog.isNull()) << name;
        // The reply names Tritanium and the decryptors, so whichever owner started the import,
        // taking the answer would change a price checked below.
        server.answers.push_back({Answer({34, 901, 902, 903, 905}), 200, 400});
        ClickButton(dialog, "btnImport");
        ASSERT_TRUE(WaitFor([&] { return server.requests.size() == 1; })) << name;
        if (c.cancelFirst) ClickButton(dialog, "btnCancel");
        owner->close();
        EXPECT_FALSE(owner->isVisible()) << name;
        // By now the dialog may be deleted or only hidden; either is accepted.
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible()) << name;
        EXPECT_TRUE(WaitFor([&] { return server.dropped == 1; })) << name;
        // Destroying the owner destroys the import dialog as its child, which the QPointer then
        // reports.
        owner.reset();
        EXPECT_TRUE(WaitFor([&] { return dialog.isNull(); })) << name;
        EXPECT_EQ(tritanium->Price, 4.0) << name;
        EXPECT_EQ(core->FindDecryptor(901)->Price, 0.0) << name;
        EXPECT_TRUE(tp.messages.texts().isEmpty()) << name;
    }
}

}  // namespace
