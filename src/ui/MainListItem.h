#pragma once
// One row of the main window's item list: the core's row model (cell texts and their sort
// keys) shown through the list's item interface, so that the texts are not stored twice
// and sorting compares the keys made when the list was filled.

#include <QTreeWidgetItem>

#include "core/MainList.h"

class TfrmMainGui;

class TMainListItem : public QTreeWidgetItem {
public:
    TMainListItem(const TfrmMainGui& window, TMainListRow row);
    // The texts and their alignment come from the row model.
    QVariant data(int column, int role) const override;
    // Rows compare by the window's sort column and direction.
    bool operator<(const QTreeWidgetItem& other) const override;
    TNewItem* Item() const { return row_.Item; }
    const TMainListRow& Row() const { return row_; }

private:
    const TfrmMainGui& window_;
    TMainListRow row_;
};
