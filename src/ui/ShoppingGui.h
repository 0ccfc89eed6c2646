#pragma once
// The shopping list window: the planned jobs, everything to buy (what the invention jobs
// consume included) and the components the user builds, with totals, removal of a job,
// clearing, and the three lists copied to the clipboard as plain text.

#include <QDialog>
#include <cstdint>
#include <memory>

#include "platform/Platform.h"

class QModelIndex;
class QSortFilterProxyModel;
class QTreeView;
class ShoppingListModel;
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

    // One list: its view, its rows, the rows as shown, and where its sort column and
    // direction live in the settings.
    struct List {
        QTreeView* view = nullptr;
        ShoppingListModel* rows = nullptr;
        QSortFilterProxyModel* sorted = nullptr;
        std::int32_t* column = nullptr;
        bool* ascending = nullptr;
    };

private slots:
    void btnRemoveClick();
    void btnClearClick();
    void btnExportItemsClick();
    void btnExportBuyClick();
    void btnExportManufactureClick();
    void btnHelpClick();
    void btnCloseClick();
    void lvItemsDblClick(const QModelIndex& row);
    void lvBuyDblClick(const QModelIndex& row);
    void lvManufactureDblClick(const QModelIndex& row);
    void lvManufactureChange();

private:
    void ColumnClick(List& list, int column);
    void Sort(const List& list);
    void ShowTotals();
    void ExportToClipboard(const List& list);
    void ShowItemInfo(const TShoppingItem* entry, int page);
    // The data entry of a row as shown, none for no row.
    static TShoppingItem* EntryOf(const List& list, const QModelIndex& row);
    // The entry of the list's selected row; none without a selection.
    static TShoppingItem* SelectedEntry(const List& list);

    std::unique_ptr<Ui::TfrmShopping> ui;
    TVexilon& core_;
    Platform platform_;
    double TotalBuyVolume = 0.0;
    double TotalBuyCost = 0.0;
    List items_;
    List buy_;
    List manufacture_;
};
