#pragma once
// The main list's filter: the chosen nodes of the organisation tree, kept in
// res/Filter.dat as 8-byte records (kind, node ID), and the rule that decides which
// Tech 1 items are listed.

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

class Messages;
class TCategory;
class TSubcategory;
class TGroup;
class TNewItem;
class TVexilon;

class TItemFilter {
public:
    std::vector<TCategory*> FilterCategories;
    std::vector<TSubcategory*> FilterSubcategories;
    std::vector<TGroup*> FilterGroups;

    // Reads root/res/Filter.dat into the three lists; a missing file leaves them as
    // they are. A record the end of the file cuts short shows "Error loading filter". A
    // record whose node is not found (a tree file missing or damaged) is kept as read and
    // written back after the others.
    void LoadFilter(const TVexilon& core, Messages& messages);
    QByteArray SaveToBytes() const;
    bool SaveFilter(const TVexilon& core, Messages& messages) const;
    // Every node of the core: what "Select everything" chooses.
    void SelectEverything(const TVexilon& core);

    // Whether the main list shows the Tech 1 item, given the four race switches
    // (Amarr, Caldari, Gallente, Minmatar).
    bool Passes(const TNewItem& item, const std::array<bool, 4>& raceFilter) const;

private:
    QByteArray kept_;
};
