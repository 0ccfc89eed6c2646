/*
 * Shows a production location list, held by reference, as a four-column table. The row count is a
 * snapshot taken by Refill: the view sees additions or removals only after Refill resets the
 * model. data checks each row against that snapshot and against a null entry before reading.
 */
#include "ui/InstallationsModel.h"

#include "catalogue/PlainNumber.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/Vocabulary.h"

namespace {
// A multiplier as the file holds it, with at least two decimals so that the column lines
// up (1.20, 0.65, 0.975).
QString ListMultiplier(double value) {
    // For example, "1.2" gains a "0" and gives "1.20", "1" gains the separator and "00" and gives
    // "1.00", and "0.975" is kept as it is.
    QString text = PlainNumberText(value);
    const qsizetype point = text.indexOf(DecimalSep);
    if (point < 0) return text + DecimalSep + QStringLiteral("00");
    if (text.size() - point - 1 < 2) text += QLatin1Char('0');
    return text;
}
}  // namespace

InstallationsModel::InstallationsModel(const ProductionLocationList& locations, QObject* parent)
    : QAbstractTableModel(parent), locations_(locations) {}

void InstallationsModel::Refill() {
    beginResetModel();
    // The count is taken between the begin and end of the reset, so the view asks for rows only
    // after it is up to date.
    rows_ = locations_.count();
    endResetModel();
}

int InstallationsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int InstallationsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant InstallationsModel::data(const QModelIndex& index, int role) const {
    // Only the display role is answered. A row at or past the snapshot count gives an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
    const ProductionLocation* location = locations_.value(index.row());
    if (!location) return {};
    switch (index.column()) {
        case 0:
            return location->Name;
        case 1:
            return ListMultiplier(location->TimeMultiplier);
        case 2:
            return ListMultiplier(location->MaterialMultiplier);
        case 3:
            return ActivityName(location->Activity);
        default:
            return {};
    }
}

QVariant InstallationsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const kHeaders[kColumnCount] = {"Name", "Time", "Material", "Activity"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount)
        return {};
    return QLatin1String(kHeaders[section]);
}
