#pragma once
// The items editor: the catalogue filtered by type and name and sorted by any column, the
// price, manufacture choice and blueprint ME of the selected item, the same for every
// listed item at once, and the way to the price import, the decryptor prices and the item
// information. In maintenance mode it also makes new items and opens the single item
// editor.

#include <QDialog>
#include <QSet>
#include <array>
#include <functional>
#include <memory>

#include "catalogue/Items.h"
#include "maintenance/ItemsEditorList.h"
#include "platform/Platform.h"

class QCheckBox;
class QSortFilterProxyModel;
class ItemsEditorModel;
class TVexilon;

namespace Ui {
class TfrmEditNewItems;
}

class TfrmEditNewItems : public QDialog {
    Q_OBJECT
public:
    TfrmEditNewItems(TVexilon& core, const Platform& platform, QWidget* parent = nullptr);
    ~TfrmEditNewItems() override;
    // Keeps the type filter in the settings whenever the window closes; a price import
    // under way is aborted first.
    void done(int result) override;
    // How the modal windows it opens are shown; exec() unless a test drives them.
    std::function<int(QDialog&)> RunModal = [](QDialog& dialog) { return dialog.exec(); };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshList();
    void FillRows(TNewItem* keepSelected);
    void ClearItemControls();
    void EnableItemControls(bool manufacturable);
    void DisableItemControls();
    void SetTypeFilter(int index, bool on);
    TNewItem* SelectedItem() const;
    // The rows in the order shown.
    int RowCount() const;
    TNewItem* ItemOfRow(int row) const;
    void SelectRow(int row);

    void ListViewChange();
    void ListViewColumnClick(int column);
    void edtItemPriceChange();
    void edtItemPriceEnter();
    void btnBuildCostClick();
    void chkItemManufactureClick(bool checked);
    void edtItemBPOMEChange();
    void btnAllItemsBuildCostClick();
    void btnAllItemsManufactureClick();
    void btnAllItemsBPOMEClick();
    void btnImportPricesClick();
    void btnDecryptorsClick();
    void btnShowInfoClick();
    void btnNewItemClick();
    void btnEditItemClick();

    std::unique_ptr<Ui::TfrmEditNewItems> ui;
    TVexilon& core_;
    Platform platform_;
    QString nameFilter_;
    TItemsTypeFilter typeFilter_{};
    int sortColumn_ = 1;
    bool sortAscending_ = true;
    bool refreshing_ = false;
    bool showing_ = false;  // while the selection fills the item controls
    bool manufactureToggle_ = true;
    QSet<std::int32_t> interfacesWarned_;  // type IDs the data-interface warning was shown for

    ItemsEditorModel* model_;
    QSortFilterProxyModel* sorted_;
    std::array<QCheckBox*, 12> typeBoxes_{};
};
