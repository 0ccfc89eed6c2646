/*
 * Writes a small, fully priced program folder for tests in two passes. First the decryptor file
 * and the catalogue are written straight from the tables here. Then a core is opened on that
 * folder, which loads them, and it is given the items, their categories, decryptor prices, the
 * success formula, the organisation and an all-selecting filter before it saves the user files.
 * Every message shown along the way is collected and returned as text.
 */
#include "support/TodayFolder.h"

#include <memory>
#include <utility>
#include <vector>

#include "catalogue/CatalogueItem.h"
#include "catalogue/DataFiles.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/ItemCategory.h"
#include "catalogue/RecordFile.h"
#include "catalogue/TodayCatalogue.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"
#include "formula/ChanceFormula.h"
#include "support/Doubles.h"

namespace todayfolder {
namespace {

// A type ID and a count: a material or datacore that is needed or, in Products, an invented copy's
// product and its runs.
struct Amount {
    std::int32_t TypeID;
    std::int32_t Quantity;
};

// One item as a table row. Rows are brace-initialised by position, so the order of the first eight
// fields matters: name, type ID, kind, price, build time, production limit, portion size and
// manufacturing materials. The invention fields are set by name afterwards.
struct ItemSpec {
    const char* Name;
    std::int32_t TypeID;
    ItemTypeCode Type;
    double Price;
    std::int32_t BuildTime = 0;
    std::int32_t ProductionLimit = 0;
    std::int32_t PortionSize = 1;
    std::vector<Amount> Manufacturing = {};
    // Tech 1 items only.
    InventionTypeCode Invention = ivNone;
    std::int32_t CopyTime = 0;
    std::int32_t InventionTime = 0;
    std::vector<Amount> Datacores = {};
    std::vector<Amount> Products = {};  // Quantity = the invented copy's runs
    // Tech 2 items only.
    double BaseChance = 0.0;
};

// Turns a row into a catalogue item. Requirements and yields are recorded by type ID only, with no
// item pointer. Materials go under acManufacturing and datacores under acInvention, all with
// factor 1.0, and both races are left at raNone.
std::unique_ptr<CatalogueItem> MakeItem(const ItemSpec& s) {
    auto item = std::make_unique<CatalogueItem>(QString::fromLatin1(s.Name), s.TypeID, s.Type);
    item->Price = s.Price;
    item->BuildTime = s.BuildTime;
    item->ProductionLimit = s.ProductionLimit;
    item->PortionSize = s.PortionSize;
    item->InventionType = s.Invention;
    item->InventionRace = raNone;
    item->Race = raNone;
    item->CopyTime = s.CopyTime;
    item->InventionTime = s.InventionTime;
    item->BaseChance = s.BaseChance;
    for (const Amount& m : s.Manufacturing)
        item->AddRequirement(m.TypeID, nullptr, acManufacturing, m.Quantity, false, 1.0);
    for (const Amount& d : s.Datacores)
        item->AddRequirement(d.TypeID, nullptr, acInvention, d.Quantity, false, 1.0);
    for (const Amount& p : s.Products) item->AddYield(p.TypeID, nullptr, p.Quantity, 1.0);
    return item;
}

// Materials come first, and each Tech 1 row is pushed just before the Tech 2 rows it invents into.
std::vector<ItemSpec> Items() {
    std::vector<ItemSpec> items = {
        {"Tritanium", kTritanium, itMineral, kTritaniumPrice},
        {"Pyerite", kPyerite, itMineral, kPyeritePrice},
        {"Mexallon", kMexallon, itMineral, kMexallonPrice},
        {"Isogen", kIsogen, itMineral, kIsogenPrice},
        {"Morphite", kMorphite, itAdvancedMaterial, kMorphitePrice},
        {"Datacore - Electronic Engineering", kCoreElectronic, itDatacore, kCoreElectronicPrice},
        {"Datacore - Rocket Science", kCoreRocket, itDatacore, kCoreRocketPrice},
        {"Datacore - Mechanical Engineering", kCoreMechanical, itDatacore, kCoreMechanicalPrice},
        {"Datacore - Minmatar Starship Engineering", kCoreMinmatarShip, itDatacore,
         kCoreMinmatarShipPrice},
    };
    // A component with a manufacturing blueprint of its own: 100 per run.
    items.push_back({"R.A.M.- Armor/Hull Tech",
                     kRamArmorHull,
                     itRAM,
                     kRamArmorHullPrice,
                     300,
                     1000,
                     100,
                     {{kTritanium, 50}, {kPyerite, 30}, {kMexallon, 20}, {kIsogen, 10}}});

    // Build 900 s, limit 200, portion 100: one run makes 100 missiles from 3,084 Tritanium.
    ItemSpec scourge{"Scourge Cruise Missile", kScourge, itT1Item, kScourgePrice, 900, 200, 100,
                     {{kTritanium, 3084}}};
    scourge.Invention = ivNormal;
    scourge.CopyTime = 720;
    scourge.InventionTime = 68100;
    scourge.Datacores = {{kCoreElectronic, 1}, {kCoreRocket, 1}};
    // One invention gives a Scourge Fury copy of 10 runs.
    scourge.Products = {{kScourgeFury, 10}};
    items.push_back(scourge);
    ItemSpec fury{"Scourge Fury Cruise Missile",
                  kScourgeFury,
                  itT2Item,
                  kScourgeFuryPrice,
                  1200,
                  100,
                  100,
                  {{kTritanium, 2000}, {kMorphite, 15}}};
    fury.BaseChance = 0.34;
    items.push_back(fury);

    // Portion 1, so one run makes one Rifter; with its two products, an invention can give either
    // Wolf or Jaguar.
    ItemSpec rifter{
        "Rifter", kRifter,
        itT1Item, kRifterPrice,
        6000,     30,
        1,        {{kTritanium, 32000}, {kPyerite, 6000}, {kMexallon, 2500}, {kIsogen, 500}}};
    rifter.Invention = ivShip;
    rifter.CopyTime = 4800;
    rifter.InventionTime = 63900;
    rifter.Datacores = {{kCoreMechanical, 2}, {kCoreMinmatarShip, 2}};
    rifter.Products = {{kWolf, 1}, {kJaguar, 1}};
    items.push_back(rifter);
    ItemSpec wolf{"Wolf", kWolf, itT2Item, kWolfPrice,
                  18000,  10,    1,        {{kRifter, 1}, {kMorphite, 40}, {kTritanium, 20000}}};
    wolf.BaseChance = 0.30;
    items.push_back(wolf);
    ItemSpec jaguar{"Jaguar", kJaguar, itT2Item, kJaguarPrice,
                    18000,    10,      1,        {{kRifter, 1}, {kMorphite, 35}, {kIsogen, 300}}};
    jaguar.BaseChance = 0.30;
    items.push_back(jaguar);

    ItemSpec dc{"Damage Control I",
                kDamageControl,
                itT1Item,
                kDamageControlPrice,
                600,
                300,
                1,
                {{kTritanium, 500}, {kPyerite, 100}}};
    dc.Invention = ivNormal;
    dc.CopyTime = 3600;
    dc.InventionTime = 36000;
    dc.Datacores = {{kCoreMechanical, 2}, {kCoreElectronic, 2}};
    dc.Products = {{kDamageControlII, 10}};
    items.push_back(dc);
    ItemSpec dc2{"Damage Control II",
                 kDamageControlII,
                 itT2Item,
                 kDamageControlIIPrice,
                 1800,
                 100,
                 1,
                 {{kDamageControl, 1}, {kRamArmorHull, 1}, {kMorphite, 3}}};
    dc2.BaseChance = 0.34;
    items.push_back(dc2);
    return items;
}

// The TE column is stored in the family's PE field.
struct DecryptorSpec {
    const char* Name;
    std::int32_t TypeID;
    double Probability;
    std::int32_t ME, TE, Runs;
};
// Columns are name, type ID, probability, ME, TE and runs; for example, Attainment has 1.8, ME -1,
// TE 4 and 4 runs.
constexpr DecryptorSpec kDecryptors[] = {
    {"Accelerant Decryptor", kAccelerant, 1.2, 2, 10, 1},
    {"Attainment Decryptor", kAttainment, 1.8, -1, 4, 4},
    {"Augmentation Decryptor", kAugmentation, 0.6, -2, 2, 9},
    {"Parity Decryptor", kParity, 1.5, 1, -2, 3},
    {"Process Decryptor", kProcess, 1.1, 3, 6, 0},
    {"Symmetry Decryptor", kSymmetry, 1.0, 1, 8, 2},
    {"Optimized Attainment Decryptor", kOptimizedAttainment, 1.9, 1, -2, 2},
    {"Optimized Augmentation Decryptor", kOptimizedAugmentation, 0.9, 2, 0, 7},
};

// Makes one family and one decryptor per row. Each decryptor keeps a raw pointer to its family,
// taken before the family is moved into set.Types. Moving the unique_ptr leaves the object where
// it is, so the pointer stays good while set lives, which covers SaveToBytes.
QByteArray DecryptorsBytes() {
    DecryptorSet set;
    for (const DecryptorSpec& d : kDecryptors) {
        auto family = std::make_unique<DecryptorFamily>();
        family->Name = QString::fromLatin1(d.Name);
        family->ID = d.TypeID;
        family->Probability = d.Probability;
        family->ME = d.ME;
        family->PE = d.TE;
        family->Runs = d.Runs;
        auto decryptor = std::make_unique<DecryptorItem>(QString::fromLatin1(d.Name), d.TypeID,
                                                         raNone, family.get());
        decryptor->DecryptorTypeID = d.TypeID;
        set.Types.push_back(std::move(family));
        set.Decryptors.push_back(std::move(decryptor));
    }
    return set.SaveToBytes();
}

// Fills the catalogue tables: skill names, each inventable item with its skills, the skills each
// build needs (all at level 1), and three solar systems with their security values.
TodayCatalogue Catalogue() {
    TodayCatalogue c;
    c.BuildNumber = 3607705;
    c.ReleaseDate = QStringLiteral("2026-10-12T11:05:00Z");
    c.Skills = {
        {kIndustry, QStringLiteral("Industry")},
        {kAdvancedIndustry, QStringLiteral("Advanced Industry")},
        {kScience, QStringLiteral("Science")},
        {kAdvancedSmallShip, QStringLiteral("Advanced Small Ship Construction")},
        {kMinmatarShipEngineering, QStringLiteral("Minmatar Starship Engineering")},
        {kRocketScience, QStringLiteral("Rocket Science")},
        {kMechanicalEngineering, QStringLiteral("Mechanical Engineering")},
        {kElectronicEngineering, QStringLiteral("Electronic Engineering")},
        {kCaldariEncryption, QStringLiteral("Caldari Encryption Methods")},
        {kMinmatarEncryption, QStringLiteral("Minmatar Encryption Methods")},
    };
    // Each row holds the item, the skills of its two datacores, then its encryption skill.
    c.Inventions = {
        {kScourge, kElectronicEngineering, kRocketScience, kCaldariEncryption},
        {kRifter, kMechanicalEngineering, kMinmatarShipEngineering, kMinmatarEncryption},
        {kDamageControl, kMechanicalEngineering, kElectronicEngineering, kMinmatarEncryption},
    };
    c.BuildSkills = {
        {kRamArmorHull, kIndustry, 1},
        {kScourge, kIndustry, 1},
        {kScourgeFury, kIndustry, 1},
        {kScourgeFury, kRocketScience, 1},
        {kScourgeFury, kElectronicEngineering, 1},
        {kRifter, kIndustry, 1},
        {kWolf, kAdvancedSmallShip, 1},
        {kWolf, kMinmatarShipEngineering, 1},
        {kWolf, kMechanicalEngineering, 1},
        {kJaguar, kAdvancedSmallShip, 1},
        {kJaguar, kMinmatarShipEngineering, 1},
        {kJaguar, kMechanicalEngineering, 1},
        {kDamageControl, kIndustry, 1},
        {kDamageControlII, kMechanicalEngineering, 1},
        {kDamageControlII, kElectronicEngineering, 1},
    };
    c.SolarSystems = {
        {30000142, QStringLiteral("Jita"), 0.945913},
        {30002537, QStringLiteral("Amamake"), 0.36},
        {30004759, QStringLiteral("1DQ1-A"), -0.38},
    };
    // Runs after every table above is filled, so it covers all of them.
    c.Reindex();
    return c;
}

}  // namespace

// Returns early, with no core built, when writing the first two files already showed a box.
// Otherwise it returns the second pass's messages, and an empty string means there were none.
QString WriteTodayFolder(const QString& root) {
    TestPlatform test;
    WriteDataFile(root, DataFiles::Decryptors, DecryptorsBytes(), test.messages);
    Catalogue().Save(root, test.messages);
    if (!test.messages.boxes.empty()) return test.messages.texts().join(QLatin1Char('\n'));
    {
        // The core reports the files it misses while loading the folder; those are the
        // ones it writes below.
        Vexilon core(test.platform, root);
        test.messages.clear();
        // Only the three Tech 1 items get one of these categories; every other item keeps whatever
        // MakeItem left.
        ItemCategory* charges = core.AddCategory(QStringLiteral("Charges"));
        ItemCategory* ships = core.AddCategory(QStringLiteral("Ships"));
        ItemCategory* modules = core.AddCategory(QStringLiteral("Modules"));
        for (const ItemSpec& spec : Items()) {
            std::unique_ptr<CatalogueItem> item = MakeItem(spec);
            if (spec.TypeID == kScourge) item->Category = charges;
            if (spec.TypeID == kRifter) item->Category = ships;
            if (spec.TypeID == kDamageControl) item->Category = modules;
            core.AddItem(item);
        }
        // Both run only once every item is in the core, so each type ID that a requirement or
        // yield names is present by then.
        core.RebuildT1List();
        core.LinkItems(false);
        // These are the decryptors the core loaded from the file written above; each is priced
        // from its type ID, e.g. Parity 34204 at 400,000 ISK.
        for (int i = 0; i < core.DecryptorCount(); ++i) {
            DecryptorItem* d = core.GetDecryptor(i);
            d->Price = DecryptorPrice(d->TypeID);
        }
        core.Settings().Success->SetFormula(core.Rules().DefaultFormula(), false);
        core.SaveOrganisation();
        // The filter selects everything the core holds, and any failure while saving it goes into
        // test.messages.
        ItemFilter filter;
        filter.SelectEverything(core);
        filter.SaveFilter(core, test.messages);
        // The user files a first run leaves behind, so that the folder loads quietly.
        core.Save();
        core.SaveCatalogue();
    }
    // test.messages outlives the block, so everything the core reported, up to and including its
    // destruction, is returned.
    return test.messages.texts().join(QLatin1Char('\n'));
}

}  // namespace todayfolder
