/*
 * Imports a static data export into the folder's catalogue as one job that runs on the Qt event
 * loop. Start decides whether a folder holding the 2011 catalogue may be replaced and then creates
 * an SdeImportRun. That run owns the reading, which proceeds on its own threads while a timer
 * turns the bytes read into advanced() steps. ReadingDone then calls Build, which plans every item
 * with CatalogueBuilder from the blueprints and swaps the new items into the core. Build either
 * restores the old items or commits: it carries the user's data over, builds a tree and writes the
 * files, with Today.dat last. Every outcome goes through End, which drops the run and emits
 * finished().
 */
#include "maintenance/SdeImport.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/RecordFile.h"
#include "core/ItemFilter.h"
#include "core/Organisation.h"
#include "core/Vexilon.h"
#include "formula/ChanceFormula.h"
#include "maintenance/SdeReading.h"
#include "maintenance/SdeTables.h"
#include "platform/BulkHeap.h"
#include "platform/Messages.h"

namespace {
// Appended to each failure message; it starts with a space so it follows the sentence before it.
const QString kNothingChanged = QStringLiteral(" Nothing was imported.");
// One megabyte (1,048,576 bytes). Both the phase total and each advanced() step count in these
// units.
constexpr qint64 kStepBytes = 1 << 20;
// How often the window hears how far the reading is.
constexpr int kProgressMs = 50;
// Export group and category IDs. MaterialType and InventionTypeOf compare them against
// SdeType::GroupID and SdeGroup::CategoryID.
constexpr std::int32_t kMineralGroup = 18;
constexpr std::int32_t kDatacoreGroup = 333;
constexpr std::int32_t kMaterialCategory = 4;
constexpr std::int32_t kShipCategory = 6;
// A market group chain longer than this is taken for a loop.
constexpr int kMaxMarketDepth = 32;

// A fault of the export found while building: the file and line it names.
struct BuildFault {
    // RequireType throws it during Plan, and only Build catches it, ending the run before the core
    // or any file is touched.
    QString Text;
};

// Passing the size converts the whole std::string, including any bytes after a zero byte.
QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

// The state of one running import. End resets it, which stops the timer and destroys the reading.
class SdeImportRun {
public:
    BulkHeap Heap;  // first: it serves everything the run builds
    std::unique_ptr<SdeReading> Reading;
    // Polled every kProgressMs on the event loop, because the reading threads do not signal
    // progress themselves.
    QTimer Progress;
    // The bytes already reported as advanced() steps; it is always a whole multiple of kStepBytes.
    qint64 ReportedBytes = 0;
};

// The whole list is compared, so mapSolarSystems.jsonl together with another file takes the
// general wording: {"a.jsonl", "b.jsonl"} gives "The export lacks a.jsonl, b.jsonl."
QString MissingFilesNote(const QStringList& files) {
    if (files == QStringList{QStringLiteral("mapSolarSystems.jsonl")})
        return QStringLiteral(
            "The export has no mapSolarSystems.jsonl: the facilities cannot name their solar "
            "system.");
    return QStringLiteral("The export lacks ") + files.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

// Ask gets the question after a blank line; every other value, Allow included, gets the "Nothing
// was imported" sentence.
QString Replace2011Text(LargeDrop overwrite) {
    const QString head =
        QStringLiteral("This folder holds the catalogue of the 2011 game (") +
        DataFiles::NewItems.RelativePath() +
        QStringLiteral("). Importing today's static data replaces it with today's game.");
    if (overwrite == LargeDrop::Ask)
        return head + QStringLiteral("\n\n") + QStringLiteral("Replace the catalogue?");
    return head + QStringLiteral(" Nothing was imported; --force replaces it all the same.");
}

SdeImport::SdeImport(Vexilon& core, QString path, LargeDrop overwrite, QObject* parent)
    : QObject(parent), core_(core), path_(std::move(path)), overwrite_(overwrite) {}

// path_ stays empty here, so Start relies on the reading given, which it moves into the run.
SdeImport::SdeImport(Vexilon& core, std::unique_ptr<SdeReading> reading, LargeDrop overwrite,
                     QObject* parent)
    : QObject(parent), core_(core), overwrite_(overwrite), reading_(std::move(reading)) {}

SdeImport::~SdeImport() = default;

// The status and message are set before finished() is emitted, so listeners can read them. A
// Failed or Refused end with an empty message shows nothing; that case is used when the user has
// just answered a question or a writer has already reported. In Build, run_ has already been moved
// out, so the reset here does nothing there.
void SdeImport::End(SdeImportStatus status, const QString& message) {
    status_ = status;
    message_ = message;
    run_.reset();
    if (status == SdeImportStatus::Failed || status == SdeImportStatus::Refused)
        if (!message.isEmpty()) core_.Msg().error(message);
    emit finished();
}

void SdeImport::Start() {
    if (IsRunning()) return;
    // Setting Running first makes every early End below emit finished() from within Start.
    status_ = SdeImportStatus::Running;
    counts_ = SdeImportCounts();
    const QString& root = core_.Root();
    // Only a folder that has NewItems.dat but no today's catalogue counts as holding the 2011
    // game.
    const bool holds2011 = QFileInfo::exists(DataFilePath(root, DataFiles::NewItems)) &&
                           !TodayCatalogue::PresentIn(root);
    // Taken out before the checks, so a refused start destroys a pre-started reading when the
    // function returns.
    std::unique_ptr<SdeReading> reading = std::move(reading_);
    if (holds2011 && overwrite_ != LargeDrop::Allow) {
        if (overwrite_ == LargeDrop::Refuse) {
            End(SdeImportStatus::Refused, Replace2011Text(overwrite_));
            return;
        }
        // Any answer other than Yes, closing the box included, refuses with an empty message, so
        // End shows no second box.
        if (core_.Msg().show(MessageKind::Warning, Replace2011Text(overwrite_),
                             {MessageButton::Yes, MessageButton::No},
                             MessageButton::No) != MessageButton::Yes) {
            End(SdeImportStatus::Refused, QString());
            return;
        }
    }
    run_ = std::make_unique<SdeImportRun>();
    // A reading given to the constructor is used as it is; otherwise one is opened on path_.
    run_->Reading = reading ? std::move(reading) : std::make_unique<SdeReading>(path_);
    SdeReading& read = *run_->Reading;
    if (!read.OpenError().isEmpty()) {
        End(SdeImportStatus::Failed, read.OpenError() + QLatin1Char('.') + kNothingChanged);
        return;
    }
    // The total rounds up: 2,500,000 bytes gives (2,500,000 + 1,048,575) / 1,048,576 = 3 steps.
    emit phaseStarted(QStringLiteral("MB of the static data read"),
                      static_cast<int>((read.TotalBytes() + kStepBytes - 1) / kStepBytes));
    // A slot of phaseStarted may have aborted the run, which resets run_, so nothing below may
    // touch it then.
    if (!IsRunning()) return;
    connect(&run_->Progress, &QTimer::timeout, this, [this] { ReportProgress(); });
    run_->Progress.start(kProgressMs);
    read.Start();
    // ReadingDone checks Done() itself, so a call that comes before every thread has ended is
    // ignored.
    read.NotifyWhenDone(this, [this] { ReadingDone(); });
}

// Outside a run this does nothing, so a second Abort or a late Abort emits no second finished().
void SdeImport::Abort() {
    if (IsRunning()) End(SdeImportStatus::Aborted, QStringLiteral("The import was aborted."));
}

// Emits one advanced() per whole megabyte and carries the remainder over. With 3.5 MB read and 1
// MB reported, it emits twice and leaves ReportedBytes at 3 MB.
bool SdeImport::ReportProgress() {
    while (run_->Reading->BytesRead() - run_->ReportedBytes >= kStepBytes) {
        run_->ReportedBytes += kStepBytes;
        emit advanced();
        // A slot of advanced() can end the run and reset run_, so the loop must stop before it
        // reads run_ again.
        if (!IsRunning()) return false;
    }
    return true;
}

void SdeImport::ReadingDone() {
    if (!IsRunning() || !run_->Reading->Done()) return;
    // The timer is stopped first; the final ReportProgress then emits the steps read since the
    // last tick.
    run_->Progress.stop();
    if (!ReportProgress()) return;
    const QString error = run_->Reading->Error();
    if (!error.isEmpty()) {
        End(SdeImportStatus::Failed, error + QLatin1Char('.') + kNothingChanged);
        return;
    }
    // Runs synchronously on the event loop, in the same call that learned the reading ended.
    Build();
}

namespace {

// What the export makes of one item of the catalogue.
struct ItemPlan {
    std::int32_t TypeID = 0;
    ItemTypeCode Type = itNone;
    const SdeBlueprint* Build = nullptr;  // its manufacturing, when it has one we use
};

// One Tech 2 product of an invention and the runs that the invented blueprint gets (the invention
// quantity).
struct InventedYield {
    std::int32_t T2TypeID = 0;
    std::int32_t Runs = 0;
};

// An inventable Tech 1 item, its blueprint, and the Tech 2 items its invention yields, in export
// order.
struct T1Plan {
    std::int32_t TypeID = 0;
    const SdeBlueprint* Blueprint = nullptr;
    std::vector<InventedYield> Yields;
};

// The catalogue of today's game as the export gives it, before anything of the folder
// changes.
class CatalogueBuilder {
public:
    // Keeps only a reference, so the SdeData must outlive every call. Build frees it only after
    // BuildTree, the builder's last use.
    explicit CatalogueBuilder(const SdeData& data) : d_(data) {}

    // Works in passes: it indexes the blueprints, plans each published Tech 1 with a usable
    // invention, adds their Tech 2 products, then closes over every material and component. Types
    // are decided last. It throws BuildFault when a blueprint names a type the export lacks.
    void Plan() {
        // Unpublished blueprints are indexed too, because invention products are looked up here by
        // blueprint ID.
        for (const SdeBlueprint& bp : d_.Blueprints) byId_.emplace(bp.TypeID, &bp);
        for (const SdeBlueprint& bp : d_.Blueprints) {
            if (!Published(bp)) continue;
            for (const SdeQuantity& p : bp.Manufacturing.Products)
                RequireType(bp, p.TypeID, "manufacturing product");
            for (const SdeQuantity& p : bp.Invention.Products)
                RequireType(bp, p.TypeID, "invention product");
            // emplace keeps the first published blueprint for a product, so a later blueprint of
            // the same product is never used to build it.
            if (const std::int32_t product = Product(bp)) builtBy_.emplace(product, &bp);
        }
        for (const SdeBlueprint& bp : d_.Blueprints) {
            const std::int32_t t1 = Product(bp);
            // plans_.count(t1) skips a second blueprint with the same Tech 1 product, since the
            // first one already planned it.
            if (!Published(bp) || !bp.Invention.Present || !t1 || plans_.count(t1)) continue;
            T1Plan plan{t1, &bp, {}};
            for (const SdeQuantity& invented : bp.Invention.Products) {
                // An invention product is a blueprint; the Tech 2 item is what that blueprint
                // manufactures.
                const auto t2Blueprint = byId_.find(invented.TypeID);
                if (t2Blueprint == byId_.end()) continue;
                const std::int32_t t2 = Product(*t2Blueprint->second);
                if (!t2 || t2 == t1) continue;
                RequireType(*t2Blueprint->second, t2, "manufacturing product");
                plan.Yields.push_back({t2, invented.Quantity});
                // When several Tech 1 items invent the same Tech 2 item, the first one's
                // probability and blueprint are kept.
                if (!chance_.count(t2)) {
                    chance_[t2] = invented.Probability;
                    t2Blueprint_[t2] = t2Blueprint->second;
                }
            }
            // A Tech 1 item whose invention yields no usable Tech 2 item is left out entirely.
            if (plan.Yields.empty()) continue;
            Add(t1, itT1Item, &bp);
            // The index is taken before push_back, so it equals the plan's position in t1s_.
            t1Index_[t1] = t1s_.size();
            t1s_.push_back(std::move(plan));
        }
        // Tech 2 items are added only after every Tech 1 item, so an item that is both keeps
        // itT1Item, since Add ignores a second plan.
        for (const T1Plan& t1 : t1s_)
            for (const InventedYield& y : t1.Yields)
                Add(y.T2TypeID, itT2Item, t2Blueprint_[y.T2TypeID]);
        // Every material of every build, down through the components that are built.
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const ItemPlan plan = plans_[order_[i]];
            if (plan.Build) {
                for (const SdeQuantity& m : plan.Build->Manufacturing.Materials) {
                    RequireType(*plan.Build, m.TypeID, "material");
                    // The material is given its published builder, if any, so its own materials
                    // and skills are collected when the loop reaches it.
                    Add(m.TypeID, itNone, Built(m.TypeID));
                }
                NoteSkills(*plan.Build, plan.Build->Manufacturing);
            }
            // A Tech 1 plan always has its blueprint as Build, so its invention materials and
            // skills are collected here as well.
            if (plan.Type == itT1Item) {
                for (const SdeQuantity& m : plan.Build->Invention.Materials) {
                    RequireType(*plan.Build, m.TypeID, "datacore");
                    Add(m.TypeID, itNone, Built(m.TypeID));
                }
                NoteSkills(*plan.Build, plan.Build->Invention);
            }
        }
        for (std::int32_t id : order_) {
            ItemPlan& plan = plans_[id];
            // Only IDs first added as materials are still itNone; Tech 1 and Tech 2 types are kept
            // as planned.
            if (plan.Type == itNone) plan.Type = MaterialType(plan);
        }
    }

    // Builds the items in ascending type ID order and counts each as Tech 1, Tech 2 or other.
    std::vector<std::unique_ptr<CatalogueItem>> Items(SdeImportCounts& counts) const {
        std::vector<std::unique_ptr<CatalogueItem>> items;
        std::vector<std::int32_t> ids = order_;
        std::sort(ids.begin(), ids.end());
        for (std::int32_t id : ids) {
            const ItemPlan& plan = plans_.at(id);
            // Every planned ID passed RequireType during Plan, so FindType cannot fail here.
            const SdeType& type = *d_.FindType(id);
            // A type without an English name is named by its ID.
            const QString name =
                type.Name.empty() ? QStringLiteral("Type %1").arg(id) : Utf8(type.Name);
            auto item = std::make_unique<CatalogueItem>(name, id, plan.Type);
            item->Volume = type.Volume;
            item->PortionSize = std::max(1, type.PortionSize);
            item->WasteFactor = 0;
            if (plan.Build) {
                const SdeActivity& m = plan.Build->Manufacturing;
                item->BuildTime = m.Time;
                item->ProductionLimit = plan.Build->MaxProductionLimit;
                // Every planned Build has a manufacturing product, because Product returned
                // non-zero for it, so front() exists. Its quantity replaces the type's portion
                // size.
                item->PortionSize = std::max(1, m.Products.front().Quantity);
                for (const SdeQuantity& q : m.Materials)
                    item->AddRequirement(q.TypeID, nullptr, acManufacturing, q.Quantity, false,
                                         1.0);
            }
            if (plan.Type == itT1Item) {
                const SdeActivity& invention = plan.Build->Invention;
                item->CopyTime = plan.Build->Copying.Time;
                item->InventionTime = invention.Time;
                item->InventionType = InventionTypeOf(type);
                item->InventionRace = raNone;
                for (const SdeQuantity& q : invention.Materials)
                    item->AddRequirement(q.TypeID, nullptr, acInvention, q.Quantity, false, 1.0);
                // The yields follow the export's invention order; t1Index_ holds every Tech 1 ID.
                for (const InventedYield& y : t1s_[t1Index_.at(id)].Yields)
                    item->AddYield(y.T2TypeID, nullptr, y.Runs, 1.0);
                ++counts.T1Items;
            } else if (plan.Type == itT2Item) {
                // chance_ has an entry for every Tech 2 ID, set when that ID was first met in
                // Plan.
                item->BaseChance = chance_.at(id);
                ++counts.T2Items;
            } else {
                ++counts.OtherItems;
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    // Takes the published types of the decryptor group in ID order. A type without attributes in
    // the export gets default SdeDecryptorAttributes.
    DecryptorSet Decryptors() const {
        DecryptorSet set;
        std::vector<std::int32_t> ids;
        for (const auto& [id, type] : d_.Types)
            if (type.GroupID == kSdeDecryptorGroup && type.Published) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        for (std::int32_t id : ids) {
            const QString name = Utf8(d_.Types.at(id).Name);
            const auto found = d_.Decryptors.find(id);
            const SdeDecryptorAttributes a =
                found == d_.Decryptors.end() ? SdeDecryptorAttributes() : found->second;
            auto family = std::make_unique<DecryptorFamily>();
            QString familyName = name;
            // "X Decryptor" gives the family the name "X"; any other name is used whole.
            if (familyName.endsWith(QStringLiteral(" Decryptor")))
                familyName.chop(static_cast<int>(qstrlen(" Decryptor")));
            family->Name = familyName;
            family->ID = id;
            family->Probability = a.Chance;
            // lround rounds halves away from zero: 2.5 gives 3, and -1.5 gives -2.
            family->ME = static_cast<std::int32_t>(std::lround(a.ME));
            family->PE = static_cast<std::int32_t>(std::lround(a.TE));
            family->Runs = static_cast<std::int32_t>(std::lround(a.Runs));
            // The item points at the family through get(); moving the unique_ptr into Types
            // afterwards leaves that pointer valid.
            set.Decryptors.push_back(
                std::make_unique<DecryptorItem>(name, id, raNone, family.get()));
            set.Types.push_back(std::move(family));
        }
        return set;
    }

    // Clears the catalogue first, so what it holds comes only from this export.
    void FillToday(TodayCatalogue& today) const {
        today.Clear();
        today.BuildNumber = d_.BuildNumber;
        today.ReleaseDate = Utf8(d_.ReleaseDate);
        // skills_ is a std::set, so the skills come in ascending ID order.
        for (std::int32_t id : skills_) today.Skills.push_back({id, Utf8(d_.Types.at(id).Name)});
        std::vector<const T1Plan*> t1s;
        for (const T1Plan& t1 : t1s_) t1s.push_back(&t1);
        std::sort(t1s.begin(), t1s.end(),
                  [](const T1Plan* a, const T1Plan* b) { return a->TypeID < b->TypeID; });
        for (const T1Plan* t1 : t1s) {
            TodayInventionSkills skills{t1->TypeID, 0, 0, 0};
            for (const SdeQuantity& s : t1->Blueprint->Invention.Skills) {
                // A skill named "...Encryption Methods" is the encryption skill, and a later one
                // replaces an earlier one. The first two others fill Science1 and Science2, and
                // any further skill is dropped.
                if (IsEncryption(s.TypeID))
                    skills.Encryption = s.TypeID;
                else if (!skills.Science1)
                    skills.Science1 = s.TypeID;
                else if (!skills.Science2)
                    skills.Science2 = s.TypeID;
            }
            today.Inventions.push_back(skills);
        }
        std::vector<std::int32_t> ids = order_;
        std::sort(ids.begin(), ids.end());
        for (std::int32_t id : ids) {
            const ItemPlan& plan = plans_.at(id);
            if (!plan.Build) continue;
            for (const SdeQuantity& s : plan.Build->Manufacturing.Skills)
                today.BuildSkills.push_back({id, s.TypeID, s.Quantity});
        }
        // A solar system without a name is named by its ID.
        for (const auto& [id, system] : d_.SolarSystems)
            today.SolarSystems.push_back(
                {id, system.Name.empty() ? QString::number(id) : Utf8(system.Name),
                 system.Security});
        today.Reindex();
    }

    // The market group names from the root down to the item's, at most three: deeper
    // groups fold into their third level.
    QStringList MarketPath(std::int32_t typeId) const {
        QStringList path;
        const SdeType* type = d_.FindType(typeId);
        std::int32_t group = type ? type->MarketGroupID : 0;
        // The walk starts at the item's group and climbs; a missing group stops it, and the depth
        // limit stops a looping chain.
        for (int depth = 0; group != 0 && depth < kMaxMarketDepth; ++depth) {
            const auto it = d_.MarketGroups.find(group);
            if (it == d_.MarketGroups.end()) break;
            path.prepend(Utf8(it->second.Name));
            group = it->second.ParentID;
        }
        // Keeps the three levels nearest the top: A > B > C > D gives A, B, C.
        return path.mid(0, 3);
    }

    std::vector<std::int32_t> T1TypeIDs() const {
        std::vector<std::int32_t> ids;
        for (const T1Plan& t1 : t1s_) ids.push_back(t1.TypeID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    int SkillCount() const { return static_cast<int>(skills_.size()); }

private:
    // A blueprint whose own type is missing counts as unpublished.
    bool Published(const SdeBlueprint& bp) const {
        const SdeType* type = d_.FindType(bp.TypeID);
        return type && type->Published;
    }
    // 0 means the blueprint builds nothing; only the first product of a manufacturing activity
    // counts.
    static std::int32_t Product(const SdeBlueprint& bp) {
        if (!bp.Manufacturing.Present || bp.Manufacturing.Products.empty()) return 0;
        return bp.Manufacturing.Products.front().TypeID;
    }
    const SdeBlueprint* Built(std::int32_t typeId) const {
        const auto it = builtBy_.find(typeId);
        return it == builtBy_.end() ? nullptr : it->second;
    }
    // The message names the file and the blueprint's line, for example "blueprints.jsonl:5: the
    // material 7 of blueprint 9 names no type".
    void RequireType(const SdeBlueprint& bp, std::int32_t typeId, const char* role) const {
        if (d_.FindType(typeId)) return;
        throw BuildFault{QStringLiteral("blueprints.jsonl:") + QString::number(bp.Line) +
                         QStringLiteral(": the ") + QString::fromLatin1(role) + QLatin1Char(' ') +
                         QString::number(typeId) + QStringLiteral(" of blueprint ") +
                         QString::number(bp.TypeID) + QStringLiteral(" names no type")};
    }
    // The first plan for a type ID wins; order_ records each ID once, in the order it was added.
    void Add(std::int32_t typeId, ItemTypeCode type, const SdeBlueprint* build) {
        if (plans_.count(typeId)) return;
        plans_[typeId] = ItemPlan{typeId, type, build};
        order_.push_back(typeId);
    }
    void NoteSkills(const SdeBlueprint& bp, const SdeActivity& activity) {
        for (const SdeQuantity& s : activity.Skills) {
            RequireType(bp, s.TypeID, "skill");
            skills_.insert(s.TypeID);
        }
    }
    bool IsEncryption(std::int32_t typeId) const {
        const SdeType* type = d_.FindType(typeId);
        return type && Utf8(type->Name).endsWith(QStringLiteral("Encryption Methods"));
    }
    const SdeGroup* GroupOf(const SdeType& type) const {
        const auto it = d_.Groups.find(type.GroupID);
        return it == d_.Groups.end() ? nullptr : &it->second;
    }
    // The ship category is tested first, then group names beginning "Rig "; anything else is
    // normal.
    InventionTypeCode InventionTypeOf(const SdeType& type) const {
        const SdeGroup* group = GroupOf(type);
        if (group && group->CategoryID == kShipCategory) return ivShip;
        if (group && group->Name.rfind("Rig ", 0) == 0) return ivRig;
        return ivNormal;
    }
    // The order of the tests matters: the group IDs come first, and "Advanced Capital Construction
    // Components" matches the capital test and yields itCapT2Component. An unmatched type is a
    // component when some blueprint builds it and trade goods otherwise.
    ItemTypeCode MaterialType(const ItemPlan& plan) const {
        const SdeType& type = *d_.FindType(plan.TypeID);
        const SdeGroup* group = GroupOf(type);
        const std::string name = group ? group->Name : std::string();
        if (type.GroupID == kMineralGroup) return itMineral;
        if (type.GroupID == kDatacoreGroup) return itDatacore;
        if (name.find("Capital Construction Components") != std::string::npos)
            return name.rfind("Advanced", 0) == 0 ? itCapT2Component : itCapComponent;
        if (name == "Construction Components" || name == "Advanced Components") return itComponent;
        if (name == "Salvaged Materials") return itSalvage;
        if (name == "Tool" || type.Name.rfind("R.A.M.", 0) == 0) return itRAM;
        if (name == "Data Interfaces") return itInterface;
        if (group && group->CategoryID == kMaterialCategory) return itAdvancedMaterial;
        return plan.Build ? itComponent : itTradegoods;
    }

    const SdeData& d_;
    std::unordered_map<std::int32_t, const SdeBlueprint*> byId_;
    std::unordered_map<std::int32_t, const SdeBlueprint*> builtBy_;
    std::unordered_map<std::int32_t, const SdeBlueprint*> t2Blueprint_;
    std::unordered_map<std::int32_t, double> chance_;
    // Only Add writes plans_, apart from the final typing of materials in Plan.
    std::unordered_map<std::int32_t, ItemPlan> plans_;
    std::vector<std::int32_t> order_;
    std::vector<T1Plan> t1s_;
    // Maps a Tech 1 type ID to its position in t1s_.
    std::unordered_map<std::int32_t, std::size_t> t1Index_;
    std::set<std::int32_t> skills_;
};

// Builds the three levels of the tree from the market groups of the Tech 1 items and
// places each item (with its Tech 2 products) there.
void BuildTree(Vexilon& core, const CatalogueBuilder& builder, SdeImportCounts& counts) {
    // Tech 1 items are placed in ascending ID order. Items missing from the core or with no market
    // group are left unplaced.
    for (std::int32_t id : builder.T1TypeIDs()) {
        CatalogueItem* item = core.FindItem(id);
        const QStringList path = builder.MarketPath(id);
        if (!item || path.isEmpty()) continue;
        // Names are cut before both the lookup and the add, so two long names sharing their first
        // kNodeNameLength characters end up in one node.
        auto cut = [](const QString& name) { return name.left(kNodeNameLength); };
        TreePlace place;
        place.Category = FindCategoryNamed(core, cut(path[0]));
        if (!place.Category) place.Category = core.AddCategory(cut(path[0]));
        if (path.size() > 1) {
            place.Subcategory = FindSubcategoryNamed(place.Category, cut(path[1]));
            if (!place.Subcategory)
                place.Subcategory = core.AddSubcategory(cut(path[1]), place.Category);
        }
        // A third level exists only when a second does, so place.Subcategory is set here.
        if (path.size() > 2) {
            place.Group = FindGroupNamed(place.Subcategory, cut(path[2]));
            if (!place.Group) place.Group = core.AddGroup(cut(path[2]), place.Subcategory);
        }
        PlaceItem(*item, place);
    }
    // The counts cover the whole tree in the core, not only the nodes added here.
    counts.TreeBuilt = true;
    counts.Categories = core.CategoryCount();
    counts.Subcategories = core.SubcategoryCount();
    counts.Groups = core.GroupCount();
}

// The items of the present catalogue that the user has given a price or a place.
std::vector<std::int32_t> ItemsWithUserData(const ItemsSnapshot& snapshot) {
    std::vector<std::int32_t> ids;
    // Scans every slot of the table; empty slots yield null.
    for (std::int32_t slot = 0; slot < snapshot.Table->Capacity(); ++slot) {
        const CatalogueItem* item = snapshot.Table->SlotValue(slot);
        if (item && (item->Price != 0.0 || item->Category || item->Subcategory || item->Group))
            ids.push_back(item->TypeID);
    }
    return ids;
}

// What the user set on the items of the replaced catalogue goes to the new items of the
// same type IDs, from memory (the window may hold changes not yet saved): price, manufacture
// choice, blueprint ME and place; so do the user records kept for items the replaced
// catalogue lacked. The decryptors keep their prices by type ID.
void CarryUserData(Vexilon& core, const ItemsSnapshot& previous,
                   const std::unordered_map<std::int32_t, double>& decryptorPrices) {
    // Records which type IDs have been carried, so a kept user record never overrides what came
    // from memory.
    std::unordered_set<std::int32_t> carried;
    for (std::int32_t slot = 0; slot < previous.Table->Capacity(); ++slot) {
        const CatalogueItem* old = previous.Table->SlotValue(slot);
        CatalogueItem* now = old ? core.FindItem(old->TypeID) : nullptr;
        if (!now) continue;
        now->Price = old->Price;
        now->Manufacture = old->Manufacture;
        now->BpoME = old->BpoME;
        now->Category = old->Category;
        now->Subcategory = old->Subcategory;
        now->Group = old->Group;
        carried.insert(now->TypeID);
    }
    for (const QByteArray& record : previous.KeptUserRecords) {
        const RecordView view(record);
        CatalogueItem* now = core.FindItem(CatalogueItem::UserRecordTypeID(view));
        // insert().second is false for an item already carried or a duplicate record, and that
        // record is then skipped.
        if (!now || !carried.insert(now->TypeID).second) continue;
        ReadRecord(view, CatalogueItem::UserLayout, *now);
        const ItemPlaceIDs place = CatalogueItem::UserRecordPlace(view);
        now->Category = core.FindCategory(place.CategoryID);
        now->Subcategory = core.FindSubcategory(place.SubcategoryID);
        now->Group = core.FindGroup(place.GroupID);
    }
    // Decryptors whose type ID was not in the old catalogue keep the price the new catalogue gives
    // them.
    for (const auto& d : core.DecryptorCatalogue().Decryptors) {
        const auto price = decryptorPrices.find(d->TypeID);
        if (price != decryptorPrices.end()) d->Price = price->second;
    }
}

}  // namespace

void SdeImport::Build() {
    // The run is moved out, so End's reset does nothing from here on; the reading lives on until
    // the release thread.
    std::unique_ptr<SdeImportRun> run = std::move(run_);
    // Owned by a unique_ptr, so the builder's reference stays valid after the pointer is moved
    // into the release thread.
    auto data = std::make_unique<const SdeData>(run->Reading->TakeData());
    CatalogueBuilder builder(*data);
    // Plan is the only step that throws; at this point nothing in the core has changed.
    try {
        builder.Plan();
    } catch (const BuildFault& fault) {
        End(SdeImportStatus::Failed, fault.Text + QLatin1Char('.') + kNothingChanged);
        return;
    }
    SdeImportCounts counts;
    std::vector<std::unique_ptr<CatalogueItem>> items = builder.Items(counts);
    if (counts.T1Items == 0) {
        End(SdeImportStatus::Failed,
            QStringLiteral("blueprints.jsonl: no published blueprint has an invention.") +
                kNothingChanged);
        return;
    }
    DecryptorSet decryptors = builder.Decryptors();
    TodayCatalogue today;
    builder.FillToday(today);
    counts.BuildNumber = data->BuildNumber;
    counts.DecryptorFamilies = static_cast<int>(decryptors.Types.size());
    counts.Decryptors = static_cast<int>(decryptors.Decryptors.size());
    counts.Skills = builder.SkillCount();
    counts.SolarSystems = static_cast<int>(today.SolarSystems.size());
    counts.Missing = run->Reading->Missing();

    // From here, previous must either go back through RestoreItems or be dropped through
    // DiscardItems after its data is carried.
    ItemsSnapshot previous = core_.TakeItems();
    for (auto& item : items) core_.AddItem(item);
    const std::vector<std::int32_t> userItems = ItemsWithUserData(previous);
    const auto kept = std::count_if(userItems.begin(), userItems.end(),
                                    [&](std::int32_t id) { return core_.FindItem(id) != nullptr; });
    const int had = static_cast<int>(userItems.size());
    // Asks or refuses when fewer than half are kept: with 10 such items, 4 kept gives 8 < 10 and
    // triggers the check, while 5 kept gives 10 < 10, which does not. Allow skips the check.
    if (kept * 2 < had && overwrite_ != LargeDrop::Allow) {
        const QString text = QStringLiteral("The import keeps only ") + QString::number(kept) +
                             QStringLiteral(" of the ") + QString::number(had) +
                             QStringLiteral(" items you have given a price or a place.");
        // Under Refuse this is always false, and the message box is never shown.
        const bool replace =
            overwrite_ == LargeDrop::Ask &&
            core_.Msg().show(MessageKind::Warning,
                             text + QStringLiteral("\n\nReplace the catalogue all the same?"),
                             {MessageButton::Yes, MessageButton::No},
                             MessageButton::No) == MessageButton::Yes;
        if (!replace) {
            core_.RestoreItems(std::move(previous));
            // Empty after the user's own answer; under Refuse the reason is reported through End.
            End(SdeImportStatus::Refused,
                overwrite_ == LargeDrop::Ask
                    ? QString()
                    : text + QStringLiteral(" Nothing was imported; --force replaces it all the "
                                            "same."));
            return;
        }
    }

    // From here on the folder's catalogue is replaced.
    emit catalogueReplacing();
    // Cleared after catalogueReplacing and before the old items are discarded.
    core_.ShoppingList().Clear();
    core_.Results().ClearAll();
    // The prices are saved by type ID before the decryptor catalogue is replaced, so CarryUserData
    // can restore them.
    std::unordered_map<std::int32_t, double> decryptorPrices;
    for (const auto& d : core_.DecryptorCatalogue().Decryptors)
        decryptorPrices[d->TypeID] = d->Price;
    core_.DecryptorCatalogue() = std::move(decryptors);
    core_.LinkItems(false);
    CarryUserData(core_, previous, decryptorPrices);
    core_.RebuildT1List();
    // A folder with any node keeps its tree; only a folder with no tree gets one built from the
    // market groups.
    const bool hasTree =
        core_.CategoryCount() > 0 || core_.SubcategoryCount() > 0 || core_.GroupCount() > 0;
    if (!hasTree) BuildTree(core_, builder, counts);
    // What was read is freed on a thread of its own while the files are written.
    std::jthread release([read = std::move(data), reading = std::move(run->Reading)]() mutable {
        read.reset();
        reading.reset();
    });
    // Dropped only after CarryUserData has read the old items and kept records.
    core_.DiscardItems(std::move(previous));

    const QString& root = core_.Root();
    Messages& messages = core_.Msg();
    const Vexilon& core = core_;
    // The lambdas produce the bytes at the moment each file is written.
    std::vector<DataFileContent> files{
        {&DataFiles::NewItems, [&core] { return core.ItemsFileBytes(); }},
        {&DataFiles::Decryptors, [&core] { return core.DecryptorCatalogue().SaveToBytes(); }}};
    if (!core.UserItemsUnread())
        files.push_back({&DataFiles::UserItems, [&core] { return core.UserItemsFileBytes(); }});
    // written stays false once any write fails, and each later write is chained on it.
    bool written = WriteDataFiles(root, files, messages);
    if (!hasTree) {
        core_.SaveOrganisation();
        // A new tree is shown whole, as a new folder's is.
        if (!QFileInfo::exists(DataFilePath(root, DataFiles::Filter))) {
            ItemFilter filter;
            filter.SelectEverything(core_);
            // Saving the filter first means it is still attempted after an earlier failure.
            written = filter.SaveFilter(core_, messages) && written;
        }
    }
    // Last: the file that makes the folder one of today's game.
    written = written && today.Save(root, messages);
    // Choosing today's rules puts today's default formula in place of the 2011 one.
    const bool formulaWas2011 = core_.Settings().Success->GetFormula() == DefaultFormula();
    core_.ChooseRules();
    // A folder made by the import has none of the files a start reads besides the
    // catalogue: write those it lacks, so that its first start shows no missing file.
    const auto missing = [&](const DataFile& file) {
        return !QFileInfo::exists(DataFilePath(root, file));
    };
    // Settings are saved when the formula was the 2011 default, so today's default is stored, or
    // when the file is missing.
    if (written && (formulaWas2011 || missing(DataFiles::Settings)))
        written = core_.Settings().SaveToFile();
    if (written && missing(DataFiles::Locations)) written = core_.Locations().save(root, messages);
    if (written && missing(DataFiles::Regions)) written = core_.Regions().save(root, messages);
    if (written && missing(DataFiles::ShoppingList))
        written = core_.ShoppingList().Save(root, messages);
    if (written && missing(DataFiles::InventionResults)) written = core_.Results().SaveToFile();
    // Joined before returning, so the memory is freed before finished() is emitted.
    release.join();
    // The counts are kept even on failure, so they show how far the import got.
    counts_ = counts;
    if (!written) {
        // Empty message: the writers have already reported their own faults through messages.
        End(SdeImportStatus::Failed, QString());
        return;
    }
    QString done = QStringLiteral(
                       "Imported static data build %1: %2 Tech 1 items, %3 Tech 2 items, %4 "
                       "other items, %5 decryptors, %6 skills and %7 solar systems.")
                       .arg(counts.BuildNumber)
                       .arg(counts.T1Items)
                       .arg(counts.T2Items)
                       .arg(counts.OtherItems)
                       .arg(counts.Decryptors)
                       .arg(counts.Skills)
                       .arg(counts.SolarSystems);
    // The missing-files note follows the summary, separated by a space.
    if (!counts.Missing.isEmpty()) done += QLatin1Char(' ') + MissingFilesNote(counts.Missing);
    End(SdeImportStatus::Done, done);
}
