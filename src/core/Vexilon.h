#pragma once
// The application core: owns every catalogue and store, loads them in a fixed order at
// creation, links the item catalogue and writes the files back when asked to save.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "calc/InventionCalculation.h"
#include "calc/RuleSet.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/HashTable.h"
#include "catalogue/ItemCategory.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/Region.h"
#include "catalogue/TodayCatalogue.h"
#include "core/ResultsLog.h"
#include "core/ShoppingListStore.h"
#include "platform/Platform.h"
#include "settings/AdjustedPrices.h"
#include "settings/TodaySettings.h"
#include "settings/UserSettings.h"

class Messages;

// A user record's place in the tree whose nodes were not all loaded: the IDs as read and
// the nodes loading found. While the item stays at those nodes, the IDs are written back.
struct KeptPlace {
    ItemPlaceIDs AsRead;
    ItemCategory* Category = nullptr;
    ItemSubcategory* Subcategory = nullptr;
    ItemGroup* Group = nullptr;
};
// By item type ID.
using KeptPlaceMap = std::unordered_map<std::int32_t, KeptPlace>;

// The item catalogue taken out of the core whole (Vexilon::TakeItems): an import builds
// the new one in its place and puts this one back when it is refused.
struct ItemsSnapshot {
    std::unique_ptr<HashTable> Table;
    std::vector<std::unique_ptr<CatalogueItem>> Owned;
    CatalogueItemList T1Items;
    std::vector<QByteArray> KeptUserRecords;
    KeptPlaceMap KeptPlaces;
};

class Vexilon {
public:
    // Loads everything from root (the working folder holding res/ and user/).
    Vexilon(const Platform& platform, const QString& root = QStringLiteral("."));
    ~Vexilon();
    Vexilon(const Vexilon&) = delete;
    Vexilon& operator=(const Vexilon&) = delete;

    // Writes the files back in the shut-down order. The desktop program calls it once
    // at exit; nothing else writes the item, location and region files but the dump
    // import (SaveCatalogue). False when a file could not be written (its error box has
    // been shown).
    bool Save();
    // The part of Save that writes the catalogue in maintenance mode: res/Locations.dat,
    // res/Regions.dat, res/NewItems.dat and user/UserItems.dat. The dump import saves
    // through it too. False when a file could not be written (its message was shown).
    bool SaveCatalogue();
    // Writes user/UserItems.dat; false when it could not be written.
    bool SaveUserItems();
    // The user file of the items could not be read: saving leaves it as it is.
    bool UserItemsUnread() const { return userItemsUnread_; }
    // Writes the settings the rules read: user/Settings.dat and, for today's game,
    // user/TodaySettings.dat; false when a file could not be written.
    bool SaveSettings();

    // Stores
    UserSettings& Settings() { return *settings_; }
    ShoppingListStore& ShoppingList() { return *shoppingList_; }
    ResultsLog& Results() { return *results_; }
    ProductionLocationList& Locations() { return *locations_; }
    RegionList& Regions() { return *regions_; }
    const Platform& GetPlatform() const { return platform_; }
    Messages& Msg() const;
    const QString& Root() const { return root_; }

    // A fresh invention calculation of t1Item with this core's rules and decryptors.
    InventionCalculation NewInvention(CatalogueItem* t1Item);

    // The game the folder holds and its rules. Windows and commands ask the rules what
    // differs between games; they never test the game themselves.
    GameCode Game() const { return rules_->Game(); }
    RuleSet& Rules() { return *rules_; }
    const RuleSet& Rules() const { return *rules_; }
    // The decryptors an invention of the item can use, as the rules list them.
    std::vector<DecryptorItem*> UsableDecryptors(const CatalogueItem& t1Item) const {
        return rules_->UsableDecryptors(t1Item, decryptors_);
    }
    // The decryptors an item of the invention race can use, as the rules list them.
    std::vector<DecryptorItem*> UsableDecryptors(RaceCode race) const;
    // Every decryptor an invention can use, in the order the price lists show them: race
    // by race where the rules tell the races apart, else as the rules list them.
    std::vector<DecryptorItem*> ListedDecryptors() const;
    // Today's game: the catalogue's skills and builds, the player's facilities and skills
    // (empty in a 2011 folder).
    TodayCatalogue& Today() { return today_; }
    TodaySettings& TodayUserSettings() { return *todaySettings_; }
    // Today's game: the adjusted prices job costs are made of (user/AdjustedPrices.dat;
    // empty in a 2011 folder). Whoever changes them saves them.
    AdjustedPrices& Adjusted() { return adjustedPrices_; }
    // Picks the rules by the folder's game: today's when res/Today.dat exists (loading it
    // and user/TodaySettings.dat), else 2011's. Called at creation and after an import.
    void ChooseRules();

    // Decryptors
    int DecryptorTypeCount() const { return static_cast<int>(decryptors_.Types.size()); }
    DecryptorFamily* GetDecryptorType(int index) const;
    DecryptorFamily* FindDecryptorType(std::int32_t id) const;
    int RaceDecryptorCount(RaceCode race) const;
    DecryptorItem* GetRaceDecryptor(RaceCode race, int n) const;
    DecryptorItem* FindDecryptor(std::int32_t typeId) const;
    int DecryptorCount() const { return static_cast<int>(decryptors_.Decryptors.size()); }
    DecryptorItem* GetDecryptor(int index) const;
    DecryptorSet& DecryptorCatalogue() { return decryptors_; }
    const DecryptorSet& DecryptorCatalogue() const { return decryptors_; }
    void LoadDecryptors();

    // Organisation tree
    ItemCategory* AddCategory(const QString& name);
    int CategoryCount() const { return static_cast<int>(categories_.size()); }
    ItemCategory* GetCategory(int index) const;
    ItemCategory* FindCategory(std::int32_t id) const;
    bool DeleteCategory(ItemCategory* category);
    ItemSubcategory* AddSubcategory(const QString& name, ItemCategory* category);
    int SubcategoryCount() const { return static_cast<int>(subcategories_.size()); }
    ItemSubcategory* GetSubcategory(int index) const;
    ItemSubcategory* FindSubcategory(std::int32_t id) const;
    bool DeleteSubcategory(ItemSubcategory* subcategory);
    ItemGroup* AddGroup(const QString& name, ItemSubcategory* subcategory);
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    ItemGroup* GetGroup(int index) const;
    ItemGroup* FindGroup(std::int32_t id) const;
    bool DeleteGroup(ItemGroup* group);
    // A subcategory or group whose parent was not loaded (its file missing or damaged)
    // is kept and written back after the others.
    void LoadOrganisation();
    void SaveOrganisation();

    // Items
    // Takes ownership when the item's type ID is free (item is then empty); otherwise
    // returns false and leaves the item with the caller.
    bool AddItem(std::unique_ptr<CatalogueItem>& item);
    CatalogueItem* FindItem(std::int32_t typeId) const { return itemTable_->Lookup(typeId); }
    std::int32_t ItemSlotCount() const { return itemTable_->Capacity(); }
    CatalogueItem* ItemAtSlot(std::int32_t index) const { return itemTable_->SlotValue(index); }
    std::int32_t ItemCount() const { return itemTable_->Count(); }
    int T1ItemCount() const { return static_cast<int>(t1Items_.size()); }
    CatalogueItem* GetT1Item(int index) const;
    // Rebuilds the Tech 1 list from the table in slot order (after an import).
    void RebuildT1List();

    // Catalogue maintenance
    void ClearItems();
    // Takes the catalogue out, leaving an empty one (as ClearItems does)...
    ItemsSnapshot TakeItems();
    // ... and puts it back, dropping what was built in its place.
    void RestoreItems(ItemsSnapshot snapshot);
    // Frees a catalogue taken out; what the user set on its items that the present
    // catalogue lacks is kept for the save.
    void DiscardItems(ItemsSnapshot snapshot);
    void LinkItems(bool loadUserItems);
    QByteArray ItemsFileBytes() const;
    QByteArray UserItemsFileBytes() const;

private:
    void LoadItems();
    void LoadUserItems();
    void LinkShoppingList();
    // Fills the results store from user/InventionResults.dat (after the catalogue).
    void LoadResults();
    // How many price records lead user/UserItems.dat whose body is `body`: one per
    // decryptor listed, unless res/decryptors was damaged (see the definition).
    int DecryptorPriceRecordCount(const QByteArray& body) const;
    void UnlinkItemsWhere(const std::function<bool(const CatalogueItem&)>& placedThere);
    QByteArray SubcategoriesFileBytes() const;
    QByteArray GroupsFileBytes() const;

    Platform platform_;
    QString root_;
    DecryptorSet decryptors_;
    std::vector<std::unique_ptr<ItemCategory>> categories_;
    std::vector<std::unique_ptr<ItemSubcategory>> subcategories_;
    std::vector<std::unique_ptr<ItemGroup>> groups_;
    // Subcategories and groups whose parent was not loaded, as read.
    std::vector<ItemSubcategory> keptSubcategories_;
    std::vector<ItemGroup> keptGroups_;
    std::unique_ptr<HashTable> itemTable_;
    // Every item of the catalogue, in creation order; the table only refers to them.
    std::vector<std::unique_ptr<CatalogueItem>> ownedItems_;
    CatalogueItemList t1Items_;
    // User records whose item the catalogue does not hold (its file missing, cut short or
    // of another version, or the item dropped by an import), as read: written back after
    // the others so that a later start with the item back finds them.
    std::vector<QByteArray> keptUserRecords_;
    KeptPlaceMap keptPlaces_;
    // Price records of decryptors that res/decryptors, damaged, did not list: written back
    // after those of the decryptors listed, so the file keeps its layout.
    QByteArray keptDecryptorPrices_;
    // user/UserItems.dat was not read (the item file's version was refused): it is not
    // written over either.
    bool userItemsUnread_ = false;
    std::unique_ptr<UserSettings> settings_;
    TodayCatalogue today_;
    std::unique_ptr<TodaySettings> todaySettings_ = std::make_unique<TodaySettings>();
    AdjustedPrices adjustedPrices_;
    std::unique_ptr<RuleSet> rules_;
    std::unique_ptr<ShoppingListStore> shoppingList_;
    std::unique_ptr<ResultsLog> results_;
    std::unique_ptr<ProductionLocationList> locations_;
    std::unique_ptr<RegionList> regions_;
};
