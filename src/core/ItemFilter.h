#pragma once
// The main list's filter: the chosen nodes of the organisation tree, kept in
// res/Filter.dat as 8-byte records (kind, node ID), and the rule that decides which
// Tech 1 items are listed.

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

class CatalogueItem;
class ItemCategory;
class ItemGroup;
class ItemSubcategory;
class Messages;
class Vexilon;

class ItemFilter {
public:
    std::vector<ItemCategory*> FilterCategories;
    std::vector<ItemSubcategory*> FilterSubcategories;
    std::vector<ItemGroup*> FilterGroups;

    // Reads root/res/Filter.dat into the three lists; a missing file leaves them as
    // they are. A record the end of the file cuts short shows "Error loading filter". A
    // record whose node is not found (a tree file missing or damaged) is kept as read and
    // written back after the others.
    void LoadFilter(const Vexilon& core, Messages& messages);
    QByteArray SaveToBytes() const;
    bool SaveFilter(const Vexilon& core, Messages& messages) const;
    // Every node of the core: what "Select everything" chooses.
    void SelectEverything(const Vexilon& core);

    // Whether the main list shows the Tech 1 item, given the four race switches
    // (Amarr, Caldari, Gallente, Minmatar).
    bool Passes(const CatalogueItem& item, const std::array<bool, 4>& raceFilter) const;

private:
    QByteArray kept_;
};
