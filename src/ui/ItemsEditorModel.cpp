/*
 * Serves the items editor's table from the item pointers it is handed, one per row. A cell's text
 * comes from ItemsEditorCell, its sort value from ItemsEditorSortValue, and its foreground from
 * the item type's colour while ColorEditItems is set. ItemChanged finds an edited item's row with
 * RowOf and repaints that whole row.
 */
#include "ui/ItemsEditorModel.h"

#include <algorithm>

#include "settings/UserSettings.h"
#include "ui/TypeColor.h"

namespace {
// One caption per column in column order, so header section n names the column whose cells are
// read with n.
QStringList Captions() {
    QStringList captions;
    for (int column = 0; column < kItemsEditorColumnCount; ++column)
        captions << ItemsEditorColumnCaption(column);
    return captions;
}
}  // namespace

ItemsEditorModel::ItemsEditorModel(const ColorSettings& colors, const QPalette& palette,
                                   QObject* parent)
    : ListModel(Captions(), parent), colors_(colors), palette_(palette) {}

CatalogueItem* ItemsEditorModel::ItemAt(int row) const {
    CatalogueItem* const* item = RowAt(row);
    return item ? *item : nullptr;
}

// Compares pointers one by one, so an item listed twice gives its first row.
int ItemsEditorModel::RowOf(const CatalogueItem* item) const {
    const auto at = std::find(Rows().begin(), Rows().end(), item);
    return at == Rows().end() ? -1 : static_cast<int>(at - Rows().begin());
}

void ItemsEditorModel::ItemChanged(const CatalogueItem* item) {
    const int row = RowOf(item);
    // Signals every column of the row, since a price, manufacture or ME change can alter several
    // cells.
    if (row >= 0) emit dataChanged(index(row, 0), index(row, kItemsEditorColumnCount - 1));
}

QVariant ItemsEditorModel::Cell(CatalogueItem* const& item, int column, int role) const {
    if (!item) return {};
    switch (role) {
        case Qt::DisplayRole:
            return ItemsEditorCell(*item, column);
        case kSortRole:
            return ItemsEditorSortValue(*item, column);
        case Qt::ForegroundRole:
            return colors_.ColorEditItems ? TypeForeground(colors_, item->ItemType, palette_)
                                          : QVariant();
        default:
            return {};
    }
}
