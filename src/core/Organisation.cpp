#include "core/Organisation.h"

#include <algorithm>

#include "catalogue/Category.h"
#include "core/Filter.h"
#include "core/Vexilon.h"

namespace {
template <typename T>
void Forget(std::vector<T*>& list, const T* node) {
    std::erase(list, node);
}

void ForgetGroup(TItemFilter& filter, const TGroup* group) {
    Forget(filter.FilterGroups, group);
}

void ForgetSubcategory(TItemFilter& filter, const TSubcategory* subcategory) {
    for (const TGroup* g : subcategory->Groups) ForgetGroup(filter, g);
    Forget(filter.FilterSubcategories, subcategory);
}

void ForgetCategory(TItemFilter& filter, const TCategory* category) {
    for (const TSubcategory* s : category->Subcategories) ForgetSubcategory(filter, s);
    Forget(filter.FilterCategories, category);
}
}  // namespace

TTreePlace PlaceAt(TCategory* category) {
    return {category, nullptr, nullptr};
}

TTreePlace PlaceAt(TSubcategory* subcategory) {
    return {subcategory ? subcategory->Category : nullptr, subcategory, nullptr};
}

TTreePlace PlaceAt(TGroup* group) {
    TTreePlace place = PlaceAt(group ? group->Subcategory : nullptr);
    place.Group = group;
    return place;
}

TTreePlace PlaceOf(const TNewItem& item) {
    return {item.Category, item.Subcategory, item.Group};
}

TCategory* FindCategoryNamed(const TVexilon& core, const QString& name) {
    for (int i = 0; i < core.CategoryCount(); ++i)
        if (core.GetCategory(i)->Name == name) return core.GetCategory(i);
    return nullptr;
}

TSubcategory* FindSubcategoryNamed(const TCategory* category, const QString& name) {
    if (!category) return nullptr;
    for (TSubcategory* s : category->Subcategories)
        if (s->Name == name) return s;
    return nullptr;
}

TGroup* FindGroupNamed(const TSubcategory* subcategory, const QString& name) {
    if (!subcategory) return nullptr;
    for (TGroup* g : subcategory->Groups)
        if (g->Name == name) return g;
    return nullptr;
}

void PlaceItem(TNewItem& item, const TTreePlace& place) {
    auto set = [&place](TNewItem& target) {
        target.Category = place.Category;
        target.Subcategory = place.Subcategory;
        target.Group = place.Group;
    };
    set(item);
    for (const auto& y : item.Yields)
        if (y->Item) set(*y->Item);
}

void DeassignItem(TNewItem& item) {
    PlaceItem(item, TTreePlace{});
}

TNewItemsList UnassignedItems(const TVexilon& core) {
    TNewItemsList items;
    for (int i = 0; i < core.T1ItemCount(); ++i) {
        TNewItem* item = core.GetT1Item(i);
        if (item && !item->Category && !item->Subcategory && !item->Group) items.push_back(item);
    }
    return items;
}

QString DuplicateNodeMessage(const QString& name) {
    return QStringLiteral("A category with name \"") + name + QStringLiteral("\" already exists!");
}

bool DeleteCategory(TVexilon& core, TItemFilter& filter, TCategory* category) {
    if (!category) return false;
    ForgetCategory(filter, category);
    return core.DeleteCategory(category);
}

bool DeleteSubcategory(TVexilon& core, TItemFilter& filter, TSubcategory* subcategory) {
    if (!subcategory) return false;
    ForgetSubcategory(filter, subcategory);
    return core.DeleteSubcategory(subcategory);
}

bool DeleteGroup(TVexilon& core, TItemFilter& filter, TGroup* group) {
    if (!group) return false;
    ForgetGroup(filter, group);
    return core.DeleteGroup(group);
}
