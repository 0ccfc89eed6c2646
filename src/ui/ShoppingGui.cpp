/*
 * Shows the shopping list in three tree widgets: the jobs, the items to buy with their volume and
 * price, and the items to manufacture. RefreshLists clears all three and refills them from
 * BuildShoppingRows. Each row is a TShoppingListItem that points to its shopping entry and refers
 * to its list's SortState. That SortState's column and direction point into the user settings, so
 * a header click changes the stored sort. Remove and Clear change the store and then refresh. A
 * double-click opens an item info dialog on a page chosen by list and job type. Selecting a
 * manufacture row fills the per-item figures.
 */
#include "ui/ShoppingGui.h"

#include <QHeaderView>
#include <QTreeWidgetItem>
#include <algorithm>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/Items.h"
#include "core/Shopping.h"
#include "core/ShoppingView.h"
#include "core/Vexilon.h"
#include "platform/Clipboard.h"
#include "settings/UserSettings.h"
#include "ui/ChildSignals.h"
#include "ui/HelpGui.h"
#include "ui/LabelText.h"
#include "ui/ListSort.h"
#include "ui/ShowInfoGui.h"
#include "ui/TypeColor.h"
#include "ui_ShoppingGui.h"

namespace {
// Upper bound for the dialog's width, in pixels.
constexpr int kMaximumWidth = 640;
const QString kVolumeUnit = QStringLiteral(" m\u00b3");

// One row of a list view: its cell texts, the values of its numbers and the entry it
// shows. Rows compare on the list's sort column and direction, numbers by value.
class TShoppingListItem : public QTreeWidgetItem {
public:
    // Column 0 sorts on the amount in every list; volume and total price get sort values only in
    // the priced buy list, in columns 3 and 4.
    TShoppingListItem(const TShoppingRow& row, bool withPrices, const TfrmShopping::SortState& sort)
        : QTreeWidgetItem(row.Cells(withPrices)), entry_(row.Entry), sort_(sort) {
        setData(0, kSortValueRole, static_cast<double>(row.Amount));
        if (withPrices) {
            setData(3, kSortValueRole, row.Volume);
            setData(4, kSortValueRole, row.TotalPrice);
        }
    }
    TShoppingItem* Entry() const { return entry_; }

    bool operator<(const QTreeWidgetItem& other) const override {
        // The direction is applied here: for a descending list, a row comparing as smaller returns
        // false, which reverses Qt's ascending sort.
        const int order = CompareListRows(*this, other, *sort_.column);
        return *sort_.ascending ? order < 0 : order > 0;
    }

private:
    TShoppingItem* entry_;
    // Refers to a SortState member of the dialog, so after a header click the existing rows
    // compare by the new column and direction without being rebuilt.
    const TfrmShopping::SortState& sort_;
};

// Widths go to columns 0, 1, 2 and so on; columns beyond the list keep their default width.
void SetupView(QTreeWidget* view, std::initializer_list<int> widths) {
    int column = 0;
    for (int width : widths) view->setColumnWidth(column++, width);
    view->header()->setSectionsClickable(true);
    view->header()->setSortIndicatorShown(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
}

QString MoneyWithUnit(double value, const QString& unit) {
    return MoneyText(value) + unit;
}
}  // namespace

TfrmShopping::TfrmShopping(TVexilon& core, const Platform& platform, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmShopping>()), core_(core), platform_(platform) {
    ui->setupUi(this);
    setMaximumWidth(kMaximumWidth);
    ui->pcShopping->setCurrentIndex(0);
    SetupView(ui->lvItems, {75, 250, 85});
    SetupView(ui->lvBuy, {75, 250, 85, 85, 100});
    SetupView(ui->lvManufacture, {75, 250, 85});

    TSettings& s = *core_.Settings().Settings;
    // Each SortState points at fields of the settings, so sort changes are written straight into
    // them.
    itemsSort_ = {&s.ShopItemsSortColumn, &s.ShopItemsSortAscending};
    buySort_ = {&s.ShopBuySortColumn, &s.ShopBuySortAscending};
    manufactureSort_ = {&s.ShopManufactureSortColumn, &s.ShopManufactureSortAscending};
    // A negative stored column is raised to 0; a column too large for its view is clamped later in
    // Sort.
    for (SortState* sort : {&itemsSort_, &buySort_, &manufactureSort_})
        *sort->column = std::max(0, *sort->column);

    connect(ui->btnRemove, &QPushButton::clicked, this, &TfrmShopping::btnRemoveClick);
    connect(ui->btnClear, &QPushButton::clicked, this, &TfrmShopping::btnClearClick);
    connect(ui->btnExportItems, &QPushButton::clicked, this, &TfrmShopping::btnExportItemsClick);
    connect(ui->btnExportBuy, &QPushButton::clicked, this, &TfrmShopping::btnExportBuyClick);
    connect(ui->btnExportManufacture, &QPushButton::clicked, this,
            &TfrmShopping::btnExportManufactureClick);
    connect(ui->btnHelp, &QPushButton::clicked, this, &TfrmShopping::btnHelpClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmShopping::btnCloseClick);
    connect(ui->lvItems, &QTreeWidget::itemDoubleClicked, this, &TfrmShopping::lvItemsDblClick);
    connect(ui->lvBuy, &QTreeWidget::itemDoubleClicked, this, &TfrmShopping::lvBuyDblClick);
    connect(ui->lvManufacture, &QTreeWidget::itemDoubleClicked, this,
            &TfrmShopping::lvManufactureDblClick);
    connect(ui->lvManufacture, &QTreeWidget::itemSelectionChanged, this,
            &TfrmShopping::lvManufactureChange);
    const struct {
        QTreeWidget* view;
        SortState* sort;
    } views[] = {
        {ui->lvItems, &itemsSort_}, {ui->lvBuy, &buySort_}, {ui->lvManufacture, &manufactureSort_}};
    // The lambda copies the view and its SortState pointer, so each header sorts only its own
    // list.
    for (const auto& v : views)
        connect(v.view->header(), &QHeaderView::sectionClicked, this,
                [this, v](int column) { ColumnClick(v.view, *v.sort, column); });

    RefreshLists();
}

TfrmShopping::~TfrmShopping() {
    DisconnectChildren(this);
}

// --- filling -------------------------------------------------------------------------

void TfrmShopping::RefreshLists() {
    // clear deletes the previous items, and the entry pointers they held with them.
    for (QTreeWidget* view : {ui->lvItems, ui->lvBuy, ui->lvManufacture}) view->clear();
    const TShoppingRows rows = BuildShoppingRows(core_.ShoppingList());
    // Kept in members because ShowTotals shows them.
    TotalBuyVolume = rows.TotalBuyVolume;
    TotalBuyCost = rows.TotalBuyCost;

    const TColors& colors = *core_.Settings().Colors;
    auto add = [&](QTreeWidget* view, const SortState& sort, const TShoppingRow& row,
                   bool withPrices) {
        auto* item = new TShoppingListItem(row, withPrices, sort);
        // Colouring needs the option on and an entry with an item; if StoredColor gives no colour,
        // the row keeps the view's default colour.
        if (colors.ColorShoppingList && row.Entry && row.Entry->Item) {
            const std::optional<QColor> color =
                StoredColor(colors.ItemTypeColor(row.Entry->Item->ItemType), view->palette());
            if (color)
                for (int c = 0; c < item->columnCount(); ++c) item->setForeground(c, *color);
        }
        // Only columns the row has are aligned, so a three-column list right-aligns just its
        // amount column.
        for (int c : {0, 3, 4})
            if (c < item->columnCount())
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        view->addTopLevelItem(item);
    };
    for (const TShoppingRow& row : rows.Jobs) add(ui->lvItems, itemsSort_, row, false);
    for (const TShoppingRow& row : rows.Buy) add(ui->lvBuy, buySort_, row, true);
    for (const TShoppingRow& row : rows.Manufacture)
        add(ui->lvManufacture, manufactureSort_, row, false);

    ShowTotals();
    // Sorting comes after all rows are added and the totals are shown.
    Sort(ui->lvItems, itemsSort_);
    Sort(ui->lvBuy, buySort_);
    Sort(ui->lvManufacture, manufactureSort_);
}

void TfrmShopping::ShowTotals() {
    const TShoppingTotals totals = ShoppingTotals(core_.ShoppingList(), core_.Settings());
    ui->lblItemTotalBuildTime->setText(
        FitLabelText(SecondsToText(totals.BuildTime), *ui->lblItemTotalBuildTime));
    ui->lblItemProfitFromManufacturing->setText(MoneyText(totals.ManufacturingProfit));
    ui->lblItemTotalBuyVolume->setText(MoneyWithUnit(TotalBuyVolume, kVolumeUnit));
    ui->lblItemTotalBuyCost->setText(MoneyWithUnit(TotalBuyCost, QStringLiteral(" ISK")));
}

void TfrmShopping::lvManufactureChange() {
    const QList<QTreeWidgetItem*> selected = ui->lvManufacture->selectedItems();
    // The view allows a single selection, so the first selected row is the only one. With no
    // selection, or no item, the labels keep their old figures.
    if (selected.isEmpty()) return;
    const TShoppingItem* entry = EntryOf(selected.first());
    if (!entry || !entry->Item) return;
    const TManufactureFigures f = ManufactureFigures(*entry, core_.Settings());
    ui->lblItemBuildCost->setText(MoneyText(f.UnitBuildCost));
    ui->lblItemPrice->setText(MoneyText(f.Price));
    ui->lblItemProfit->setText(MoneyText(f.UnitProfit));
    ui->lblTotalBuildCost->setText(TotalBuildCostCaption(f.Amount));
    ui->lblItemTotalBuildCost->setText(MoneyText(f.TotalBuildCost));
    ui->lblTotalPrice->setText(TotalValueCaption(f.Amount));
    ui->lblItemTotalPrice->setText(MoneyText(f.TotalValue));
    ui->lblTotalProfit->setText(TotalProfitCaption(f.Amount));
    ui->lblItemTotalProfit->setText(MoneyText(f.TotalProfit));
    ui->lblItemBuildTime->setText(
        FitLabelText(SecondsToText(f.TotalBuildTime), *ui->lblItemBuildTime));
}

// --- sorting -------------------------------------------------------------------------

void TfrmShopping::ColumnClick(QTreeWidget* view, SortState& sort, int column) {
    *sort.ascending = (column == *sort.column) ? !*sort.ascending : true;
    *sort.column = column;
    // A click on the current column toggles the direction; another column starts ascending. E.g.
    // column 1 ascending, click 1 gives descending, then click 3 gives column 3 ascending.
    Sort(view, sort);
}

void TfrmShopping::Sort(QTreeWidget* view, const SortState& sort) {
    // The direction is in the comparison, so Qt always sorts "ascending".
    const int column = std::clamp(*sort.column, 0, view->columnCount() - 1);
    view->sortItems(column, Qt::AscendingOrder);
    // The indicator shows the direction from the settings, not the ascending order Qt was told.
    view->header()->setSortIndicator(column,
                                     *sort.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// --- buttons -------------------------------------------------------------------------

TShoppingItem* TfrmShopping::EntryOf(const QTreeWidgetItem* row) {
    // Rows of any other type, and no row, give no entry.
    const auto* item = dynamic_cast<const TShoppingListItem*>(row);
    return item ? item->Entry() : nullptr;
}

void TfrmShopping::btnRemoveClick() {
    const QList<QTreeWidgetItem*> selected = ui->lvItems->selectedItems();
    if (selected.isEmpty()) return;
    // Only the first selected job is removed, and then all three lists are rebuilt.
    core_.ShoppingList().RemoveJob(EntryOf(selected.first()));
    RefreshLists();
}

void TfrmShopping::btnClearClick() {
    core_.ShoppingList().Clear();
    RefreshLists();
}

// Each shown row becomes its first two cells joined by a space, with CRLF line ends, in the order
// the list is sorted; without a clipboard nothing is copied.
void TfrmShopping::ExportToClipboard(const QTreeWidget* view) {
    QString text;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = view->topLevelItem(i);
        text += row->text(0) + QLatin1Char(' ') + row->text(1) + QStringLiteral("\r\n");
    }
    if (platform_.clipboard) platform_.clipboard->setText(text);
}

void TfrmShopping::btnExportItemsClick() {
    ExportToClipboard(ui->lvItems);
}
void TfrmShopping::btnExportBuyClick() {
    ExportToClipboard(ui->lvBuy);
}
void TfrmShopping::btnExportManufactureClick() {
    ExportToClipboard(ui->lvManufacture);
}

void TfrmShopping::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::ShoppingList);
}

void TfrmShopping::btnCloseClick() {
    close();
}

// --- item information ----------------------------------------------------------------

void TfrmShopping::ShowItemInfo(const TShoppingItem* entry, int page) {
    // Modal: exec returns only when the info dialog closes.
    if (!entry || !entry->Item) return;
    TfrmShowInfo dialog(core_, platform_, entry->Item, page, entry->ME, entry->Amount, this);
    dialog.exec();
}

void TfrmShopping::lvItemsDblClick(QTreeWidgetItem* row) {
    const TShoppingItem* entry = EntryOf(row);
    if (!entry) return;
    // Invention jobs open on the invention page, manufacturing jobs on the manufacture page, and
    // any other job on the attributes page.
    const int page = entry->ShopType == stInvention       ? TfrmShowInfo::pgInvention
                     : entry->ShopType == stManufacturing ? TfrmShowInfo::pgManufacture
                                                          : TfrmShowInfo::pgAttributes;
    ShowItemInfo(entry, page);
}

void TfrmShopping::lvBuyDblClick(QTreeWidgetItem* row) {
    ShowItemInfo(EntryOf(row), TfrmShowInfo::pgAttributes);
}

void TfrmShopping::lvManufactureDblClick(QTreeWidgetItem* row) {
    ShowItemInfo(EntryOf(row), TfrmShowInfo::pgManufacture);
}
