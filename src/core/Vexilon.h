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

#include "calc/Invention.h"
#include "catalogue/Category.h"
#include "catalogue/Decryptor.h"
#include "catalogue/HashTable.h"
#include "catalogue/Items.h"
#include "catalogue/Location.h"
#include "catalogue/Region.h"
#include "core/Results.h"
#include "core/Shopping.h"
#include "platform/Platform.h"
#include "settings/UserSettings.h"

class Messages;

// A user record's place in the tree whose nodes were not all loaded: the IDs as read and
// the nodes loading found. While the item stays at those nodes, the IDs are written back.
struct TKeptPlace {
    std::int32_t CategoryID = -1;
    std::int32_t SubcategoryID = -1;
    std::int32_t GroupID = -1;
    TCategory* Category = nullptr;
    TSubcategory* Subcategory = nullptr;
    TGroup* Group = nullptr;
};
// By item type ID.
using TKeptPlaces = std::unordered_map<std::int32_t, TKeptPlace>;

// The item catalogue taken out of the core whole (TVexilon::TakeItems): an import builds
// the new one in its place and puts this one back when it is refused.
struct TItemsSnapshot {
    std::unique_ptr<THashTable> Table;
    std::vector<std::unique_ptr<TNewItem>> Owned;
    TNewItemsList T1Items;
    std::vector<QByteArray> KeptUserRecords;
    TKeptPlaces KeptPlaces;
};

class TVexilon {
public:
    // Loads everything from root (the working folder holding res/ and user/).
    TVexilon(const Platform& platform, const QString& root = QStringLiteral("."));
    ~TVexilon();
    TVexilon(const TVexilon&) = delete;
    TVexilon& operator=(const TVexilon&) = delete;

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

    // Stores
    TUserSettings& Settings() { return *settings_; }
    TShoppingList& ShoppingList() { return *shoppingList_; }
    TResults& Results() { return *results_; }
    TLocations& Locations() { return *locations_; }
    TRegions& Regions() { return *regions_; }
    const Platform& GetPlatform() const { return platform_; }
    Messages& Msg() const;
    const QString& Root() const { return root_; }

    // A fresh invention calculation of t1Item with this core's settings and decryptors.
    TInvention NewInvention(TNewItem* t1Item);

    // Decryptors
    int DecryptorTypeCount() const { return static_cast<int>(decryptors_.Types.size()); }
    TDecryptorType* GetDecryptorType(int index) const;
    TDecryptorType* FindDecryptorType(std::int32_t id) const;
    int RaceDecryptorCount(TRace race) const;
    TDecryptor* GetRaceDecryptor(TRace race, int n) const;
    TDecryptor* FindDecryptor(std::int32_t typeId) const;
    int DecryptorCount() const { return static_cast<int>(decryptors_.Decryptors.size()); }
    TDecryptor* GetDecryptor(int index) const;
    TDecryptorCatalogue& DecryptorCatalogue() { return decryptors_; }
    void LoadDecryptors();

    // Organisation tree
    TCategory* AddCategory(const QString& name);
    int CategoryCount() const { return static_cast<int>(categories_.size()); }
    TCategory* GetCategory(int index) const;
    TCategory* FindCategory(std::int32_t id) const;
    bool DeleteCategory(TCategory* category);
    TSubcategory* AddSubcategory(const QString& name, TCategory* category);
    int SubcategoryCount() const { return static_cast<int>(subcategories_.size()); }
    TSubcategory* GetSubcategory(int index) const;
    TSubcategory* FindSubcategory(std::int32_t id) const;
    bool DeleteSubcategory(TSubcategory* subcategory);
    TGroup* AddGroup(const QString& name, TSubcategory* subcategory);
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    TGroup* GetGroup(int index) const;
    TGroup* FindGroup(std::int32_t id) const;
    bool DeleteGroup(TGroup* group);
    // A subcategory or group whose parent was not loaded (its file missing or damaged)
    // is kept and written back after the others.
    void LoadOrganisation();
    void SaveOrganisation();

    // Items
    // Takes ownership when the item's type ID is free (item is then empty); otherwise
    // returns false and leaves the item with the caller.
    bool AddItem(std::unique_ptr<TNewItem>& item);
    TNewItem* FindItem(std::int32_t typeId) const { return itemTable_->Lookup(typeId); }
    std::int32_t ItemSlotCount() const { return itemTable_->Capacity(); }
    TNewItem* ItemAtSlot(std::int32_t index) const { return itemTable_->SlotValue(index); }
    std::int32_t ItemCount() const { return itemTable_->Count(); }
    int T1ItemCount() const { return static_cast<int>(t1Items_.size()); }
    TNewItem* GetT1Item(int index) const;
    // Rebuilds the Tech 1 list from the table in slot order (after an import).
    void RebuildT1List();

    // Catalogue maintenance
    void ClearItems();
    // Takes the catalogue out, leaving an empty one (as ClearItems does)...
    TItemsSnapshot TakeItems();
    // ... and puts it back, dropping what was built in its place.
    void RestoreItems(TItemsSnapshot snapshot);
    // Frees a catalogue taken out; what the user set on its items that the present
    // catalogue lacks is kept for the save.
    void DiscardItems(TItemsSnapshot snapshot);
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
    void UnlinkItemsWhere(const std::function<bool(const TNewItem&)>& placedThere);
    QByteArray SubcategoriesFileBytes() const;
    QByteArray GroupsFileBytes() const;

    Platform platform_;
    QString root_;
    TDecryptorCatalogue decryptors_;
    std::vector<std::unique_ptr<TCategory>> categories_;
    std::vector<std::unique_ptr<TSubcategory>> subcategories_;
    std::vector<std::unique_ptr<TGroup>> groups_;
    // Subcategories and groups whose parent was not loaded, as read.
    std::vector<TSubcategory> keptSubcategories_;
    std::vector<TGroup> keptGroups_;
    std::unique_ptr<THashTable> itemTable_;
    // Every item of the catalogue, in creation order; the table only refers to them.
    std::vector<std::unique_ptr<TNewItem>> ownedItems_;
    TNewItemsList t1Items_;
    // User records whose item the catalogue does not hold (its file missing, cut short or
    // of another version, or the item dropped by an import), as read: written back after
    // the others so that a later start with the item back finds them.
    std::vector<QByteArray> keptUserRecords_;
    TKeptPlaces keptPlaces_;
    // Price records of decryptors that res/decryptors, damaged, did not list: written back
    // after those of the decryptors listed, so the file keeps its layout.
    QByteArray keptDecryptorPrices_;
    // user/UserItems.dat was not read (the item file's version was refused): it is not
    // written over either.
    bool userItemsUnread_ = false;
    std::unique_ptr<TUserSettings> settings_;
    std::unique_ptr<TShoppingList> shoppingList_;
    std::unique_ptr<TResults> results_;
    std::unique_ptr<TLocations> locations_;
    std::unique_ptr<TRegions> regions_;
};
