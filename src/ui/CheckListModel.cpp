/*
 * Gives every tick list its shared tick-box behaviour. Each valid cell is enabled, selectable and
 * user-checkable. A tick set through the view is stored in its row through SetTicked and then
 * reported.
 */
#include "ui/CheckListModel.h"

CheckListBase::CheckListBase(QObject* parent) : ListModelBase(QStringList{QString()}, parent) {}

Qt::ItemFlags CheckListBase::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool CheckListBase::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only check-state edits of column 0 are taken; other roles, columns and invalid indexes are
    // refused.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
    const bool on = value.toInt() == Qt::Checked;
    // A row outside the list gives false, and nothing is emitted.
    if (!SetTicked(index.row(), on)) return false;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // dataChanged makes the view redraw the box. ticked goes out only for ticks that come through
    // setData, not for those set by SetTicks.
    emit ticked(index.row(), on);
    return true;
}
