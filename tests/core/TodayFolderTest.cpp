// The small program folder of today's game that other tests start from: it loads as
// today's game without a message, with its items linked, its prices read and the eight
// decryptors usable by every Tech 1 item.

#include <gtest/gtest.h>

#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "core/Vexilon.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/TodayFolder.h"

using namespace todayfolder;

TEST(TodayFolder, LoadsAsTodaysGameWithItsItemsAndPrices) {
    TempRoot root;
    ASSERT_EQ(WriteTodayFolder(root.path()), QString());
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join("\n").toStdString();
    EXPECT_EQ(core.Game(), GameCode::Today);
    EXPECT_EQ(core.Today().BuildNumber, 3607705);
    EXPECT_EQ(core.T1ItemCount(), 3);

    CatalogueItem* scourge = core.FindItem(kScourge);
    ASSERT_NE(scourge, nullptr);
    ASSERT_EQ(scourge->YieldCount(), 1);
    EXPECT_EQ(scourge->GetYield(0)->Item, core.FindItem(kScourgeFury));
    EXPECT_EQ(scourge->GetYield(0)->Amount, 10);
    EXPECT_EQ(scourge->ProductionLimit, 200);
    EXPECT_EQ(scourge->PortionSize, 100);
    EXPECT_DOUBLE_EQ(core.FindItem(kScourgeFury)->BaseChance, 0.34);
    EXPECT_DOUBLE_EQ(core.FindItem(kWolf)->Price, kWolfPrice);
    // Damage Control II's component is built from minerals of its own.
    EXPECT_TRUE(core.FindItem(kRamArmorHull)->IsBuildable());

    ASSERT_EQ(core.DecryptorCount(), 8);
    for (CatalogueItem* t1 : {scourge, core.FindItem(kRifter), core.FindItem(kDamageControl)})
        EXPECT_EQ(core.UsableDecryptors(*t1).size(), 8u) << t1->Name.toStdString();
    DecryptorItem* attainment = core.FindDecryptor(kAttainment);
    ASSERT_NE(attainment, nullptr);
    EXPECT_DOUBLE_EQ(attainment->Probability(), 1.8);
    EXPECT_EQ(attainment->ME(), -1);
    EXPECT_EQ(attainment->PE(), 4);
    EXPECT_EQ(attainment->Runs(), 4);
    EXPECT_DOUBLE_EQ(attainment->Price, 200000.0);

    // Today's chance formula: 0.34 × (1 + (5 + 5) / 30 + 5 / 40) = 0.49583; the formula
    // language keeps four decimals of each product, 0.4958.
    for (std::int32_t skill : {kElectronicEngineering, kRocketScience, kCaldariEncryption})
        core.TodayUserSettings().SetSkillLevel(skill, 5);
    InventionCalculation calc = core.NewInvention(scourge);
    EXPECT_DOUBLE_EQ(calc.SuccessChance(), 0.4958);
}
