#pragma once
// The detail panel of the main window: every invention figure of one Tech 1 item, and the
// controls that change the calculation's inputs (product, decryptor, meta item, copy runs,
// the product's price). It owns the calculation it shows.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Platform.h"

class CatalogueItem;
class DecryptorComparisonView;
class DecryptorItem;
class InventionCalculation;
class ProductListModel;
class QLabel;
class QLineEdit;
class Vexilon;

namespace Ui {
class DetailPanel;
}

class DetailPanel : public QWidget {
    Q_OBJECT
public:
    explicit DetailPanel(QWidget* parent = nullptr);
    ~DetailPanel() override;

    // The core and the seams the panel works with; before this it shows nothing.
    void Attach(Vexilon& core, const Platform& platform);

    // A new calculation for the item with its defaults; none greys the panel and keeps
    // the old figures visible.
    void ShowItem(CatalogueItem* item);
    void ShowFigures();
    // Forgets the calculation and every reference into the catalogue or the decryptors
    // (before those are freed and rebuilt), and greys the panel.
    void Clear();
    // Sizes the decryptor box for the longest decryptor name of the core.
    void FitDecryptorNames();

    // The calculation shown; none before the first selection.
    InventionCalculation* Invention() const { return invention_.get(); }

    // The decryptor comparison beside the figures; folded away it takes no room.
    void SetComparisonShown(bool shown);
    bool ComparisonShown() const;
    // The width the shown comparison adds to the panel; 0 while it is folded.
    int ComparisonWidth() const;

signals:
    // The comparison's fold button was pressed.
    void comparisonFoldRequested();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void chooseT2Item();
    void chooseDecryptor();
    void applyMetaPrice();
    void applyMetaLevel();
    void applyCopyRuns();
    void askCopyRuns();
    void applyT2Price();
    void showT1Info();
    void showT2Info();
    void showT1Invention();
    void showT2Manufacture();
    void comparisonDecryptorPicked(DecryptorItem* decryptor);

private:
    void FitFigureColumns();
    // The panel is as wide as its figures and, while shown, the comparison beside them.
    void FitPanelWidth();
    void ShowComparison();
    void PaintLinks();
    // Expands shorthand in a price box, reads it and marks a text it cannot take.
    std::optional<double> ReadPriceBox(QLineEdit* edit);
    void ShowItemInfo(const CatalogueItem* item, int page, int me, std::int64_t runs);
    void SetLimitColor(QLabel* label, std::int64_t seconds);

    std::unique_ptr<Ui::DetailPanel> ui;
    Vexilon* core_ = nullptr;  // not owned
    Platform platform_;
    std::unique_ptr<InventionCalculation> invention_;
    DecryptorComparisonView* comparison_ = nullptr;  // a child
    ProductListModel* products_;                     // a child
    bool updating_ = false;
    // Set while the price edit itself redraws, so that the redraw leaves its text alone.
    bool editingPrice_ = false;
};
