// Today's rules on a small catalogue built in the test: the job cost's parts and their
// rounding against the game's own job windows, material quantities rounded per job,
// times with skills and facilities, job costs from adjusted prices, and the build,
// revenue and profit of an invented copy. Every expected figure comes from the game's
// windows or is worked by hand in the comment beside it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "calc/InventionCalculation.h"
#include "calc/RulesToday.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/TodayCatalogue.h"
#include "formula/ChanceFormula.h"
#include "settings/AdjustedPrices.h"
#include "settings/TodaySettings.h"
#include "settings/UserSettings.h"
#include "support/Doubles.h"

namespace {

// --- the job cost's parts, from the game's windows ------------------------------------------

struct JobCostCase {
    const char* what;
    double eiv, share, index, multiplier, tax;
    bool alpha;
    TodayJobCost expected;
};

TEST(TodayJobCostParts, RoundAsTheGameShowsThem) {
    const JobCostCase cases[] = {
        // 45 invention attempts of a cruise missile blueprint at an NPC station: the value
        // of 45 runs 77,556,550, base 2 % = 1,551,131; the index part 175,319, tax 0.25 %
        // = 3,877.83 → 3,878, surcharge 4 % = 62,045.24 → 62,045; 241,242 in all.
        {"cruise missile invention",
         77556550,
         0.02,
         0.1130265,
         1.0,
         0.0025,
         false,
         {77556550, 1551131, 175319, 0, 3878, 62045, 0, 241242}},
        // A low-sec Sotiyo battleship job with the faction-warfare bonus: index part
        // 11,511,453, the bonuses (1 − 0.95 × 0.5 = 52.5 % of it) 6,043,513, tax 2 %
        // 3,085,730, surcharge 6,171,460; 14,725,130 in all.
        {"Sotiyo battleship",
         154286500,
         1.0,
         0.07461089,
         0.95 * 0.5,
         0.02,
         false,
         {154286500, 154286500, 11511453, 6043513, 3085730, 6171460, 0, 14725130}},
        // A 2 % tax of 15,369,425 is 307,388.5 and shows as 307,389 (halves up); the
        // surcharge 614,777.
        {"tax half up",
         15369425,
         1.0,
         0.0,
         1.0,
         0.02,
         false,
         {15369425, 15369425, 0, 0, 307389, 614777, 0, 922166}},
        // The value is rounded first (1,234.5 → 1,235), then each part: index 123.5 →
        // 124, surcharge 49.4 → 49.
        {"value rounded first",
         1234.5,
         1.0,
         0.1,
         1.0,
         0.0,
         false,
         {1235, 1235, 124, 0, 0, 49, 0, 173}},
        // An alpha clone pays 0.25 % of the base more: base 20,000; index 5 % 1,000, tax
        // 50, surcharge 800, alpha 50.
        {"alpha clone",
         1000000,
         0.02,
         0.05,
         1.0,
         0.0025,
         true,
         {1000000, 20000, 1000, 0, 50, 800, 50, 1900}},
    };
    for (const JobCostCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TodayJobCost got =
            RulesToday::JobCostParts(c.eiv, c.share, c.index, c.multiplier, c.tax, c.alpha);
        EXPECT_EQ(got.Eiv, c.expected.Eiv);
        EXPECT_EQ(got.Base, c.expected.Base);
        EXPECT_EQ(got.IndexPart, c.expected.IndexPart);
        EXPECT_EQ(got.IndexBonus, c.expected.IndexBonus);
        EXPECT_EQ(got.Tax, c.expected.Tax);
        EXPECT_EQ(got.Surcharge, c.expected.Surcharge);
        EXPECT_EQ(got.AlphaPart, c.expected.AlphaPart);
        EXPECT_EQ(got.Total, c.expected.Total);
    }
}

// --- a small catalogue of today's game --------------------------------------------------------

constexpr std::int32_t kTritanium = 34, kMorphite = 11399, kCoreElectronic = 20418,
                       kCoreRocket = 20420, kScourge = 202, kFury = 24535;
constexpr std::int32_t kIndustry = 3380, kAdvancedIndustry = 3388, kScience = 3402,
                       kRocketScience = 11449, kElectronicEngineering = 11453,
                       kCaldariEncryption = 21790;

class RulesTodayTest : public ::testing::Test {
protected:
    RulesTodayTest() {
        platform.messages = &messages;
        settings = std::make_unique<UserSettings>(platform);
        settings->Success->SetFormula(RulesToday::TodayDefaultFormula(), false);
        catalogue.Skills = {{kIndustry, QStringLiteral("Industry")},
                            {kAdvancedIndustry, QStringLiteral("Advanced Industry")},
                            {kScience, QStringLiteral("Science")},
                            {kRocketScience, QStringLiteral("Rocket Science")},
                            {kElectronicEngineering, QStringLiteral("Electronic Engineering")},
                            {kCaldariEncryption, QStringLiteral("Caldari Encryption Methods")}};
        catalogue.Inventions = {
            {kScourge, kElectronicEngineering, kRocketScience, kCaldariEncryption}};
        catalogue.BuildSkills = {
            {kFury, kIndustry, 1}, {kFury, kRocketScience, 1}, {kFury, kElectronicEngineering, 1}};
        catalogue.Reindex();
        rules = std::make_unique<RulesToday>(*settings, catalogue, today, adjusted);

        tritanium = Add("Tritanium", kTritanium, itMineral, 5);
        morphite = Add("Morphite", kMorphite, itAdvancedMaterial, 10000);
        CatalogueItem* electronic =
            Add("Datacore - Electronic Engineering", kCoreElectronic, itDatacore, 60000);
        CatalogueItem* rocket = Add("Datacore - Rocket Science", kCoreRocket, itDatacore, 90000);
        // The cruise missile line of the game: copy 720 s, invention 68,100 s, 100 missiles
        // of 3,084 Tritanium a run; Fury at base 0.34, 10 runs.
        scourge = Add("Scourge Cruise Missile", kScourge, itT1Item, 300);
        scourge->CopyTime = 720;
        scourge->InventionTime = 68100;
        scourge->ProductionLimit = 200;
        scourge->BuildTime = 900;
        scourge->PortionSize = 100;
        scourge->InventionType = ivNormal;
        scourge->InventionRace = raNone;
        scourge->AddRequirement(kTritanium, tritanium, acManufacturing, 3084, false, 1.0);
        scourge->AddRequirement(kCoreElectronic, electronic, acInvention, 1, false, 1.0);
        scourge->AddRequirement(kCoreRocket, rocket, acInvention, 1, false, 1.0);
        fury = Add("Scourge Fury Cruise Missile", kFury, itT2Item, 3000);
        fury->BaseChance = 0.34;
        fury->BuildTime = 1200;
        fury->PortionSize = 100;
        fury->AddRequirement(kTritanium, tritanium, acManufacturing, 2000, false, 1.0);
        fury->AddRequirement(kMorphite, morphite, acManufacturing, 15, false, 1.0);
        scourge->AddYield(kFury, fury, 10, 1.0);

        family = std::make_unique<DecryptorFamily>(
            DecryptorFamily{QStringLiteral("Attainment Decryptor"), 34202, 1.8, -1, 4, 4});
        attainment = std::make_unique<DecryptorItem>(QStringLiteral("Attainment Decryptor"), 34202,
                                                     raNone, family.get());
        attainment->Price = 200000;
    }

    CatalogueItem* Add(const char* name, std::int32_t typeId, ItemTypeCode type, double price) {
        items.push_back(std::make_unique<CatalogueItem>(QString::fromLatin1(name), typeId, type));
        items.back()->Price = price;
        return items.back().get();
    }

    InventionCalculation Invention() { return InventionCalculation(scourge, *rules, nullptr); }

    void SetFacility(ActivityCode activity, StructureCode structure, RigCode rig,
                     SecurityCode security, double index = 0.0, double tax = 0.0025) {
        Facility& f = today.FacilityOf(activity);
        f.Structure = structure;
        f.Rig = rig;
        f.Security = security;
        f.CostIndex = index;
        f.Tax = tax;
    }

    ScriptedMessages messages;
    Platform platform;
    std::unique_ptr<UserSettings> settings;
    TodayCatalogue catalogue;
    TodaySettings today;
    AdjustedPrices adjusted;
    std::unique_ptr<RulesToday> rules;
    std::vector<std::unique_ptr<CatalogueItem>> items;
    CatalogueItem* tritanium = nullptr;
    CatalogueItem* morphite = nullptr;
    CatalogueItem* scourge = nullptr;
    CatalogueItem* fury = nullptr;
    std::unique_ptr<DecryptorFamily> family;
    std::unique_ptr<DecryptorItem> attainment;
};

// --- materials -------------------------------------------------------------------------------

struct MaterialCase {
    const char* what;
    std::int64_t runs;
    std::int32_t quantity;
    int me;
    StructureCode structure;
    RigCode rig;
    SecurityCode security;
    std::int64_t expected;
};

TEST_F(RulesTodayTest, MaterialsAreRoundedPerJob) {
    const MaterialCase cases[] = {
        // 60 × 0.97 = 58.2 → 59.
        {"up to whole units", 1, 60, 3, StructureCode::Station, RigCode::None, SecurityCode::High,
         59},
        // 10 × 0.98 = 9.8 → 10.
        {"9.8", 1, 10, 2, StructureCode::Station, RigCode::None, SecurityCode::High, 10},
        // 10 × 1 × 0.9 × 0.99 = 8.91 → 9, but never less than one a run: 10.
        {"one a run", 10, 1, 10, StructureCode::Sotiyo, RigCode::None, SecurityCode::High, 10},
        // 150 × 0.95 × (1 − 0.024 × 1.9) = 136.002 → 136.00 → 136: two decimals first.
        {"two decimals before the ceiling", 1, 150, 5, StructureCode::Station, RigCode::T2,
         SecurityCode::Low, 136},
        // 10 × 3,084 × 0.98 × 0.99 (Azbel) × (1 − 0.02 × 2.1) = 28,664.287 → 28,664.29 →
        // 28,665.
        {"structure and rig in null-sec", 10, 3084, 2, StructureCode::Azbel, RigCode::T1,
         SecurityCode::Null, 28665},
        // 3 × 100 at ME 0 in a station: 300.
        {"no bonus", 3, 100, 0, StructureCode::Station, RigCode::None, SecurityCode::High, 300},
        // Another citadel has no material bonus: 1 × 100 × 0.9 = 90.
        {"citadel", 1, 100, 10, StructureCode::Citadel, RigCode::None, SecurityCode::High, 90},
    };
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetFacility(acManufacturing, c.structure, c.rig, c.security);
        CatalogueItem product(QStringLiteral("Widget"), 1, itComponent);
        product.AddRequirement(kTritanium, tritanium, acManufacturing, c.quantity, false, 1.0);
        const ItemRequirementList list = rules->BuildMaterials(product, c.runs, c.me);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Item, tritanium);
        EXPECT_EQ(list[0].Quantity, c.expected);
        EXPECT_EQ(list[0].Consumed, 1.0);
    }
}

TEST_F(RulesTodayTest, OnlyTheManufacturingFacilityCountsForMaterials) {
    // A Sotiyo with a T2 rig for invention and copying changes no build: 10 × 2,000 × 0.98
    // = 19,600.
    SetFacility(acInvention, StructureCode::Sotiyo, RigCode::T2, SecurityCode::Null);
    SetFacility(acCopying, StructureCode::Sotiyo, RigCode::T2, SecurityCode::Null);
    const ItemRequirementList list = rules->BuildMaterials(*fury, 10, 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Quantity, 19600);
    EXPECT_EQ(list[1].Quantity, 147);  // 10 × 15 × 0.98 = 147
}

// --- times -----------------------------------------------------------------------------------

TEST_F(RulesTodayTest, TimesTakeSkillsAndFacilities) {
    // Science 5, Advanced Industry 5: copy 720 × 0.75 × 0.85 = 459 s; invention 68,100 ×
    // 0.85 = 57,885 s.
    for (std::int32_t skill : {kScience, kAdvancedIndustry, kIndustry})
        today.SetSkillLevel(skill, 5);
    today.SetSkillLevel(kRocketScience, 4);
    today.SetSkillLevel(kElectronicEngineering, 3);
    InventionCalculation calc = Invention();
    EXPECT_EQ(calc.CopyTimePerRun(), 459);
    EXPECT_EQ(calc.CopyJobTime(), 459);            // one run per attempt
    EXPECT_EQ(calc.CopyTimeMaxRuns(), 459 * 200);  // 200 × 720 × 0.6375 = 91,800
    EXPECT_EQ(calc.InventionJobTime(), 57885);
    // 10 runs × 1,200 s × 0.96 (TE 4) × 0.80 (Industry 5) × 0.85 (Advanced Industry 5) ×
    // 0.96 (Rocket Science 4) × 0.97 (Electronic Engineering 3) = 7,294.648 → 7,295; the
    // Industry the build names counts once.
    EXPECT_EQ(calc.OutputBuildTime(), 7295);

    // A Raitaru with a T1 rig in high-sec copies in 459 × 0.85 × 0.80 = 312.12 → 312 s.
    SetFacility(acCopying, StructureCode::Raitaru, RigCode::T1, SecurityCode::High);
    EXPECT_EQ(calc.CopyTimePerRun(), 312);
    // An Azbel with a T2 rig in low-sec invents in 57,885 × 0.80 × (1 − 0.24 × 1.9) =
    // 25,191.552 → 25,192 s.
    SetFacility(acInvention, StructureCode::Azbel, RigCode::T2, SecurityCode::Low);
    EXPECT_EQ(calc.InventionJobTime(), 25192);
    // A Sotiyo with a T2 rig in null-sec builds in 7,294.648 × 0.70 × 0.496 = 2,532.70 →
    // 2,533 s.
    SetFacility(acManufacturing, StructureCode::Sotiyo, RigCode::T2, SecurityCode::Null);
    EXPECT_EQ(calc.OutputBuildTime(), 2533);
}

// --- job costs, revenue and profit -----------------------------------------------------------

TEST_F(RulesTodayTest, JobCostsAreZeroAndUnknownWithoutAdjustedPrices) {
    SetFacility(acInvention, StructureCode::Station, RigCode::None, SecurityCode::High, 0.1);
    InventionCalculation calc = Invention();
    EXPECT_FALSE(rules->JobCostsKnown());
    for (ActivityCode a : {acCopying, acInvention, acManufacturing})
        EXPECT_EQ(calc.JobCost(a), 0.0);
    adjusted.SetPrice(kTritanium, 4.5);
    EXPECT_TRUE(rules->JobCostsKnown());
    EXPECT_GT(calc.JobCost(acInvention), 0.0);
}

TEST_F(RulesTodayTest, JobCostsComeFromTheAdjustedPrices) {
    adjusted.SetPrice(kTritanium, 4.5);
    adjusted.SetPrice(kMorphite, 8000);
    SetFacility(acCopying, StructureCode::Station, RigCode::None, SecurityCode::High, 0.05);
    SetFacility(acInvention, StructureCode::Azbel, RigCode::T1, SecurityCode::Low, 0.1, 0.01);
    SetFacility(acManufacturing, StructureCode::Station, RigCode::None, SecurityCode::High, 0.02);
    InventionCalculation calc = Invention();
    // Copying one run of the Tech 1 blueprint: value 3,084 × 4.5 = 13,878, base 2 % =
    // 277.56 → 278; index 5 % 13.9 → 14, tax 0.695 → 1, surcharge 11.12 → 11: 26.
    EXPECT_EQ(calc.JobCost(acCopying), 26.0);
    // One attempt on the Tech 2 blueprint's value 2,000 × 4.5 + 15 × 8,000 = 129,000, base
    // 2,580; index 10 % 258 less the Azbel's 4 % 10.32 → 10 (the rig does not lower cost),
    // tax 1 % 25.8 → 26, surcharge 103.2 → 103: 258 − 10 + 26 + 103 = 377.
    EXPECT_EQ(calc.JobCost(acInvention), 377.0);
    // The build of the copy's 10 runs: value 1,290,000; index 2 % 25,800, tax 0.25 % 3,225,
    // surcharge 51,600: 80,625.
    EXPECT_EQ(calc.JobCost(acManufacturing), 80625.0);
    const TodayJobCost parts = rules->JobCostOf(calc, acManufacturing);
    EXPECT_EQ(parts.Eiv, 1290000.0);
    EXPECT_EQ(parts.Tax, 3225.0);
}

TEST_F(RulesTodayTest, RevenueAndProfitOfTheInventedCopy) {
    adjusted.SetPrice(kTritanium, 4.5);
    adjusted.SetPrice(kMorphite, 8000);
    SetFacility(acCopying, StructureCode::Station, RigCode::None, SecurityCode::High, 0.05);
    SetFacility(acInvention, StructureCode::Azbel, RigCode::T1, SecurityCode::Low, 0.1, 0.01);
    SetFacility(acManufacturing, StructureCode::Station, RigCode::None, SecurityCode::High, 0.02);
    InventionCalculation calc = Invention();
    // No skills: the chance is the base, 0.34.
    EXPECT_DOUBLE_EQ(calc.SuccessChance(), 0.34);
    EXPECT_EQ(calc.Runs, 10);  // the whole invented copy by default
    EXPECT_EQ(calc.OutputRuns(), 10);
    EXPECT_EQ(calc.OutputME(), 2);
    EXPECT_EQ(calc.OutputPE(), 4);
    // One attempt: the two datacores 60,000 + 90,000, the copy 26, the invention 377.
    EXPECT_DOUBLE_EQ(calc.MaterialsCost(), 150000.0);
    EXPECT_DOUBLE_EQ(calc.CostPerJob(), 150403.0);
    // The build: 19,600 Tritanium × 5 + 147 Morphite × 10,000 = 1,568,000.
    EXPECT_DOUBLE_EQ(calc.OutputBuildCost(), 1568000.0);
    // 1,000 missiles at 3,000 = 3,000,000, less the build and its job 80,625: 1,351,375,
    // less 1 % broker's fee and 1 % sales tax: 1,324,347.5.
    EXPECT_DOUBLE_EQ(calc.SuccessRevenue(), 1324347.5);
    // Per attempt: 0.34 × 1,324,347.5 − 150,403 = 299,875.15.
    EXPECT_NEAR(calc.ProfitPerJob(), 299875.15, 1e-6);
    // (150,403 / 0.34 + 80,625 + 1,568,000) / 1,000 missiles = 2,090.98676...
    EXPECT_NEAR(calc.TotalCostPerItem(), (150403.0 / 0.34 + 80625.0 + 1568000.0) / 1000.0, 1e-9);
}

TEST_F(RulesTodayTest, ADecryptorChangesTheCopyAndTheRunsBuilt) {
    InventionCalculation calc = Invention();
    calc.Decryptor = attainment.get();
    // Attainment: 14 runs at ME 1, TE 8, chance 0.34 × 1.8 = 0.612.
    EXPECT_EQ(calc.OutputRuns(), 14);
    EXPECT_EQ(calc.OutputME(), 1);
    EXPECT_EQ(calc.OutputPE(), 8);
    EXPECT_EQ(rules->MaxRuns(calc), 14);
    EXPECT_DOUBLE_EQ(calc.SuccessChance(), 0.612);
    EXPECT_DOUBLE_EQ(calc.DecryptorCost(), 200000.0);
    // Runs stays at the 10 chosen: 10 × 2,000 × 0.99 = 19,800 Tritanium, 10 × 15 × 0.99 =
    // 148.5 → 149 Morphite: 99,000 + 1,490,000.
    EXPECT_EQ(rules->BuildRuns(calc), 10);
    EXPECT_DOUBLE_EQ(calc.OutputBuildCost(), 1589000.0);
    // Runs 0 builds the whole copy: 14 × 2,000 × 0.99 = 27,720; 14 × 15 × 0.99 = 207.9 →
    // 208: 138,600 + 2,080,000.
    calc.Runs = 0;
    EXPECT_EQ(rules->BuildRuns(calc), 14);
    EXPECT_DOUBLE_EQ(calc.OutputBuildCost(), 2218600.0);
    // More runs than the copy has build the copy.
    calc.Runs = 20;
    EXPECT_EQ(rules->BuildRuns(calc), 14);
}

TEST_F(RulesTodayTest, ChangingTheDecryptorKeepsBuildingTheWholeCopy) {
    InventionCalculation calc = Invention();
    ASSERT_EQ(calc.Runs, 10);
    rules->SetDecryptor(calc, attainment.get());
    EXPECT_EQ(calc.Decryptor, attainment.get());
    EXPECT_EQ(calc.Runs, 14);
    rules->SetDecryptor(calc, nullptr);
    EXPECT_EQ(calc.Runs, 10);
    // Fewer runs than the copy's, chosen by the user, stay.
    calc.Runs = 6;
    rules->SetDecryptor(calc, attainment.get());
    EXPECT_EQ(calc.Runs, 6);
}

TEST_F(RulesTodayTest, ChanceOfTheGamesExample) {
    // 0.34 × (1 + (5 + 5) / 30 + 5 / 40) = 0.49583; the formula language keeps four
    // decimals of each product.
    for (std::int32_t skill : {kElectronicEngineering, kRocketScience, kCaldariEncryption})
        today.SetSkillLevel(skill, 5);
    InventionCalculation calc = Invention();
    EXPECT_NEAR(calc.SuccessChance(), 0.49583, 5e-5);
}

}  // namespace
