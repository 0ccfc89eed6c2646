/*
 * Lists the catalogue items in a sortable view, edits the selected item's price, manufacture flag
 * and BPO ME in place, and applies the same edits to every listed row. The items come from
 * ItemsEditorItems, filtered by typeFilter_ and nameFilter_, and pass into ItemsEditorModel behind
 * a QSortFilterProxyModel. Each edit writes straight to the TNewItem and then calls
 * model_->ItemChanged. ListViewChange fills the controls with showing_ raised, so the change
 * handlers do not write those values back. The bulk buttons select each row in turn and reuse the
 * single-item handlers, which leaves the last row selected unless the handler restores the
 * selection.
 */
#include "ui/EditItemsGui.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/PlainNumber.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "settings/UserSettings.h"
#include "ui/DecryptorsGui.h"
#include "ui/EditItemGui.h"
#include "ui/HelpGui.h"
#include "ui/ImportPricesGui.h"
#include "ui/ItemsEditorModel.h"
#include "ui/PriceBox.h"
#include "ui/ShowInfoGui.h"

namespace {

// Shown when the price edit of a zero-priced data interface gets focus, and again, with a question
// added, before prices are imported for a list that holds any data interface.
const QString kInterfaceWarning = QStringLiteral(
    "It is not recommended to change the price of a data interface, as this will severely "
    "reduce the accuracy of this program!");

// Entry i is the checkbox for typeFilter_[i + 1]; slot 0 of the filter holds the maintenance flag
// instead of a checkbox.
const struct {
    const char* name;
    const char* caption;
} kTypeBoxes[12] = {
    {"chkT1Item", "T1 Item"},
    {"chkT2Item", "T2 Item"},
    {"chkAdvancedMaterial", "Advanced material"},
    {"chkComponent", "Component"},
    {"chkRAM", "R.A.M"},
    {"chkTradegoods", "Trade goods"},
    {"chkDatacore", "Datacore"},
    {"chkMineral", "Mineral"},
    {"chkCapComponent", "Capital component"},
    {"chkCapT2Component", "Capital T2 component"},
    {"chkSalvage", "Salvage"},
    {"chkInterface", "Data Interface"},
};

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// True when any requirement has the manufacturing activity; an item with no requirements at all
// gives false.
bool HasBuildCost(const TNewItem& item) {
    return std::any_of(item.Requirements.begin(), item.Requirements.end(),
                       [](const auto& e) { return e->Activity == acManufacturing; });
}

// Auto-default is off so that Return pressed in one of the line edits does not press whichever
// button last had focus.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = Named(new QPushButton(text, parent), name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The type filter and sort state come from the settings; a stored sort column below zero becomes
// 0, and one past the last column (for example 9 with five columns) falls back to 1, the name
// column.
TfrmEditNewItems::TfrmEditNewItems(TVexilon& core, const Platform& platform, QWidget* parent)
    : QDialog(parent), core_(core), platform_(platform) {
    setObjectName(QStringLiteral("TfrmEditNewItems"));
    setWindowTitle(QStringLiteral("Vexilon - Edit Items"));
    setMaximumWidth(603);
    const TSettings& settings = *core_.Settings().Settings;
    typeFilter_ = settings.ItemsTypeFilter;
    // Slot 0 always mirrors MaintenanceMode; done() copies back only slots 1 to 12, so this value
    // never reaches the settings.
    typeFilter_[0] = MaintenanceMode;
    sortColumn_ = std::max(settings.ItemsSortColumn, 0);
    // A stored column beyond the last sorts by name.
    if (sortColumn_ >= kItemsEditorColumnCount) sortColumn_ = 1;
    sortAscending_ = settings.ItemsSortAscending;

    auto* layout = new QVBoxLayout(this);
    // The rows are sorted by the value of a cell, not its text; they keep their places while
    // an item is edited, and sort again on a header click or a new filter.
    model_ = new ItemsEditorModel(*core_.Settings().Colors, palette(), this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(ItemsEditorModel::kSortRole);
    sorted_->setDynamicSortFilter(false);
    ListView_ = Named(new QTreeView(this), "ListView");
    ListView_->setModel(sorted_);
    ListView_->setRootIsDecorated(false);
    ListView_->setUniformRowHeights(true);
    ListView_->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One width per column, in model column order; column 0 is also fixed against resizing below.
    const int widths[kItemsEditorColumnCount] = {85, 250, 100, 75, 55};
    for (int c = 0; c < kItemsEditorColumnCount; ++c) ListView_->setColumnWidth(c, widths[c]);
    ListView_->header()->setSectionsClickable(true);
    ListView_->header()->setSortIndicatorShown(true);
    ListView_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    // A header click re-sorts by hand, because dynamic sorting is off; a new current row refills
    // the item controls; a double-click opens the item information.
    connect(ListView_->header(), &QHeaderView::sectionClicked, this,
            &TfrmEditNewItems::ListViewColumnClick);
    connect(ListView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmEditNewItems::ListViewChange);
    connect(ListView_, &QTreeView::doubleClicked, this, &TfrmEditNewItems::btnShowInfoClick);
    layout->addWidget(ListView_, 1);

    auto* filter = Named(new QGroupBox(QStringLiteral("Set items filter"), this), "gbFilter");
    auto* filterGrid = new QGridLayout(filter);
    filterGrid->addWidget(
        Named(new QLabel(QStringLiteral("Filter items by name:"), filter), "lblFilterName"), 0, 0);
    edtNameFilter_ = Named(new QLineEdit(filter), "edtNameFilter");
    // Every keystroke rebuilds the model with the new name filter and reselects the first row.
    connect(edtNameFilter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        nameFilter_ = text;
        RefreshList();
    });
    filterGrid->addWidget(edtNameFilter_, 0, 1, 1, 3);
    filterGrid->addWidget(
        Named(new QLabel(QStringLiteral("Filter items by type:"), filter), "lblFilterType"), 1, 0);
    // The boxes fill three columns from grid row 1: box i goes to row 1 + i / 3, column 1 + i % 3,
    // so i = 4 ("R.A.M") lands in row 2, column 2. Row 5 is then free for the Decryptors button.
    for (int i = 0; i < 12; ++i) {
        auto* box =
            Named(new QCheckBox(QLatin1String(kTypeBoxes[i].caption), filter), kTypeBoxes[i].name);
        box->setChecked(typeFilter_[i + 1]);
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) { SetTypeFilter(i, on); });
        filterGrid->addWidget(box, 1 + i / 3, 1 + i % 3);
        typeBoxes_[i] = box;
    }
    QPushButton* decryptors = Button(filter, "btnDecryptors", QStringLiteral("Decryptors"));
    connect(decryptors, &QPushButton::clicked, this, &TfrmEditNewItems::btnDecryptorsClick);
    filterGrid->addWidget(decryptors, 5, 3);
    layout->addWidget(filter);

    auto* item = Named(
        new QGroupBox(QStringLiteral("Edit item specific properties for the selected item"), this),
        "gbUserSettings");
    auto* itemGrid = new QGridLayout(item);
    itemGrid->addWidget(Named(new QLabel(QStringLiteral("Name:"), item), "lblName"), 0, 0);
    lblItemName_ = Named(new QLabel(item), "lblItemName");
    itemGrid->addWidget(lblItemName_, 0, 1, 1, 3);
    itemGrid->addWidget(Named(new QLabel(QStringLiteral("Price:"), item), "lblPrice"), 1, 0);
    edtItemPrice_ = Named(new QLineEdit(item), "edtItemPrice");
    // The filter lets eventFilter see the focus-in on the price edit, which is where the
    // data-interface warning is raised.
    edtItemPrice_->installEventFilter(this);
    connect(edtItemPrice_, &QLineEdit::textChanged, this, &TfrmEditNewItems::edtItemPriceChange);
    itemGrid->addWidget(edtItemPrice_, 1, 1);
    itemGrid->addWidget(Named(new QLabel(QStringLiteral("Build cost:"), item), "lblBuildCost"), 1,
                        2);
    // Its caption is the selected item's build cost; clicking it copies that figure into the price
    // edit.
    btnBuildCost_ = Button(item, "btnBuildCost", QString());
    connect(btnBuildCost_, &QPushButton::clicked, this, &TfrmEditNewItems::btnBuildCostClick);
    itemGrid->addWidget(btnBuildCost_, 1, 3);
    itemGrid->addWidget(Named(new QLabel(QStringLiteral("Manufacture:"), item), "lblManufacture"),
                        2, 0);
    chkItemManufacture_ = Named(new QCheckBox(item), "chkItemManufacture");
    connect(chkItemManufacture_, &QCheckBox::clicked, this,
            &TfrmEditNewItems::chkItemManufactureClick);
    itemGrid->addWidget(chkItemManufacture_, 2, 1);
    itemGrid->addWidget(Named(new QLabel(QStringLiteral("BPO ME:"), item), "lblBPOME"), 2, 2);
    edtItemBPOME_ = Named(new QLineEdit(item), "edtItemBPOME");
    connect(edtItemBPOME_, &QLineEdit::textChanged, this, &TfrmEditNewItems::edtItemBPOMEChange);
    itemGrid->addWidget(edtItemBPOME_, 2, 3);
    layout->addWidget(item);

    auto* all = Named(
        new QGroupBox(
            QStringLiteral("Edit item specific properties for all items currently showing in the "
                           "list"),
            this),
        "GroupBox1");
    auto* allRow = new QHBoxLayout(all);
    QPushButton* allCost =
        Button(all, "btnAllItemsBuildCost", QStringLiteral("Set prices to their build cost"));
    QPushButton* allManufacture =
        Button(all, "btnAllItemsManufacture", QStringLiteral("Toggle manufacture properties"));
    QPushButton* allMe = Button(all, "btnAllItemsBPOME", QStringLiteral("Set BPO ME properties"));
    connect(allCost, &QPushButton::clicked, this, &TfrmEditNewItems::btnAllItemsBuildCostClick);
    connect(allManufacture, &QPushButton::clicked, this,
            &TfrmEditNewItems::btnAllItemsManufactureClick);
    connect(allMe, &QPushButton::clicked, this, &TfrmEditNewItems::btnAllItemsBPOMEClick);
    for (QPushButton* b : {allCost, allManufacture, allMe}) allRow->addWidget(b);
    layout->addWidget(all);

    auto* side = new QHBoxLayout;
    QPushButton* import =
        Button(this, "btnImportPrices", QStringLiteral("Import prices from EVE-Central"));
    btnShowInfo_ = Button(this, "btnShowInfo", QStringLiteral("Show Info"));
    QPushButton* newItem = Button(this, "btnNewItem", QStringLiteral("New item"));
    QPushButton* editItem = Button(this, "btnEditItem", QStringLiteral("Edit item"));
    QPushButton* help = Button(this, "btnHelp", QStringLiteral("Help"));
    QPushButton* ok = Button(this, "btnOK", QStringLiteral("Close"));
    connect(import, &QPushButton::clicked, this, &TfrmEditNewItems::btnImportPricesClick);
    connect(btnShowInfo_, &QPushButton::clicked, this, &TfrmEditNewItems::btnShowInfoClick);
    connect(newItem, &QPushButton::clicked, this, &TfrmEditNewItems::btnNewItemClick);
    connect(editItem, &QPushButton::clicked, this, &TfrmEditNewItems::btnEditItemClick);
    connect(help, &QPushButton::clicked, this,
            [this] { OpenHelpPage(platform_, HelpPage::EditItems); });
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    // Making and editing whole items is offered only in maintenance mode.
    newItem->setVisible(MaintenanceMode);
    editItem->setVisible(MaintenanceMode);
    for (QPushButton* b : {import, btnShowInfo_, newItem, editItem, help, ok}) side->addWidget(b);
    layout->addLayout(side);

    // Starts with empty, disabled controls; RefreshList then selects the first row if the filters
    // leave any.
    ClearItemControls();
    RefreshList();
}

// The import window is closed before the filter is saved; only the twelve checkbox slots are
// written back.
void TfrmEditNewItems::done(int result) {
    CloseImportPrices(this);
    for (int i = 0; i < 12; ++i)
        core_.Settings().Settings->ItemsTypeFilter[i + 1] = typeFilter_[i + 1];
    QDialog::done(result);
}

// --- the list ------------------------------------------------------------------------------

void TfrmEditNewItems::RefreshList() {
    // While SetItems resets the model, any selection change reaching ListViewChange clears the
    // controls instead of reading an item from the old list.
    refreshing_ = true;
    model_->SetItems(ItemsEditorItems(core_, typeFilter_, nameFilter_));
    // After a new list, the next "Toggle manufacture" click turns manufacture on.
    manufactureToggle_ = true;
    refreshing_ = false;
    FillRows(nullptr);
}

// The listed items in the sort order; the given item stays selected, else the first row
// is.
void TfrmEditNewItems::FillRows(TNewItem* keepSelected) {
    // Sorting is explicit here because the proxy does not re-sort on its own; the header indicator
    // is set to match.
    const Qt::SortOrder order = sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
    sorted_->sort(sortColumn_, order);
    ListView_->header()->setSortIndicator(sortColumn_, order);
    if (RowCount() == 0) {
        ClearItemControls();
        return;
    }
    // RowOf gives -1 when the item is not in the new list, for example after the filter hid it,
    // and the first row is selected instead.
    const int kept = keepSelected ? model_->RowOf(keepSelected) : -1;
    const QModelIndex row =
        kept >= 0 ? sorted_->mapFromSource(model_->index(kept, 0)) : sorted_->index(0, 0);
    ListView_->setCurrentIndex(row);
    // setCurrentIndex signals only when the current index actually moves, so the controls are
    // refilled explicitly for the case where the same row stays current.
    ListViewChange();
}

int TfrmEditNewItems::RowCount() const {
    return sorted_->rowCount();
}

// Turns a row as shown into the model row behind it and that row's item.
TNewItem* TfrmEditNewItems::ItemOfRow(int row) const {
    return model_->ItemAt(sorted_->mapToSource(sorted_->index(row, 0)).row());
}

void TfrmEditNewItems::SelectRow(int row) {
    ListView_->setCurrentIndex(sorted_->index(row, 0));
}

TNewItem* TfrmEditNewItems::SelectedItem() const {
    return model_->ItemAt(sorted_->mapToSource(ListView_->currentIndex()).row());
}

// Clicking the sorted column again flips the order; clicking another column sorts it ascending.
// The choice is saved at once, and the selected item stays selected.
void TfrmEditNewItems::ListViewColumnClick(int column) {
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

// index counts the checkboxes from 0, so it is shifted past slot 0.
void TfrmEditNewItems::SetTypeFilter(int index, bool on) {
    typeFilter_[index + 1] = on;
    RefreshList();
}

// --- the selected item ---------------------------------------------------------------------

void TfrmEditNewItems::ClearItemControls() {
    // showing_ keeps the emptied edits from writing to an item; the selection is cleared first so
    // no item stays current.
    showing_ = true;
    ListView_->selectionModel()->clear();
    lblItemName_->clear();
    edtItemPrice_->clear();
    // Shows zero in the user's decimal format, e.g. "0.00" when DecimalSep is a dot.
    btnBuildCost_->setText(QStringLiteral("0") + DecimalSep + QStringLiteral("00"));
    chkItemManufacture_->setChecked(false);
    edtItemBPOME_->clear();
    showing_ = false;
    DisableItemControls();
}

// Price, build cost and show info work for any item; BPO ME and manufacture only for a buildable
// one.
void TfrmEditNewItems::EnableItemControls(bool manufacturable) {
    edtItemPrice_->setEnabled(true);
    btnBuildCost_->setEnabled(true);
    btnShowInfo_->setEnabled(true);
    edtItemBPOME_->setEnabled(manufacturable);
    chkItemManufacture_->setEnabled(manufacturable);
}

void TfrmEditNewItems::DisableItemControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             edtItemPrice_, btnBuildCost_, chkItemManufacture_, edtItemBPOME_, btnShowInfo_})
        w->setEnabled(false);
}

// With no current row, for example right after the selection is cleared, nothing is done.
void TfrmEditNewItems::ListViewChange() {
    TNewItem* item = SelectedItem();
    if (!ListView_->currentIndex().isValid()) return;
    if (!item || refreshing_) {
        ClearItemControls();
        return;
    }
    const bool manufacturable = item->IsBuildable();
    EnableItemControls(manufacturable);
    showing_ = true;
    // A non-buildable item always shows manufacture unchecked and an empty ME, whatever it stores.
    chkItemManufacture_->setChecked(manufacturable && item->Manufacture);
    edtItemBPOME_->setText(manufacturable ? QString::number(item->BpoME) : QString());
    lblItemName_->setText(item->Name);
    edtItemPrice_->setText(PlainNumberText(item->Price));
    btnBuildCost_->setText(MoneyText(ItemsEditorBuildCost(*item, core_.Settings())));
    showing_ = false;
}

// Empty text is ignored, so clearing the edit does not zero the price, and text ReadPriceEdit
// rejects leaves the price as it was. The row updates but stays in place until the next sort.
void TfrmEditNewItems::edtItemPriceChange() {
    TNewItem* item = SelectedItem();
    if (showing_ || !item || edtItemPrice_->text().isEmpty()) return;
    if (const std::optional<double> price = ReadPriceEdit(edtItemPrice_)) {
        item->Price = *price;
        model_->ItemChanged(item);
    }
}

bool TfrmEditNewItems::eventFilter(QObject* watched, QEvent* event) {
    // The event is always passed on, so the edit still gets its focus.
    if (watched == edtItemPrice_ && event->type() == QEvent::FocusIn) edtItemPriceEnter();
    return QDialog::eventFilter(watched, event);
}

void TfrmEditNewItems::edtItemPriceEnter() {
    const TNewItem* item = SelectedItem();
    // Warns only for a data interface whose price is still 0.
    if (!item || item->ItemType != itInterface || item->Price != 0) return;
    // Once per item: closing the box gives the focus back to the edit, and warning again
    // there would never let the user type.
    if (interfacesWarned_.contains(item->TypeID)) return;
    interfacesWarned_.insert(item->TypeID);
    platform_.messages->warning(kInterfaceWarning);
}

// Thousands separators are stripped so the figure can be read back as a price; with a comma
// separator, "1,234.50" becomes "1234.50". Setting the text fires edtItemPriceChange, which stores
// it.
void TfrmEditNewItems::btnBuildCostClick() {
    QString text = btnBuildCost_->text();
    text.remove(ThousandSep);
    edtItemPrice_->setText(text);
}

// Ignored while the controls are being filled and for items that cannot be built.
void TfrmEditNewItems::chkItemManufactureClick(bool checked) {
    TNewItem* item = SelectedItem();
    if (showing_ || !item || !item->IsBuildable()) return;
    item->Manufacture = checked;
    model_->ItemChanged(item);
}

// Text that WholeNumber rejects, such as an edit cleared on the way to a new value, leaves BpoME
// unchanged.
void TfrmEditNewItems::edtItemBPOMEChange() {
    TNewItem* item = SelectedItem();
    if (showing_ || !item || !item->IsBuildable()) return;
    if (const std::optional<int> me = WholeNumber(edtItemBPOME_->text())) {
        item->BpoME = *me;
        model_->ItemChanged(item);
    }
}

// --- all listed items ----------------------------------------------------------------------

void TfrmEditNewItems::btnAllItemsBuildCostClick() {
    // Each buildable row is selected, which fills the build cost button, and its cost then goes
    // through the single-item price path. With 10 rows of which 2 are minerals, 8 prices change
    // and the message reports 2.
    TNewItem* selected = ListView_->currentIndex().isValid() ? SelectedItem() : nullptr;
    int kept = 0;
    for (int i = 0; i < RowCount(); ++i) {
        // An item without a build (a mineral, a data interface) has no build cost to take.
        if (!HasBuildCost(*ItemOfRow(i))) {
            ++kept;
            continue;
        }
        SelectRow(i);
        btnBuildCostClick();
    }
    // The previous item is reselected if it is still listed; otherwise the last row processed
    // stays current.
    if (selected) {
        const int row = model_->RowOf(selected);
        if (row >= 0) ListView_->setCurrentIndex(sorted_->mapFromSource(model_->index(row, 0)));
    }
    if (kept > 0)
        platform_.messages->information(
            QString::number(kept) +
            (kept == 1 ? QStringLiteral(" listed item cannot be built and kept its price.")
                       : QStringLiteral(" listed items cannot be built and kept their prices.")));
}

// Rows whose checkbox is disabled, the non-buildable ones, are skipped. Every other row is set to
// the same value, and the next click sets the opposite, so repeated clicks alternate between all
// on and all off.
void TfrmEditNewItems::btnAllItemsManufactureClick() {
    for (int i = 0; i < RowCount(); ++i) {
        SelectRow(i);
        if (!chkItemManufacture_->isEnabled()) continue;
        chkItemManufacture_->setChecked(manufactureToggle_);
        chkItemManufactureClick(manufactureToggle_);
    }
    manufactureToggle_ = !manufactureToggle_;
}

// The prompt repeats until it gets a whole number; Cancel leaves every item unchanged. Setting the
// text on a non-buildable row fires edtItemBPOMEChange, which refuses it, so only buildable items
// get the value.
void TfrmEditNewItems::btnAllItemsBPOMEClick() {
    if (RowCount() == 0) return;
    std::optional<int> me;
    while (!me) {
        const std::optional<QString> answer = platform_.prompt->input(
            QStringLiteral("Vexilon - Enter BPO ME"),
            QStringLiteral("Enter the BPO ME value for all current items "), QStringLiteral("0"));
        if (!answer) return;
        me = WholeNumber(*answer);
    }
    for (int i = 0; i < RowCount(); ++i) {
        SelectRow(i);
        edtItemBPOME_->setText(QString::number(*me));
    }
}

// --- the other windows ---------------------------------------------------------------------

void TfrmEditNewItems::btnImportPricesClick() {
    // All listed rows, in the order shown, go to the import. One Cancel on the warning aborts the
    // whole import, and the list is rebuilt once the import reports back.
    TNewItemsList selection;
    bool interfaces = false;
    for (int i = 0; i < RowCount(); ++i) {
        TNewItem* item = ItemOfRow(i);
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
    OpenImportPrices(core_, platform_, selection, this, [this] { RefreshList(); });
}

void TfrmEditNewItems::btnDecryptorsClick() {
    // Shown through RunModal so a test can replace exec().
    TfrmDecryptors dialog(core_, platform_, this);
    RunModal(dialog);
}

void TfrmEditNewItems::btnShowInfoClick() {
    TNewItem* item = SelectedItem();
    if (!item) return;
    TfrmShowInfo dialog(core_, platform_, item, TfrmShowInfo::pgAttributes, item->BpoME, 1, this);
    RunModal(dialog);
}

void TfrmEditNewItems::btnNewItemClick() {
    // Anything but Yes leaves the catalogue unchanged.
    if (platform_.messages->show(
            MessageKind::Warning,
            QStringLiteral("Because of the used data structure in this program, any items added "
                           "can NOT be removed. If you want to remove an item, the only way is to "
                           "restore a backup of \\res\\NewItems.dat!\n\r\n\rAre you sure you want "
                           "to a new item?"),
            {MessageButton::Yes, MessageButton::No}, MessageButton::Yes) != MessageButton::Yes)
        return;
    auto item = std::make_unique<TNewItem>(QStringLiteral("New item"), 1, itNone);
    bool added = false;
    // Each refused AddItem raises TypeID by one and tries again, with at most ItemSlotCount
    // attempts in all.
    for (std::int32_t tries = 0; tries < core_.ItemSlotCount() && !added; ++tries) {
        added = core_.AddItem(item);
        if (!added) ++item->TypeID;
    }
    // The list is rebuilt whether or not the item was added.
    RefreshList();
    // Only an item that found its place is announced.
    if (added)
        platform_.messages->information(QStringLiteral("Item created with name \"New Item\"!"));
    else
        platform_.messages->error(
            QStringLiteral("No free type ID was found for the new item; it was not created."));
}

void TfrmEditNewItems::btnEditItemClick() {
    TNewItem* item = SelectedItem();
    if (!item) return;
    TfrmEditItem dialog(core_, platform_, *item, this);
    // The single item editor gets the same RunModal, so a test hook also reaches the add dialog it
    // opens.
    dialog.RunModal = RunModal;
    RunModal(dialog);
}
