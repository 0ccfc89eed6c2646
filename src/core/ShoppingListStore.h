#pragma once
// The shopping list: the jobs the user plans (Tech 2 builds and invention jobs), what
// the builds need bought and what the user manufactures himself on the way. The buy and
// build lists follow from the jobs: every change works them out again from the jobs on
// the list, expanding each build's bill of materials through every component the user
// builds, so that a removal takes back exactly what its job added. Kept in
// user/Shoppinglist.dat.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CatalogueItem;
class DecryptorItem;
class Messages;
class RuleSet;

// ShopType of an entry.
inline constexpr std::uint8_t stInvention = 0;
inline constexpr std::uint8_t stManufacturing = 1;

class ShoppingEntry {
public:
    // Same item and same decryptor (both none counts as the same).
    bool Matches(const ShoppingEntry& other) const {
        return Item == other.Item && Decryptor == other.Decryptor;
    }

    DecryptorItem* Decryptor = nullptr;  // not owned; invention jobs only
    CatalogueItem* Item = nullptr;       // not owned
    std::int32_t Amount = 0;
    std::uint8_t ShopType = stManufacturing;
    std::int32_t ME = 0;
    double MaterialFactor = 1.0;
    // The references as the file names them, until the catalogue resolves them.
    std::int32_t DecryptorTypeID = -1;
    std::int32_t ItemTypeID = -1;
    // Which list the file holds the entry in: 0 jobs, 1 buy, 2 manufacture. Set as read;
    // the file's writer sets it on the copy it writes.
    std::uint8_t List = 0;
};

class ShoppingListStore {
public:
    using ItemLookup = std::function<CatalogueItem*(std::int32_t typeId)>;
    using DecryptorLookup = std::function<DecryptorItem*(std::int32_t typeId)>;

    ShoppingListStore() = default;
    ShoppingListStore(const ShoppingListStore&) = delete;
    ShoppingListStore& operator=(const ShoppingListStore&) = delete;

    // Reads root/user/Shoppinglist.dat; every failure shows its message and keeps what
    // was read.
    void Load(const QString& root, Messages& messages);
    // Appends the records of a file's content after its version.
    bool LoadFromBytes(const QByteArray& records, Messages& messages);
    // Resolves the references read from the file. An entry whose item or decryptor is not
    // found (the catalogue missing, damaged or without the item) has nothing to show or
    // expand: it leaves the lists but is kept, and written back after the entries of its
    // list, so that it comes back with the catalogue.
    void Link(const ItemLookup& findItem, const DecryptorLookup& findDecryptor);
    // Whether Link kept entries it could not resolve.
    bool HasKeptEntries() const;
    QByteArray FileBytes() const;
    bool Save(const QString& root, Messages& messages) const;

    int JobCount() const { return static_cast<int>(jobs_.size()); }
    int BuyCount() const { return static_cast<int>(buy_.size()); }
    int ManufactureCount() const { return static_cast<int>(manufacture_.size()); }
    ShoppingEntry* GetJob(int index) const { return At(jobs_, index); }
    ShoppingEntry* GetBuyEntry(int index) const { return At(buy_, index); }
    ShoppingEntry* GetManufactureEntry(int index) const { return At(manufacture_, index); }

    // Takes the new job, merged with a matching one, and works the buy and build lists
    // out again.
    void AddJob(std::unique_ptr<ShoppingEntry> entry);
    // Takes a job off the list, frees it and works the buy and build lists out again. An
    // entry that is not a job changes nothing.
    void RemoveJob(ShoppingEntry* entry);
    // Empties the list, the entries kept by Link too.
    void Clear();
    // The rules that work out a build's materials from the next change on (not owned;
    // none: the item's own list with the entry's factor, as 2011's rules do). The lists
    // as read from the file stay as they are until then.
    void SetRules(const RuleSet* rules);

private:
    using List = std::vector<std::unique_ptr<ShoppingEntry>>;
    static ShoppingEntry* At(const List& list, int index);
    // A material counts as built when the user builds it and it can be built.
    static bool BuiltByUser(const CatalogueItem& material);
    // The entries the requirements of `runs` runs of the parent make, as AddMaterials
    // appends them.
    std::vector<ShoppingEntry> Materials(const ShoppingEntry& parent, std::int64_t runs) const;
    // A job's amount is runs; a component's is the units the builds above it need, which
    // the rules turn into runs.
    void AddMaterials(const ShoppingEntry& parent, bool isJob);
    // The buy and build lists as adding the jobs one by one to an empty list makes them.
    void RebuildMaterials();
    static void MergeDuplicates(List& list);

    List jobs_;
    List buy_;
    List manufacture_;
    // Entries of each list (jobs, buy, manufacture) that Link could not resolve.
    std::array<List, 3> kept_;
    const RuleSet* rules_ = nullptr;
};
