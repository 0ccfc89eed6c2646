/*
 * Keeps the shopping list as three lists of owned entries (jobs, materials to buy and materials to
 * manufacture), each paired with a list of entries whose item or decryptor could not be found.
 * Loading reads 40-byte records into the list their List index names. Link then resolves the type
 * IDs and moves unresolved entries aside. Saving writes each list followed by its unresolved
 * entries, with List rewritten to the list's position. Adding or removing a job rebuilds the buy
 * and manufacture lists from the manufacturing jobs, expanding built materials recursively and
 * merging matching entries.
 */
#include "core/ShoppingListStore.h"

#include <algorithm>
#include <limits>

#include "calc/RuleSet.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

namespace {
// user/Shoppinglist.dat: version 0.41, then records of 40 bytes to the end.
constexpr RecordField<ShoppingEntry> kShoppingFields[] = {
    Reference<&ShoppingEntry::Decryptor, &ShoppingEntry::DecryptorTypeID, &DecryptorItem::TypeID>(
        0),
    Reference<&ShoppingEntry::Item, &ShoppingEntry::ItemTypeID, &CatalogueItem::TypeID>(4),
    Field<&ShoppingEntry::Amount>(8),
    Field<&ShoppingEntry::ShopType>(12),
    Field<&ShoppingEntry::ME>(16),
    Field<&ShoppingEntry::MaterialFactor>(24),
    Field<&ShoppingEntry::List>(32),
};
// A record is 40 bytes: the decryptor type ID at 0, the item type ID at 4, the amount, the shop
// type, ME, the material factor at 24 and the list index at 32.
constexpr RecordLayout<ShoppingEntry> kShoppingLayout{40, kShoppingFields};
static_assert(!LayoutFault(kShoppingLayout));

// The version read from the file is compared as 41, while saving writes it as the double 0.41.
constexpr int kVersion = 41;
constexpr double kFileVersion = 0.41;

// Amounts are whole numbers of the file's width; sums of huge plans stop at its limit
// instead of turning negative.
std::int32_t ClampedAmount(std::int64_t value) {
    // Example: two amounts of 2 000 000 000 sum to 4 000 000 000 in 64 bits and are clamped to 2
    // 147 483 647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

ShoppingEntry* ShoppingListStore::At(const List& list, int index) {
    // An index out of range gives null.
    return (index >= 0 && index < static_cast<int>(list.size())) ? list[index].get() : nullptr;
}

// --- file ----------------------------------------------------------------------------

void ShoppingListStore::Load(const QString& root, Messages& messages) {
    QByteArray content;
    // A file that cannot be read leaves the lists as they are.
    if (!ReadDataFile(root, DataFiles::ShoppingList, messages, &content)) return;
    RecordReader reader(content);
    // Only version 41 is accepted; the records start where the reader stopped after the version.
    if (ReadVersion(reader, DataFiles::ShoppingList, messages, {kVersion}) != kVersion) return;
    LoadFromBytes(content.mid(reader.pos()), messages);
}

bool ShoppingListStore::LoadFromBytes(const QByteArray& records, Messages& messages) {
    RecordReader reader(records);
    return ReadRecordsToEnd(
        reader, kShoppingLayout.Size, DataFiles::ShoppingList,
        ReadErrorMessage(DataFiles::ShoppingList, QStringLiteral("invalid item")), messages,
        [this](const RecordView& view) {
            auto entry = std::make_unique<ShoppingEntry>();
            ReadRecord(view, kShoppingLayout, *entry);
            List* lists[] = {&jobs_, &buy_, &manufacture_};
            // An entry whose list index is not 0, 1 or 2 is dropped, so it is neither listed nor
            // written back.
            if (entry->List >= std::size(lists)) return;
            lists[entry->List]->push_back(std::move(entry));
        });
}

void ShoppingListStore::Link(const ItemLookup& findItem, const DecryptorLookup& findDecryptor) {
    List* lists[] = {&jobs_, &buy_, &manufacture_};
    for (std::size_t n = 0; n < std::size(lists); ++n) {
        List resolved;
        // Only entries in the three lists are tried; entries already kept stay kept.
        for (auto& entry : *lists[n]) {
            entry->Item = findItem(entry->ItemTypeID);
            entry->Decryptor =
                entry->DecryptorTypeID == -1 ? nullptr : findDecryptor(entry->DecryptorTypeID);
            // An entry counts as resolved when its item is found and, if it names a decryptor,
            // that decryptor is found too; the others move, in their order, to the kept list of
            // the same index.
            const bool found =
                entry->Item && (entry->DecryptorTypeID == -1 || entry->Decryptor != nullptr);
            (found ? resolved : kept_[n]).push_back(std::move(entry));
        }
        *lists[n] = std::move(resolved);
    }
}

bool ShoppingListStore::HasKeptEntries() const {
    return std::any_of(kept_.begin(), kept_.end(), [](const List& l) { return !l.empty(); });
}

QByteArray ShoppingListStore::FileBytes() const {
    QByteArray bytes = EncodeDouble(kFileVersion);
    const List* lists[] = {&jobs_, &buy_, &manufacture_};
    for (std::uint8_t n = 0; n < std::size(lists); ++n) {
        // Each list is written with its kept entries after it, so kept entries return to the same
        // list on the next load.
        for (const List* list : {lists[n], &kept_[n]}) {
            for (const auto& e : *list) {
                ShoppingEntry record = *e;
                // List is set from the position so each record matches the list it is written
                // from.
                record.List = n;
                bytes += RecordBytes(kShoppingLayout, record);
            }
        }
    }
    return bytes;
}

bool ShoppingListStore::Save(const QString& root, Messages& messages) const {
    return WriteDataFile(root, DataFiles::ShoppingList, FileBytes(), messages);
}

// --- jobs ----------------------------------------------------------------------------

void ShoppingListStore::AddJob(std::unique_ptr<ShoppingEntry> entry) {
    // A null entry is ignored.
    if (!entry) return;
    jobs_.push_back(std::move(entry));
    // A job matching an existing one is merged with it into a single job at the end of the list,
    // so pointers to either earlier job no longer name a listed job.
    MergeDuplicates(jobs_);
    RebuildMaterials();
}

void ShoppingListStore::RemoveJob(ShoppingEntry* entry) {
    // Jobs are found by pointer; a pointer not in the list changes nothing.
    const auto it = std::find_if(jobs_.begin(), jobs_.end(),
                                 [entry](const auto& job) { return job.get() == entry; });
    if (it == jobs_.end()) return;
    jobs_.erase(it);
    RebuildMaterials();
}

void ShoppingListStore::Clear() {
    jobs_.clear();
    buy_.clear();
    manufacture_.clear();
    // Kept entries are cleared too, so a save after this writes only the version.
    for (List& list : kept_) list.clear();
}

void ShoppingListStore::RebuildMaterials() {
    // Merged jobs keep the larger ME and factor: their materials are the merged job's, not
    // the sum of what the jobs would have needed apart, which no removal could take back.
    buy_.clear();
    manufacture_.clear();
    for (const auto& job : jobs_) {
        // Only manufacturing jobs contribute materials.
        if (job->ShopType != stManufacturing) continue;
        AddMaterials(*job, true);
        // Merged after each job, so the lists hold no matching pairs as they grow.
        MergeDuplicates(buy_);
        MergeDuplicates(manufacture_);
    }
}

bool ShoppingListStore::BuiltByUser(const CatalogueItem& material) {
    // A material goes to the manufacture list only when its Manufacture flag is set and it is
    // buildable; otherwise it is bought.
    return material.Manufacture && material.IsBuildable();
}

void ShoppingListStore::SetRules(const RuleSet* rules) {
    rules_ = rules;
}

std::vector<ShoppingEntry> ShoppingListStore::Materials(const ShoppingEntry& parent,
                                                        std::int64_t runs) const {
    std::vector<ShoppingEntry> materials;
    if (!parent.Item) return materials;
    // With a rule set the rules list the materials; without one, the item's own requirement list
    // for manufacturing is used.
    const ItemRequirementList list =
        rules_ ? rules_->ListedBuildMaterials(*parent.Item, runs, parent.ME, parent.MaterialFactor)
               : parent.Item->BuildRequirementList(runs, parent.ME, parent.MaterialFactor,
                                                   acManufacturing);
    for (const ItemRequirement& r : list) {
        ShoppingEntry m;
        m.Item = r.Item;
        m.ItemTypeID = r.Item->TypeID;
        m.Amount = ClampedAmount(r.Quantity);
        m.ShopType = stManufacturing;
        // Each material is costed with its own blueprint ME but takes the parent's material
        // factor.
        m.ME = r.Item->BpoME;
        m.MaterialFactor = parent.MaterialFactor;
        materials.push_back(m);
    }
    return materials;
}

void ShoppingListStore::AddMaterials(const ShoppingEntry& parent, bool isJob) {
    // A job's Amount counts runs. A material's Amount counts units, which the rules turn into
    // runs; without rules or an item, the amount itself is used as runs.
    const std::int64_t runs = isJob || !rules_ || !parent.Item
                                  ? parent.Amount
                                  : rules_->RunsForUnits(*parent.Item, parent.Amount);
    for (const ShoppingEntry& m : Materials(parent, runs)) {
        auto entry = std::make_unique<ShoppingEntry>(m);
        if (BuiltByUser(*m.Item)) {
            // Built materials expand their own materials first, so a component's materials enter
            // the lists before the component itself.
            AddMaterials(*entry, false);
            manufacture_.push_back(std::move(entry));
        } else {
            buy_.push_back(std::move(entry));
        }
    }
}

void ShoppingListStore::MergeDuplicates(List& list) {
    std::size_t p = 0;
    while (p < list.size()) {
        // Matches decides which later entry is a twin of the entry at p.
        const auto twin =
            std::find_if(list.begin() + static_cast<std::ptrdiff_t>(p) + 1, list.end(),
                         [&](const auto& other) { return other->Matches(*list[p]); });
        if (twin == list.end()) {
            ++p;
            continue;
        }
        const ShoppingEntry& a = *list[p];
        const ShoppingEntry& b = **twin;
        auto merged = std::make_unique<ShoppingEntry>(a);
        // The merged entry keeps the first entry's other fields, with the summed amount clamped
        // and the larger ME and material factor.
        merged->Amount = ClampedAmount(static_cast<std::int64_t>(a.Amount) + b.Amount);
        merged->ME = std::max(a.ME, b.ME);
        merged->MaterialFactor = std::max(a.MaterialFactor, b.MaterialFactor);
        // The twin lies after p, so erasing it first leaves index p valid for the second erase.
        list.erase(twin);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(p));
        // The merged entry goes to the end and p is not advanced, so the entry now at p is checked
        // next. Example: X 5, Y 1, X 3 becomes Y 1, X 8.
        list.push_back(std::move(merged));
    }
}
