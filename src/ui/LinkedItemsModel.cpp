/*
 * Backs the single item editor's lists with two vectors: items_ holds one item per row in every
 * mode, and entries_ holds the linked entries in the same row order after SetEntries. Each setter
 * resets the whole model, so views drop their rows and selection at once.
 */
#include "ui/LinkedItemsModel.h"

#include "catalogue/CatalogueItem.h"
#include "catalogue/PlainNumber.h"

LinkedItemsModel::LinkedItemsModel(bool namesOnly, QObject* parent)
    : QAbstractTableModel(parent), namesOnly_(namesOnly) {}

// items_ mirrors entries_ row for row, so ItemAt and the name column work alike in both modes.
void LinkedItemsModel::SetEntries(std::vector<const ItemAmount*> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    items_.clear();
    for (const ItemAmount* entry : entries_) items_.push_back(entry->Item);
    endResetModel();
}

void LinkedItemsModel::SetItems(std::vector<CatalogueItem*> items) {
    beginResetModel();
    entries_.clear();
    items_ = std::move(items);
    endResetModel();
}

CatalogueItem* LinkedItemsModel::ItemAt(int row) const {
    return row >= 0 && row < static_cast<int>(items_.size()) ? items_[row] : nullptr;
}

int LinkedItemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int LinkedItemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (namesOnly_ ? 1 : 3);
}

QVariant LinkedItemsModel::data(const QModelIndex& index, int role) const {
    // Only display text is given; a null item shows an empty name.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const CatalogueItem* item = items_[index.row()];
    switch (index.column()) {
        case 0:
            return item ? item->Name : QString();
        case 1:
            return QString::number(entries_[index.row()]->Amount);
        case 2:
            return PlainNumberText(entries_[index.row()]->Damage);
        default:
            return {};
    }
}

QVariant LinkedItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const kHeaders[3] = {"Name", "Amount", "Damage"};
    // Sections at or past columnCount() give nothing, so a names-only list shows just the Name
    // caption.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    return QLatin1String(kHeaders[section]);
}
