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

#include "catalogue/CatalogueItem.h"
#include "maintenance/ItemsEditorList.h"
#include "platform/Platform.h"

class ItemsEditorModel;
class QCheckBox;
class QSortFilterProxyModel;
class Vexilon;

namespace Ui {
class ItemsEditor;
}

class ItemsEditor : public QDialog {
    Q_OBJECT
public:
    ItemsEditor(Vexilon& core, const Platform& platform, QWidget* parent = nullptr);
    ~ItemsEditor() override;
    // Keeps the type filter in the settings whenever the window closes; a price import
    // under way is aborted first.
    void done(int result) override;
    // How the modal windows it opens are shown; exec() unless a test drives them.
    std::function<int(QDialog&)> RunModal = [](QDialog& dialog) { return dialog.exec(); };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshList();
    void FillRows(CatalogueItem* keepSelected);
    void ClearItemControls();
    void EnableItemControls(bool manufacturable);
    void DisableItemControls();
    void SetTypeFilter(int index, bool on);
    CatalogueItem* SelectedItem() const;
    // The rows in the order shown.
    int RowCount() const;
    CatalogueItem* ItemOfRow(int row) const;
    void SelectRow(int row);

    void showChosenItem();
    void sortByColumn(int column);
    void storeTypedPrice();
    void warnAboutInterfacePrice();
    void useBuildCostAsPrice();
    void storeManufacture(bool checked);
    void storeTypedBpoMe();
    void useBuildCostForAll();
    void toggleManufactureForAll();
    void setBpoMeForAll();
    void importPrices();
    void editDecryptorPrices();
    void showSelectedItemInfo();
    void addNewItem();
    void editSelectedItem();

    std::unique_ptr<Ui::ItemsEditor> ui;
    Vexilon& core_;
    Platform platform_;
    QString nameFilter_;
    ItemTypeChecks typeFilter_{};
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
