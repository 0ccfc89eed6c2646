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

TFilterLists BuildFilterLists(const TVexilon& core, const TItemFilter& filter) {
    TFilterLists lists;
    for (int i = 0; i < core.CategoryCount(); ++i) {
        TCategory* category = core.GetCategory(i);
        const bool categoryTicked = holdsId(filter.FilterCategories, category);
        lists.Categories.push_back({category->Name, category, categoryTicked});
        if (!categoryTicked) continue;
        for (TSubcategory* sub : category->Subcategories) {
            const QString subCaption = category->Name + kSeparator + sub->Name;
            const bool subTicked = holdsId(filter.FilterSubcategories, sub);
            lists.Subcategories.push_back({subCaption, sub, subTicked});
            if (!subTicked) continue;
            for (TGroup* group : sub->Groups)
                lists.Groups.push_back({subCaption + kSeparator + group->Name, group,
                                        holdsId(filter.FilterGroups, group)});
        }
    }
    return lists;
}
