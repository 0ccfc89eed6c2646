/*
 * Builds the shopping window's three sortable lists (jobs, buy, manufacture) and keeps them in
 * step with the core's shopping list. Each List ties a view to a ShoppingListModel and to the sort
 * proxy that the view actually shows. It also points into the general settings where that list's
 * sort column and direction live, so a user's sort choice persists. Every change to the store goes
 * through RefreshLists, which rebuilds all rows and totals and then re-applies each list's saved
 * sort. Row clicks and selections are mapped back through the proxy to the underlying
 * ShoppingEntry before details or removal use it.
 */
#include "ui/ShoppingWindow.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <algorithm>
#include <utility>

#include "catalogue/CatalogueItem.h"
#include "catalogue/Vocabulary.h"
#include "core/ShoppingListStore.h"
#include "core/ShoppingView.h"
#include "core/Vexilon.h"
#include "platform/Clipboard.h"
#include "settings/UserSettings.h"
#include "ui/AboutDialog.h"
#include "ui/ChildSignals.h"
#include "ui/LabelText.h"
#include "ui/ListModel.h"
#include "ui/ShoppingListModel.h"
#include "ui/ShowInfoDialog.h"
#include "ui_ShoppingWindow.h"

namespace {
constexpr int kMaximumWidth = 640;
const QString kVolumeUnit = QStringLiteral(" m\u00b3");

void SetupView(QTreeView* view, std::initializer_list<int> widths) {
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

ShoppingWindow::ShoppingWindow(Vexilon& core, const Platform& platform, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::ShoppingWindow>()),
      core_(core),
      platform_(platform) {
    ui->setupUi(this);
    setMaximumWidth(kMaximumWidth);
    ui->pcShopping->setCurrentIndex(0);

    GeneralSettings& s = *core_.Settings().Settings;
    const ColorSettings& colors = *core_.Settings().Colors;
    // The model and proxy pointers stay null until the loop below creates them; only the view and
    // the settings pointers are known at this point.
    items_ = {ui->lvItems, nullptr, nullptr, &s.ShopItemsSortColumn, &s.ShopItemsSortAscending};
    buy_ = {ui->lvBuy, nullptr, nullptr, &s.ShopBuySortColumn, &s.ShopBuySortAscending};
    manufacture_ = {ui->lvManufacture, nullptr, nullptr, &s.ShopManufactureSortColumn,
                    &s.ShopManufactureSortAscending};
    const std::pair<List*, ShoppingListModel::Kind> lists[] = {
        {&items_, ShoppingListModel::Kind::Jobs},
        {&buy_, ShoppingListModel::Kind::Buy},
        {&manufacture_, ShoppingListModel::Kind::Manufacture}};
    for (const auto& [list, kind] : lists) {
        // Each model is given its view's palette, so uncoloured rows can fall back to the system
        // text colour.
        list->rows = new ShoppingListModel(kind, colors, list->view->palette(), this);
        list->sorted = SortedByValue(list->rows, this);
        list->view->setModel(list->sorted);
        *list->column = std::max(0, *list->column);
        // The lambda captures a pointer to a member List, which lives as long as the window and
        // its header connections.
        connect(list->view->header(), &QHeaderView::sectionClicked, this,
                [this, list](int column) { sortByColumn(*list, column); });
    }
    SetupView(ui->lvItems, {75, 250, 85});
    SetupView(ui->lvBuy, {75, 250, 85, 85, 100});
    SetupView(ui->lvManufacture, {75, 250, 85});

    connect(ui->btnRemove, &QPushButton::clicked, this, &ShoppingWindow::removeJob);
    connect(ui->btnClear, &QPushButton::clicked, this, &ShoppingWindow::clearList);
    connect(ui->btnExportItems, &QPushButton::clicked, this, &ShoppingWindow::copyJobs);
    connect(ui->btnExportBuy, &QPushButton::clicked, this, &ShoppingWindow::copyBuyList);
    connect(ui->btnExportManufacture, &QPushButton::clicked, this,
            &ShoppingWindow::copyManufactureList);
    connect(ui->btnHelp, &QPushButton::clicked, this, &ShoppingWindow::showHelp);
    connect(ui->btnClose, &QPushButton::clicked, this, &ShoppingWindow::closeWindow);
    connect(ui->lvItems, &QTreeView::doubleClicked, this, &ShoppingWindow::showJobInfo);
    connect(ui->lvBuy, &QTreeView::doubleClicked, this, &ShoppingWindow::showBuyInfo);
    connect(ui->lvManufacture, &QTreeView::doubleClicked, this,
            &ShoppingWindow::showManufactureInfo);
    connect(ui->lvManufacture->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ShoppingWindow::showManufactureFigures);

    // The lists start filled and sorted before the dialog is shown.
    RefreshLists();
}

ShoppingWindow::~ShoppingWindow() {
    // This runs in the destructor body, so the ui and the models still exist while it runs;
    // QObject only deletes child objects afterwards.
    DisconnectChildren(this);
}

// --- filling -------------------------------------------------------------------------

void ShoppingWindow::RefreshLists() {
    ShoppingRows rows = BuildShoppingRows(core_.ShoppingList());
    // The buy totals are stored in members first because ShowTotals reads them, unlike the build
    // time and profit, which it computes itself.
    TotalBuyVolume = rows.TotalBuyVolume;
    TotalBuyCost = rows.TotalBuyCost;
    items_.rows->SetRows(std::move(rows.Jobs));
    buy_.rows->SetRows(std::move(rows.Buy));
    manufacture_.rows->SetRows(std::move(rows.Manufacture));

    ShowTotals();
    // SetRows replaces every row, so each list's saved sort is applied again to keep the order the
    // user chose.
    for (const List* list : {&items_, &buy_, &manufacture_}) Sort(*list);
}

void ShoppingWindow::ShowTotals() {
    const ShoppingTotalFigures totals = ShoppingTotals(core_.ShoppingList(), core_.Rules());
    ui->lblItemTotalBuildTime->setText(
        FitLabelText(SecondsToText(totals.BuildTime), *ui->lblItemTotalBuildTime));
    ui->lblItemProfitFromManufacturing->setText(MoneyText(totals.ManufacturingProfit));
    ui->lblItemTotalBuyVolume->setText(MoneyWithUnit(TotalBuyVolume, kVolumeUnit));
    ui->lblItemTotalBuyCost->setText(MoneyWithUnit(TotalBuyCost, QStringLiteral(" ISK")));
}

void ShoppingWindow::showManufactureFigures() {
    const ShoppingEntry* entry = SelectedEntry(manufacture_);
    // With no selected row, or an entry without an item, the labels keep whatever figures they
    // showed last.
    if (!entry || !entry->Item) return;
    const ManufactureEntryFigures f = ManufactureFigures(*entry, core_.Rules());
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

void ShoppingWindow::sortByColumn(List& list, int column) {
    *list.ascending = (column == *list.column) ? !*list.ascending : true;
    *list.column = column;
    // Just before this call, a second click on the same column toggles the direction (ascending,
    // then descending), and a click on a new column starts ascending. Both choices are written to
    // the settings first, so the sort survives reopening.
    Sort(list);
}

void ShoppingWindow::Sort(const List& list) {
    // Clamping guards against a saved column beyond this list's width; for example, a stored 4 on
    // the three-column jobs list sorts column 2.
    const int column = std::clamp(*list.column, 0, list.rows->columnCount() - 1);
    const Qt::SortOrder order = *list.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    list.sorted->sort(column, order);
    // The header indicator is set by hand so it always matches the order applied to the proxy.
    list.view->header()->setSortIndicator(column, order);
}

// --- buttons -------------------------------------------------------------------------

ShoppingEntry* ShoppingWindow::EntryOf(const List& list, const QModelIndex& row) {
    // The view shows proxy rows, so the index is mapped back to the model's row before the entry
    // is looked up; without this mapping, a sorted list would return the wrong entry.
    return row.isValid() ? list.rows->EntryAt(list.sorted->mapToSource(row).row()) : nullptr;
}

ShoppingEntry* ShoppingWindow::SelectedEntry(const List& list) {
    const QModelIndexList selected = list.view->selectionModel()->selectedIndexes();
    // The views allow a single selection, but selectedIndexes holds one index per column of that
    // row; any of them maps to the same entry.
    return selected.isEmpty() ? nullptr : EntryOf(list, selected.first());
}

void ShoppingWindow::removeJob() {
    // Without a selected job, nothing is removed and no refresh happens.
    if (!items_.view->selectionModel()->hasSelection()) return;
    core_.ShoppingList().RemoveJob(SelectedEntry(items_));
    RefreshLists();
}

void ShoppingWindow::clearList() {
    core_.ShoppingList().Clear();
    RefreshLists();
}

void ShoppingWindow::ExportToClipboard(const List& list) {
    // The rows in the order shown.
    QString text;
    const QAbstractItemModel& shown = *list.sorted;
    // Only the first two columns (amount and name) are copied, one row per line, with CRLF line
    // ends.
    for (int row = 0; row < shown.rowCount(); ++row)
        text += shown.index(row, 0).data().toString() + QLatin1Char(' ') +
                shown.index(row, 1).data().toString() + QStringLiteral("\r\n");
    // When the platform has no clipboard, the built text is dropped.
    if (platform_.clipboard) platform_.clipboard->setText(text);
}

void ShoppingWindow::copyJobs() {
    ExportToClipboard(items_);
}
void ShoppingWindow::copyBuyList() {
    ExportToClipboard(buy_);
}
void ShoppingWindow::copyManufactureList() {
    ExportToClipboard(manufacture_);
}

void ShoppingWindow::showHelp() {
    OpenHelpPage(platform_, HelpPage::ShoppingList);
}

void ShoppingWindow::closeWindow() {
    close();
}

// --- item information ----------------------------------------------------------------

void ShoppingWindow::ShowItemInfo(const ShoppingEntry* entry, int page) {
    if (!entry || !entry->Item) return;
    // The dialog is modal, and it opens with the entry's ME and with its amount as the run count.
    ShowInfoDialog dialog(core_, platform_, entry->Item, page, entry->ME, entry->Amount, this);
    dialog.exec();
}

void ShoppingWindow::showJobInfo(const QModelIndex& row) {
    const ShoppingEntry* entry = EntryOf(items_, row);
    if (!entry) return;
    // Invention jobs open on the invention page, manufacturing jobs on the manufacture page, and
    // any other shop type on the attributes page.
    const int page = entry->ShopType == stInvention       ? ShowInfoDialog::pgInvention
                     : entry->ShopType == stManufacturing ? ShowInfoDialog::pgManufacture
                                                          : ShowInfoDialog::pgAttributes;
    ShowItemInfo(entry, page);
}

void ShoppingWindow::showBuyInfo(const QModelIndex& row) {
    ShowItemInfo(EntryOf(buy_, row), ShowInfoDialog::pgAttributes);
}

void ShoppingWindow::showManufactureInfo(const QModelIndex& row) {
    ShowItemInfo(EntryOf(manufacture_, row), ShowInfoDialog::pgManufacture);
}
