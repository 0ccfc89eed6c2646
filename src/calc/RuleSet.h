#pragma once
// The industry rules of one game. The core picks the rule set of the folder's game once;
// an invention calculation asks it for every figure, and the windows and commands ask it
// for whatever else differs between games (the decryptors an item can use, the runs
// range, whether meta items exist, the default formula, the materials of a build). No
// window or command tests which game a folder holds.

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "catalogue/CatalogueItem.h"
#include "catalogue/TodayCatalogue.h"
#include "catalogue/Vocabulary.h"

class DecryptorItem;
struct DecryptorSet;
class InventionCalculation;

// Finds a decryptor by type ID; none when there is no such decryptor.
using DecryptorLookup = std::function<DecryptorItem*(std::int32_t typeId)>;

// A rounded time as whole seconds. A figure that is not a finite number or lies beyond
// any sensible job time is clamped rather than handed on as undefined behaviour.
std::int64_t WholeSeconds(double value);

// One skill the rules use, with the level in force.
struct RuleSkill {
    std::int32_t TypeID = 0;
    QString Name;
    std::int32_t Level = 0;
};

class RuleSet {
public:
    virtual ~RuleSet() = default;

    virtual GameCode Game() const = 0;

    // --- the inputs of a new calculation ----------------------------------------------
    // Sets the decryptor, meta item and runs of a fresh calculation from the defaults.
    virtual void ApplyDefaults(InventionCalculation& calc,
                               const DecryptorLookup& findDecryptor) const = 0;
    // Gives the calculation another decryptor (none: null). Today's rules keep building
    // the whole invented copy when that is what the calculation built.
    virtual void SetDecryptor(InventionCalculation& calc, DecryptorItem* decryptor) const;
    // The decryptors an invention of the Tech 1 item can use, in the order the windows
    // list them (after "none").
    virtual std::vector<DecryptorItem*> UsableDecryptors(const CatalogueItem& t1Item,
                                                         const DecryptorSet& decryptors) const = 0;
    // Whether the decryptors an item can use depend on its invention race. When they do
    // not, every item can use the same decryptors, and the lists that show them by race
    // (the defaults page, the prices window) show them once.
    virtual bool DecryptorsByRace() const { return true; }
    // Whether the skills are the fixed table of invention skills with implants (the
    // settings' skills page); when not, the settings list what Skills() gives.
    virtual bool UsesSkillTable() const { return true; }
    // Whether an invention can take a meta item (the panel's meta controls).
    virtual bool UsesMetaItems() const = 0;
    // The most runs the calculation's Runs may be.
    virtual std::int32_t MaxRuns(const InventionCalculation& calc) const = 0;
    // The chance formula a new folder of this game starts with, and the formula page's
    // default.
    virtual QString DefaultFormula() const = 0;

    // --- the figures of one invention -------------------------------------------------
    // The copy is the one an invention job uses (2011: of Runs runs; today: one run per
    // attempt). The build is what the invented copy makes: by 2011's rules one run of it,
    // by today's one job of the runs built (Runs, at most the copy's runs), whose
    // materials are rounded per job.
    virtual std::int64_t CopyTimePerRun(const InventionCalculation& calc) const = 0;
    virtual std::int64_t CopyTimeMaxRuns(const InventionCalculation& calc) const = 0;
    virtual std::int64_t CopyJobTime(const InventionCalculation& calc) const = 0;
    virtual std::int64_t InventionJobTime(const InventionCalculation& calc) const = 0;
    virtual std::int64_t OutputBuildTime(const InventionCalculation& calc) const = 0;
    // Cost of one job of acCopying, acInvention or acManufacturing; 0 for others.
    virtual double JobCost(const InventionCalculation& calc, ActivityCode activity) const = 0;
    virtual double MaterialsCost(const InventionCalculation& calc) const = 0;
    virtual std::int32_t OutputME(const InventionCalculation& calc) const = 0;
    virtual std::int32_t OutputPE(const InventionCalculation& calc) const = 0;
    virtual std::int32_t OutputRuns(const InventionCalculation& calc) const = 0;
    virtual double OutputBuildCost(const InventionCalculation& calc) const = 0;
    virtual double SuccessRevenue(const InventionCalculation& calc) const = 0;
    virtual double SuccessChance(const InventionCalculation& calc) const = 0;
    virtual double TotalCostPerItem(const InventionCalculation& calc) const = 0;

    // --- builds and skills --------------------------------------------------------------
    // What the materials of BuildMaterials below cost at the catalogue's prices.
    virtual double BuildCost(const CatalogueItem& product, std::int64_t runs, int me) const;
    // What a manufacturing job of `runs` runs of the item at blueprint ME `me` consumes,
    // in the manufacturing facility of the settings.
    virtual ItemRequirementList BuildMaterials(const CatalogueItem& product, std::int64_t runs,
                                               int me) const = 0;
    // The same for a build on the shopping list, whose job was added under the material
    // multiplier `addedFactor`. Today's rules ask the facility as it is now.
    virtual ItemRequirementList ListedBuildMaterials(const CatalogueItem& product,
                                                     std::int64_t runs, int me,
                                                     double /*addedFactor*/) const {
        return BuildMaterials(product, runs, me);
    }
    // What ListedBuildMaterials cost at the catalogue's prices.
    virtual double ListedBuildCost(const CatalogueItem& product, std::int64_t runs, int me,
                                   double addedFactor) const;
    // Seconds to build one run of the item with the player's skills and installation or
    // facility (blueprint TE 0); 0 for an item without a build time.
    virtual std::int64_t UnitBuildTime(const CatalogueItem& item) const = 0;
    // The runs that make `units` of the item (the shopping list's components): 2011's
    // lists count a run for each unit; today a run makes the item's portion.
    virtual std::int64_t RunsForUnits(const CatalogueItem& /*item*/, std::int64_t units) const {
        return units;
    }
    // The lowest and highest ME a build's blueprint may have.
    virtual std::pair<int, int> BlueprintMERange() const {
        return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    }
    // Every skill the rules use, with its level; in the order the settings list them.
    virtual std::vector<RuleSkill> Skills() const = 0;
    // Sets one skill of Skills(); false when the rules use no such skill.
    virtual bool SetSkillLevel(std::int32_t typeId, std::int32_t level) = 0;
    // False while the job costs count as 0 because what they are made of is missing (the
    // adjusted prices of today's game); the panel says so.
    virtual bool JobCostsKnown() const { return true; }
    // Whether jobs run in facilities of the player's choice (structure, rig, security,
    // cost index and tax per activity); the 2011 game has installations instead.
    virtual bool UsesFacilities() const { return false; }
    // Whether prices come from a trade hub of the game's market (a station, a kind of
    // price, a source); the 2011 game's import picks regions of a statistics service.
    virtual bool UsesTradeHubs() const { return false; }
};
