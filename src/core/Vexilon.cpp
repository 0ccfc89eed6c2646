/*
 * Loads a working folder into one object at construction and writes it back on save: settings and
 * rules, shopping list, locations, regions, decryptors, the category/subcategory/group tree, the
 * item table, and then the user records and results. The load order matters. User item records
 * resolve decryptor prices and tree places by ID, so decryptors and the tree load before items,
 * and the shopping list and results look items up, so they load last. Anything a load cannot place
 * (nodes without a parent, records of unknown items or places, extra decryptor prices) is kept as
 * read and appended after the regular records when a file is rebuilt. Items are owned by
 * ownedItems_, while the hash table and the Tech 1 list hold only raw pointers to them.
 */
#include "core/Vexilon.h"

#include <QSet>
#include <algorithm>

#include "calc/Rules2011.h"
#include "calc/RulesToday.h"
#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

namespace {
// Capacity asked of every item table this core creates, both at construction and in TakeItems.
constexpr std::int32_t kRequestedTableSize = 2000;

// The item's user record, with the place IDs as read while the item is where loading put it.
QByteArray UserRecordOf(const CatalogueItem& item, const KeptPlaceMap& keptPlaces) {
    // Only items whose place was partly unresolved at load have an entry; every other item writes
    // its current place.
    const auto it = keptPlaces.find(item.TypeID);
    if (it != keptPlaces.end()) {
        const KeptPlace& kept = it->second;
        // The as-read IDs are reused only while the item still points at exactly the nodes loading
        // found. Moving it anywhere writes its new place instead.
        if (item.Category == kept.Category && item.Subcategory == kept.Subcategory &&
            item.Group == kept.Group)
            return item.UserRecordBytes(&kept.AsRead);
    }
    return item.UserRecordBytes();
}

template <typename T>
T* at(const std::vector<std::unique_ptr<T>>& list, int index) {
    // Any index outside 0..size-1, negative ones included, gives nullptr rather than throwing.
    return (index >= 0 && index < static_cast<int>(list.size())) ? list[index].get() : nullptr;
}

template <typename T>
T* findLastById(const std::vector<std::unique_ptr<T>>& list, std::int32_t id) {
    // Scans from the back, so when two nodes share an ID, the one added or loaded later wins.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->ID == id) return it->get();
    return nullptr;
}

template <typename T>
std::int32_t nextId(const std::vector<std::unique_ptr<T>>& list) {
    // One past the ID of the last node in list order, not the largest ID. For example, IDs 0, 1
    // and 4 give 5, and an empty list gives 0.
    return list.empty() ? 0 : list.back()->ID + 1;
}

// Above every ID of the nodes kept without their parent: a new node taking one of them
// would share it with the kept node once the parent is back.
template <typename T>
std::int32_t nextKeptId(const std::vector<T>& kept) {
    std::int32_t next = 0;
    // For example, kept IDs 3 and 9 give 10, and an empty kept list gives 0.
    for (const T& node : kept) next = std::max(next, node.ID + 1);
    return next;
}

// The file of one level of the tree: the nodes in the tree, then those kept without
// their parent.
template <typename T>
QByteArray NodesFileBytes(const std::vector<std::unique_ptr<T>>& nodes,
                          const std::vector<T>& kept) {
    QByteArray bytes;
    // Every record has the fixed size T::Layout.Size, so the final size is known up front.
    bytes.reserve(T::Layout.Size * static_cast<qsizetype>(nodes.size() + kept.size()));
    for (const auto& node : nodes) bytes += RecordBytes(T::Layout, *node);
    // Kept nodes go after the tree's nodes, so their records survive a save unchanged.
    for (const T& node : kept) bytes += RecordBytes(T::Layout, node);
    return bytes;
}

// Removes the node from its flat list; false when it was not there. The node is
// handed back so the caller frees it last.
template <typename T>
std::unique_ptr<T> takeFromList(std::vector<std::unique_ptr<T>>& list, T* node) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Compared by address, so only the exact object passed in is taken.
        if (it->get() == node) {
            std::unique_ptr<T> owned = std::move(*it);
            // The unique_ptr is moved out before erase, so the node stays alive while the caller
            // unlinks it.
            list.erase(it);
            return owned;
        }
    }
    return nullptr;
}
}  // namespace

Vexilon::Vexilon(const Platform& platform, const QString& root) : platform_(platform), root_(root) {
    // The constructor steps run in dependency order. Settings come before ChooseRules, because the
    // rules read them. Decryptors and the tree come before LoadItems, because user records resolve
    // prices and places through them. Items come before LinkShoppingList and LoadResults, which
    // look items up by type ID.
    Messages& messages = Msg();
    settings_ = std::make_unique<UserSettings>(platform_, root_);
    ChooseRules();
    shoppingList_ = std::make_unique<ShoppingListStore>();
    // ChooseRules ran before the store existed and skipped its SetRules call, so the rules are
    // handed over here.
    shoppingList_->SetRules(rules_.get());
    shoppingList_->Load(root_, messages);
    locations_ = std::make_unique<ProductionLocationList>();
    locations_->load(root_, messages);
    regions_ = std::make_unique<RegionList>();
    regions_->load(root_, messages);
    LoadDecryptors();
    LoadOrganisation();
    // The table must exist before LoadItems, which inserts into it, and before any FindItem call.
    itemTable_ = std::make_unique<HashTable>(kRequestedTableSize, true);
    LoadItems();
    LinkShoppingList();
    results_ = std::make_unique<ResultsLog>(platform_, root_);
    LoadResults();
}

Vexilon::~Vexilon() {
    // Items refer to tree nodes and to each other; drop the references before the
    // owners go, in the order the lists were created.
    t1Items_.clear();
    // The table refers to items owned by ownedItems_, so the table goes before the items it points
    // at.
    itemTable_.reset();
    ownedItems_.clear();
}

InventionCalculation Vexilon::NewInvention(CatalogueItem* t1Item) {
    // The decryptor lookup captures this core, so the returned calculation must not outlive it.
    return InventionCalculation(t1Item, *rules_,
                                [this](std::int32_t typeId) { return FindDecryptor(typeId); });
}

void Vexilon::ChooseRules() {
    // Nothing else in the folder decides the game; only the presence of today's catalogue does.
    if (TodayCatalogue::PresentIn(root_)) {
        today_.Load(root_, Msg());
        // todaySettings_ is created with the object, so it can be loaded here before anything else
        // touches it.
        todaySettings_->Load(root_, Msg());
        adjustedPrices_.Load(root_, Msg());
        rules_ = std::make_unique<RulesToday>(*settings_, today_, *todaySettings_, adjustedPrices_);
        // The 2011 default formula reads meta levels and weighs skills as the game no longer
        // does: a folder of today's game that still has it starts from today's default.
        ChanceFormula& formula = *settings_->Success;
        if (formula.GetFormula() == DefaultFormula())
            formula.SetFormula(rules_->DefaultFormula(), false);
    } else {
        // Clearing matters on a call after an import: a folder that no longer holds today's
        // catalogue must not keep its old data.
        today_.Clear();
        adjustedPrices_.Clear();
        rules_ = std::make_unique<Rules2011>(*settings_);
    }
    // The store is null only during construction, and the constructor hands it the rules right
    // after.
    if (shoppingList_) shoppingList_->SetRules(rules_.get());
}

Messages& Vexilon::Msg() const {
    return *platform_.messages;
}

bool Vexilon::Save() {
    // Shut-down order: results, settings, shopping list, locations and regions, items.
    // A file that fails does not stop the next one.
    const bool resultsSaved = results_->SaveToFile();
    const bool settingsSaved = settings_->SaveToFile();
    // For a 2011 folder the today settings are not written and count as saved.
    const bool todaySaved = Game() != GameCode::Today || todaySettings_->Save(root_, Msg());
    const bool shoppingSaved = shoppingList_->Save(root_, Msg());
    // SaveCatalogue also writes the user items, so the user file is written in either branch.
    const bool restSaved = MaintenanceMode ? SaveCatalogue() : SaveUserItems();
    return resultsSaved && settingsSaved && todaySaved && shoppingSaved && restSaved;
}

bool Vexilon::SaveCatalogue() {
    Messages& messages = Msg();
    bool written = locations_->save(root_, messages);
    // Putting the call before && keeps a failed earlier write from skipping this one.
    written = regions_->save(root_, messages) && written;
    written = WriteDataFile(root_, DataFiles::NewItems, ItemsFileBytes(), messages) && written;
    // SaveUserItems is evaluated first, so it runs whatever happened to the catalogue files.
    return SaveUserItems() && written;
}

bool Vexilon::SaveSettings() {
    const bool settingsSaved = settings_->SaveToFile();
    // settingsSaved is computed first, so Settings.dat is written even when the today settings
    // fail.
    return (Game() != GameCode::Today || todaySettings_->Save(root_, Msg())) && settingsSaved;
}

bool Vexilon::SaveUserItems() {
    // Reports success without writing, so a user file that was never read is not replaced by one
    // missing its records.
    if (userItemsUnread_) return true;
    return WriteDataFile(root_, DataFiles::UserItems, UserItemsFileBytes(), Msg());
}

void Vexilon::LinkShoppingList() {
    // Both lookups go through this core at call time, so the store resolves entries against
    // whatever catalogue is present then.
    shoppingList_->Link([this](std::int32_t typeId) { return FindItem(typeId); },
                        [this](std::int32_t typeId) { return FindDecryptor(typeId); });
    // Only when linking left entries it could not resolve is the freshly generated file registered
    // with KeepAsReadWhileUnchanged. The results and organisation loads follow the same pattern.
    if (shoppingList_->HasKeptEntries())
        KeepAsReadWhileUnchanged(root_, DataFiles::ShoppingList, shoppingList_->FileBytes());
}

void Vexilon::LoadResults() {
    QByteArray content;
    if (!ReadDataFile(root_, DataFiles::InventionResults, Msg(), &content)) return;
    RecordReader reader(content);
    // Only version 41 is accepted; any other version leaves the results store empty.
    if (ReadVersion(reader, DataFiles::InventionResults, Msg(), {41}) != 41) return;
    results_->LoadFromStream(reader, *this);
    // Results that could not be tied to the loaded catalogue trigger the same keep-as-read
    // registration as the shopping list.
    if (results_->HasKeptResults())
        KeepAsReadWhileUnchanged(root_, DataFiles::InventionResults, results_->SaveToBytes());
}

// --- decryptors ----------------------------------------------------------------------

void Vexilon::LoadDecryptors() {
    decryptors_.Load(root_, Msg());
}

DecryptorFamily* Vexilon::GetDecryptorType(int index) const {
    return at(decryptors_.Types, index);
}

DecryptorFamily* Vexilon::FindDecryptorType(std::int32_t id) const {
    for (const auto& t : decryptors_.Types)
        if (t->ID == id) return t.get();
    return nullptr;
}

int Vexilon::RaceDecryptorCount(RaceCode race) const {
    // Races above raMinmatar have no slot in RaceCounts and count as having no decryptors.
    return race <= raMinmatar ? decryptors_.RaceCounts[race] : 0;
}

DecryptorItem* Vexilon::GetRaceDecryptor(RaceCode race, int n) const {
    // Returns the n-th decryptor of the race in list order. For example, n = 1 gives the second
    // one of that race, and nullptr when the race has fewer.
    if (race > raMinmatar || n < 0) return nullptr;
    for (const auto& d : decryptors_.Decryptors) {
        if (d->Race != race) continue;
        if (n == 0) return d.get();
        --n;
    }
    return nullptr;
}

std::vector<DecryptorItem*> Vexilon::UsableDecryptors(RaceCode race) const {
    // A blank Tech 1 item carrying only the race, so the rules can be asked without a real item.
    CatalogueItem ofRace(QString(), 0, itT1Item);
    ofRace.InventionRace = race;
    return rules_->UsableDecryptors(ofRace, decryptors_);
}

std::vector<DecryptorItem*> Vexilon::ListedDecryptors() const {
    // When the rules do not tell races apart, the list is the one for raNone.
    if (!rules_->DecryptorsByRace()) return UsableDecryptors(raNone);
    std::vector<DecryptorItem*> listed;
    // The race order fixed here is the order the price lists show.
    for (RaceCode race : {raAmarr, raCaldari, raGallente, raMinmatar}) {
        const std::vector<DecryptorItem*> ofRace = UsableDecryptors(race);
        listed.insert(listed.end(), ofRace.begin(), ofRace.end());
    }
    return listed;
}

DecryptorItem* Vexilon::FindDecryptor(std::int32_t typeId) const {
    for (const auto& d : decryptors_.Decryptors)
        if (d->TypeID == typeId) return d.get();
    return nullptr;
}

DecryptorItem* Vexilon::GetDecryptor(int index) const {
    return at(decryptors_.Decryptors, index);
}

// --- organisation tree ---------------------------------------------------------------

ItemCategory* Vexilon::AddCategory(const QString& name) {
    // Categories have no kept list, so their next ID depends only on the loaded ones.
    categories_.push_back(std::make_unique<ItemCategory>(name, nextId(categories_)));
    return categories_.back().get();
}

ItemCategory* Vexilon::GetCategory(int index) const {
    return at(categories_, index);
}
ItemCategory* Vexilon::FindCategory(std::int32_t id) const {
    return findLastById(categories_, id);
}

ItemSubcategory* Vexilon::AddSubcategory(const QString& name, ItemCategory* category) {
    // Taking the larger value keeps new IDs clear of kept nodes. For example, loaded IDs ending at
    // 4 give 5, but a kept subcategory with ID 7 raises it to 8.
    const std::int32_t id = std::max(nextId(subcategories_), nextKeptId(keptSubcategories_));
    subcategories_.push_back(std::make_unique<ItemSubcategory>(name, category, id));
    return subcategories_.back().get();
}

ItemSubcategory* Vexilon::GetSubcategory(int index) const {
    return at(subcategories_, index);
}
ItemSubcategory* Vexilon::FindSubcategory(std::int32_t id) const {
    return findLastById(subcategories_, id);
}

ItemGroup* Vexilon::AddGroup(const QString& name, ItemSubcategory* subcategory) {
    // Same rule as AddSubcategory, against the kept groups.
    const std::int32_t id = std::max(nextId(groups_), nextKeptId(keptGroups_));
    groups_.push_back(std::make_unique<ItemGroup>(name, subcategory, id));
    return groups_.back().get();
}

ItemGroup* Vexilon::GetGroup(int index) const {
    return at(groups_, index);
}
ItemGroup* Vexilon::FindGroup(std::int32_t id) const {
    return findLastById(groups_, id);
}

void Vexilon::UnlinkItemsWhere(const std::function<bool(const CatalogueItem&)>& placedThere) {
    // All three links are cleared, not only the matching level, so an item is never left at a
    // group whose subcategory or category it no longer has.
    auto clear = [](CatalogueItem& item) {
        item.Category = nullptr;
        item.Subcategory = nullptr;
        item.Group = nullptr;
    };
    // Only Tech 1 items are tested. Items reached through their yields lose their place together
    // with the Tech 1 item that yields them.
    for (CatalogueItem* item : t1Items_) {
        if (!placedThere(*item)) continue;
        clear(*item);
        for (const auto& y : item->Yields)
            if (y->Item) clear(*y->Item);
    }
}

bool Vexilon::DeleteGroup(ItemGroup* group) {
    if (!group) return false;
    // owned holds the group until this function returns, so the pointer stays valid through the
    // calls below.
    std::unique_ptr<ItemGroup> owned = takeFromList(groups_, group);
    if (group->Subcategory) group->Subcategory->RemoveGroup(group);
    UnlinkItemsWhere([group](const CatalogueItem& i) { return i.Group == group; });
    // False when the group was not in groups_; it is still taken out of its subcategory and items
    // are still unlinked from it.
    return owned != nullptr;
}

bool Vexilon::DeleteSubcategory(ItemSubcategory* subcategory) {
    if (!subcategory) return false;
    std::unique_ptr<ItemSubcategory> owned = takeFromList(subcategories_, subcategory);
    bool result = owned != nullptr;
    // Groups are deleted from the back. The loop relies on each DeleteGroup's RemoveGroup call
    // taking the group out of Groups, and it stops at the first failure.
    while (result && !subcategory->Groups.empty()) {
        ItemGroup* last = subcategory->Groups.back();
        result = DeleteGroup(last);
        if (!result) break;
    }
    if (subcategory->Category) subcategory->Category->RemoveSubcategory(subcategory);
    // Runs after the groups are gone, so items placed at this subcategory but in none of its
    // groups are unlinked too.
    UnlinkItemsWhere(
        [subcategory](const CatalogueItem& i) { return i.Subcategory == subcategory; });
    return result;
}

bool Vexilon::DeleteCategory(ItemCategory* category) {
    if (!category) return false;
    std::unique_ptr<ItemCategory> owned = takeFromList(categories_, category);
    bool result = owned != nullptr;
    // Subcategories are deleted from the back; each one deletes its own groups first.
    while (result && !category->Subcategories.empty()) {
        ItemSubcategory* last = category->Subcategories.back();
        result = DeleteSubcategory(last);
        if (!result) break;
    }
    UnlinkItemsWhere([category](const CatalogueItem& i) { return i.Category == category; });
    return result;
}

void Vexilon::LoadOrganisation() {
    Messages& messages = Msg();
    // Everything is cleared first, so a repeated call does not append to the previous tree.
    categories_.clear();
    subcategories_.clear();
    groups_.clear();
    keptSubcategories_.clear();
    keptGroups_.clear();
    // Reads one of the three files record by record; a missing file leaves its level empty.
    auto load = [&](const DataFile& file, int size, const QString& cutMessage,
                    const std::function<void(const RecordView&)>& onRecord) {
        QByteArray content;
        // A missing or unreadable file simply leaves that level empty; the callbacks below never
        // run for it.
        if (!ReadDataFile(root_, file, messages, &content)) return;
        RecordReader reader(content);
        ReadRecordsToEnd(reader, size, file, cutMessage, messages, onRecord);
    };
    // Categories are read first, because each subcategory looks for its parent among the
    // categories already loaded.
    load(DataFiles::Categories, ItemCategory::Layout.Size, QStringLiteral("Error loading Category"),
         [this](const RecordView& view) {
             auto category = std::make_unique<ItemCategory>();
             ReadRecord(view, ItemCategory::Layout, *category);
             categories_.push_back(std::move(category));
         });
    // For example, if the category file is missing, every subcategory lands in keptSubcategories_.
    load(DataFiles::Subcategories, ItemSubcategory::Layout.Size,
         QStringLiteral("Error loading Subcategory"), [this](const RecordView& view) {
             ItemSubcategory node = FromRecord(view, ItemSubcategory::Layout);
             // A subcategory whose category was not loaded has no place in the tree; it is
             // kept for when the category file is whole again.
             if (ItemCategory* parent = FindCategory(node.CategoryID))
                 subcategories_.push_back(
                     std::make_unique<ItemSubcategory>(node.Name, parent, node.ID));
             else
                 keptSubcategories_.push_back(std::move(node));
         });
    // Groups are read last and search only subcategories_. In the example above, with no category
    // file, every group is then kept as well.
    load(DataFiles::Groups, ItemGroup::Layout.Size, QStringLiteral("Error loading Group"),
         [this](const RecordView& view) {
             ItemGroup node = FromRecord(view, ItemGroup::Layout);
             if (ItemSubcategory* parent = FindSubcategory(node.SubcategoryID))
                 groups_.push_back(std::make_unique<ItemGroup>(node.Name, parent, node.ID));
             else
                 keptGroups_.push_back(std::move(node));
         });
    // Registration happens only when something was kept, using the file as it would be written
    // now.
    if (!keptSubcategories_.empty())
        KeepAsReadWhileUnchanged(root_, DataFiles::Subcategories, SubcategoriesFileBytes());
    if (!keptGroups_.empty()) KeepAsReadWhileUnchanged(root_, DataFiles::Groups, GroupsFileBytes());
}

void Vexilon::SaveOrganisation() {
    Messages& messages = Msg();
    QByteArray bytes;
    // Categories have no kept list, so only the tree's nodes are written.
    for (const auto& c : categories_) bytes += RecordBytes(ItemCategory::Layout, *c);
    // The write results are not collected; this method reports nothing to its caller.
    WriteDataFile(root_, DataFiles::Categories, bytes, messages);
    WriteDataFile(root_, DataFiles::Subcategories, SubcategoriesFileBytes(), messages);
    WriteDataFile(root_, DataFiles::Groups, GroupsFileBytes(), messages);
}

QByteArray Vexilon::SubcategoriesFileBytes() const {
    return NodesFileBytes(subcategories_, keptSubcategories_);
}

QByteArray Vexilon::GroupsFileBytes() const {
    return NodesFileBytes(groups_, keptGroups_);
}

// --- items ---------------------------------------------------------------------------

bool Vexilon::AddItem(std::unique_ptr<CatalogueItem>& item) {
    // Insert refuses a TypeID already in the table. The item then stays in the caller's pointer
    // and nothing is kept.
    if (!item || !itemTable_->Insert(item->TypeID, item.get())) return false;
    ownedItems_.push_back(std::move(item));
    return true;
}

CatalogueItem* Vexilon::GetT1Item(int index) const {
    return (index >= 0 && index < T1ItemCount()) ? t1Items_[index] : nullptr;
}

void Vexilon::RebuildT1List() {
    t1Items_.clear();
    // Walks the table in slot order, so the list follows hash order rather than load order.
    // Duplicate Tech 1 items that stayed out of the table are not listed.
    for (std::int32_t i = 0; i < ItemSlotCount(); ++i) {
        CatalogueItem* item = ItemAtSlot(i);
        if (item && item->ItemType == itT1Item) t1Items_.push_back(item);
    }
}

void Vexilon::ClearItems() {
    // Discarding keeps the user records of the cleared items for the next save.
    DiscardItems(TakeItems());
}

ItemsSnapshot Vexilon::TakeItems() {
    // The pieces move out together, so the table, the owners, the Tech 1 list and the kept records
    // stay consistent in the snapshot.
    ItemsSnapshot snapshot{std::move(itemTable_), std::move(ownedItems_), std::move(t1Items_),
                           std::move(keptUserRecords_), std::move(keptPlaces_)};
    // A fresh table keeps FindItem and ItemAtSlot usable on the now-empty core.
    itemTable_ = std::make_unique<HashTable>(kRequestedTableSize, true);
    // The containers are cleared explicitly so the core is empty whatever state a move leaves
    // behind.
    ownedItems_.clear();
    t1Items_.clear();
    keptUserRecords_.clear();
    keptPlaces_.clear();
    return snapshot;
}

void Vexilon::RestoreItems(ItemsSnapshot snapshot) {
    // The pointer holders are replaced before the owners, so the catalogue built in the meantime
    // is freed only after nothing refers to it, mirroring the destructor.
    t1Items_ = std::move(snapshot.T1Items);
    itemTable_ = std::move(snapshot.Table);
    ownedItems_ = std::move(snapshot.Owned);
    keptUserRecords_ = std::move(snapshot.KeptUserRecords);
    keptPlaces_ = std::move(snapshot.KeptPlaces);
}

void Vexilon::DiscardItems(ItemsSnapshot snapshot) {
    // What the user set on the items leaving stays for the save, unless the same items
    // come back.
    for (QByteArray& record : snapshot.KeptUserRecords) keptUserRecords_.push_back(record);
    // Only items in the table are recorded. Duplicate Tech 1 items held only in Owned leave no
    // user record.
    for (std::int32_t slot = 0; slot < snapshot.Table->Capacity(); ++slot)
        if (const CatalogueItem* item = snapshot.Table->SlotValue(slot))
            keptUserRecords_.push_back(UserRecordOf(*item, snapshot.KeptPlaces));
    // Pointer holders are cleared before the owners, as in the destructor.
    snapshot.T1Items.clear();
    snapshot.Table.reset();
    snapshot.Owned.clear();
}

void Vexilon::LoadItems() {
    Messages& messages = Msg();
    QByteArray content;
    // A missing items file leaves the catalogue empty. LinkItems still runs, and all user records
    // then become kept records.
    if (ReadDataFile(root_, DataFiles::NewItems, messages, &content)) {
        RecordReader reader(content);
        // On a refused version, nothing is linked and the user file is neither read nor written
        // later.
        if (ReadVersion(reader, DataFiles::NewItems, messages, {41}) != 41) {
            userItemsUnread_ = true;
            return;
        }
        RecordView view;
        while (!reader.atEnd()) {
            std::unique_ptr<CatalogueItem> item;
            std::int32_t yieldCount = 0;
            std::int32_t requirementCount = 0;
            bool ok = reader.next(CatalogueItem::Layout.Size, &view);
            if (ok) {
                item = CatalogueItem::CreateFromRecord(view, &yieldCount, &requirementCount);
                // The counts must fit in what is left of the file before any is read.
                const qint64 need =
                    (static_cast<qint64>(yieldCount) + static_cast<qint64>(requirementCount)) *
                    ItemAmount::Layout.Size;
                // 64-bit arithmetic keeps the product from overflowing. For example, 2 yields and
                // 3 requirements need 5 ItemAmount records left in the file, and negative counts
                // fail outright.
                ok = yieldCount >= 0 && requirementCount >= 0 && need <= reader.remaining();
            }
            if (!ok) {
                messages.error(LoadFailureText(
                    DataFiles::NewItems,
                    ReadErrorMessage(DataFiles::NewItems, QStringLiteral("invalid item."))));
                // Reading stops at the first bad item; items read before it stay in the catalogue.
                break;
            }
            // A yield belongs to no activity and suffers no waste, whatever its record says.
            for (std::int32_t i = 0; i < yieldCount; ++i) {
                // The check above guaranteed these records fit, so the result of next is not
                // tested.
                reader.next(ItemAmount::Layout.Size, &view);
                auto yield = std::make_unique<ItemAmount>(FromRecord(view, ItemAmount::Layout));
                yield->Activity = acNone;
                yield->SubjectToWaste = false;
                item->AddYield(std::move(yield));
            }
            for (std::int32_t i = 0; i < requirementCount; ++i) {
                reader.next(ItemAmount::Layout.Size, &view);
                item->AddRequirement(
                    std::make_unique<ItemAmount>(FromRecord(view, ItemAmount::Layout)));
            }
            CatalogueItem* raw = item.get();
            const bool isT1 = raw->ItemType == itT1Item;
            // A non-Tech-1 item whose TypeID is already taken is freed at the continue below.
            if (itemTable_->Insert(raw->TypeID, raw)) {
                ownedItems_.push_back(std::move(item));
            } else if (isT1) {
                // A duplicate Tech 1 item stays out of the table but is still listed.
                ownedItems_.push_back(std::move(item));
            } else {
                continue;
            }
            // raw stays valid because ownership moved into ownedItems_, not out of the core.
            if (isT1) t1Items_.push_back(raw);
        }
    }
    LinkItems(true);
}

void Vexilon::LinkItems(bool loadUserItems) {
    // Every item still in the table is linked; duplicates held outside the table are not visited.
    for (std::int32_t slot = 0; slot < ItemSlotCount(); ++slot) {
        CatalogueItem* item = ItemAtSlot(slot);
        if (!item) continue;
        // Linking finds the datacores afresh; after an import the items already hold
        // theirs, which would otherwise count a single datacore twice.
        item->DatacoreSkill1 = item->DatacoreSkill2 = skOther;
        item->DatacoreAmount1 = item->DatacoreAmount2 = 0;
        for (auto it = item->Yields.rbegin(); it != item->Yields.rend(); ++it)
            item->LinkRequirement(**it, FindItem((*it)->TypeID));
        for (auto it = item->Requirements.rbegin(); it != item->Requirements.rend(); ++it)
            item->LinkRequirement(**it, FindItem((*it)->TypeID));
    }
    // User records go through FindItem, so they can only be read once the table is complete.
    if (loadUserItems) LoadUserItems();
}

void Vexilon::LoadUserItems() {
    Messages& messages = Msg();
    // All kept state and the unread flag are reset, so a reload after an import starts fresh.
    keptUserRecords_.clear();
    keptDecryptorPrices_.clear();
    keptPlaces_.clear();
    userItemsUnread_ = false;
    QByteArray content;
    if (!ReadDataFile(root_, DataFiles::UserItems, messages, &content)) return;
    RecordReader reader(content);
    // A missing file or a version other than 41 leaves nothing kept; the next save writes the file
    // from the catalogue alone.
    if (ReadVersion(reader, DataFiles::UserItems, messages, {41}) != 41) return;
    RecordView view;
    // Prices that are not numbers read as 0, reported once when the reading ends.
    bool nonFinite = false;
    // The destructor fires on every exit below, the early error returns included, so the single
    // report is never skipped.
    struct ReportNonFinite {
        const bool& found;
        Messages& messages;
        ~ReportNonFinite() {
            if (found)
                messages.error(
                    LoadFailureText(DataFiles::UserItems, NonFiniteMessage(DataFiles::UserItems)));
        }
    } report{nonFinite, messages};
    // The count is worked out from the content after its first 8 bytes, where the version stands.
    const int priceRecords = DecryptorPriceRecordCount(content.mid(8));
    for (int i = 0; i < priceRecords; ++i) {
        if (!reader.next(DecryptorItem::PriceLayout.Size, &view)) {
            messages.error(LoadFailureText(
                DataFiles::UserItems,
                ReadErrorMessage(DataFiles::UserItems, QStringLiteral("invalid decryptor."))));
            return;
        }
        // Price records beyond the listed decryptors are stored raw, in file order, for
        // UserItemsFileBytes to append.
        if (i >= DecryptorCount()) {
            // reader.pos() is already past the record, so stepping back one record size gives its
            // start.
            keptDecryptorPrices_ += content.mid(reader.pos() - DecryptorItem::PriceLayout.Size,
                                                DecryptorItem::PriceLayout.Size);
            continue;
        }
        DecryptorItem read;
        ReadRecord(view, DecryptorItem::PriceLayout, read);
        nonFinite = ZeroIfNotFinite(read.Price) || nonFinite;
        // Prices of type IDs absent from the decryptor list are dropped.
        if (DecryptorItem* d = FindDecryptor(read.TypeID)) d->Price = read.Price;
    }
    while (!reader.atEnd()) {
        if (!reader.next(CatalogueItem::UserLayout.Size, &view)) {
            messages.error(LoadFailureText(
                DataFiles::UserItems,
                ReadErrorMessage(DataFiles::UserItems, QStringLiteral("invalid item."))));
            return;
        }
        CatalogueItem* item = FindItem(CatalogueItem::UserRecordTypeID(view));
        // Records for items not in the catalogue are kept byte for byte and written back later.
        if (!item) {
            keptUserRecords_.push_back(content.mid(reader.pos() - CatalogueItem::UserLayout.Size,
                                                   CatalogueItem::UserLayout.Size));
            continue;
        }
        ReadRecord(view, CatalogueItem::UserLayout, *item);
        nonFinite = ZeroIfNotFinite(item->Price) || nonFinite;
        const ItemPlaceIDs place = CatalogueItem::UserRecordPlace(view);
        // An ID of -1 means no place at that level. Any other ID that fails to resolve makes the
        // place kept.
        item->Category = FindCategory(place.CategoryID);
        item->Subcategory = FindSubcategory(place.SubcategoryID);
        item->Group = FindGroup(place.GroupID);
        // A node that was not loaded (a tree file missing or damaged) leaves the item
        // without that part of its place; the file keeps it for when the node is back.
        if ((place.CategoryID != -1 && !item->Category) ||
            (place.SubcategoryID != -1 && !item->Subcategory) ||
            (place.GroupID != -1 && !item->Group))
            keptPlaces_[item->TypeID] =
                KeptPlace{place, item->Category, item->Subcategory, item->Group};
    }
    // Registration happens only when the file holds something the catalogue could not absorb.
    if (!keptUserRecords_.empty() || !keptDecryptorPrices_.isEmpty() || !keptPlaces_.empty())
        KeepAsReadWhileUnchanged(root_, DataFiles::UserItems, UserItemsFileBytes());
}

int Vexilon::DecryptorPriceRecordCount(const QByteArray& body) const {
    // The file has no count of its own: it holds one price record for each decryptor of
    // the list it was written with, which may be shorter or longer than today's. Its body
    // is d price records of 16 bytes and then records of 40 bytes whose type IDs are
    // items; the price records hold decryptor type IDs, which no item has. The first
    // record that names an item, where the records of 40 bytes fit from there to the
    // end, is the split.
    const int listed = DecryptorCount();
    // The numbers that follow use these two sizes, 16 and 40 bytes.
    const qsizetype dSize = DecryptorItem::PriceLayout.Size, iSize = CatalogueItem::UserLayout.Size;
    // fits(d) asks whether the bytes after d price records split into whole item records.
    const auto fits = [&](qsizetype d) { return (body.size() - d * dSize) % iSize == 0; };
    const qsizetype records = body.size() / dSize;
    qsizetype d = 0;
    while (d < records && !FindItem(RecordView(body.mid(d * dSize, dSize)).i32(0))) ++d;
    // For example, a body of 3×16 + 2×40 = 128 bytes holds 8 slots. The scan stops at d = 3, where
    // the first item record starts, and (128 − 48) % 40 = 0 confirms the split.
    if (d < records && fits(d)) return static_cast<int>(d);
    // With an intact list and no clean split, the listed count is trusted.
    if (!decryptors_.Damaged) return listed;
    // Without a loaded list, the largest d that fits; a shorter one would only move whole
    // item records into the price part, a longer one takes an item's type ID for a
    // decryptor's.
    for (; d > listed; --d)
        if (fits(d)) return static_cast<int>(d);
    return listed;
}

QByteArray Vexilon::ItemsFileBytes() const {
    // The version leads the file, followed by each item record with its yield and requirement
    // records right behind it.
    QByteArray bytes = EncodeDouble(0.41);
    qsizetype size = bytes.size();
    // A first pass sums the exact size so the second pass appends without reallocating.
    for (std::int32_t slot = 0; slot < ItemSlotCount(); ++slot) {
        if (const CatalogueItem* item = ItemAtSlot(slot))
            size += CatalogueItem::Layout.Size +
                    ItemAmount::Layout.Size * (item->YieldCount() + item->RequirementCount());
    }
    bytes.reserve(size);
    for (std::int32_t slot = 0; slot < ItemSlotCount(); ++slot) {
        const CatalogueItem* item = ItemAtSlot(slot);
        if (!item) continue;
        AppendRecord(bytes, CatalogueItem::Layout, *item);
        for (const auto& y : item->Yields) {
            ItemAmount yield = *y;
            // Yields are always written with no activity, matching what LoadItems forces on
            // reading.
            yield.Activity = acNone;
            AppendRecord(bytes, ItemAmount::Layout, yield);
        }
        for (const auto& r : item->Requirements) AppendRecord(bytes, ItemAmount::Layout, *r);
    }
    return bytes;
}

QByteArray Vexilon::UserItemsFileBytes() const {
    QByteArray bytes = EncodeDouble(0.41);
    // The reserve covers only the regular records; kept records may grow the array beyond it.
    bytes.reserve(bytes.size() + DecryptorItem::PriceLayout.Size * DecryptorCount() +
                  CatalogueItem::UserLayout.Size * ItemCount());
    for (const auto& d : decryptors_.Decryptors)
        bytes += RecordBytes(DecryptorItem::PriceLayout, *d);
    // Kept price records follow the listed ones, as in the file that was read, so the count logic
    // in DecryptorPriceRecordCount splits the file the same way on the next start.
    bytes += keptDecryptorPrices_;
    for (std::int32_t slot = 0; slot < ItemSlotCount(); ++slot) {
        const CatalogueItem* item = ItemAtSlot(slot);
        if (!item) continue;
        // Written in slot order, one record per item in the table.
        bytes += UserRecordOf(*item, keptPlaces_);
    }
    QSet<std::int32_t> written;
    for (const QByteArray& record : keptUserRecords_) {
        const std::int32_t typeId = RecordView(record).i32(0);
        // A kept record is dropped once the catalogue holds its item again, and only the first
        // kept record per type ID is written. For example, after an import brings item 100 back,
        // its old kept record is not written.
        if (FindItem(typeId) || written.contains(typeId)) continue;
        written.insert(typeId);
        bytes += record;
    }
    return bytes;
}
