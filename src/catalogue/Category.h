#pragma once
// The three-level organisation tree: categories, subcategories and groups. The core
// owns every node in three flat lists; parents refer to their children without owning.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class RecordView;
class RecordWriter;
class TSubcategory;
class TGroup;

struct SCategoryRecord {
    static constexpr int kSize = 56;
    std::int32_t ID = 0;
    QString Name;
    static SCategoryRecord Read(const RecordView& view);
    void Write(RecordWriter& writer) const;
};

// Subcategory and group records share one layout: ID, name, parent ID.
struct SChildNodeRecord {
    static constexpr int kSize = 60;
    std::int32_t ID = 0;
    QString Name;
    std::int32_t ParentID = -1;
    static SChildNodeRecord Read(const RecordView& view);
    void Write(RecordWriter& writer) const;
};
using SSubcategoryRecord = SChildNodeRecord;
using SGroupRecord = SChildNodeRecord;

constexpr int kNodeNameLength = 50;

class TCategory {
public:
    TCategory(const QString& name, std::int32_t id);
    static std::unique_ptr<TCategory> CreateFromRecord(const SCategoryRecord& record);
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
    TSubcategory(const QString& name, TCategory* category, std::int32_t id);
    static std::unique_ptr<TSubcategory> CreateFromRecord(const SSubcategoryRecord& record,
                                                          TCategory* category);
    QString GetName() const { return Name; }
    int GroupCount() const { return static_cast<int>(Groups.size()); }
    TGroup* GetGroup(int index) const;
    void AddGroup(TGroup* group) { Groups.push_back(group); }
    void RemoveGroup(const TGroup* group);

    std::int32_t ID;
    QString Name;
    TCategory* Category;
    std::vector<TGroup*> Groups;
};

class TGroup {
public:
    // Appends the new group to the subcategory's array.
    TGroup(const QString& name, TSubcategory* subcategory, std::int32_t id);
    static std::unique_ptr<TGroup> CreateFromRecord(const SGroupRecord& record,
                                                    TSubcategory* subcategory);
    QString GetName() const { return Name; }

    std::int32_t ID;
    QString Name;
    TSubcategory* Subcategory;
};
