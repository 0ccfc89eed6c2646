#pragma once
// The three-level organisation tree: categories, subcategories and groups. The core
// owns every node in three flat lists; parents refer to their children without owning.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TSubcategory;
class TGroup;
template <typename T>
struct RecordLayout;

constexpr int kNodeNameLength = 50;

class TCategory {
public:
    explicit TCategory(const QString& name = QString(), std::int32_t id = 0);
    // res/Categories.dat: records of 56 bytes, ID and name.
    static const RecordLayout<TCategory> Layout;
    QString GetName() const { return Name; }
    int SubcategoryCount() const { return static_cast<int>(Subcategories.size()); }
    TSubcategory* GetSubcategory(int index) const;
    void AddSubcategory(TSubcategory* sub) { Subcategories.push_back(sub); }
    void RemoveSubcategory(const TSubcategory* sub);

    std::int32_t ID;
    QString Name;
    std::vector<TSubcategory*> Subcategories;
};

class TSubcategory {
public:
    // Appends the new subcategory to the category's array.
    explicit TSubcategory(const QString& name = QString(), TCategory* category = nullptr,
                          std::int32_t id = 0);
    // res/Subcategories.dat: records of 60 bytes, ID, name and the category's ID.
    static const RecordLayout<TSubcategory> Layout;
    QString GetName() const { return Name; }
    int GroupCount() const { return static_cast<int>(Groups.size()); }
    TGroup* GetGroup(int index) const;
    void AddGroup(TGroup* group) { Groups.push_back(group); }
    void RemoveGroup(const TGroup* group);

    std::int32_t ID;
    QString Name;
    TCategory* Category;
    // The category's ID as the file names it, for a subcategory whose category is not
    // loaded.
    std::int32_t CategoryID;
    std::vector<TGroup*> Groups;
};

class TGroup {
public:
    // Appends the new group to the subcategory's array.
    explicit TGroup(const QString& name = QString(), TSubcategory* subcategory = nullptr,
                    std::int32_t id = 0);
    // res/Groups.dat: records of 60 bytes, ID, name and the subcategory's ID.
    static const RecordLayout<TGroup> Layout;
    QString GetName() const { return Name; }

    std::int32_t ID;
    QString Name;
    TSubcategory* Subcategory;
    // The subcategory's ID as the file names it, for a group whose subcategory is not
    // loaded.
    std::int32_t SubcategoryID;
};
