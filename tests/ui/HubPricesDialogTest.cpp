// The price import window of today's game on a folder of today's game, against scripted
// answers of the game's web API: the hub shown and kept, an import that changes the prices
// with the adjusted prices, a cancel half way and a refused answer that change nothing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "core/Vexilon.h"
#include "settings/MarketHub.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/RoutedHttp.h"
#include "support/RunJob.h"
#include "support/TodayFolder.h"
#include "ui/HubPricesDialog.h"
#include "ui/ImportPricesDialog.h"
#include "ui/UiHelpers.h"

using namespace todayfolder;

namespace {

// Builds a one-order JSON answer: a sell order for the given type at the given price. The price is
// pasted in as text, so "6.25" reaches the JSON unchanged.
QByteArray SellAtJita(int type, const char* price) {
    return QStringLiteral(R"([{"type_id":%1,"location_id":60003760,"is_buy_order":false,)"
                          R"("price":%2,"volume_remain":5}])")
        .arg(type)
        .arg(QLatin1String(price))
        .toUtf8();
}

// The request path expected for each item; the routes below are keyed by it.
QString Orders(int type) {
    return QStringLiteral("/markets/10000002/orders?order_type=all&type_id=%1").arg(type);
}

class HubPricesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty string means the folder was written without error; otherwise the test stops
        // here.
        ASSERT_EQ(WriteTodayFolder(root.path()), QString());
        // The fake HTTP is set on the platform before the core is made from it.
        tp.platform.http = &http;
        core = std::make_unique<Vexilon>(tp.platform, root.path());
        http.routes[Orders(kTritanium)] = JsonAnswer(SellAtJita(kTritanium, "6.25"));
        http.routes[Orders(kPyerite)] = JsonAnswer(SellAtJita(kPyerite, "12.5"));
        // Adjusted price list with one entry, type 34 at 4.5, which the import test reads back as
        // kTritanium's adjusted price.
        http.routes["/markets/prices"] = JsonAnswer(R"([{"type_id":34,"adjusted_price":4.5}])");
    }
    CatalogueItemList Selection() const {
        return {core->FindItem(kTritanium), core->FindItem(kPyerite)};
    }
    std::vector<double> Prices() const {
        return {core->FindItem(kTritanium)->Price, core->FindItem(kPyerite)->Price};
    }
    bool CacheEmpty() const {
        // The cache counts as empty when res/ESI holds no files.
        return QDir(root.path() + QStringLiteral("/res/ESI")).entryList(QDir::Files).isEmpty();
    }
    static std::shared_ptr<int> Ending(QDialog& dialog) {
        // Starts at -1 and changes only when finished fires. It is shared with the lambda, so the
        // result is still readable after the test's wait returns.
        auto ending = std::make_shared<int>(-1);
        QObject::connect(&dialog, &QDialog::finished, [ending](int result) { *ending = result; });
        return ending;
    }

    TempRoot root;
    TestPlatform tp;
    RoutedHttp http;
    std::unique_ptr<Vexilon> core;
};

}  // namespace

TEST_F(HubPricesDialogTest, TodaysFolderOpensTheHubWindowAtJita) {
    QWidget owner;
    // Today's folder makes the import open HubPricesDialog as a child of owner, and not
    // ImportPricesDialog.
    OpenImportPrices(*core, tp.platform, Selection(), &owner, {});
    auto* dialog = owner.findChild<HubPricesDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(owner.findChild<ImportPricesDialog*>(), nullptr);
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "edtHub")->text(), QStringLiteral("60003760"));
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "edtRegion")->text(), QStringLiteral("10000002"));
    EXPECT_EQ(FindNamed<QComboBox>(dialog, "cmbKind")->currentIndex(), 0);

    // Another hub and kind are kept when the window closes.
    FindNamed<QLineEdit>(dialog, "edtHub")->setText(QStringLiteral("60008494"));
    FindNamed<QLineEdit>(dialog, "edtRegion")->setText(QStringLiteral("10000043"));
    FindNamed<QComboBox>(dialog, "cmbKind")->setCurrentIndex(2);
    // Cancel still stores the hub, region and kind; combo index 2 reads back as Sell5, and no
    // request is sent.
    ClickButton(dialog, "btnCancel");
    MarketHub hub;
    hub.Load(root.path(), tp.messages);
    EXPECT_EQ(hub.StationID, 60008494);
    EXPECT_EQ(hub.RegionID, 10000043);
    EXPECT_EQ(hub.Kind, HubPriceKind::Sell5);
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(HubPricesDialogTest, ImportTakesThePricesAndTheAdjustedPrices) {
    HubPricesDialog dialog(*core, tp.platform, Selection());
    const auto ending = Ending(dialog);
    dialog.open();
    // The import runs while the event loop turns; WaitFor polls until the dialog finishes.
    ClickButton(&dialog, "btnImport");
    ASSERT_TRUE(WaitFor([&] { return *ending != -1; }));
    EXPECT_EQ(*ending, QDialog::Accepted);
    // 6.25 and 12.5 are the scripted sell prices for the two selected items.
    EXPECT_EQ(Prices(), (std::vector<double>{6.25, 12.5}));
    ASSERT_FALSE(tp.messages.boxes.empty());
    EXPECT_EQ(tp.messages.boxes.back().kind, MessageKind::Information);
    EXPECT_TRUE(tp.messages.boxes.back().text.contains(QStringLiteral("Imported 2 of 2 prices")))
        << tp.messages.boxes.back().text.toStdString();
    EXPECT_TRUE(root.exists(QStringLiteral("user/AdjustedPrices.dat")));
    EXPECT_EQ(core->Adjusted().PriceOf(kTritanium), 4.5);
    EXPECT_FALSE(CacheEmpty());
}

TEST_F(HubPricesDialogTest, CancelHalfWayOrARefusedAnswerChangesNothing) {
    const std::vector<double> before = Prices();
    {
        HubPricesDialog dialog(*core, tp.platform, Selection());
        const auto ending = Ending(dialog);
        dialog.open();
        // Abort in the progress window once the first item has its answer.
        dialog.OnProgressStep = [](ImportProgressDialog& progress) {
            if (progress.findChild<QLabel*>("lblAmount")->text() == QStringLiteral("1"))
                ClickButton(&progress, "btnAbort");
        };
        ClickButton(&dialog, "btnImport");
        ASSERT_TRUE(WaitFor([&] { return *ending != -1; }));
        EXPECT_EQ(*ending, QDialog::Rejected);
    }
    // After the abort the prices, the adjusted price file and the cache all stay as they were.
    EXPECT_EQ(Prices(), before);
    EXPECT_FALSE(root.exists(QStringLiteral("user/AdjustedPrices.dat")));
    EXPECT_TRUE(CacheEmpty());

    // An HTML page in place of JSON for the second item makes the import fail partway.
    http.routes[Orders(kPyerite)] = JsonAnswer("<html><body>Gateway time-out</body></html>");
    HubPricesDialog dialog(*core, tp.platform, Selection());
    dialog.open();
    ClickButton(&dialog, "btnImport");
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsImporting(); }));
    ASSERT_FALSE(tp.messages.boxes.empty());
    EXPECT_EQ(tp.messages.boxes.back().kind, MessageKind::Error);
    EXPECT_TRUE(tp.messages.boxes.back().text.contains(QStringLiteral("web page")));
    EXPECT_EQ(Prices(), before);
    EXPECT_FALSE(root.exists(QStringLiteral("user/AdjustedPrices.dat")));
    EXPECT_TRUE(CacheEmpty());
    // After the error the window stays open, and none of the first item's results were kept.
    EXPECT_TRUE(dialog.isVisible());
}
