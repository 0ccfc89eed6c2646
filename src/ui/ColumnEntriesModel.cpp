/*
 * Specialises the generic tick list for column entries. Each row is captioned by its column code,
 * and two entries count as the same when their codes match. MoveEntry reorders a copy of the rows
 * and writes the copy back between Qt's move notifications, so attached views keep their current
 * row.
 */
#include "ui/ColumnEntriesModel.h"

ColumnEntriesModel::ColumnEntriesModel(QObject* parent) : CheckListModel(parent) {}

QString ColumnEntriesModel::Caption(const ColumnEntry& entry) const {
    return ColumnCaption(entry.Code);
}

bool ColumnEntriesModel::SameEntry(const ColumnEntry& a, const ColumnEntry& b) const {
    return a.Code == b.Code;
}

bool ColumnEntriesModel::MoveEntry(int from, int to) {
    const int count = rowCount();
    // A move onto its own place is refused here, before beginMoveRows sees it.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return false;
    // beginMoveRows names the row before which the moved one lands.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    std::vector<ColumnEntry> rows = Rows();
    const ColumnEntry moved = rows[static_cast<std::size_t>(from)];
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + to, moved);
    // The row count does not change, so every row is overwritten in place with the reordered copy.
    for (int row = 0; row < count; ++row) *MutableRowAt(row) = rows[static_cast<std::size_t>(row)];
    endMoveRows();
    return true;
}
