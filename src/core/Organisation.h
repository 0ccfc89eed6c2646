#pragma once
// Operations on the organisation tree that the organisation window and the seed command
// share: finding nodes by name among their siblings, placing a Tech 1 item (with its
// Tech 2 products) at a node, taking it out again, the items without a place, and
// deleting nodes without leaving the main list's filter pointing at them.

#include <QString>

#include "catalogue/Items.h"

class TCategory;
class TSubcategory;
class TGroup;
class TItemFilter;
class TVexilon;

// A place in the tree: a category, optionally one of its subcategories, optionally one
// of that subcategory's groups. All none: no place.
struct TTreePlace {
    TCategory* Category = nullptr;
    TSubcategory* Subcategory = nullptr;
    TGroup* Group = nullptr;
};
TTreePlace PlaceAt(TCategory* category);
TTreePlace PlaceAt(TSubcategory* subcategory);
TTreePlace PlaceAt(TGroup* group);
TTreePlace PlaceOf(const TNewItem& item);

// The first node of that exact name (case-sensitive) among the core's categories, the
// category's subcategories or the subcategory's groups; none without a parent.
TCategory* FindCategoryNamed(const TVexilon& core, const QString& name);
TSubcategory* FindSubcategoryNamed(const TCategory* category, const QString& name);
TGroup* FindGroupNamed(const TSubcategory* subcategory, const QString& name);

// Gives the item and each of its Tech 2 products the place's three links.
void PlaceItem(TNewItem& item, const TTreePlace& place);
// Clears the three links of the item and of its Tech 2 products.
void DeassignItem(TNewItem& item);
// The Tech 1 items of the core that have no category, subcategory and group, in core
// order.
TNewItemsList UnassignedItems(const TVexilon& core);

// The error text when a new node's name is already taken among its siblings.
QString DuplicateNodeMessage(const QString& name);

// Delete the node with everything under it (the core unlinks the items placed there)
// after taking the nodes out of the filter, so that the filter never refers to a node
// that is gone.
bool DeleteCategory(TVexilon& core, TItemFilter& filter, TCategory* category);
bool DeleteSubcategory(TVexilon& core, TItemFilter& filter, TSubcategory* subcategory);
bool DeleteGroup(TVexilon& core, TItemFilter& filter, TGroup* group);
