/*
 * Shows per-configuration result tallies in three columns: the configuration's name, the amount
 * and the success percentage. Numeric columns are right-aligned and sort by their raw values, not
 * their text.
 */
#include "ui/ResultTalliesModel.h"

namespace {
// The order must match the headers given to ListModel in the constructor.
enum TColumn { coConfiguration, coAmount, coSuccess };
}  // namespace

ResultTalliesModel::ResultTalliesModel(QObject* parent)
    : ListModel(
          {QStringLiteral("Configuration"), QStringLiteral("Amount"), QStringLiteral("Success %")},
          parent) {}

InventionConfiguration* ResultTalliesModel::ConfigurationAt(int row) const {
    const ConfigurationResultList* tally = RowAt(row);
    // A row outside the list gives null.
    return tally ? tally->Configuration : nullptr;
}

QVariant ResultTalliesModel::Cell(const ConfigurationResultList& tally, int column,
                                  int role) const {
    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case coConfiguration:
                    return tally.Configuration ? tally.Configuration->Name : QString();
                case coAmount:
                    return QString::number(tally.Amount);
                case coSuccess:
                    // The ratio is stored as a fraction, so 0.25 is passed as 25.
                    return PercentText(tally.SuccessRatio * 100.0);
                default:
                    return {};
            }
        case kSortRole:
            switch (column) {
                case coAmount:
                    // Numeric sorting puts 10 after 9, where text would put it first.
                    return static_cast<double>(tally.Amount);
                case coSuccess:
                    return tally.SuccessRatio;
                default:
                    // The name column sorts by its displayed text through this recursive call.
                    return Cell(tally, column, Qt::DisplayRole);
            }
        case Qt::TextAlignmentRole:
            // Only the numeric columns are aligned right; the name column keeps the view's
            // default.
            if (column != coAmount && column != coSuccess) return {};
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        default:
            return {};
    }
}
