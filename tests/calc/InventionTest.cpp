// The invention figures of one Tech 1 item, worked by hand on a small catalogue built in
// the test: times and their rounding, job costs, the invented copy, revenue and taxes,
// the chance's inputs, the averages, the best product and the zero divisors.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "settings/UserSettings.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"

namespace {

// Fixture for InventionCalculation: its own settings, one decryptor whose family gives ME +1, PE
// +2, runs +1 and a chance input of 1.1, and a list that owns every catalogue item the raw
// pointers refer to.
class InventionTest : public ::testing::Test {
protected:
    InventionTest() {
        // Messages go to the scripted sink, so the locale test can check that no message box was
        // raised.
        platform.messages = &messages;
        settings = std::make_unique<UserSettings>(platform);
        family = std::make_unique<DecryptorFamily>();
        family->Name = QStringLiteral("Occult Family");
        family->ID = 7;
        family->Probability = 1.1;
        family->ME = 1;
        family->PE = 2;
        family->Runs = 1;
        decryptor = std::make_unique<DecryptorItem>(QStringLiteral("Occult Decryptor"), 900,
                                                    raAmarr, family.get());
        // The 50000 comes back as DecryptorCost in the launcher figures.
        decryptor->Price = 50000;
    }

    // The item is owned by items; the returned pointer stays valid until items is cleared.
    CatalogueItem* Add(const QString& name, std::int32_t typeId, ItemTypeCode type,
                       double price = 0) {
        items.push_back(std::make_unique<CatalogueItem>(name, typeId, type));
        items.back()->Price = price;
        return items.back().get();
    }

    // A Tech 1 launcher with two datacores and a data interface, invented into one
    // Tech 2 launcher that is built from a mineral, an advanced material and a part that
    // takes no waste.
    void BuildLauncher() {
        t1 = Add(QStringLiteral("Light Launcher I"), 100, itT1Item);
        // 600001 seconds over 300 runs gives, at Science 5, the per-run copy time of 3000.005 that
        // rounds up to 3001.
        t1->CopyTime = 600001;
        t1->ProductionLimit = 300;
        t1->InventionTime = 3600;
        t1->InventionType = ivNormal;
        t1->InventionRace = raAmarr;
        t1->EncryptionSkill = skAmarrEncryptionMethods;
        CatalogueItem* laser =
            Add(QStringLiteral("Datacore - Laser Physics"), 11, itDatacore, 10000);
        CatalogueItem* quantum =
            Add(QStringLiteral("Datacore - Quantum Physics"), 12, itDatacore, 50000);
        CatalogueItem* face = Add(QStringLiteral("Data Interface"), 13, itInterface, 400);
        // An attempt takes 8 × 10000 + 2 × 50000 + 1 × 400 = 180400; the figures show the
        // interface counted at full price although its damage is 0.
        t1->AddRequirement(11, laser, acInvention, 8, false, 1.0);
        t1->AddRequirement(12, quantum, acInvention, 2, false, 1.0);
        t1->AddRequirement(13, face, acInvention, 1, false, 0.0);

        t2 = Add(QStringLiteral("Light Launcher II"), 200, itT2Item, 400000);
        t2->ProductionLimit = 100;
        t2->BuildTime = 3001;
        t2->ProductivityModifier = 1200;
        t2->WasteFactor = 10;
        t2->BaseChance = 0.4;
        CatalogueItem* mineral = Add(QStringLiteral("Tritanium"), 21, itMineral, 5);
        CatalogueItem* advanced = Add(QStringLiteral("Morphite"), 22, itAdvancedMaterial, 20000);
        CatalogueItem* part = Add(QStringLiteral("R.A.M."), 23, itRAM, 1000);
        // With waste factor 10 the mineral and the advanced material grow by 0.1 × (1 − ME): 0.4
        // at ME −3, 0.5 at ME −4; the part takes no waste.
        t2->AddRequirement(21, mineral, acManufacturing, 1000, true, 1.0);
        t2->AddRequirement(22, advanced, acManufacturing, 10, true, 1.0);
        t2->AddRequirement(23, part, acManufacturing, 1, false, 0.5);
        // The launcher's only product until a test adds more.
        t1->AddYield(200, t2, 1, 1.0);

        // The worked times and costs assume these levels: copying takes 0.75 of the base time,
        // doubled, manufacturing 0.8 of it, and materials carry no extra skill waste.
        SkillSettings& k = *settings->Skills;
        k.SkillLevels[skScience] = 5;
        k.SkillLevels[skIndustry] = 5;
        k.SkillLevels[skProductionEfficiency] = 5;
    }

    InventionCalculation Make(CatalogueItem* item) {
        // Only the fixture's type ID 900 resolves, so a default naming any other ID leaves the
        // calculation without a decryptor.
        return InventionCalculation(item, *settings, [this](std::int32_t id) {
            return id == decryptor->TypeID ? decryptor.get() : nullptr;
        });
    }

    // Chances from the fixed table instead of the formula.
    void UseFixedChance(double normal) {
        // With the formula off, SuccessChance returns the fixed chance of the item's invention
        // type.
        settings->Success->UseFormula = false;
        settings->Success->FixedChance[ivNormal] = normal;
    }

    ScriptedMessages messages;
    Platform platform;
    std::unique_ptr<UserSettings> settings;
    std::unique_ptr<DecryptorFamily> family;
    std::unique_ptr<DecryptorItem> decryptor;
    std::vector<std::unique_ptr<CatalogueItem>> items;
    CatalogueItem* t1 = nullptr;
    CatalogueItem* t2 = nullptr;
};

TEST_F(InventionTest, CopyTimesRoundUpAndScaleWithSkillImplantAndInstallation) {
    struct Case {
        std::int32_t copyTime, productionLimit, science, kImplant;
        double modifier;
        std::int32_t runs;
        std::int64_t perRun, maxRuns, jobTime;
        double jobCost;
    };
    // Per-run time is copy time × (1 − 0.05 × Science) × implant × installation modifier /
    // production limit × 2, rounded up; the full copy rounds the unrounded per-run time × limit up
    // (900001.5 → 900002), while the job time is the rounded per-run time × runs (3001 × 300 =
    // 900300).
    const Case cases[] = {
        // 3000.005 per run rounds up to 3001; 900001.5 for the full copy to 900002.
        {600001, 300, 5, 0, 1.0, 300, 3001, 900002, 900300, 84277.75},
        // K60 copies 5 % faster: 0.9 x 3000 x 0.95 / 100 x 2 = 51.3.
        {3000, 100, 2, 3, 1.0, 10, 52, 5130, 520, 520 / 3600.0 * 333 + 1000},
        // An installation that halves the time: 3000 / 10 x 2 x 0.5 = 300 exactly.
        {3000, 10, 0, 0, 0.5, 4, 300, 3000, 1200, 1200 / 3600.0 * 333 + 1000},
        // K40 copies 1 % faster: 1001 x 0.99 / 3 x 2 = 660.66, the full copy 1981.98.
        {1001, 3, 0, 1, 1.0, 2, 661, 1982, 1322, 1322 / 3600.0 * 333 + 1000},
        // K50 copies 3 % faster: 1003 x 0.97 / 3 x 2 = 648.61, the full copy 1945.82.
        {1003, 3, 0, 2, 1.0, 2, 649, 1946, 1298, 1298 / 3600.0 * 333 + 1000},
        // A full copy of 1001 x 0.65 x 2 = 1301.3 is 1302, not the nearest 1301.
        {1001, 3, 0, 0, 0.65, 2, 434, 1302, 868, 868 / 3600.0 * 333 + 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copyTime);
        // A fresh item each case; the settings carry over between cases, so each case sets all
        // three of its inputs.
        CatalogueItem* item = Add(QStringLiteral("Item"), 1, itT1Item);
        item->CopyTime = c.copyTime;
        item->ProductionLimit = c.productionLimit;
        settings->Skills->SkillLevels[skScience] = c.science;
        settings->Skills->Implants[imBeancounterK] = c.kImplant;
        settings->Installation->CopyTimeModifier = c.modifier;
        InventionCalculation inv = Make(item);
        inv.Runs = c.runs;
        EXPECT_EQ(inv.CopyTimePerRun(), c.perRun);
        EXPECT_EQ(inv.CopyTimeMaxRuns(), c.maxRuns);
        EXPECT_EQ(inv.CopyJobTime(), c.jobTime);
        // Job cost is hours × 333 + 1000: 900300 / 3600 × 333 = 83277.75, plus 1000 is 84277.75.
        EXPECT_NEAR(inv.JobCost(acCopying), c.jobCost, 1e-9);
    }
}

TEST_F(InventionTest, InventionTimeRoundsHalvesToEven) {
    struct Case {
        std::int32_t time;
        double modifier;
        std::int64_t expected;
    };
    // 3600 × 0.9 = 3240; 2.5, 3.5 and 1.5 go to the even 2, 4 and 2, where copy times would always
    // round up.
    const Case cases[] = {
        {3600, 0.9, 3240}, {5, 0.5, 2}, {7, 0.5, 4}, {3, 0.5, 2}, {1001, 1.0, 1001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        CatalogueItem* item = Add(QStringLiteral("Item"), 1, itT1Item);
        item->InventionTime = c.time;
        settings->Installation->InventionTimeModifier = c.modifier;
        InventionCalculation inv = Make(item);
        EXPECT_EQ(inv.InventionJobTime(), c.expected);
        EXPECT_NEAR(inv.JobCost(acInvention), c.expected / 3600.0 * 333 + 1000, 1e-9);
    }
    InventionCalculation inv = Make(Add(QStringLiteral("Item"), 2, itT1Item));
    // An activity of none costs nothing, not even the installation fee.
    EXPECT_EQ(inv.JobCost(acNone), 0.0);
}

TEST_F(InventionTest, OutputBuildTimeFollowsTheInventedProductivityLevel) {
    BuildLauncher();
    struct Case {
        int pe;  // decryptor PE modifier; without a decryptor the copy has PE -4
        bool withDecryptor;
        std::int32_t fImplant;
        double timeModifier;
        std::int64_t expected;
    };
    // The cases fit BuildTime − ProductivityModifier × PE / (1 + PE) for PE 0 or more and
    // BuildTime + ProductivityModifier × (1 − PE) below 0, then × 0.8, implant and installation,
    // rounded up: PE −4 gives (3001 + 5 × 1200) × 0.8 = 7200.8 → 7201.
    const Case cases[] = {
        {0, false, 0, 1.0, 7201},  // PE -4: 7200.8 rounded up
        {2, true, 0, 1.0, 5281},   // PE -2: (3001 + 3 x 1200) x 0.8 = 5280.8
        {4, true, 0, 1.0, 2401},   // PE 0
        {5, true, 0, 1.0, 1921},   // PE 1: (3001 - 600) x 0.8 = 1920.8
        {4, true, 1, 1.0, 2377},   // F40: 2400.8 x 0.99 = 2376.792
        {4, true, 2, 1.0, 2353},   // F50: 2400.8 x 0.98 = 2352.784
        {4, true, 3, 1.0, 2305},   // F60: 2400.8 x 0.96 = 2304.768
        {4, true, 0, 0.5, 1201},   // half the time: 1200.4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The fixture's decryptor points at this family, so changing it changes the decryptor.
        family->PE = c.pe;
        settings->Skills->Implants[imBeancounterF] = c.fImplant;
        settings->Installation->ManufactureTimeModifier = c.timeModifier;
        InventionCalculation inv = Make(t1);
        inv.Decryptor = c.withDecryptor ? decryptor.get() : nullptr;
        // The decryptor's PE is added to the invented copy's −4.
        EXPECT_EQ(inv.OutputPE(), c.withDecryptor ? -4 + c.pe : -4);
        EXPECT_EQ(inv.OutputBuildTime(), c.expected);
        EXPECT_NEAR(inv.JobCost(acManufacturing), c.expected / 3600.0 * 333 + 1000, 1e-9);
    }
}

TEST_F(InventionTest, OutputRunsScaleWithCopyRunsAndDecryptor) {
    BuildLauncher();
    struct Case {
        std::int32_t t2Limit, runs;
        bool withDecryptor;
        std::int32_t runsModifier;
        std::int32_t expected;
    };
    // Output runs are floor(Tech 2 limit / 10 × copy runs / Tech 1 limit) plus the decryptor's
    // runs, raised to at least 1 and then capped at the Tech 2 limit.
    const Case cases[] = {
        {100, 150, false, 0, 5},                         // 10 x 150 / 300
        {100, 150, true, 2, 7},  {100, 1, false, 0, 1},  // 0.033 rounds down to 0, raised to 1
        {100, 150, true, -1, 4}, {5, 300, true, 9, 5},   // 0 + 9, capped at the Tech 2 limit
        {100, 299, false, 0, 9},                         // 9.97 rounds down
        {0, 300, false, 0, 0},                           // a Tech 2 limit of 0 caps the raised 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t2Limit << " " << c.runs << " " << c.runsModifier);
        t2->ProductionLimit = c.t2Limit;
        family->Runs = c.runsModifier;
        InventionCalculation inv = Make(t1);
        inv.Runs = c.runs;
        inv.Decryptor = c.withDecryptor ? decryptor.get() : nullptr;
        EXPECT_EQ(inv.OutputRuns(), c.expected);
    }
}

// Every figure of one invention attempt and its success, worked by hand with and
// without a decryptor (ME +1, PE +2, runs +1, price 50000) and with and without taxes.
TEST_F(InventionTest, FiguresOfTheLauncherMatchTheHandWorkedValues) {
    BuildLauncher();
    UseFixedChance(0.4);
    struct Case {
        bool withDecryptor, useTaxes;
        double materials, decryptorCost, copyCost, inventionCost, costPerJob;
        std::int32_t me, pe, runs;
        double buildCost, manufactureCost, revenue, costPerSuccess, profitPerSuccess, profitPerJob,
            totalCostPerItem;
    };
    const Case cases[] = {
        // Waste at ME -3 is 0.4: 1400 x 5 + 14 x 20000 + 1 x 1000 = 288000 per run.
        // 11 runs: 4400000 - 3168000 - 11 x 1488.4925, less 2 % taxes.
        {true, true, 180400, 50000, 84277.75, 1333, 316010.75, -3, -2, 11, 288000, 1488.4925,
         1191314.05085, 790026.875, 401287.17585, 160514.87034, 361309.1175},
        // Waste at ME -4 is 0.5: 1500 x 5 + 15 x 20000 + 1000 = 308500 per run; 10 runs.
        {false, false, 180400, 0, 84277.75, 1333, 266010.75, -4, -4, 10, 308500, 1666.0925,
         898339.075, 665026.875, 233312.2, 93324.88, 376668.78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withDecryptor);
        settings->Settings->UseTaxes = c.useTaxes;
        InventionCalculation inv = Make(t1);
        inv.Decryptor = c.withDecryptor ? decryptor.get() : nullptr;
        // A new calculation on t1 starts with 300 runs, its production limit, which every figure
        // below assumes.
        ASSERT_EQ(inv.Runs, 300);
        // The fixed chance is returned and also kept in StoredChance, which the averages read: 1 /
        // 0.4 = 2.5 attempts.
        EXPECT_DOUBLE_EQ(inv.SuccessChance(), 0.4);
        EXPECT_DOUBLE_EQ(inv.StoredChance, 0.4);
        EXPECT_DOUBLE_EQ(inv.AttemptsPerSuccess(), 2.5);
        EXPECT_NEAR(inv.MaterialsCost(), c.materials, 1e-9);
        EXPECT_NEAR(inv.DecryptorCost(), c.decryptorCost, 1e-9);
        EXPECT_NEAR(inv.JobCost(acCopying), c.copyCost, 1e-9);
        EXPECT_NEAR(inv.JobCost(acInvention), c.inventionCost, 1e-9);
        // Materials, decryptor, copy job and invention job: 180400 + 50000 + 84277.75 + 1333 =
        // 316010.75.
        EXPECT_NEAR(inv.CostPerJob(), c.costPerJob, 1e-9);
        EXPECT_EQ(inv.OutputME(), c.me);
        EXPECT_EQ(inv.OutputPE(), c.pe);
        EXPECT_EQ(inv.OutputRuns(), c.runs);
        EXPECT_NEAR(inv.OutputBuildCost(), c.buildCost, 1e-9);
        EXPECT_NEAR(inv.JobCost(acManufacturing), c.manufactureCost, 1e-9);
        // Revenue is runs × (Tech 2 price − build cost − manufacture job cost), less 2 % with
        // taxes: 11 × (400000 − 288000 − 1488.4925) × 0.98 = 1191314.05085.
        EXPECT_NEAR(inv.SuccessRevenue(), c.revenue, 1e-6);
        // Cost per success is cost per job × attempts, 316010.75 × 2.5; profit per success is
        // revenue minus that, and profit per job is chance × revenue − cost per job.
        EXPECT_NEAR(inv.CostPerSuccess(), c.costPerSuccess, 1e-6);
        EXPECT_NEAR(inv.ProfitPerSuccess(), c.profitPerSuccess, 1e-6);
        EXPECT_NEAR(inv.ProfitPerJob(), c.profitPerJob, 1e-6);
        // Per item: (cost per success + runs × (manufacture job cost + build cost)) / runs, so
        // 3974400.2925 / 11 = 361309.1175.
        EXPECT_NEAR(inv.TotalCostPerItem(), c.totalCostPerItem, 1e-6);
    }
}

TEST_F(InventionTest, MetaItemPriceIsPaidByEveryAttempt) {
    BuildLauncher();
    InventionCalculation inv = Make(t1);
    const double without = inv.CostPerJob();
    // The meta item's price is added once to each attempt's cost.
    inv.MetaPrice = 12345.5;
    EXPECT_NEAR(inv.CostPerJob() - without, 12345.5, 1e-6);
}

TEST_F(InventionTest, TaxesAreTakenFromTheRevenueWhateverItsSign) {
    BuildLauncher();
    // Without requirements the build cost is 0, and with no hourly cost the manufacture job costs
    // only its installation fee, so revenue is price minus that fee.
    t2->Requirements.clear();
    t2->ProductionLimit = 10;  // one run of the invented copy
    settings->Installation->ManufactureHourlyCost = 0;
    struct Case {
        double price, installation;
        bool useTaxes;
        double expected;
    };
    // The 2 % is taken off a loss too: −1000 becomes −980.
    const Case cases[] = {
        {1000000, 0, true, 980000},
        {1000000, 0, false, 1000000},
        {0, 1000, true, -980},
        {0, 1000, false, -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        t2->Price = c.price;
        settings->Installation->ManufactureInstallationCost = c.installation;
        settings->Settings->UseTaxes = c.useTaxes;
        InventionCalculation inv = Make(t1);
        ASSERT_EQ(inv.OutputRuns(), 1);
        EXPECT_NEAR(inv.SuccessRevenue(), c.expected, 1e-6);
    }
}

TEST_F(InventionTest, ANewCalculationTakesTheDefaultsOfItsInventionTypeAndRace) {
    InventionDefaults& d = *settings->Defaults;
    // The decryptor default is chosen by type and race; the meta level and price below by type
    // alone.
    d.DefaultDecryptor[ivNormal][raAmarr] = 900;  // the fixture's decryptor
    d.DefaultDecryptor[ivShip][raAmarr] = 12345;  // no decryptor has this ID
    d.DefaultDecryptor[ivRig][raCaldari] = 900;
    d.DefaultMetaLevel[ivNormal] = 2;
    d.DefaultMetaPrice[ivNormal] = 750;
    struct Case {
        InventionTypeCode type;
        RaceCode race;
        bool maxRuns;
        std::int32_t defaultRuns, productionLimit;
        bool expectDecryptor;
        std::int32_t runs, metaLevel;
        double metaPrice;
    };
    // With MaxRuns the runs are the production limit; otherwise the smaller of the default runs
    // and the limit. ivNone takes nothing over, not even runs.
    const Case cases[] = {
        {ivNormal, raAmarr, true, 300, 40, true, 40, 2, 750},   // runs = production limit
        {ivNormal, raAmarr, false, 300, 40, true, 40, 2, 750},  // the smaller of the two
        {ivNormal, raAmarr, false, 25, 40, true, 25, 2, 750},
        {ivShip, raAmarr, false, 1, 20, false, 1, 0, 0},  // unknown decryptor ID
        {ivRig, raCaldari, true, 1000, 200, true, 200, 0, 0},
        {ivRig, raGallente, true, 1000, 200, false, 200, 0, 0},
        {ivNormal, raNone, true, 300, 40, false, 40, 2, 750},  // no race, no decryptor
        {ivNone, raAmarr, true, 300, 40, false, 0, 0, 0},      // nothing is taken over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << int(c.race) << " " << c.runs);
        // ivNone is kept out of the runs tables.
        if (c.type <= ivRig) {
            d.DefaultMaxRuns[c.type] = c.maxRuns;
            d.DefaultRuns[c.type] = c.defaultRuns;
        }
        CatalogueItem* item = Add(QStringLiteral("Item"), 1, itT1Item);
        item->InventionType = c.type;
        item->InventionRace = c.race;
        item->ProductionLimit = c.productionLimit;
        InventionCalculation inv = Make(item);
        EXPECT_EQ(inv.Decryptor, c.expectDecryptor ? decryptor.get() : nullptr);
        EXPECT_EQ(inv.Runs, c.runs);
        EXPECT_EQ(inv.MetaLevel, c.metaLevel);
        EXPECT_EQ(inv.MetaPrice, c.metaPrice);
        // A new calculation holds no chance yet, and these items have no products, so no Tech 2
        // item either.
        EXPECT_EQ(inv.StoredChance, 0.0);
        EXPECT_EQ(inv.T2Item, nullptr);
    }
}

// Fresh settings give a ship one run, no decryptor and meta level 0.
TEST_F(InventionTest, TheShippedDefaultsGiveShipOneRunAndNoDecryptor) {
    CatalogueItem* ship = Add(QStringLiteral("Ship"), 1, itT1Item);
    ship->InventionType = ivShip;
    ship->InventionRace = raMinmatar;
    ship->ProductionLimit = 20;
    InventionCalculation inv = Make(ship);
    EXPECT_EQ(inv.Decryptor, nullptr);
    EXPECT_EQ(inv.MetaLevel, 0);
    EXPECT_EQ(inv.Runs, 1);
}

TEST_F(InventionTest, SelectT2ItemAcceptsOnlyProductsOfTheItem) {
    BuildLauncher();
    CatalogueItem* other = Add(QStringLiteral("Heavy Launcher II"), 201, itT2Item);
    CatalogueItem* stranger = Add(QStringLiteral("Stranger II"), 202, itT2Item);
    t1->AddYield(201, other, 1, 1.0);
    InventionCalculation inv = Make(t1);
    // The first yield becomes the Tech 2 item.
    EXPECT_EQ(inv.T2Item, t2);  // the first product
    inv.SelectT2Item(other);
    EXPECT_EQ(inv.T2Item, other);
    // An item that is no yield of t1, and null, both leave the choice as it was.
    inv.SelectT2Item(stranger);
    EXPECT_EQ(inv.T2Item, other);
    inv.SelectT2Item(nullptr);
    EXPECT_EQ(inv.T2Item, other);
}

// Each parameter of the formula receives its own input: a formula that returns just
// that parameter shows which value arrived.
TEST_F(InventionTest, TheChanceReceivesEachInputFromItsSource) {
    BuildLauncher();
    t2->BaseChance = 0.35;
    settings->Skills->SkillLevels[skAmarrEncryptionMethods] = 3;
    settings->Skills->SkillLevels[skLaserPhysics] = 1;    // datacore 1, 8 units
    settings->Skills->SkillLevels[skQuantumPhysics] = 2;  // datacore 2, 2 units
    // Skill1 and Skill2 read the levels of t1's datacore skills; the asserts make sure these are
    // the skills whose levels were set above.
    ASSERT_EQ(t1->DatacoreSkill1, skLaserPhysics);
    ASSERT_EQ(t1->DatacoreSkill2, skQuantumPhysics);
    struct Case {
        const char* formula;
        bool withDecryptor;
        double expected;
    };
    // Base is the Tech 2 base chance; EncrSkill, Skill1 and Skill2 are skill levels; Datacore1 and
    // Datacore2 the units 8 and 2; Decryptor is 1 without a decryptor and the family's 1.1 with
    // one; Meta the calculation's meta level 3.
    const Case cases[] = {
        {"%Base%", false, 0.35},        {"%EncrSkill%/10", false, 0.3},
        {"%Skill1%/10", false, 0.1},    {"%Skill2%/10", false, 0.2},
        {"%Datacore1%/10", false, 0.8}, {"%Datacore2%/10", false, 0.2},
        {"%Decryptor%/2", false, 0.5},  {"%Decryptor%/2", true, 0.55},
        {"%Meta%/10", false, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // An empty string means the formula was accepted.
        ASSERT_EQ(settings->Success->SetFormula(QString::fromLatin1(c.formula), false), QString());
        InventionCalculation inv = Make(t1);
        inv.MetaLevel = 3;
        inv.Decryptor = c.withDecryptor ? decryptor.get() : nullptr;
        EXPECT_NEAR(inv.SuccessChance(), c.expected, 1e-12);
        EXPECT_NEAR(inv.StoredChance, c.expected, 1e-12);
    }
}

TEST_F(InventionTest, TheDefaultFormulaGivesTheSameChanceInPointAndCommaLocales) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma" : "point");
        if (comma) UseCommaLocale();
        // Items and settings are rebuilt under the active locale, so the default formula is read
        // again in it.
        items.clear();
        settings = std::make_unique<UserSettings>(platform);
        BuildLauncher();
        SkillSettings& k = *settings->Skills;
        k.SkillLevels[skAmarrEncryptionMethods] = 4;
        k.SkillLevels[skLaserPhysics] = 4;
        k.SkillLevels[skQuantumPhysics] = 4;
        InventionCalculation inv = Make(t1);
        // 0.4 x 1.04 = 0.416; x (1 + 8 x 0.025) = 0.4992.
        inv.MetaLevel = 1;
        EXPECT_NEAR(inv.SuccessChance(), 0.4992, 1e-12);
        // Without a meta item: 0.416 x 1.16 = 0.48256, a product rounded to 0.4826.
        inv.MetaLevel = 0;
        EXPECT_NEAR(inv.SuccessChance(), 0.4826, 1e-12);
        // The point locale is restored for the next round and for later tests.
        UsePointLocale();
    }
    // No message box in either locale: the formula was read without error both times.
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(InventionTest, AChanceOfZeroOrLessMakesTheAveragesZero) {
    BuildLauncher();
    for (const double chance : {0.0, -0.1}) {
        SCOPED_TRACE(chance);
        InventionCalculation inv = Make(t1);
        // Setting StoredChance directly bypasses SuccessChance; with no positive chance the
        // averages drop to 0 and profit per success is the revenue with nothing subtracted.
        inv.StoredChance = chance;
        EXPECT_EQ(inv.AttemptsPerSuccess(), 0.0);
        EXPECT_EQ(inv.CostPerSuccess(), 0.0);
        EXPECT_EQ(inv.ProfitPerJob(), 0.0);
        EXPECT_DOUBLE_EQ(inv.ProfitPerSuccess(), inv.SuccessRevenue());
    }
}

// ProfitPerJob = chance x revenue - cost per job, so with the chance equal to the base
// chance each product's profit is easy to work by hand.
TEST_F(InventionTest, BestProfitPerJobJudgesEveryProductWithItsOwnChance) {
    BuildLauncher();
    ASSERT_EQ(settings->Success->SetFormula(QStringLiteral("%Base%"), false), QString());
    settings->Settings->UseTaxes = false;
    // Copying and invention take no time and their materials cost nothing, so each attempt costs
    // only the two installation fees.
    t1->CopyTime = 0;
    t1->InventionTime = 0;
    for (auto& e : t1->Requirements) e->Item->Price = 0;
    // Cost per job: 1000 + 1000 installation.
    CatalogueItem* a = t2;
    a->Requirements.clear();
    a->BuildTime = 0;
    settings->Installation->ManufactureInstallationCost = 0;
    a->ProductionLimit = 10;  // 1 run
    a->BaseChance = 0.5;
    a->Price = 100000;  // 0.5 x 100000 - 2000 = 48000
    CatalogueItem* b = Add(QStringLiteral("Other II"), 201, itT2Item, 300000);
    b->ProductionLimit = 10;
    b->BaseChance = 0.1;  // 0.1 x 300000 - 2000 = 28000; with a's chance it would be 148000
    t1->AddYield(201, b, 1, 1.0);

    InventionCalculation inv = Make(t1);
    // a wins with 48000, yet T2Item and StoredChance are left at the last product tried, b.
    EXPECT_NEAR(inv.BestProfitPerJob(), 48000, 1e-6);
    EXPECT_EQ(inv.T2Item, b);
    EXPECT_NEAR(inv.StoredChance, 0.1, 1e-12);

    b->Price = 700000;  // 0.1 x 700000 - 2000 = 68000
    // A new calculation judges b at its new price: 68000 now beats a's 48000.
    InventionCalculation again = Make(t1);
    EXPECT_NEAR(again.BestProfitPerJob(), 68000, 1e-6);
}

TEST_F(InventionTest, AnItemWithoutProductsHasNoProfitAndNoOutput) {
    CatalogueItem* lonely = Add(QStringLiteral("Lonely I"), 1, itT1Item);
    lonely->ProductionLimit = 10;
    lonely->InventionType = ivNormal;
    InventionCalculation inv = Make(lonely);
    EXPECT_EQ(inv.T2Item, nullptr);
    EXPECT_EQ(inv.OutputRuns(), 0);
    EXPECT_EQ(inv.OutputBuildCost(), 0.0);
    EXPECT_EQ(inv.SuccessRevenue(), 0.0);
    // With no product to try, the best keeps its starting value of −2147483647.
    EXPECT_EQ(inv.BestProfitPerJob(), -2147483647.0);
    EXPECT_EQ(inv.T2Item, nullptr);
}

// Entries whose type ID names no item of the catalogue count as nothing.
TEST_F(InventionTest, EntriesWithoutAnItemCountAsNothing) {
    BuildLauncher();
    UseFixedChance(0.4);
    const double materials = Make(t1).MaterialsCost();
    const double buildCost = Make(t1).OutputBuildCost();
    // Requirements without an item add nothing to materials or build cost.
    t1->AddRequirement(999, nullptr, acInvention, 5, false, 1.0);
    t2->AddRequirement(998, nullptr, acManufacturing, 5, true, 1.0);
    // A yield at the front with no item is skipped both when the first product is picked and when
    // the best is searched.
    t1->Yields.insert(t1->Yields.begin(), std::make_unique<ItemAmount>());
    t1->Yields.front()->TypeID = 997;  // a product that is not in the catalogue
    InventionCalculation inv = Make(t1);
    EXPECT_EQ(inv.T2Item, t2);  // the first product that exists
    EXPECT_DOUBLE_EQ(inv.MaterialsCost(), materials);
    EXPECT_DOUBLE_EQ(inv.OutputBuildCost(), buildCost);
    const double best = inv.BestProfitPerJob();
    EXPECT_EQ(inv.T2Item, t2);
    // With one real product, the best is that product's own profit per job.
    EXPECT_DOUBLE_EQ(best, inv.ProfitPerJob());

    CatalogueItem* orphan = Add(QStringLiteral("Orphan I"), 2, itT1Item);
    orphan->AddYield(996, nullptr, 1, 1.0);
    InventionCalculation none = Make(orphan);
    EXPECT_EQ(none.T2Item, nullptr);
    EXPECT_EQ(none.BestProfitPerJob(), -2147483647.0);
    // Without a Tech 2 item the chance is 0.
    EXPECT_EQ(none.SuccessChance(), 0.0);
}

// A divisor of 0 gives a figure of 0; no figure becomes infinite or not a number.
TEST_F(InventionTest, ZeroDivisorsGiveZeroAndEveryFigureStaysFinite) {
    struct Case {
        const char* what;
        std::int32_t t1Limit, t2BuildTime, t2Portion, t2Limit;
    };
    // Each case sets exactly one of the four divisors to 0.
    const Case cases[] = {
        {"Tech 1 production limit 0", 0, 3001, 1, 100},
        {"Tech 2 build time 0", 300, 0, 1, 100},
        {"portion size 0", 300, 3001, 0, 100},
        {"Tech 2 production limit 0", 300, 3001, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        items.clear();
        BuildLauncher();
        t1->ProductionLimit = c.t1Limit;
        t2->BuildTime = c.t2BuildTime;
        t2->PortionSize = c.t2Portion;
        t2->ProductionLimit = c.t2Limit;
        InventionCalculation inv = Make(t1);
        inv.Runs = 300;
        // Called first so that StoredChance holds the chance the averages read.
        inv.SuccessChance();
        const double figures[] = {double(inv.CopyTimePerRun()),  double(inv.CopyTimeMaxRuns()),
                                  double(inv.CopyJobTime()),     double(inv.InventionJobTime()),
                                  double(inv.OutputBuildTime()), inv.JobCost(acCopying),
                                  inv.JobCost(acInvention),      inv.JobCost(acManufacturing),
                                  inv.MaterialsCost(),           inv.CostPerJob(),
                                  double(inv.OutputRuns()),      inv.OutputBuildCost(),
                                  inv.SuccessRevenue(),          inv.StoredChance,
                                  inv.AttemptsPerSuccess(),      inv.CostPerSuccess(),
                                  inv.ProfitPerSuccess(),        inv.ProfitPerJob(),
                                  inv.TotalCostPerItem(),        inv.BestProfitPerJob()};
        for (const double f : figures) EXPECT_TRUE(std::isfinite(f)) << f;
        if (c.t1Limit == 0) {
            EXPECT_EQ(inv.CopyTimePerRun(), 0);
            EXPECT_EQ(inv.CopyJobTime(), 0);
            EXPECT_EQ(inv.OutputRuns(), 0);
        }
        if (c.t2BuildTime == 0) {
            EXPECT_EQ(inv.OutputBuildTime(), 0);
        }
        // Per-item cost is 0 when no items come out: no output runs, or portions of 0.
        if (c.t2Portion == 0 || c.t2Limit == 0 || c.t1Limit == 0) {
            EXPECT_EQ(inv.TotalCostPerItem(), 0.0);
        }
    }
}

}  // namespace
