#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

#include "catalogue/CatalogueItem.h"
#include "catalogue/ItemCategory.h"
#include "catalogue/Vocabulary.h"
#include "core/MainList.h"
#include "core/MainWindowState.h"
#include "core/Vexilon.h"
#include "maintenance/CharacterList.h"
#include "platform/Messages.h"
#include "settings/UserSettings.h"
#include "ui/AboutDialog.h"
#include "ui/AddResultDialog.h"
#include "ui/AdminMenu.h"
#include "ui/ChildSignals.h"
#include "ui/ColumnsDialog.h"
#include "ui/DetailPanel.h"
#include "ui/ExportProfits.h"
#include "ui/FilterDialog.h"
#include "ui/ItemsEditor.h"
#include "ui/MainListModel.h"
#include "ui/OrganizeWindow.h"
#include "ui/ResultsWindow.h"
#include "ui/SettingsDialog.h"
#include "ui/ShoppingCommands.h"
#include "ui/ShoppingWindow.h"
#include "ui/WindowKeeper.h"
#include "ui_MainWindow.h"

namespace {
const QString kUnsavedQuestion = QStringLiteral(
    "Some of your data could not be saved (the messages before name the files and the "
    "reasons).\n\nRetry to try again, or Discard to quit without saving it.");

GeneralSettings& SettingsOf(Vexilon& core) {
    return *core.Settings().Settings;
}
}  // namespace

// --- creation and destruction ----------------------------------------------------------

MainWindow::MainWindow(const Platform& platform, const QString& root, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()), platform_(platform) {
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
            &MainWindow::showChosenItem);
    connect(header, &QHeaderView::sectionClicked, this, &MainWindow::sortByColumn);
    connect(ui->btnColumns, &QPushButton::clicked, this, &MainWindow::chooseColumns);
    connect(ui->btnFilter, &QPushButton::clicked, this, &MainWindow::editFilter);
    connect(ui->mnFileExit, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(ui->mnFileExportProfits, &QAction::triggered, this, &MainWindow::exportProfitsCsv);
    connect(ui->mnExtraDecryptorComparison, &QAction::toggled, this, &MainWindow::ShowComparison);
    connect(ui->pnlDetails, &DetailPanel::comparisonFoldRequested, this,
            [this] { ui->mnExtraDecryptorComparison->setChecked(false); });
    connect(ui->mnHelpHelp, &QAction::triggered, this, &MainWindow::openHelp);
    connect(ui->mnHelpAbout, &QAction::triggered, this, &MainWindow::showAbout);
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int column) { FitSortedCaption(column); });

    core_ = std::make_unique<Vexilon>(platform_, root);
    ui->pnlDetails->Attach(*core_, platform_);
    admin_ = new AdminMenu(
        {ui->mnAdminDecryptors, ui->mnAdminGenerateT1T2, ui->mnAdminImport, ui->mnAdminImportSde,
         ui->mnAdminImportSdeLatest, ui->mnAdminImportInstallations, ui->mnAdminImportRegions,
         ui->mnAdminListMarketgroups, ui->mnAdminListItemsMarketGroup, ui->mnAdminExport,
         ui->mnAdminCreateCategoryList},
        *core_,
        {[this] {
             ClearPanel();
             // The import freed every result and configuration these windows show.
             for (ModelessWindow kind : {ModelessWindow::ResultsList, ModelessWindow::AddResult})
                 if (QDialog* open = windows_->Instance(kind)) open->close();
         },
         [this] {
             ui->pnlDetails->FitDecryptorNames();
             FillItemList();
         }},
        this);
    WireWindows();
    applyStoredState();
}

// The modeless windows and what the list and panel refresh after each closes. Their
// menu entries stay disabled while a kind has no window to make.
void MainWindow::WireWindows() {
    windows_ = new WindowKeeper(this);
    windows_->SetRefresh(ModelessWindow::Organisation, [this] {
        LoadFilter();
        RefillKeepingSelection();
    });
    windows_->SetFactory(ModelessWindow::ItemsEditor,
                         [this] { return new ItemsEditor(*core_, platform_, this); });
    windows_->SetRefresh(ModelessWindow::ItemsEditor, [this] { RefillKeepingSelection(); });
    windows_->SetFactory(ModelessWindow::Settings,
                         [this] { return new SettingsDialog(*core_, platform_, this); });
    windows_->SetRefresh(ModelessWindow::Settings, [this] {
        ShowCharacterInTitle();
        RefillKeepingSelection();
    });
    windows_->SetFactory(ModelessWindow::Organisation,
                         [this] { return new OrganizeWindow(*core_, filter_, platform_, this); });
    windows_->SetFactory(ModelessWindow::ShoppingList,
                         [this] { return new ShoppingWindow(*core_, platform_, this); });
    connect(ui->mnExtraShoppingAddT2, &QAction::triggered, this,
            [this] { AddT2ItemToList(*core_, platform_, Invention()); });
    connect(ui->mnExtraShoppingAddInvention, &QAction::triggered, this,
            [this] { AddInventionToList(*core_, platform_, Invention()); });
    windows_->SetFactory(ModelessWindow::ResultsList,
                         [this] { return new ResultsWindow(*core_, filter_, platform_, this); });
    // Results are added for the Tech 2 item the panel shows.
    windows_->SetFactory(ModelessWindow::AddResult, [this]() -> QDialog* {
        const InventionCalculation* invention = Invention();
        if (!invention || !invention->T2Item) return nullptr;
        return new AddResultDialog(invention->T2Item, *core_, platform_, this);
    });
    const struct {
        QAction* action;
        ModelessWindow kind;
    } entries[] = {
        {ui->mnFileCategorize, ModelessWindow::Organisation},
        {ui->mnExtraShoppingList, ModelessWindow::ShoppingList},
        {ui->mnEditItems, ModelessWindow::ItemsEditor},
        {ui->mnEditSettings, ModelessWindow::Settings},
        {ui->mnExtraResultsList, ModelessWindow::ResultsList},
        {ui->mnResultsAdd, ModelessWindow::AddResult},
    };
    for (const auto& entry : entries) {
        entry.action->setEnabled(windows_->IsAvailable(entry.kind));
        connect(entry.action, &QAction::triggered, this,
                [this, kind = entry.kind] { windows_->Open(kind); });
    }
    // Until the panel has shown an item there is no Tech 2 item to add a result for.
    ui->mnResultsAdd->setEnabled(false);
}

void MainWindow::ShowCharacterInTitle() {
    CharacterList characters;
    QString error;
    const SignedInCharacter* inForce =
        characters.Load(core_->Root(), &error) ? characters.InForce() : nullptr;
    setWindowTitle(inForce ? QStringLiteral("Vexilon - ") + inForce->Name
                           : QStringLiteral("Vexilon"));
}

void MainWindow::applyStoredState() {
    ui->mnAdmin->menuAction()->setVisible(MaintenanceMode);
    ShowCharacterInTitle();
    {
        // The stored choice is applied, not written back.
        const bool shown = LoadWindowState(core_->Root()).DecryptorComparison;
        const QSignalBlocker block(ui->mnExtraDecryptorComparison);
        ui->mnExtraDecryptorComparison->setChecked(shown);
        ui->pnlDetails->SetComparisonShown(shown);
    }
    LoadFilter();
    BuildColumns();
    FillItemList();
    const GeneralSettings& s = SettingsOf(*core_);
    // The file's geometry stays on the screens: a damaged width would ask for a window (and
    // its backing store) of gigabytes, a position far off would hide it. The size is at most
    // the screens' (the default size is always allowed); the top left corner lies on them,
    // with room for a piece of the title bar.
    const QRect screens = screen() ? screen()->availableVirtualGeometry() : QRect(0, 0, 800, 600);
    const GeneralSettings defaults;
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

MainWindow::~MainWindow() {
    shutDown();
    DisconnectChildren(this);
}

void MainWindow::shutDown() {
    if (destroyed_) return;
    destroyed_ = true;
    // A window destroyed without having been closed still keeps its layout and filter.
    if (!formClosed_) storeLayoutAndFilter();
    // The modeless windows close first, in their order, then the panel lets go.
    windows_->CloseAll();
    ui->pnlDetails->Clear();
    SaveAtExit();
    core_.reset();
}

void MainWindow::SaveAtExit() {
    // While a user file cannot be written the user may still free the folder or the disk:
    // ask before the run's changes are lost. (The filter was written when the window
    // closed; its failure was reported then and closing goes on.)
    while (!core_->Save()) {
        if (core_->Msg().question(kUnsavedQuestion, {MessageButton::Retry, MessageButton::Discard},
                                  MessageButton::Retry) != MessageButton::Retry)
            return;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!formClosed_) storeLayoutAndFilter();
    event->accept();
    emit closed();
}

void MainWindow::storeLayoutAndFilter() {
    formClosed_ = true;
    StoreGeometry();
    filter_.SaveFilter(*core_, core_->Msg());
}

void MainWindow::StoreGeometry() {
    GeneralSettings& s = SettingsOf(*core_);
    s.MainWidth = width();
    s.MainHeight = height();
    s.MainTop = y();
    s.MainLeft = x();
}

void MainWindow::SaveUserFiles() {
    StoreGeometry();
    filter_.SaveFilter(*core_, core_->Msg());
    core_->Save();
}

// --- the list ------------------------------------------------------------------------

void MainWindow::LoadFilter() {
    filter_.LoadFilter(*core_, core_->Msg());
}

void MainWindow::BuildColumns() {
    const GeneralSettings& s = SettingsOf(*core_);
    ClearRows();
    const std::vector<std::uint8_t> codes = ShownColumnCodes(s.MainColumns);
    rows_->SetColumns(codes);
    for (int i = 0; i < static_cast<int>(codes.size()); ++i)
        ui->ListView->setColumnWidth(i, ColumnWidth(codes[i]));
    resize(MainWindowWidth(s.MainColumns) + ui->pnlDetails->ComparisonWidth(), height());
    sortColumn_ = SortColumnIndex(s.MainColumns, s.MainSortColumn);
    FitSortedCaption(sortColumn_);
}

void MainWindow::FillItemList() {
    ClearRows();
    GeneralSettings& s = SettingsOf(*core_);
    const std::vector<std::uint8_t> codes = ShownColumnCodes(s.MainColumns);
    std::vector<ListedItemRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(0, core_->T1ItemCount())));
    for (int i = 0; i < core_->T1ItemCount(); ++i) {
        CatalogueItem* item = core_->GetT1Item(i);
        if (!item || !filter_.Passes(*item, s.RaceFilter)) continue;
        rows.push_back(MainListRow(codes, *item, *core_));
    }
    rows_->SetRows(std::move(rows));
    SortItems();
}

// After a window changed prices, settings or the tree, the list is built anew; the item
// the user was looking at stays selected and shown while it is still listed.
void MainWindow::RefillKeepingSelection() {
    const CatalogueItem* selected = SelectedItem();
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

void MainWindow::ClearRows() {
    const bool hadSelection = ui->ListView->selectionModel()->hasSelection();
    if (rows_->rowCount() > 0) rows_->SetRows({});
    // Removing the rows took the selection away without a word: the panel follows.
    if (hadSelection) ShowSelectedItem();
}

void MainWindow::SortItems() {
    QHeaderView* header = ui->ListView->header();
    if (sortColumn_ < 0) {
        // The rows stay in the core's order.
        if (sortedRows_->sortColumn() >= 0) sortedRows_->sort(-1);
        header->setSortIndicatorShown(false);
        return;
    }
    const Qt::SortOrder order =
        SettingsOf(*core_).MainSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // A refill is sorted by the proxy already when neither column nor direction changed.
    if (sortedRows_->sortColumn() != sortColumn_ || sortedRows_->sortOrder() != order)
        sortedRows_->sort(sortColumn_, order);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(sortColumn_, order);
}

void MainWindow::sortByColumn(int column) {
    GeneralSettings& s = SettingsOf(*core_);
    s.MainSortAscending = (column == sortColumn_) ? !s.MainSortAscending : true;
    sortColumn_ = column;
    if (const std::uint8_t code = rows_->CodeAt(column); code != 0) s.MainSortColumn = code;
    SortItems();
}

CatalogueItem* MainWindow::SelectedItem() const {
    const QModelIndexList selected = ui->ListView->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return nullptr;
    return rows_->ItemAt(sortedRows_->mapToSource(selected.first()).row());
}

void MainWindow::showChosenItem() {
    ShowSelectedItem();
}

void MainWindow::FitSortedCaption(int column) {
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

InventionCalculation* MainWindow::Invention() const {
    return ui->pnlDetails->Invention();
}

void MainWindow::ShowSelectedItem() {
    ui->pnlDetails->ShowItem(SelectedItem());
    if (Invention() && Invention()->T2Item) ui->mnResultsAdd->setEnabled(true);
}

void MainWindow::ShowFigures() {
    ui->pnlDetails->ShowFigures();
}

void MainWindow::ClearPanel() {
    ui->pnlDetails->Clear();
    ui->ListView->clearSelection();
}

// --- windows opened from here ----------------------------------------------------------

void MainWindow::chooseColumns() {
    ColumnsDialog dialog(core_->Settings(), platform_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    BuildColumns();
    FillItemList();
}

void MainWindow::editFilter() {
    FilterDialog dialog(filter_, *core_, platform_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    FillItemList();
}

void MainWindow::exitProgram() {
    close();
}

void MainWindow::exportProfitsCsv() {
    ExportProfits(*core_, filter_, platform_);
}

void MainWindow::ShowComparison(bool shown) {
    const int before = ui->pnlDetails->ComparisonWidth();
    const int windowWidth = width();
    ui->pnlDetails->SetComparisonShown(shown);
    resize(windowWidth + ui->pnlDetails->ComparisonWidth() - before, height());
    MainWindowState state;
    state.DecryptorComparison = shown;
    SaveWindowState(core_->Root(), state, core_->Msg());
}

void MainWindow::openHelp() {
    const QString helpFile = qApp->property(kHelpFileProperty).toString();
    OpenLink(platform_, helpFile.isEmpty()
                            ? HelpPageUrl(HelpPage::Index)
                            : QUrl::fromLocalFile(QDir::current().absoluteFilePath(helpFile)));
}

void MainWindow::showAbout() {
    AboutDialog dialog(platform_, this);
    dialog.exec();
}
