/*
 * Builds the filter dialog's three tick lists by walking the core's tree in order. Each entry's
 * caption is its path joined with " > ", for example "Category > Subcategory > Group". Its tick
 * comes from the filter's lists.
 */
#include "core/FilterLists.h"

#include <algorithm>

#include "core/Vexilon.h"

namespace {
template <typename Node>
bool holdsId(const std::vector<Node*>& list, const Node* node) {
    return std::any_of(list.begin(), list.end(),
                       [node](const Node* n) { return n && n->ID == node->ID; });
}

const QString kSeparator = QStringLiteral(" > ");
}  // namespace

FilterLists BuildFilterLists(const Vexilon& core, const ItemFilter& filter) {
    FilterLists lists;
    for (int i = 0; i < core.CategoryCount(); ++i) {
        ItemCategory* category = core.GetCategory(i);
        const bool categoryTicked = holdsId(filter.FilterCategories, category);
        lists.Categories.push_back({category->Name, category, categoryTicked});
        // The subcategories of an unticked category are not listed at all, and likewise the groups
        // of an unticked subcategory.
        if (!categoryTicked) continue;
        for (ItemSubcategory* sub : category->Subcategories) {
            const QString subCaption = category->Name + kSeparator + sub->Name;
            const bool subTicked = holdsId(filter.FilterSubcategories, sub);
            lists.Subcategories.push_back({subCaption, sub, subTicked});
            if (!subTicked) continue;
            for (ItemGroup* group : sub->Groups)
                lists.Groups.push_back({subCaption + kSeparator + group->Name, group,
                                        holdsId(filter.FilterGroups, group)});
        }
    }
    return lists;
}
