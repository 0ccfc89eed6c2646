#pragma once
// The column chooser's tick list: the main list's columns in the order they are shown,
// the shown ones ticked.

#include "core/Columns.h"
#include "ui/CheckListModel.h"

class ColumnEntriesModel : public CheckListModel<ColumnEntry> {
    Q_OBJECT
public:
    explicit ColumnEntriesModel(QObject* parent = nullptr);
    // Moves the row to the place of another; the view's current row goes with it. False
    // when either row is outside the list.
    bool MoveEntry(int from, int to);

protected:
    QString Caption(const ColumnEntry& entry) const override;
    bool SameEntry(const ColumnEntry& a, const ColumnEntry& b) const override;
};
