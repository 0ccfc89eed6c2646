#include "ui/MainGui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

#include "catalogue/Category.h"
#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/Items.h"
#include "core/MainList.h"
#include "core/Vexilon.h"
#include "core/WindowState.h"
#include "platform/Messages.h"
#include "settings/UserSettings.h"
#include "ui/AddResultsGui.h"
#include "ui/AdminMenu.h"
#include "ui/ChildSignals.h"
#include "ui/ColumnsGui.h"
#include "ui/DetailPanel.h"
#include "ui/EditItemsGui.h"
#include "ui/ExportProfits.h"
#include "ui/FilterGui.h"
#include "ui/HelpGui.h"
#include "ui/MainListModel.h"
#include "ui/OrganizeGui.h"
#include "ui/ResultsGui.h"
#include "ui/ShoppingCommands.h"
#include "ui/ShoppingGui.h"
#include "ui/UserSettingsGui.h"
#include "ui/WindowKeeper.h"
#include "ui_MainGui.h"

namespace {
const QString kUnsavedQuestion = QStringLiteral(
    "Some of your data could not be saved (the messages before name the files and the "
    "reasons).\n\nRetry to try again, or Discard to quit without saving it.");

TSettings& SettingsOf(TVexilon& core) {
    return *core.Settings().Settings;
}
}  // namespace

// --- creation and destruction ----------------------------------------------------------

TfrmMainGui::TfrmMainGui(const Platform& platform, const QString& root, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TfrmMainGui>()), platform_(platform) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);

    rows_ = new MainListModel(this);
    sortedRows_ = new MainListSortModel(rows_, this);
    ui->ListView->setModel(sortedRows_);
    QHeaderView* header = ui->ListView->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);

    connect(ui->ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmMainGui::ListViewChange);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmMainGui::ListViewColumnClick);
    connect(ui->btnColumns, &QPushButton::clicked, this, &TfrmMainGui::btnColumnsClick);
    connect(ui->btnFilter, &QPushButton::clicked, this, &TfrmMainGui::btnFilterClick);
    connect(ui->mnFileExit, &QAction::triggered, this, &TfrmMainGui::mnFileExitClick);
    connect(ui->mnFileExportProfits, &QAction::triggered, this,
            &TfrmMainGui::mnFileExportProfitsClick);
    connect(ui->mnExtraDecryptorComparison, &QAction::toggled, this, &TfrmMainGui::ShowComparison);
    connect(ui->pnlDetails, &TDetailPanel::comparisonFoldRequested, this,
            [this] { ui->mnExtraDecryptorComparison->setChecked(false); });
    connect(ui->mnHelpHelp, &QAction::triggered, this, &TfrmMainGui::mnHelpHelpClick);
    connect(ui->mnHelpAbout, &QAction::triggered, this, &TfrmMainGui::mnHelpAboutClick);
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int column) { FitSortedCaption(column); });

    FCore = std::make_unique<TVexilon>(platform_, root);
    ui->pnlDetails->Attach(*FCore, platform_);
    admin_ = new TAdminMenu(
        {ui->mnAdminDecryptors, ui->mnAdminGenerateT1T2, ui->mnAdminImport,
         ui->mnAdminImportInstallations, ui->mnAdminImportRegions, ui->mnAdminListMarketgroups,
         ui->mnAdminListItemsMarketGroup, ui->mnAdminExport, ui->mnAdminCreateCategoryList},
        *FCore,
        {[this] {
             ClearPanel();
             // The import freed every result and configuration these windows show.
             for (TModelessWindow kind : {TModelessWindow::ResultsList, TModelessWindow::AddResult})
                 if (QDialog* open = windows_->Instance(kind)) open->close();
         },
         [this] {
             ui->pnlDetails->FitDecryptorNames();
             FillItemList();
         }},
        this);
    WireWindows();
    FormCreate();
}

// The modeless windows and what the list and panel refresh after each closes. Their
// menu entries stay disabled while a kind has no window to make.
void TfrmMainGui::WireWindows() {
    windows_ = new TWindowKeeper(this);
    windows_->SetRefresh(TModelessWindow::Organisation, [this] {
        LoadFilter();
        RefillKeepingSelection();
    });
    windows_->SetFactory(TModelessWindow::ItemsEditor,
                         [this] { return new TfrmEditNewItems(*FCore, platform_, this); });
    windows_->SetRefresh(TModelessWindow::ItemsEditor, [this] { RefillKeepingSelection(); });
    windows_->SetFactory(TModelessWindow::Settings,
                         [this] { return new TfrmUserSettings(*FCore, platform_, this); });
    windows_->SetRefresh(TModelessWindow::Settings, [this] { RefillKeepingSelection(); });
    windows_->SetFactory(TModelessWindow::Organisation,
                         [this] { return new TfrmOrganize(*FCore, filter_, platform_, this); });
    windows_->SetFactory(TModelessWindow::ShoppingList,
                         [this] { return new TfrmShopping(*FCore, platform_, this); });
    connect(ui->mnExtraShoppingAddT2, &QAction::triggered, this,
            [this] { AddT2ItemToList(*FCore, platform_, Invention()); });
    connect(ui->mnExtraShoppingAddInvention, &QAction::triggered, this,
            [this] { AddInventionToList(*FCore, platform_, Invention()); });
    windows_->SetFactory(TModelessWindow::ResultsList,
                         [this] { return new TfrmResults(*FCore, filter_, platform_, this); });
    // Results are added for the Tech 2 item the panel shows.
    windows_->SetFactory(TModelessWindow::AddResult, [this]() -> QDialog* {
        const TInvention* invention = Invention();
        if (!invention || !invention->T2Item) return nullptr;
        return new TfrmAddResult(invention->T2Item, *FCore, platform_, this);
    });
    const struct {
        QAction* action;
        TModelessWindow kind;
    } entries[] = {
        {ui->mnFileCategorize, TModelessWindow::Organisation},
        {ui->mnExtraShoppingList, TModelessWindow::ShoppingList},
        {ui->mnEditItems, TModelessWindow::ItemsEditor},
        {ui->mnEditSettings, TModelessWindow::Settings},
        {ui->mnExtraResultsList, TModelessWindow::ResultsList},
        {ui->mnResultsAdd, TModelessWindow::AddResult},
    };
    for (const auto& entry : entries) {
        entry.action->setEnabled(windows_->IsAvailable(entry.kind));
        connect(entry.action, &QAction::triggered, this,
                [this, kind = entry.kind] { windows_->Open(kind); });
    }
    // Until the panel has shown an item there is no Tech 2 item to add a result for.
    ui->mnResultsAdd->setEnabled(false);
}

void TfrmMainGui::FormCreate() {
    ui->mnAdmin->menuAction()->setVisible(MaintenanceMode);
    {
        // The stored choice is applied, not written back.
        const bool shown = LoadWindowState(FCore->Root()).DecryptorComparison;
        const QSignalBlocker block(ui->mnExtraDecryptorComparison);
        ui->mnExtraDecryptorComparison->setChecked(shown);
        ui->pnlDetails->SetComparisonShown(shown);
    }
    LoadFilter();
    BuildColumns();
    FillItemList();
    const TSettings& s = SettingsOf(*FCore);
    // The file's geometry stays on the screens: a damaged width would ask for a window (and
    // its backing store) of gigabytes, a position far off would hide it. The size is at most
    // the screens' (the default size is always allowed); the top left corner lies on them,
    // with room for a piece of the title bar.
    const QRect screens = screen() ? screen()->availableVirtualGeometry() : QRect(0, 0, 800, 600);
    const TSettings defaults;
    const int width = std::clamp(s.MainWidth, 1, std::max(screens.width(), defaults.MainWidth));
    const int height = std::clamp(s.MainHeight, 1, std::max(screens.height(), defaults.MainHeight));
    constexpr int kReachable = 100;
    move(std::clamp(s.MainLeft, screens.left(),
                    std::max(screens.left(), screens.right() - kReachable)),
         std::clamp(s.MainTop, screens.top(),
                    std::max(screens.top(), screens.bottom() - kReachable)));
    resize(width, height);
    ui->pnlDetails->setEnabled(false);
    // The first row is selected, not only current, so that the panel shows it and the
    // first Down key goes to the second row.
    if (const QModelIndex first = sortedRows_->index(0, 0); first.isValid())
        ui->ListView->setCurrentIndex(first);
}

TfrmMainGui::~TfrmMainGui() {
    FormDestroy();
    DisconnectChildren(this);
}

void TfrmMainGui::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // A window destroyed without having been closed still keeps its layout and filter.
    if (!formClosed_) FormClose();
    // The modeless windows close first, in their order, then the panel lets go.
    windows_->CloseAll();
    ui->pnlDetails->Clear();
    SaveAtExit();
    FCore.reset();
}

void TfrmMainGui::SaveAtExit() {
    // While a user file cannot be written the user may still free the folder or the disk:
    // ask before the run's changes are lost. (The filter was written when the window
    // closed; its failure was reported then and closing goes on.)
    while (!FCore->Save()) {
        if (FCore->Msg().question(kUnsavedQuestion, {MessageButton::Retry, MessageButton::Discard},
                                  MessageButton::Retry) != MessageButton::Retry)
            return;
    }
}

void TfrmMainGui::closeEvent(QCloseEvent* event) {
    if (!formClosed_) FormClose();
    event->accept();
    emit closed();
}

void TfrmMainGui::FormClose() {
    formClosed_ = true;
    StoreGeometry();
    filter_.SaveFilter(*FCore, FCore->Msg());
}

void TfrmMainGui::StoreGeometry() {
    TSettings& s = SettingsOf(*FCore);
    s.MainWidth = width();
    s.MainHeight = height();
    s.MainTop = y();
    s.MainLeft = x();
}

void TfrmMainGui::SaveUserFiles() {
    StoreGeometry();
    filter_.SaveFilter(*FCore, FCore->Msg());
    FCore->Save();
}

// --- the list ------------------------------------------------------------------------

void TfrmMainGui::LoadFilter() {
    filter_.LoadFilter(*FCore, FCore->Msg());
}

void TfrmMainGui::BuildColumns() {
    const TSettings& s = SettingsOf(*FCore);
    ClearRows();
    const std::vector<std::uint8_t> codes = ShownColumnCodes(s.MainColumns);
    rows_->SetColumns(codes);
    for (int i = 0; i < static_cast<int>(codes.size()); ++i)
        ui->ListView->setColumnWidth(i, ColumnWidth(codes[i]));
    resize(MainWindowWidth(s.MainColumns) + ui->pnlDetails->ComparisonWidth(), height());
    FSortColumn = SortColumnIndex(s.MainColumns, s.MainSortColumn);
    FitSortedCaption(FSortColumn);
}

void TfrmMainGui::FillItemList() {
    ClearRows();
    TSettings& s = SettingsOf(*FCore);
    const std::vector<std::uint8_t> codes = ShownColumnCodes(s.MainColumns);
    std::vector<TMainListRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(0, FCore->T1ItemCount())));
    for (int i = 0; i < FCore->T1ItemCount(); ++i) {
        TNewItem* item = FCore->GetT1Item(i);
        if (!item || !filter_.Passes(*item, s.RaceFilter)) continue;
        rows.push_back(MainListRow(codes, *item, *FCore));
    }
    rows_->SetRows(std::move(rows));
    SortItems();
}

// After a window changed prices, settings or the tree, the list is built anew; the item
// the user was looking at stays selected and shown while it is still listed.
void TfrmMainGui::RefillKeepingSelection() {
    const TNewItem* selected = SelectedItem();
    {
        const QSignalBlocker quiet(ui->ListView);
        FillItemList();
        for (int i = 0; selected && i < rows_->rowCount(); ++i) {
            if (rows_->ItemAt(i) != selected) continue;
            const QModelIndex row = sortedRows_->mapFromSource(rows_->index(i, 0));
            ui->ListView->setCurrentIndex(row);
            ui->ListView->scrollTo(row);
            break;
        }
    }
    ShowSelectedItem();
}

void TfrmMainGui::ClearRows() {
    const bool hadSelection = ui->ListView->selectionModel()->hasSelection();
    if (rows_->rowCount() > 0) rows_->SetRows({});
    // Removing the rows took the selection away without a word: the panel follows.
    if (hadSelection) ShowSelectedItem();
}

void TfrmMainGui::SortItems() {
    QHeaderView* header = ui->ListView->header();
    if (FSortColumn < 0) {
        // The rows stay in the core's order.
        if (sortedRows_->sortColumn() >= 0) sortedRows_->sort(-1);
        header->setSortIndicatorShown(false);
        return;
    }
    const Qt::SortOrder order =
        SettingsOf(*FCore).MainSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // A refill is sorted by the proxy already when neither column nor direction changed.
    if (sortedRows_->sortColumn() != FSortColumn || sortedRows_->sortOrder() != order)
        sortedRows_->sort(FSortColumn, order);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(FSortColumn, order);
}

void TfrmMainGui::ListViewColumnClick(int column) {
    TSettings& s = SettingsOf(*FCore);
    s.MainSortAscending = (column == FSortColumn) ? !s.MainSortAscending : true;
    FSortColumn = column;
    if (const std::uint8_t code = rows_->CodeAt(column); code != 0) s.MainSortColumn = code;
    SortItems();
}

TNewItem* TfrmMainGui::SelectedItem() const {
    const QModelIndexList selected = ui->ListView->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return nullptr;
    return rows_->ItemAt(sortedRows_->mapToSource(selected.first()).row());
}

void TfrmMainGui::ListViewChange() {
    ShowSelectedItem();
}

void TfrmMainGui::FitSortedCaption(int column) {
    QHeaderView* header = ui->ListView->header();
    if (column < 0 || column >= header->count()) return;
    // The arrow's room is counted only while the indicator is shown.
    const bool shown = header->isSortIndicatorShown();
    header->setSortIndicatorShown(true);
    const int needed = header->sectionSizeHint(column);
    header->setSortIndicatorShown(shown);
    if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
}

// --- the panel -----------------------------------------------------------------------

TInvention* TfrmMainGui::Invention() const {
    return ui->pnlDetails->Invention();
}

void TfrmMainGui::ShowSelectedItem() {
    ui->pnlDetails->ShowItem(SelectedItem());
    if (Invention() && Invention()->T2Item) ui->mnResultsAdd->setEnabled(true);
}

void TfrmMainGui::ShowFigures() {
    ui->pnlDetails->ShowFigures();
}

void TfrmMainGui::ClearPanel() {
    ui->pnlDetails->Clear();
    ui->ListView->clearSelection();
}

// --- windows opened from here ----------------------------------------------------------

void TfrmMainGui::btnColumnsClick() {
    TfrmColumns dialog(FCore->Settings(), platform_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    BuildColumns();
    FillItemList();
}

void TfrmMainGui::btnFilterClick() {
    TfrmFilter dialog(filter_, *FCore, platform_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    FillItemList();
}

void TfrmMainGui::mnFileExitClick() {
    close();
}

void TfrmMainGui::mnFileExportProfitsClick() {
    ExportProfits(*FCore, filter_, platform_);
}

void TfrmMainGui::ShowComparison(bool shown) {
    const int before = ui->pnlDetails->ComparisonWidth();
    const int windowWidth = width();
    ui->pnlDetails->SetComparisonShown(shown);
    resize(windowWidth + ui->pnlDetails->ComparisonWidth() - before, height());
    TWindowState state;
    state.DecryptorComparison = shown;
    SaveWindowState(FCore->Root(), state, FCore->Msg());
}

void TfrmMainGui::mnHelpHelpClick() {
    const QString helpFile = qApp->property(kHelpFileProperty).toString();
    OpenLink(platform_, helpFile.isEmpty()
                            ? HelpPageUrl(HelpPage::Index)
                            : QUrl::fromLocalFile(QDir::current().absoluteFilePath(helpFile)));
}

void TfrmMainGui::mnHelpAboutClick() {
    TfrmHelp dialog(platform_, this);
    dialog.exec();
}
