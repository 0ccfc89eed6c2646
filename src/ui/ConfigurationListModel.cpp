#include "ui/ConfigurationListModel.h"

ConfigurationListModel::ConfigurationListModel(QObject* parent)
    : ListModel({QStringLiteral("Configuration")}, parent) {}

TConfiguration* ConfigurationListModel::ConfigurationAt(int row) const {
    TConfiguration* const* configuration = RowAt(row);
    return configuration ? *configuration : nullptr;
}

QVariant ConfigurationListModel::Cell(TConfiguration* const& configuration, int column,
                                      int role) const {
    if (column != 0 || !configuration) return {};
    if (role == Qt::DisplayRole || role == kSortRole) return configuration->Name;
    return {};
}
