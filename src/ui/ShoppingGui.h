#pragma once
// The shopping list window: the planned jobs, everything to buy (what the invention jobs
// consume included) and the components the user builds, with totals, removal of a job,
// clearing, and the three lists copied to the clipboard as plain text.

#include <QDialog>
#include <cstdint>
#include <memory>

#include "platform/Platform.h"

class QTreeWidget;
class QTreeWidgetItem;
class TShoppingItem;
class TVexilon;

namespace Ui {
class TfrmShopping;
}

class TfrmShopping : public QDialog {
    Q_OBJECT
public:
    TfrmShopping(TVexilon& core, const Platform& platform, QWidget* parent = nullptr);
    ~TfrmShopping() override;

    // Rebuilds the three lists and the totals from the store.
    void RefreshLists();

    // How one list view sorts: its column and direction live in the settings.
    struct SortState {
        std::int32_t* column;
        bool* ascending;
    };

private slots:
    void btnRemoveClick();
    void btnClearClick();
    void btnExportItemsClick();
    void btnExportBuyClick();
    void btnExportManufactureClick();
    void btnHelpClick();
    void btnCloseClick();
    void lvItemsDblClick(QTreeWidgetItem* row);
    void lvBuyDblClick(QTreeWidgetItem* row);
    void lvManufactureDblClick(QTreeWidgetItem* row);
    void lvManufactureChange();

private:
    void ColumnClick(QTreeWidget* view, SortState& sort, int column);
    void Sort(QTreeWidget* view, const SortState& sort);
    void ShowTotals();
    void ExportToClipboard(const QTreeWidget* view);
    void ShowItemInfo(const TShoppingItem* entry, int page);
    // A row's data entry, none for no row.
    static TShoppingItem* EntryOf(const QTreeWidgetItem* row);

    std::unique_ptr<Ui::TfrmShopping> ui;
    TVexilon& core_;
    Platform platform_;
    double TotalBuyVolume = 0.0;
    double TotalBuyCost = 0.0;
    SortState itemsSort_;
    SortState buySort_;
    SortState manufactureSort_;
};
