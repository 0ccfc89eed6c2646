/*
 * A one-column list model over configuration pointers: each row shows its configuration's name and
 * sorts by it.
 */
#include "ui/ConfigurationListModel.h"

ConfigurationListModel::ConfigurationListModel(QObject* parent)
    : ListModel({QStringLiteral("Configuration")}, parent) {}

InventionConfiguration* ConfigurationListModel::ConfigurationAt(int row) const {
    InventionConfiguration* const* configuration = RowAt(row);
    // Outside the rows RowAt gives no row, and the result is a null configuration.
    return configuration ? *configuration : nullptr;
}

QVariant ConfigurationListModel::Cell(InventionConfiguration* const& configuration, int column,
                                      int role) const {
    // A null row, or any column but the first, has empty cells.
    if (column != 0 || !configuration) return {};
    if (role == Qt::DisplayRole || role == kSortRole) return configuration->Name;
    return {};
}
