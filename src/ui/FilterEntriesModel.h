#pragma once
// A tick list of the filter dialog: the categories, subcategories or groups the core's
// filter lists offer, each ticked while the filter holds it.

#include "core/FilterLists.h"
#include "ui/CheckListModel.h"

template <typename Node>
class FilterEntriesModel : public CheckListModel<FilterEntry<Node>> {
public:
    explicit FilterEntriesModel(QObject* parent = nullptr)
        : CheckListModel<FilterEntry<Node>>(parent) {}

protected:
    QString Caption(const FilterEntry<Node>& entry) const override { return entry.Caption; }
    bool SameEntry(const FilterEntry<Node>& a, const FilterEntry<Node>& b) const override {
        return a.NodeRef == b.NodeRef && a.Caption == b.Caption;
    }
};
