#pragma once
// The decryptor comparison's rows as a table model: the core's figures of each decryptor
// choice, costs red, profits green or red by their sign, the best profit per job bold,
// and under the bar roles the profit per job with the column's largest magnitude.

#include <QColor>

#include "core/DecryptorComparison.h"
#include "ui/ListModel.h"

class DecryptorComparisonModel : public ListModel<DecryptorChoice> {
    Q_OBJECT
public:
    explicit DecryptorComparisonModel(QObject* parent = nullptr);

    // The caption of a column of DecryptorComparisonView::ComparisonColumn.
    static QString Caption(int column);
    // A chance as the list shows it: "12.50 %".
    static QString ChanceText(double chance);
    // The colour of a profit: green for a gain, red for a loss.
    static QColor ProfitColor(double value);

    // The figures of the choices. The same choices as shown keep their rows (only the
    // figures change, so that a current row stays); others replace the rows.
    void SetChoices(std::vector<DecryptorChoice> choices);

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    QVariant Cell(const DecryptorChoice& choice, int column, int role) const override;

private:
    int best_ = -1;
    double scale_ = 0.0;
};
