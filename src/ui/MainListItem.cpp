/*
 * Shows one core row through the tree widget's item interface: the texts, and right alignment for
 * numeric columns, come from the row's cells, and the ordering is left to the window's comparison.
 */
#include "ui/MainListItem.h"

#include "core/Columns.h"
#include "ui/MainGui.h"

TMainListItem::TMainListItem(const TfrmMainGui& window, TMainListRow row)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), window_(window), row_(std::move(row)) {}

QVariant TMainListItem::data(int column, int role) const {
    if (column >= 0 && static_cast<std::size_t>(column) < row_.Cells.size()) {
        const TMainListCell& cell = row_.Cells[static_cast<std::size_t>(column)];
        if (role == Qt::DisplayRole || role == Qt::EditRole) return cell.Text;
        if (role == Qt::TextAlignmentRole && IsNumericColumn(cell.Code))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return QTreeWidgetItem::data(column, role);
}

bool TMainListItem::operator<(const QTreeWidgetItem& other) const {
    // The cast requires both items to be of this type; a negative comparison result means this row
    // sorts first.
    return window_.ListViewCompare(*this, static_cast<const TMainListItem&>(other)) < 0;
}
