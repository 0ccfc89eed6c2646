/*
 * Turns the core's list rows into a table model under the captions of the shown column codes, and
 * sorts it through a proxy. SetColumns drops the rows before swapping codes and captions inside
 * one model reset, so rows built for the old columns are never read under the new ones; the caller
 * fills the list afterwards. The proxy compares rows directly from the source model with
 * CompareMainListRows.
 */
#include "ui/MainListModel.h"

#include "core/Columns.h"

MainListModel::MainListModel(QObject* parent) : ListModel({QString()}, parent) {}

void MainListModel::SetColumns(std::vector<std::uint8_t> codes) {
    QStringList captions;
    for (std::uint8_t code : codes) captions << ColumnCaption(code);
    // An empty code list still keeps one untitled column, as the constructor does.
    if (captions.isEmpty()) captions << QString();
    SetRows({});
    beginResetModel();
    codes_ = std::move(codes);
    SetCaptions(std::move(captions));
    endResetModel();
}

std::uint8_t MainListModel::CodeAt(int column) const {
    if (column < 0 || column >= static_cast<int>(codes_.size())) return 0;
    return codes_[static_cast<std::size_t>(column)];
}

CatalogueItem* MainListModel::ItemAt(int row) const {
    const ListedItemRow* at = RowAt(row);
    return at ? at->Item : nullptr;
}

QVariant MainListModel::Cell(const ListedItemRow& row, int column, int role) const {
    if (column < 0 || static_cast<std::size_t>(column) >= row.Cells.size()) return {};
    const MainListCell& cell = row.Cells[static_cast<std::size_t>(column)];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell.Text;
        case Qt::TextAlignmentRole:
            if (!IsNumericColumn(cell.Code)) return {};
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        case kSortRole:
            // Numeric columns sort by their number, the others by the folded text.
            return IsNumericColumn(cell.Code) ? QVariant(cell.Number) : QVariant(cell.Folded);
        default:
            return {};
    }
}

MainListSortModel::MainListSortModel(MainListModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source) {
    setSortRole(MainListModel::kSortRole);
    setSourceModel(source);
}

bool MainListSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // The keys are compared where they are, without a QVariant per comparison.
    const ListedItemRow* a = source_->RowAt(left.row());
    const ListedItemRow* b = source_->RowAt(right.row());
    if (!a || !b) return false;
    // Both indexes lie in the sorted column, so the left one's column chooses the code passed
    // along.
    const int column = left.column();
    return CompareMainListRows(*a, *b, column, source_->CodeAt(column), true) < 0;
}
