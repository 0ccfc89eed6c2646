/*
 * Gives the record layouts of the three tree levels and keeps each parent's list of child
 * pointers. Building a subcategory or group with a parent appends it to that parent's list and
 * copies the parent's ID. RemoveSubcategory and RemoveGroup take a child out of the list by ID
 * without deleting it. Subcategory and group records share one three-field layout, with the
 * parent's ID at offset 56.
 */
#include "catalogue/Category.h"

#include <array>

#include "catalogue/RecordFile.h"

namespace {
constexpr RecordField<TCategory> kCategoryFields[] = {
    Field<&TCategory::ID>(0),
    Text<&TCategory::Name>(4, kNodeNameLength),
};
constexpr RecordLayout<TCategory> kCategoryLayout{56, kCategoryFields};
static_assert(!LayoutFault(kCategoryLayout));

// Subcategories and groups share one layout: ID, name, the parent's ID.
template <typename Node, auto Parent, auto ParentId, auto IdOfParent>
constexpr std::array<RecordField<Node>, 3> kChildNodeFields = {
    Field<&Node::ID>(0),
    Text<&Node::Name>(4, kNodeNameLength),
    Reference<Parent, ParentId, IdOfParent>(56),
};
constexpr auto& kSubcategoryFields = kChildNodeFields<TSubcategory, &TSubcategory::Category,
                                                      &TSubcategory::CategoryID, &TCategory::ID>;
constexpr RecordLayout<TSubcategory> kSubcategoryLayout{60, kSubcategoryFields};
static_assert(!LayoutFault(kSubcategoryLayout));
constexpr auto& kGroupFields =
    kChildNodeFields<TGroup, &TGroup::Subcategory, &TGroup::SubcategoryID, &TSubcategory::ID>;
constexpr RecordLayout<TGroup> kGroupLayout{60, kGroupFields};
static_assert(!LayoutFault(kGroupLayout));
}  // namespace

// constinit: constant-initialised, so usable during other static initialisation.
constinit const RecordLayout<TCategory> TCategory::Layout = kCategoryLayout;
constinit const RecordLayout<TSubcategory> TSubcategory::Layout = kSubcategoryLayout;
constinit const RecordLayout<TGroup> TGroup::Layout = kGroupLayout;

namespace {
// Removes the last child with the same ID, closing the gap.
template <typename T>
void removeLastWithId(std::vector<T*>& children, const T* child) {
    // A signed index lets the loop stop below zero, where an unsigned size minus one would wrap on
    // an empty list. Matching is by ID, so only the last of several entries with that ID goes, and
    // the node itself is not deleted.
    for (auto i = static_cast<std::ptrdiff_t>(children.size()) - 1; i >= 0; --i) {
        if (children[i]->ID == child->ID) {
            children.erase(children.begin() + i);
            return;
        }
    }
}
}  // namespace

TCategory::TCategory(const QString& name, std::int32_t id)
    : ID(id), Name(name.left(kNodeNameLength)) {}

TSubcategory* TCategory::GetSubcategory(int index) const {
    return (index >= 0 && index < SubcategoryCount()) ? Subcategories[index] : nullptr;
}

void TCategory::RemoveSubcategory(const TSubcategory* sub) {
    removeLastWithId(Subcategories, sub);
}

TSubcategory::TSubcategory(const QString& name, TCategory* category, std::int32_t id)
    : ID(id),
      Name(name.left(kNodeNameLength)),
      Category(category),
      CategoryID(category ? category->ID : -1) {
    // The category keeps only a raw pointer, so the subcategory must be removed from it before it
    // is destroyed.
    if (Category) Category->AddSubcategory(this);
}

TGroup* TSubcategory::GetGroup(int index) const {
    return (index >= 0 && index < GroupCount()) ? Groups[index] : nullptr;
}

void TSubcategory::RemoveGroup(const TGroup* group) {
    removeLastWithId(Groups, group);
}

TGroup::TGroup(const QString& name, TSubcategory* subcategory, std::int32_t id)
    : ID(id),
      Name(name.left(kNodeNameLength)),
      Subcategory(subcategory),
      SubcategoryID(subcategory ? subcategory->ID : -1) {
    // As with subcategories, the group must be removed from its subcategory before it is
    // destroyed.
    if (Subcategory) Subcategory->AddGroup(this);
}
