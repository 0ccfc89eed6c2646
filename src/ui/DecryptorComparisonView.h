#pragma once
// The decryptor comparison beside the panel's figures: one row per decryptor choice of
// the shown calculation (none, then every decryptor of the item's race) with the
// figures that change with it. The profit per job is drawn as a bar, the best choice is
// bold, and the row of the panel's decryptor is the current one; picking a row asks the
// panel to take that decryptor.

#include <QWidget>
#include <vector>

class DecryptorComparisonModel;
class DecryptorItem;
class InventionCalculation;
class QModelIndex;
class QToolButton;
class QTreeView;
class Vexilon;

class DecryptorComparisonView : public QWidget {
    Q_OBJECT
public:
    enum ComparisonColumn {
        coDecryptor,
        coChance,
        coRuns,
        coME,
        coPE,
        coCost,
        coProfitPerJob,
        coProfitPerSuccess,
        coCount
    };
    // Data of the profit-per-job cell: its value and the largest magnitude of the
    // column, which the bar is drawn against.
    static constexpr int kValueRole = Qt::UserRole + 1;
    static constexpr int kScaleRole = Qt::UserRole + 2;

    explicit DecryptorComparisonView(QWidget* parent = nullptr);
    ~DecryptorComparisonView() override;

    // Columns wide enough for the longest decryptor name of the core and the widest
    // figures; the comparison keeps that width.
    void FitColumns(const Vexilon& core);
    // The rows for the calculation, with its product, meta item, runs and prices.
    void ShowComparison(const Vexilon& core, const InventionCalculation& invention);
    void Clear();

signals:
    // The user chose a row; none = no decryptor.
    void decryptorPicked(DecryptorItem* decryptor);
    // The fold button was pressed.
    void foldRequested();

private:
    void CurrentRowChanged(const QModelIndex& current);
    void SetCurrentChoice(const DecryptorItem* decryptor);
    void FitHeight();

    QTreeView* list_;                      // a child
    DecryptorComparisonModel* rows_;       // a child; the list shows it
    QToolButton* fold_;                    // a child
    std::vector<DecryptorItem*> choices_;  // of the rows, in their order; not owned
    bool updating_ = false;
};
