#pragma once
// Operations on the organisation tree that the organisation window and the seed command
// share: finding nodes by name among their siblings, placing a Tech 1 item (with its
// Tech 2 products) at a node, taking it out again, the items without a place, and
// deleting nodes without leaving the main list's filter pointing at them.

#include <QString>

#include "catalogue/CatalogueItem.h"

class ItemCategory;
class ItemFilter;
class ItemGroup;
class ItemSubcategory;
class Vexilon;

// A place in the tree: a category, optionally one of its subcategories, optionally one
// of that subcategory's groups. All none: no place.
struct TreePlace {
    ItemCategory* Category = nullptr;
    ItemSubcategory* Subcategory = nullptr;
    ItemGroup* Group = nullptr;
};
TreePlace PlaceAt(ItemCategory* category);
TreePlace PlaceAt(ItemSubcategory* subcategory);
TreePlace PlaceAt(ItemGroup* group);
TreePlace PlaceOf(const CatalogueItem& item);

// The first node of that exact name (case-sensitive) among the core's categories, the
// category's subcategories or the subcategory's groups; none without a parent.
ItemCategory* FindCategoryNamed(const Vexilon& core, const QString& name);
ItemSubcategory* FindSubcategoryNamed(const ItemCategory* category, const QString& name);
ItemGroup* FindGroupNamed(const ItemSubcategory* subcategory, const QString& name);

// Gives the item and each of its Tech 2 products the place's three links.
void PlaceItem(CatalogueItem& item, const TreePlace& place);
// Clears the three links of the item and of its Tech 2 products.
void DeassignItem(CatalogueItem& item);
// The Tech 1 items of the core that have no category, subcategory and group, in core
// order.
CatalogueItemList UnassignedItems(const Vexilon& core);

// The error text when a new node's name is already taken among its siblings.
QString DuplicateNodeMessage(const QString& name);

// Delete the node with everything under it (the core unlinks the items placed there)
// after taking the nodes out of the filter, so that the filter never refers to a node
// that is gone.
bool DeleteCategory(Vexilon& core, ItemFilter& filter, ItemCategory* category);
bool DeleteSubcategory(Vexilon& core, ItemFilter& filter, ItemSubcategory* subcategory);
bool DeleteGroup(Vexilon& core, ItemFilter& filter, ItemGroup* group);
