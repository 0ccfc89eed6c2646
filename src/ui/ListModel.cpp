/*
 * Implements the captions the list models share, and builds the proxy that sorting lists are shown
 * through.
 */
#include "ui/ListModel.h"

#include <QSortFilterProxyModel>

ListModelBase::ListModelBase(QStringList captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)) {}

int ListModelBase::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

// Only horizontal display captions come from the list; row headers and other roles fall back to
// Qt's defaults.
QVariant ListModelBase::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < captions_.size())
        return captions_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

QSortFilterProxyModel* SortedByValue(QAbstractItemModel* source, QObject* parent) {
    auto* sorted = new QSortFilterProxyModel(parent);
    // Sorting by kSortRole rather than the display text orders numbers by value.
    sorted->setSortRole(ListModelBase::kSortRole);
    sorted->setSortCaseSensitivity(Qt::CaseInsensitive);
    sorted->setSourceModel(source);
    return sorted;
}
