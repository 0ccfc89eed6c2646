#pragma once
// The filter dialog's three tick lists, computed from the organisation tree and the
// main list's filter: every category; the subcategories of the ticked categories only;
// the groups of the ticked subcategories only. An entry is ticked when the filter holds
// a node with the same ID.

#include <QString>
#include <vector>

#include "core/ItemFilter.h"

template <typename Node>
struct FilterEntry {
    QString Caption;
    Node* NodeRef;
    bool Ticked;
};

struct FilterLists {
    std::vector<FilterEntry<ItemCategory>> Categories;
    std::vector<FilterEntry<ItemSubcategory>> Subcategories;
    std::vector<FilterEntry<ItemGroup>> Groups;
};

FilterLists BuildFilterLists(const Vexilon& core, const ItemFilter& filter);

// The nodes of the ticked entries, in list order: what a click in a tick list makes of
// the matching filter list.
template <typename Node>
std::vector<Node*> TickedNodes(const std::vector<FilterEntry<Node>>& entries) {
    std::vector<Node*> nodes;
    for (const FilterEntry<Node>& e : entries)
        if (e.Ticked) nodes.push_back(e.NodeRef);
    return nodes;
}
