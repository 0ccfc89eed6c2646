/*
 * Provides the items editor dialog: a filterable, sortable list of catalogue items, with controls
 * that edit the selected item's price, manufacture flag and BPO ME, bulk actions on every listed
 * row, and buttons to the price import, decryptor prices, item info and item editing. The type and
 * name filters feed ItemsEditorItems into model_, which is seen through the sorted_ proxy. A
 * change of current row fills the controls through showChosenItem, and the controls' change
 * signals store back into the item and tell the model. showing_ marks filling done in code, so the
 * store slots ignore the signals it causes. Bulk actions select each row in turn and drive the
 * same controls.
 */
#include "ui/ItemsEditor.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <algorithm>

#include "catalogue/PlainNumber.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "settings/UserSettings.h"
#include "ui/AboutDialog.h"
#include "ui/DecryptorPricesDialog.h"
#include "ui/EditItemDialog.h"
#include "ui/ImportPricesDialog.h"
#include "ui/ItemsEditorModel.h"
#include "ui/PriceBox.h"
#include "ui/ShowInfoDialog.h"
#include "ui_ItemsEditor.h"

namespace {

const QString kInterfaceWarning = QStringLiteral(
    "It is not recommended to change the price of a data interface, as this will severely "
    "reduce the accuracy of this program!");

// An item has a build cost only when one of its requirements is a manufacturing activity.
bool HasBuildCost(const CatalogueItem& item) {
    return std::any_of(item.Requirements.begin(), item.Requirements.end(),
                       [](const auto& e) { return e->Activity == acManufacturing; });
}

}  // namespace

ItemsEditor::ItemsEditor(Vexilon& core, const Platform& platform, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ItemsEditor>()), core_(core), platform_(platform) {
    ui->setupUi(this);
    const GeneralSettings& settings = *core_.Settings().Settings;
    typeFilter_ = settings.ItemsTypeFilter;
    // Entry 0 of the type filter comes from MaintenanceMode, not from the stored value. The twelve
    // boxes use entries 1 to 12.
    typeFilter_[0] = MaintenanceMode;
    // A negative stored column becomes 0, and one at or past the column count becomes 1. For
    // example, 7 becomes 1.
    sortColumn_ = std::max(settings.ItemsSortColumn, 0);
    // A stored column beyond the last sorts by name.
    if (sortColumn_ >= kItemsEditorColumnCount) sortColumn_ = 1;
    sortAscending_ = settings.ItemsSortAscending;

    // The rows are sorted by the value of a cell, not its text; they keep their places while
    // an item is edited, and sort again on a header click or a new filter.
    model_ = new ItemsEditorModel(*core_.Settings().Colors, palette(), this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(ItemsEditorModel::kSortRole);
    sorted_->setDynamicSortFilter(false);
    ui->ListView->setModel(sorted_);
    const int widths[kItemsEditorColumnCount] = {85, 250, 100, 75, 55};
    for (int c = 0; c < kItemsEditorColumnCount; ++c) ui->ListView->setColumnWidth(c, widths[c]);
    ui->ListView->header()->setSectionsClickable(true);
    ui->ListView->header()->setSortIndicatorShown(true);
    // Column 0 keeps its set width.
    ui->ListView->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    connect(ui->ListView->header(), &QHeaderView::sectionClicked, this, &ItemsEditor::sortByColumn);
    connect(ui->ListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ItemsEditor::showChosenItem);
    connect(ui->ListView, &QTreeView::doubleClicked, this, &ItemsEditor::showSelectedItemInfo);

    connect(ui->edtNameFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        nameFilter_ = text;
        RefreshList();
    });
    typeBoxes_ = {ui->chkT1Item,         ui->chkT2Item,  ui->chkAdvancedMaterial,
                  ui->chkComponent,      ui->chkRAM,     ui->chkTradegoods,
                  ui->chkDatacore,       ui->chkMineral, ui->chkCapComponent,
                  ui->chkCapT2Component, ui->chkSalvage, ui->chkInterface};
    // Box i reads and writes filter entry i + 1.
    for (int i = 0; i < 12; ++i) {
        typeBoxes_[i]->setChecked(typeFilter_[i + 1]);
        connect(typeBoxes_[i], &QCheckBox::clicked, this,
                [this, i](bool on) { SetTypeFilter(i, on); });
    }
    connect(ui->btnDecryptors, &QPushButton::clicked, this, &ItemsEditor::editDecryptorPrices);

    // The event filter watches for focus on the price edit so that the data interface warning can
    // come up.
    ui->edtItemPrice->installEventFilter(this);
    connect(ui->edtItemPrice, &QLineEdit::textChanged, this, &ItemsEditor::storeTypedPrice);
    connect(ui->btnBuildCost, &QPushButton::clicked, this, &ItemsEditor::useBuildCostAsPrice);
    connect(ui->chkItemManufacture, &QCheckBox::clicked, this, &ItemsEditor::storeManufacture);
    connect(ui->edtItemBPOME, &QLineEdit::textChanged, this, &ItemsEditor::storeTypedBpoMe);

    connect(ui->btnAllItemsBuildCost, &QPushButton::clicked, this,
            &ItemsEditor::useBuildCostForAll);
    connect(ui->btnAllItemsManufacture, &QPushButton::clicked, this,
            &ItemsEditor::toggleManufactureForAll);
    connect(ui->btnAllItemsBPOME, &QPushButton::clicked, this, &ItemsEditor::setBpoMeForAll);

    connect(ui->btnImportPrices, &QPushButton::clicked, this, &ItemsEditor::importPrices);
    connect(ui->btnShowInfo, &QPushButton::clicked, this, &ItemsEditor::showSelectedItemInfo);
    connect(ui->btnNewItem, &QPushButton::clicked, this, &ItemsEditor::addNewItem);
    connect(ui->btnEditItem, &QPushButton::clicked, this, &ItemsEditor::editSelectedItem);
    connect(ui->btnHelp, &QPushButton::clicked, this,
            [this] { OpenHelpPage(platform_, HelpPage::EditItems); });
    // OK closes the dialog through done, which saves the filters.
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::close);
    ui->btnNewItem->setVisible(MaintenanceMode);
    ui->btnEditItem->setVisible(MaintenanceMode);

    ClearItemControls();
    RefreshList();
}

ItemsEditor::~ItemsEditor() = default;

void ItemsEditor::done(int result) {
    // Any import dialog the editor owns is closed first, and an import under way is aborted before
    // the editor goes.
    CloseImportPrices(this);
    // Only entries 1 to 12 are written back; entry 0 is always set from MaintenanceMode when the
    // editor opens.
    for (int i = 0; i < 12; ++i)
        core_.Settings().Settings->ItemsTypeFilter[i + 1] = typeFilter_[i + 1];
    QDialog::done(result);
}

// --- the list ------------------------------------------------------------------------------

void ItemsEditor::RefreshList() {
    // refreshing_ stays set while the model is reset, so a selection change the reset causes
    // clears the controls instead of showing an item.
    refreshing_ = true;
    model_->SetItems(ItemsEditorItems(core_, typeFilter_, nameFilter_));
    // After each refill, the next "all manufacture" click checks the boxes rather than clearing
    // them.
    manufactureToggle_ = true;
    refreshing_ = false;
    FillRows(nullptr);
}

// The listed items in the sort order; the given item stays selected, else the first row
// is.
void ItemsEditor::FillRows(CatalogueItem* keepSelected) {
    const Qt::SortOrder order = sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Dynamic sorting is off, so the proxy sorts only when told to, here.
    sorted_->sort(sortColumn_, order);
    ui->ListView->header()->setSortIndicator(sortColumn_, order);
    if (RowCount() == 0) {
        ClearItemControls();
        return;
    }
    // An item that the current filters no longer list gives -1, and the first row is selected
    // instead.
    const int kept = keepSelected ? model_->RowOf(keepSelected) : -1;
    const QModelIndex row =
        kept >= 0 ? sorted_->mapFromSource(model_->index(kept, 0)) : sorted_->index(0, 0);
    ui->ListView->setCurrentIndex(row);
    // Called directly because setting the index that is already current emits no currentChanged.
    showChosenItem();
}

int ItemsEditor::RowCount() const {
    return sorted_->rowCount();
}

CatalogueItem* ItemsEditor::ItemOfRow(int row) const {
    // A view row is mapped through the proxy to the model row that holds its item.
    return model_->ItemAt(sorted_->mapToSource(sorted_->index(row, 0)).row());
}

void ItemsEditor::SelectRow(int row) {
    ui->ListView->setCurrentIndex(sorted_->index(row, 0));
}

CatalogueItem* ItemsEditor::SelectedItem() const {
    return model_->ItemAt(sorted_->mapToSource(ui->ListView->currentIndex()).row());
}

void ItemsEditor::sortByColumn(int column) {
    // A second click on the same column reverses the order; a new column starts ascending.
    if (column == sortColumn_) {
        sortAscending_ = !sortAscending_;
    } else {
        sortColumn_ = column;
        sortAscending_ = true;
    }
    core_.Settings().Settings->ItemsSortColumn = sortColumn_;
    core_.Settings().Settings->ItemsSortAscending = sortAscending_;
    FillRows(SelectedItem());
}

void ItemsEditor::SetTypeFilter(int index, bool on) {
    typeFilter_[index + 1] = on;
    RefreshList();
}

// --- the selected item ---------------------------------------------------------------------

void ItemsEditor::ClearItemControls() {
    // showing_ is set while the edits are cleared, so their textChanged signals store nothing.
    showing_ = true;
    ui->ListView->selectionModel()->clear();
    ui->lblItemName->clear();
    ui->edtItemPrice->clear();
    // Shows a zero build cost with the locale's decimal separator, such as "0.00".
    ui->btnBuildCost->setText(QStringLiteral("0") + DecimalSep + QStringLiteral("00"));
    ui->chkItemManufacture->setChecked(false);
    ui->edtItemBPOME->clear();
    showing_ = false;
    DisableItemControls();
}

void ItemsEditor::EnableItemControls(bool manufacturable) {
    ui->edtItemPrice->setEnabled(true);
    ui->btnBuildCost->setEnabled(true);
    ui->btnShowInfo->setEnabled(true);
    // BPO ME and manufacture apply only to items that can be built.
    ui->edtItemBPOME->setEnabled(manufacturable);
    ui->chkItemManufacture->setEnabled(manufacturable);
}

void ItemsEditor::DisableItemControls() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->edtItemPrice, ui->btnBuildCost, ui->chkItemManufacture,
                                         ui->edtItemBPOME, ui->btnShowInfo})
        w->setEnabled(false);
}

void ItemsEditor::showChosenItem() {
    CatalogueItem* item = SelectedItem();
    // Without a current index the controls are left as they are.
    if (!ui->ListView->currentIndex().isValid()) return;
    if (!item || refreshing_) {
        ClearItemControls();
        return;
    }
    const bool manufacturable = item->IsBuildable();
    EnableItemControls(manufacturable);
    // The setters below fire the edits' change signals; showing_ keeps those from being stored
    // back into the item.
    showing_ = true;
    ui->chkItemManufacture->setChecked(manufacturable && item->Manufacture);
    ui->edtItemBPOME->setText(manufacturable ? QString::number(item->BpoME) : QString());
    ui->lblItemName->setText(item->Name);
    ui->edtItemPrice->setText(PlainNumberText(item->Price));
    ui->btnBuildCost->setText(MoneyText(ItemsEditorBuildCost(*item, core_.Rules())));
    showing_ = false;
}

void ItemsEditor::storeTypedPrice() {
    CatalogueItem* item = SelectedItem();
    // Empty text stores nothing, so clearing the edit keeps the price. Text that ReadPriceEdit
    // refuses is ignored as well.
    if (showing_ || !item || ui->edtItemPrice->text().isEmpty()) return;
    if (const std::optional<double> price = ReadPriceEdit(ui->edtItemPrice)) {
        item->Price = *price;
        // The row is redrawn but not moved, since dynamic sorting is off.
        model_->ItemChanged(item);
    }
}

bool ItemsEditor::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on, not consumed, so the edit still takes the focus.
    if (watched == ui->edtItemPrice && event->type() == QEvent::FocusIn) warnAboutInterfacePrice();
    return QDialog::eventFilter(watched, event);
}

void ItemsEditor::warnAboutInterfacePrice() {
    const CatalogueItem* item = SelectedItem();
    // Only a data interface whose price is still 0 is warned about.
    if (!item || item->ItemType != itInterface || item->Price != 0) return;
    // Once per item: closing the box gives the focus back to the edit, and warning again
    // there would never let the user type.
    if (interfacesWarned_.contains(item->TypeID)) return;
    interfacesWarned_.insert(item->TypeID);
    platform_.messages->warning(kInterfaceWarning);
}

void ItemsEditor::useBuildCostAsPrice() {
    // The thousands separators are removed, so the edit receives a plain number. Setting the text
    // fires storeTypedPrice, which stores it as the price.
    QString text = ui->btnBuildCost->text();
    text.remove(ThousandSep);
    ui->edtItemPrice->setText(text);
}

void ItemsEditor::storeManufacture(bool checked) {
    CatalogueItem* item = SelectedItem();
    // A non-buildable item keeps its flag.
    if (showing_ || !item || !item->IsBuildable()) return;
    item->Manufacture = checked;
    model_->ItemChanged(item);
}

void ItemsEditor::storeTypedBpoMe() {
    CatalogueItem* item = SelectedItem();
    if (showing_ || !item || !item->IsBuildable()) return;
    // Text that is not a whole number stores nothing.
    if (const std::optional<int> me = WholeNumber(ui->edtItemBPOME->text())) {
        item->BpoME = *me;
        model_->ItemChanged(item);
    }
}

// --- all listed items ----------------------------------------------------------------------

void ItemsEditor::useBuildCostForAll() {
    // The current item is remembered so that it can be selected again after the loop moves the
    // selection.
    CatalogueItem* selected = ui->ListView->currentIndex().isValid() ? SelectedItem() : nullptr;
    int kept = 0;
    for (int i = 0; i < RowCount(); ++i) {
        // An item without a build (a mineral, a data interface) has no build cost to take.
        if (!HasBuildCost(*ItemOfRow(i))) {
            ++kept;
            continue;
        }
        // Selecting the row makes showChosenItem put that item's build cost on the button, and
        // useBuildCostAsPrice then copies it through the price edit into the item. Rows keep their
        // places because dynamic sorting is off.
        SelectRow(i);
        useBuildCostAsPrice();
    }
    if (selected) {
        const int row = model_->RowOf(selected);
        if (row >= 0) ui->ListView->setCurrentIndex(sorted_->mapFromSource(model_->index(row, 0)));
    }
    // For example, 3 skipped items give "3 listed items cannot be built and kept their prices."
    if (kept > 0)
        platform_.messages->information(
            QString::number(kept) +
            (kept == 1 ? QStringLiteral(" listed item cannot be built and kept its price.")
                       : QStringLiteral(" listed items cannot be built and kept their prices.")));
}

void ItemsEditor::toggleManufactureForAll() {
    for (int i = 0; i < RowCount(); ++i) {
        // Selecting the row enables the box only for a buildable item, and the rest are skipped.
        SelectRow(i);
        if (!ui->chkItemManufacture->isEnabled()) continue;
        // setChecked does not emit clicked, so the store slot is called directly.
        ui->chkItemManufacture->setChecked(manufactureToggle_);
        storeManufacture(manufactureToggle_);
    }
    // Successive clicks alternate between checking and clearing all the boxes.
    manufactureToggle_ = !manufactureToggle_;
}

void ItemsEditor::setBpoMeForAll() {
    if (RowCount() == 0) return;
    std::optional<int> me;
    // The prompt repeats until the answer is a whole number; Cancel ends the action with nothing
    // changed.
    while (!me) {
        const std::optional<QString> answer = platform_.prompt->input(
            QStringLiteral("Vexilon - Enter BPO ME"),
            QStringLiteral("Enter the BPO ME value for all current items "), QStringLiteral("0"));
        if (!answer) return;
        me = WholeNumber(*answer);
    }
    for (int i = 0; i < RowCount(); ++i) {
        SelectRow(i);
        // Each setText fires storeTypedBpoMe for the selected row, which stores the value only for
        // buildable items.
        ui->edtItemBPOME->setText(QString::number(*me));
    }
}

// --- the other windows ---------------------------------------------------------------------

void ItemsEditor::importPrices() {
    // The selection is every listed row, in the order the view shows.
    CatalogueItemList selection;
    bool interfaces = false;
    for (int i = 0; i < RowCount(); ++i) {
        CatalogueItem* item = ItemOfRow(i);
        selection.push_back(item);
        interfaces = interfaces || item->ItemType == itInterface;
    }
    if (interfaces &&
        platform_.messages->show(
            MessageKind::Warning,
            kInterfaceWarning + QStringLiteral("\n\r\n\rAre you sure you want to continue with "
                                               "importing prices?"),
            {MessageButton::Ok, MessageButton::Cancel}, MessageButton::Ok) == MessageButton::Cancel)
        return;
    // After an import that may have changed prices, the list is refilled to show them.
    OpenImportPrices(core_, platform_, selection, this, [this] { RefreshList(); });
}

void ItemsEditor::editDecryptorPrices() {
    DecryptorPricesDialog dialog(core_, platform_, this);
    RunModal(dialog);
}

void ItemsEditor::showSelectedItemInfo() {
    CatalogueItem* item = SelectedItem();
    if (!item) return;
    ShowInfoDialog dialog(core_, platform_, item, ShowInfoDialog::pgAttributes, item->BpoME, 1,
                          this);
    RunModal(dialog);
}

void ItemsEditor::addNewItem() {
    if (platform_.messages->show(
            MessageKind::Warning,
            QStringLiteral("Because of the used data structure in this program, any items added "
                           "can NOT be removed. If you want to remove an item, the only way is to "
                           "restore a backup of \\res\\NewItems.dat!\n\r\n\rAre you sure you want "
                           "to a new item?"),
            {MessageButton::Yes, MessageButton::No}, MessageButton::Yes) != MessageButton::Yes)
        return;
    // The new item starts at type ID 1.
    auto item = std::make_unique<CatalogueItem>(QStringLiteral("New item"), 1, itNone);
    bool added = false;
    // Each failed AddItem moves the type ID up by one, for at most ItemSlotCount tries.
    for (std::int32_t tries = 0; tries < core_.ItemSlotCount() && !added; ++tries) {
        added = core_.AddItem(item);
        if (!added) ++item->TypeID;
    }
    // The list is refilled whether or not the item was added.
    RefreshList();
    // Only an item that found its place is announced.
    if (added)
        platform_.messages->information(QStringLiteral("Item created with name \"New Item\"!"));
    else
        platform_.messages->error(
            QStringLiteral("No free type ID was found for the new item; it was not created."));
}

void ItemsEditor::editSelectedItem() {
    CatalogueItem* item = SelectedItem();
    if (!item) return;
    EditItemDialog dialog(core_, platform_, *item, this);
    // The edit dialog is given the same way of running modal windows, so the windows it opens
    // behave like this editor's.
    dialog.RunModal = RunModal;
    RunModal(dialog);
}
