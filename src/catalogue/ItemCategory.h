#pragma once
// The three-level organisation tree: categories, subcategories and groups. The core
// owns every node in three flat lists; parents refer to their children without owning.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class ItemGroup;
class ItemSubcategory;
template <typename T>
struct RecordLayout;

constexpr int kNodeNameLength = 50;

class ItemCategory {
public:
    explicit ItemCategory(const QString& name = QString(), std::int32_t id = 0);
    // res/Categories.dat: records of 56 bytes, ID and name.
    static const RecordLayout<ItemCategory> Layout;
    QString GetName() const { return Name; }
    int SubcategoryCount() const { return static_cast<int>(Subcategories.size()); }
    ItemSubcategory* GetSubcategory(int index) const;
    void AddSubcategory(ItemSubcategory* sub) { Subcategories.push_back(sub); }
    void RemoveSubcategory(const ItemSubcategory* sub);

    std::int32_t ID;
    QString Name;
    std::vector<ItemSubcategory*> Subcategories;
};

class ItemSubcategory {
public:
    // Appends the new subcategory to the category's array.
    explicit ItemSubcategory(const QString& name = QString(), ItemCategory* category = nullptr,
                             std::int32_t id = 0);
    // res/Subcategories.dat: records of 60 bytes, ID, name and the category's ID.
    static const RecordLayout<ItemSubcategory> Layout;
    QString GetName() const { return Name; }
    int GroupCount() const { return static_cast<int>(Groups.size()); }
    ItemGroup* GetGroup(int index) const;
    void AddGroup(ItemGroup* group) { Groups.push_back(group); }
    void RemoveGroup(const ItemGroup* group);

    std::int32_t ID;
    QString Name;
    ItemCategory* Category;
    // The category's ID as the file names it, for a subcategory whose category is not
    // loaded.
    std::int32_t CategoryID;
    std::vector<ItemGroup*> Groups;
};

class ItemGroup {
public:
    // Appends the new group to the subcategory's array.
    explicit ItemGroup(const QString& name = QString(), ItemSubcategory* subcategory = nullptr,
                       std::int32_t id = 0);
    // res/Groups.dat: records of 60 bytes, ID, name and the subcategory's ID.
    static const RecordLayout<ItemGroup> Layout;
    QString GetName() const { return Name; }

    std::int32_t ID;
    QString Name;
    ItemSubcategory* Subcategory;
    // The subcategory's ID as the file names it, for a group whose subcategory is not
    // loaded.
    std::int32_t SubcategoryID;
};
