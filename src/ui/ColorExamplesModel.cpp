/*
 * A one-column table model of names. Each name has an optional foreground colour, kept in a
 * parallel vector with one entry per name.
 */
#include "ui/ColorExamplesModel.h"

#include <QBrush>

ColorExamplesModel::ColorExamplesModel(QStringList names, QObject* parent)
    : QAbstractTableModel(parent), names_(std::move(names)), colors_(names_.size()) {}

int ColorExamplesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

int ColorExamplesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant ColorExamplesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return names_[index.row()];
    // A row with no colour returns nothing for ForegroundRole, so the view draws it in its own
    // text colour.
    if (role == Qt::ForegroundRole && colors_[index.row()]) return QBrush(*colors_[index.row()]);
    return {};
}

QVariant ColorExamplesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return QStringLiteral("Name");
    return {};
}

void ColorExamplesModel::SetColor(int row, std::optional<QColor> color) {
    // Passing nullopt clears the row's colour again.
    colors_[row] = color;
    const QModelIndex cell = index(row, 0);
    // Only the foreground role is reported as changed, so the view repaints that one cell's
    // colour.
    emit dataChanged(cell, cell, {Qt::ForegroundRole});
}
