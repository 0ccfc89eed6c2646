/*
 * A table model that feeds the decryptor comparison view. Each row is one DecryptorChoice, and
 * Cell answers text, alignment, colours, bold weight, tooltip and the two bar roles from that row
 * and from the best_ and scale_ fields. SetChoices recomputes those fields and then either
 * replaces the rows or overwrites them in place, signalling dataChanged over the whole table.
 */
#include "ui/DecryptorComparisonModel.h"

#include <QBrush>
#include <QFont>
#include <algorithm>
#include <cmath>

#include "catalogue/DecryptorItem.h"
#include "catalogue/Vocabulary.h"
#include "ui/Colors.h"
#include "ui/DecryptorComparisonView.h"

namespace {
const char* const kCaptions[DecryptorComparisonView::coCount] = {
    "Decryptor", "Chance",       "Runs",           "ME",
    "PE",        "Cost per job", "Profit per job", "Profit per success"};

QStringList Captions() {
    QStringList captions;
    for (const char* text : kCaptions) captions << QString::fromLatin1(text);
    return captions;
}

// The decryptor column gets no alignment and takes the view's default; every other column is
// right-aligned.
QVariant Alignment(int column) {
    if (column == DecryptorComparisonView::coDecryptor) return {};
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
}

// Only the decryptor pointers are compared: the lists must have the same length and order.
bool SameDecryptors(const std::vector<DecryptorChoice>& a, const std::vector<DecryptorChoice>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.Decryptor == y.Decryptor; });
}
}  // namespace

DecryptorComparisonModel::DecryptorComparisonModel(QObject* parent)
    : ListModel(Captions(), parent) {}

// A column outside the enum gets an empty caption.
QString DecryptorComparisonModel::Caption(int column) {
    if (column < 0 || column >= DecryptorComparisonView::coCount) return {};
    return QString::fromLatin1(kCaptions[column]);
}

QString DecryptorComparisonModel::ChanceText(double chance) {
    return MoneyText(chance * 100) + QStringLiteral(" %");
}

QColor DecryptorComparisonModel::ProfitColor(double value) {
    return value > 0 ? UiColors::Green : UiColors::Red;
}

void DecryptorComparisonModel::SetChoices(std::vector<DecryptorChoice> choices) {
    // best_ and scale_ are taken before the choices are moved into the rows. Profits of 300, -1200
    // and 500 give a scale_ of 1200.
    best_ = BestDecryptorChoice(choices);
    scale_ = 0;
    for (const DecryptorChoice& c : choices) scale_ = std::max(scale_, std::fabs(c.ProfitPerJob));
    // Different decryptors, or an empty list, reset the model. The empty case never reaches the
    // dataChanged below with row -1.
    if (!SameDecryptors(choices, Rows()) || choices.empty()) {
        SetRows(std::move(choices));
        return;
    }
    // With the same decryptors each row is overwritten and every cell is reported changed, so the
    // current row and the selection stay.
    for (int row = 0; row < static_cast<int>(choices.size()); ++row)
        *MutableRowAt(row) = choices[static_cast<std::size_t>(row)];
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant DecryptorComparisonModel::headerData(int section, Qt::Orientation orientation,
                                              int role) const {
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) return Alignment(section);
    return ListModel::headerData(section, orientation, role);
}

QVariant DecryptorComparisonModel::Cell(const DecryptorChoice& c, int column, int role) const {
    using D = DecryptorComparisonView;
    // The row is bold only when its address matches the row at best_; with best_ outside the rows,
    // no row matches.
    const bool best = RowAt(best_) == &c;
    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case D::coDecryptor:
                    return c.Decryptor ? c.Decryptor->Name : QStringLiteral("None");
                case D::coChance:
                    return ChanceText(c.Chance);
                case D::coRuns:
                    return QString::number(c.Runs);
                case D::coME:
                    return QString::number(c.ME);
                case D::coPE:
                    return QString::number(c.PE);
                case D::coCost:
                    return MoneyText(c.CostPerJob);
                case D::coProfitPerJob:
                    return MoneyText(c.ProfitPerJob);
                case D::coProfitPerSuccess:
                    return MoneyText(c.ProfitPerSuccess);
                default:
                    return {};
            }
        case Qt::TextAlignmentRole:
            return Alignment(column);
        case Qt::ForegroundRole:
            switch (column) {
                case D::coCost:
                    return QBrush(UiColors::Red);
                case D::coProfitPerJob:
                    return QBrush(ProfitColor(c.ProfitPerJob));
                case D::coProfitPerSuccess:
                    return QBrush(ProfitColor(c.ProfitPerSuccess));
                default:
                    return {};
            }
        case Qt::FontRole: {
            // Only the weight is set: the rest comes from the list's font.
            QFont font;
            font.setBold(best);
            return font;
        }
        case Qt::ToolTipRole:
            if (column == D::coDecryptor && best)
                return QStringLiteral("The highest profit per job");
            return {};
        case D::kValueRole:
            // Both bar roles exist only in the profit-per-job column, the one ProfitBarDelegate
            // draws.
            return column == D::coProfitPerJob ? QVariant(c.ProfitPerJob) : QVariant();
        case D::kScaleRole:
            return column == D::coProfitPerJob ? QVariant(scale_) : QVariant();
        default:
            return {};
    }
}
