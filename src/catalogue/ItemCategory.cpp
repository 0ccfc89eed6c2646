/*
 * Defines the record layouts of the three tree levels and the node constructors that link each
 * child into its parent. A subcategory or group built with a parent appends itself to that
 * parent's child list and keeps the parent's ID beside the pointer, or -1 without a parent.
 * Removal finds the child by ID, not by pointer.
 */
#include "catalogue/ItemCategory.h"

#include <array>

#include "catalogue/RecordFile.h"

namespace {
constexpr RecordField<ItemCategory> kCategoryFields[] = {
    Field<&ItemCategory::ID>(0),
    Text<&ItemCategory::Name>(4, kNodeNameLength),
};
// 56-byte category records, with the ID at 0 and the name from 4.
constexpr RecordLayout<ItemCategory> kCategoryLayout{56, kCategoryFields};
static_assert(!LayoutFault(kCategoryLayout));

// Subcategories and groups share one layout: ID, name, the parent's ID.
template <typename Node, auto Parent, auto ParentId, auto IdOfParent>
constexpr std::array<RecordField<Node>, 3> kChildNodeFields = {
    Field<&Node::ID>(0),
    Text<&Node::Name>(4, kNodeNameLength),
    Reference<Parent, ParentId, IdOfParent>(56),
};
// Each instantiation of the variable template is its own constant array. The reference binds to
// the subcategory's array, whose parent reference sits at 56 in a 60-byte record, as it does for
// groups.
constexpr auto& kSubcategoryFields =
    kChildNodeFields<ItemSubcategory, &ItemSubcategory::Category, &ItemSubcategory::CategoryID,
                     &ItemCategory::ID>;
constexpr RecordLayout<ItemSubcategory> kSubcategoryLayout{60, kSubcategoryFields};
static_assert(!LayoutFault(kSubcategoryLayout));
constexpr auto& kGroupFields = kChildNodeFields<ItemGroup, &ItemGroup::Subcategory,
                                                &ItemGroup::SubcategoryID, &ItemSubcategory::ID>;
constexpr RecordLayout<ItemGroup> kGroupLayout{60, kGroupFields};
static_assert(!LayoutFault(kGroupLayout));
}  // namespace

constinit const RecordLayout<ItemCategory> ItemCategory::Layout = kCategoryLayout;
constinit const RecordLayout<ItemSubcategory> ItemSubcategory::Layout = kSubcategoryLayout;
constinit const RecordLayout<ItemGroup> ItemGroup::Layout = kGroupLayout;

namespace {
// Removes the last child with the same ID, closing the gap.
template <typename T>
void removeLastWithId(std::vector<T*>& children, const T* child) {
    // Walks backward so the last match goes: IDs 3, 5, 3 less a child with ID 3 leave 3, 5. No
    // match leaves the list unchanged.
    for (auto i = static_cast<std::ptrdiff_t>(children.size()) - 1; i >= 0; --i) {
        if (children[i]->ID == child->ID) {
            children.erase(children.begin() + i);
            return;
        }
    }
}
}  // namespace

// Names longer than kNodeNameLength characters are cut to that length, here and in the two child
// constructors.
ItemCategory::ItemCategory(const QString& name, std::int32_t id)
    : ID(id), Name(name.left(kNodeNameLength)) {}

ItemSubcategory* ItemCategory::GetSubcategory(int index) const {
    // An index outside 0..count-1 gives nullptr; GetGroup does the same.
    return (index >= 0 && index < SubcategoryCount()) ? Subcategories[index] : nullptr;
}

void ItemCategory::RemoveSubcategory(const ItemSubcategory* sub) {
    removeLastWithId(Subcategories, sub);
}

ItemSubcategory::ItemSubcategory(const QString& name, ItemCategory* category, std::int32_t id)
    : ID(id),
      Name(name.left(kNodeNameLength)),
      Category(category),
      CategoryID(category ? category->ID : -1) {
    // Registers itself in the parent's list, which holds the raw pointer without owning it; groups
    // do the same below.
    if (Category) Category->AddSubcategory(this);
}

ItemGroup* ItemSubcategory::GetGroup(int index) const {
    return (index >= 0 && index < GroupCount()) ? Groups[index] : nullptr;
}

void ItemSubcategory::RemoveGroup(const ItemGroup* group) {
    removeLastWithId(Groups, group);
}

ItemGroup::ItemGroup(const QString& name, ItemSubcategory* subcategory, std::int32_t id)
    : ID(id),
      Name(name.left(kNodeNameLength)),
      Subcategory(subcategory),
      SubcategoryID(subcategory ? subcategory->ID : -1) {
    if (Subcategory) Subcategory->AddGroup(this);
}
