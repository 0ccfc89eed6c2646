#include "ui/ItemsEditorModel.h"

#include <QColor>
#include <algorithm>
#include <optional>

#include "settings/UserSettings.h"
#include "ui/TypeColor.h"

ItemsEditorModel::ItemsEditorModel(const TColors& colors, const QPalette& palette, QObject* parent)
    : QAbstractTableModel(parent), colors_(colors), palette_(palette) {}

void ItemsEditorModel::SetItems(TNewItemsList items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

TNewItem* ItemsEditorModel::ItemAt(int row) const {
    if (row < 0 || row >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(row)];
}

int ItemsEditorModel::RowOf(const TNewItem* item) const {
    const auto at = std::find(items_.begin(), items_.end(), item);
    return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

void ItemsEditorModel::ItemChanged(const TNewItem* item) {
    const int row = RowOf(item);
    if (row >= 0) emit dataChanged(index(row, 0), index(row, kItemsEditorColumnCount - 1));
}

int ItemsEditorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int ItemsEditorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kItemsEditorColumnCount;
}

QVariant ItemsEditorModel::data(const QModelIndex& index, int role) const {
    const TNewItem* item = index.isValid() ? ItemAt(index.row()) : nullptr;
    if (!item) return {};
    switch (role) {
        case Qt::DisplayRole:
            return ItemsEditorCell(*item, index.column());
        case kSortRole:
            return ItemsEditorSortValue(*item, index.column());
        case Qt::ForegroundRole: {
            if (!colors_.ColorEditItems) return {};
            const std::optional<QColor> color =
                StoredColor(colors_.ItemTypeColor(item->ItemType), palette_);
            return color ? QVariant(*color) : QVariant();
        }
        default:
            return {};
    }
}

QVariant ItemsEditorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return ItemsEditorColumnCaption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
