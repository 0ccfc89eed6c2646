/*
 * Works on the category, subcategory and group tree through plain pointer links. PlaceAt builds a
 * TreePlace by following parent links upward from a node, so a place taken from a group also
 * carries that group's subcategory and category. PlaceItem writes the three links into a Tech 1
 * item and into each catalogued product in its Yields. Each Delete function first strips the node
 * and every node beneath it from the filter's three lists, then asks the core to delete, so the
 * filter is pruned even when the core's delete returns false.
 */
#include "core/Organisation.h"

#include <algorithm>

#include "catalogue/ItemCategory.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"

namespace {
// std::erase removes every copy of the pointer, so a node listed twice in the filter is gone
// entirely.
template <typename T>
void Forget(std::vector<T*>& list, const T* node) {
    std::erase(list, node);
}

void ForgetGroup(ItemFilter& filter, const ItemGroup* group) {
    Forget(filter.FilterGroups, group);
}

void ForgetSubcategory(ItemFilter& filter, const ItemSubcategory* subcategory) {
    for (const ItemGroup* g : subcategory->Groups) ForgetGroup(filter, g);
    Forget(filter.FilterSubcategories, subcategory);
}

void ForgetCategory(ItemFilter& filter, const ItemCategory* category) {
    for (const ItemSubcategory* s : category->Subcategories) ForgetSubcategory(filter, s);
    Forget(filter.FilterCategories, category);
}
}  // namespace

TreePlace PlaceAt(ItemCategory* category) {
    return {category, nullptr, nullptr};
}

TreePlace PlaceAt(ItemSubcategory* subcategory) {
    return {subcategory ? subcategory->Category : nullptr, subcategory, nullptr};
}

// A null group gives an all-none place; a group whose Subcategory is null gives a place with only
// Group set.
TreePlace PlaceAt(ItemGroup* group) {
    TreePlace place = PlaceAt(group ? group->Subcategory : nullptr);
    place.Group = group;
    return place;
}

TreePlace PlaceOf(const CatalogueItem& item) {
    return {item.Category, item.Subcategory, item.Group};
}

ItemCategory* FindCategoryNamed(const Vexilon& core, const QString& name) {
    // Names are compared with QString ==, so the match is exact and the lowest index wins among
    // equal names.
    for (int i = 0; i < core.CategoryCount(); ++i)
        if (core.GetCategory(i)->Name == name) return core.GetCategory(i);
    return nullptr;
}

ItemSubcategory* FindSubcategoryNamed(const ItemCategory* category, const QString& name) {
    if (!category) return nullptr;
    for (ItemSubcategory* s : category->Subcategories)
        if (s->Name == name) return s;
    return nullptr;
}

ItemGroup* FindGroupNamed(const ItemSubcategory* subcategory, const QString& name) {
    if (!subcategory) return nullptr;
    for (ItemGroup* g : subcategory->Groups)
        if (g->Name == name) return g;
    return nullptr;
}

void PlaceItem(CatalogueItem& item, const TreePlace& place) {
    auto set = [&place](CatalogueItem& target) {
        target.Category = place.Category;
        target.Subcategory = place.Subcategory;
        target.Group = place.Group;
    };
    set(item);
    // Yields without a catalogued item are skipped, so only products the catalogue holds are
    // moved.
    for (const auto& y : item.Yields)
        if (y->Item) set(*y->Item);
}

void DeassignItem(CatalogueItem& item) {
    PlaceItem(item, TreePlace{});
}

CatalogueItemList UnassignedItems(const Vexilon& core) {
    CatalogueItemList items;
    for (int i = 0; i < core.T1ItemCount(); ++i) {
        CatalogueItem* item = core.GetT1Item(i);
        // An item counts as unassigned only when all three links are null; one with just a group
        // link is not listed.
        if (item && !item->Category && !item->Subcategory && !item->Group) items.push_back(item);
    }
    return items;
}

QString DuplicateNodeMessage(const QString& name) {
    return QStringLiteral("A category with name \"") + name + QStringLiteral("\" already exists!");
}

bool DeleteCategory(Vexilon& core, ItemFilter& filter, ItemCategory* category) {
    if (!category) return false;
    // The filter is pruned before the core call and whatever that call returns.
    ForgetCategory(filter, category);
    return core.DeleteCategory(category);
}

bool DeleteSubcategory(Vexilon& core, ItemFilter& filter, ItemSubcategory* subcategory) {
    if (!subcategory) return false;
    ForgetSubcategory(filter, subcategory);
    return core.DeleteSubcategory(subcategory);
}

bool DeleteGroup(Vexilon& core, ItemFilter& filter, ItemGroup* group) {
    if (!group) return false;
    ForgetGroup(filter, group);
    return core.DeleteGroup(group);
}
