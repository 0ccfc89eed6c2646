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
class ShoppingEntry;
class ShoppingListModel;
class Vexilon;

namespace Ui {
class ShoppingWindow;
}

class ShoppingWindow : public QDialog {
    Q_OBJECT
public:
    ShoppingWindow(Vexilon& core, const Platform& platform, QWidget* parent = nullptr);
    ~ShoppingWindow() override;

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
    void removeJob();
    void clearList();
    void copyJobs();
    void copyBuyList();
    void copyManufactureList();
    void showHelp();
    void closeWindow();
    void showJobInfo(const QModelIndex& row);
    void showBuyInfo(const QModelIndex& row);
    void showManufactureInfo(const QModelIndex& row);
    void showManufactureFigures();

private:
    void sortByColumn(List& list, int column);
    void Sort(const List& list);
    void ShowTotals();
    void ExportToClipboard(const List& list);
    void ShowItemInfo(const ShoppingEntry* entry, int page);
    // The data entry of a row as shown, none for no row.
    static ShoppingEntry* EntryOf(const List& list, const QModelIndex& row);
    // The entry of the list's selected row; none without a selection.
    static ShoppingEntry* SelectedEntry(const List& list);

    std::unique_ptr<Ui::ShoppingWindow> ui;
    Vexilon& core_;
    Platform platform_;
    double TotalBuyVolume = 0.0;
    double TotalBuyCost = 0.0;
    List items_;
    List buy_;
    List manufacture_;
};
