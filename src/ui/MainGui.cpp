#include "ui/MainGui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <limits>

#include "calc/Invention.h"
#include "catalogue/Category.h"
#include "catalogue/Decryptor.h"
#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/Items.h"
#include "catalogue/NumberText.h"
#include "catalogue/PlainNumber.h"
#include "core/MainList.h"
#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "maintenance/MaintenanceTools.h"
#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "settings/UserSettings.h"
#include "ui/ColumnsGui.h"
#include "ui/FilterGui.h"
#include "ui/HelpGui.h"
#include "ui/LabelText.h"
#include "ui/MainListItem.h"
#include "ui/ShowInfoGui.h"
#include "ui_MainGui.h"

namespace {
// One week: copy and invention jobs that take this long or longer are drawn red.
constexpr std::int64_t kLongJobSeconds = 604800;
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
constexpr int kMetaLevelCount = 5;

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

    // Fixed colours and fonts of the figures.
    for (QLabel* label :
         {ui->lblRequiredMaterialsCost, ui->lblDecryptorCost, ui->lblMetaItemCost,
          ui->lblCopyInstallationCost, ui->lblInventionInstallationCost, ui->lblInventionCost,
          ui->lblItemBuildCost, ui->lblManufactureInstallationCost, ui->lblSuccessCost})
        SetTextColor(label, kRed);
    for (QLabel* label : {ui->lblItemCost, ui->lblItemOutputRuns}) SetTextColor(label, kGreen);
    for (QLabel* label : {ui->lblInventionCost, ui->lblItemInventionRevenue, ui->lblProfitperjob}) {
        QFont font = label->font();
        font.setBold(true);
        if (label == ui->lblProfitperjob) font.setPointSizeF(font.pointSizeF() + 2);
        label->setFont(font);
    }
    // Durations are cut to 155 pixels with "..." after them: leave room for both.
    for (QLabel* label : {ui->lblCopyInstallationTime, ui->lblInventionInstallationTime,
                          ui->lblManufactureInstallationTime})
        label->setMinimumWidth(155 + label->fontMetrics().horizontalAdvance(QStringLiteral("...")));
    const QIcon info = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    ui->imgShowInfo1->setIcon(info);
    ui->imgShowInfo2->setIcon(info);

    QHeaderView* header = ui->ListView->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);

    connect(ui->ListView, &QTreeWidget::itemSelectionChanged, this, &TfrmMainGui::ListViewChange);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmMainGui::ListViewColumnClick);
    connect(ui->btnColumns, &QPushButton::clicked, this, &TfrmMainGui::btnColumnsClick);
    connect(ui->btnFilter, &QPushButton::clicked, this, &TfrmMainGui::btnFilterClick);
    connect(ui->lstT2Items, &QListWidget::itemSelectionChanged, this,
            &TfrmMainGui::lstT2ItemsChange);
    connect(ui->cbDecryptors, &QComboBox::currentIndexChanged, this,
            &TfrmMainGui::cbDecryptorsChange);
    connect(ui->edtMetaItem, &QLineEdit::textEdited, this, &TfrmMainGui::edtMetaItemChange);
    connect(ui->cbMetaItem, &QComboBox::currentIndexChanged, this, &TfrmMainGui::cbMetaItemChange);
    connect(ui->tbCopy, &QSlider::valueChanged, this, &TfrmMainGui::tbCopyChange);
    connect(ui->btnCopy, &QPushButton::clicked, this, &TfrmMainGui::btnCopyClick);
    connect(ui->edtItemCost, &QLineEdit::textEdited, this, &TfrmMainGui::edtItemCostChange);
    connect(ui->lblRequiredMaterials, &QLabel::linkActivated, this,
            &TfrmMainGui::lblRequiredMaterialsClick);
    connect(ui->lblBuildCost, &QLabel::linkActivated, this, &TfrmMainGui::lblBuildCostClick);
    connect(ui->imgShowInfo1, &QToolButton::clicked, this, &TfrmMainGui::imgShowInfo1Click);
    connect(ui->imgShowInfo2, &QToolButton::clicked, this, &TfrmMainGui::imgShowInfo2Click);

    connect(ui->mnFileExit, &QAction::triggered, this, &TfrmMainGui::mnFileExitClick);
    connect(ui->mnHelpHelp, &QAction::triggered, this, &TfrmMainGui::mnHelpHelpClick);
    connect(ui->mnHelpAbout, &QAction::triggered, this, &TfrmMainGui::mnHelpAboutClick);
    connect(ui->mnAdminDecryptors, &QAction::triggered, this, &TfrmMainGui::mnAdminDecryptorsClick);
    connect(ui->mnAdminGenerateT1T2, &QAction::triggered, this,
            &TfrmMainGui::mnAdminGenerateT1T2Click);
    connect(ui->mnAdminImport, &QAction::triggered, this, &TfrmMainGui::mnAdminImportClick);
    connect(ui->mnAdminImportInstallations, &QAction::triggered, this,
            &TfrmMainGui::mnAdminImportInstallationsClick);
    connect(ui->mnAdminImportRegions, &QAction::triggered, this,
            &TfrmMainGui::mnAdminImportRegionsClick);
    connect(ui->mnAdminListMarketgroups, &QAction::triggered, this,
            &TfrmMainGui::mnAdminListMarketgroupsClick);
    connect(ui->mnAdminListItemsMarketGroup, &QAction::triggered, this,
            &TfrmMainGui::mnAdminListItemsMarketGroupClick);
    connect(ui->mnAdminExport, &QAction::triggered, this, &TfrmMainGui::mnAdminExportClick);
    connect(ui->mnAdminCreateCategoryList, &QAction::triggered, this,
            &TfrmMainGui::mnAdminCreateCategoryListClick);

    FCore = std::make_unique<TVexilon>(platform_, root);
    FormCreate();
}

void TfrmMainGui::FormCreate() {
    ui->mnAdmin->menuAction()->setVisible(MaintenanceMode);
    LoadFilter();
    BuildColumns();
    FillItemList();
    const TSettings& s = SettingsOf(*FCore);
    resize(s.MainWidth, s.MainHeight);
    move(s.MainLeft, s.MainTop);
    ui->pnlDetails->setEnabled(false);
}

TfrmMainGui::~TfrmMainGui() {
    FormDestroy();
    // The controls go after this object: what they signal while they are taken apart
    // must not reach it.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void TfrmMainGui::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // A window destroyed without having been closed still keeps its layout and filter.
    if (!formClosed_) FormClose();
    // The modeless windows (organisation, shopping list, items editor, settings, results
    // list, add result) close here, in this order, once the program has them.
    FInvention.reset();
    FCore->Save();
    FCore.reset();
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
    QStringList captions;
    const std::vector<std::uint8_t> codes = ShownColumnCodes(s.MainColumns);
    for (std::uint8_t code : codes) captions << ColumnCaption(code);
    ui->ListView->setColumnCount(std::max<int>(1, static_cast<int>(codes.size())));
    ui->ListView->setHeaderLabels(captions.isEmpty() ? QStringList{QString()} : captions);
    for (int i = 0; i < static_cast<int>(codes.size()); ++i)
        ui->ListView->setColumnWidth(i, ColumnWidth(codes[i]));
    resize(MainWindowWidth(s.MainColumns), height());
    FSortColumn = SortColumnIndex(s.MainColumns, s.MainSortColumn);
}

void TfrmMainGui::FillItemList() {
    QTreeWidget* list = ui->ListView;
    ClearRows();
    TSettings& s = SettingsOf(*FCore);
    const std::vector<std::uint8_t> codes = ShownColumnCodes(s.MainColumns);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(FCore->T1ItemCount());
    for (int i = 0; i < FCore->T1ItemCount(); ++i) {
        TNewItem* item = FCore->GetT1Item(i);
        if (!item || !filter_.Passes(*item, s.RaceFilter)) continue;
        rows << new TMainListItem(*this, MainListRow(codes, *item, *FCore));
    }
    list->addTopLevelItems(rows);
    SortItems();
}

void TfrmMainGui::ClearRows() {
    const bool hadSelection = !ui->ListView->selectedItems().isEmpty();
    ui->ListView->clear();
    // Removing the rows took the selection away without a word: the panel follows.
    if (hadSelection) ShowSelectedItem();
}

void TfrmMainGui::SortItems() {
    QHeaderView* header = ui->ListView->header();
    if (FSortColumn < 0) {
        header->setSortIndicatorShown(false);
        return;
    }
    const bool ascending = SettingsOf(*FCore).MainSortAscending;
    // The direction is in the comparison, so Qt always sorts "ascending".
    ui->ListView->sortItems(FSortColumn, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(FSortColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int TfrmMainGui::ListViewCompare(const TMainListItem& item1, const TMainListItem& item2) const {
    const TSettings& s = *FCore->Settings().Settings;
    return CompareMainListRows(item1.Row(), item2.Row(), FSortColumn, s.MainSortColumn,
                               s.MainSortAscending);
}

void TfrmMainGui::ListViewColumnClick(int column) {
    TSettings& s = SettingsOf(*FCore);
    s.MainSortAscending = (column == FSortColumn) ? !s.MainSortAscending : true;
    FSortColumn = column;
    const QTreeWidgetItem* header = ui->ListView->headerItem();
    if (const int code = ColumnCodeOfCaption(header->text(column)); code != 0)
        s.MainSortColumn = static_cast<std::uint8_t>(code);
    SortItems();
}

TNewItem* TfrmMainGui::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = ui->ListView->selectedItems();
    if (selected.isEmpty()) return nullptr;
    return static_cast<const TMainListItem*>(selected.first())->Item();
}

void TfrmMainGui::ListViewChange() {
    ShowSelectedItem();
}

// --- the panel -----------------------------------------------------------------------

void TfrmMainGui::ShowSelectedItem() {
    TNewItem* item = SelectedItem();
    if (!item) {
        ui->pnlDetails->setEnabled(false);
        return;
    }
    FUpdating = true;
    ui->pnlDetails->setEnabled(true);
    FInvention.reset();
    FInvention = std::make_unique<TInvention>(FCore->NewInvention(item));
    TInvention& inv = *FInvention;

    ui->lblItemName->setText(item->Name);
    ui->lblItemRace->setText(RaceName(item->InventionRace));
    ui->lblItemInventionType->setText(InventionTypeName(item->InventionType));
    {
        const QSignalBlocker block(ui->lstT2Items);
        ui->lstT2Items->clear();
        for (const auto& yield : item->Yields) {
            auto* row = new QListWidgetItem(yield->Item ? yield->Item->Name : QString());
            row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(yield->Item)));
            ui->lstT2Items->addItem(row);
            if (yield->Item && yield->Item == inv.T2Item && !ui->lstT2Items->currentItem())
                ui->lstT2Items->setCurrentItem(row);
        }
    }
    ui->lblItemCopyTime->setText(SecondsToText(inv.CopyTimePerRun()));
    ui->lblItemProductionLimit->setText(QString::number(item->ProductionLimit));
    const std::int64_t maxRunCopyTime = inv.CopyTimeMaxRuns();
    ui->lblItemMaxRunCopyTime->setText(SecondsToText(maxRunCopyTime));
    SetLimitColor(ui->lblItemMaxRunCopyTime, maxRunCopyTime);

    {
        const QSignalBlocker block(ui->cbDecryptors);
        ui->cbDecryptors->clear();
        ui->cbDecryptors->addItem(QStringLiteral("None"), QVariant::fromValue<void*>(nullptr));
        int selected = 0;
        for (int n = 0; n < FCore->RaceDecryptorCount(item->InventionRace); ++n) {
            TDecryptor* decryptor = FCore->GetRaceDecryptor(item->InventionRace, n);
            if (!decryptor) continue;
            ui->cbDecryptors->addItem(decryptor->Name,
                                      QVariant::fromValue(static_cast<void*>(decryptor)));
            if (decryptor == inv.Decryptor) selected = ui->cbDecryptors->count() - 1;
        }
        ui->cbDecryptors->setCurrentIndex(selected);
    }
    {
        const QSignalBlocker block(ui->cbMetaItem);
        ui->cbMetaItem->clear();
        for (int level = 0; level < kMetaLevelCount; ++level)
            ui->cbMetaItem->addItem(QString::number(level));
        ui->cbMetaItem->setCurrentIndex(
            inv.MetaLevel >= 0 && inv.MetaLevel < kMetaLevelCount ? inv.MetaLevel : -1);
    }
    ui->edtMetaItem->setText(inv.MetaPrice > 0 ? PlainNumberText(inv.MetaPrice)
                                               : QStringLiteral("<meta-item price>"));
    ui->edtMetaItem->setCursorPosition(0);
    ui->tbCopy->setRange(1, std::max(1, item->ProductionLimit));

    ShowFigures();
    FUpdating = false;
}

void TfrmMainGui::ShowFigures() {
    if (!FInvention) return;
    TInvention& inv = *FInvention;
    ui->lblRequiredMaterialsCost->setText(MoneyText(inv.MaterialsCost()));
    ui->lblDecryptorCost->setText(MoneyText(inv.DecryptorCost()));
    ui->lblMetaItemCost->setText(MoneyText(inv.MetaPrice));
    {
        // Runs above the production limit (from "Other") keep the slider at its end
        // without the slider writing its position back.
        const QSignalBlocker block(ui->tbCopy);
        ui->tbCopy->setValue(std::min(inv.Runs, ui->tbCopy->maximum()));
    }
    ui->lblItemBPCRuns->setText(QString::number(inv.Runs));
    const std::int64_t copyTime = inv.CopyJobTime();
    ui->lblCopyInstallationTime->setText(
        FitLabelText(SecondsToText(copyTime), *ui->lblCopyInstallationTime));
    SetLimitColor(ui->lblCopyInstallationTime, copyTime);
    ui->lblCopyInstallationCost->setText(MoneyText(inv.JobCost(acCopying)));
    const std::int64_t inventionTime = inv.InventionJobTime();
    ui->lblInventionInstallationTime->setText(
        FitLabelText(SecondsToText(inventionTime), *ui->lblInventionInstallationTime));
    SetLimitColor(ui->lblInventionInstallationTime, inventionTime);
    ui->lblInventionInstallationCost->setText(MoneyText(inv.JobCost(acInvention)));
    ui->lblInventionCost->setText(MoneyText(inv.CostPerJob()));

    if (inv.T2Item) {
        ui->lblT2ItemName->setText(inv.T2Item->Name);
        if (!editingPrice_) ui->edtItemCost->setText(PlainNumberText(inv.T2Item->Price));
        ui->lblItemCost->setText(MoneyText(inv.T2Item->Price));
    } else {
        ui->lblItemCost->setText(QStringLiteral("0"));
    }
    ui->lblItemME->setText(QStringLiteral("at ME ") + QString::number(inv.OutputME()));
    ui->lblItemBuildCost->setText(MoneyText(inv.OutputBuildCost()));
    ui->lblItemOutputRuns->setText(QString::number(inv.OutputRuns()));
    ui->lblManufactureInstallationTime->setText(
        FitLabelText(SecondsToText(inv.OutputBuildTime()), *ui->lblManufactureInstallationTime));
    ui->lblManufactureInstallationCost->setText(MoneyText(inv.JobCost(acManufacturing)));
    ui->lblT2ItemRevenue->setText(
        SettingsOf(*FCore).UseTaxes
            ? QStringLiteral("Revenue for this item, incl. sales tax & brokers fee:")
            : QStringLiteral("Revenue for this item, excl. sales tax & brokers fee:"));
    const double revenue = inv.SuccessRevenue();
    ui->lblItemInventionRevenue->setText(MoneyText(revenue));
    SetProfitColor(ui->lblItemInventionRevenue, revenue);

    ui->lblSuccess->setText(MoneyText(inv.SuccessChance() * 100) + QStringLiteral(" %"));
    ui->lblAttempts->setText(MoneyText(inv.AttemptsPerSuccess()));
    ui->lblSuccessCost->setText(MoneyText(inv.CostPerSuccess()));
    ui->lblRevenue->setText(MoneyText(revenue));
    SetProfitColor(ui->lblRevenue, revenue);
    const double perSuccess = inv.ProfitPerSuccess();
    ui->lblProfitpersuccess->setText(MoneyText(perSuccess));
    SetProfitColor(ui->lblProfitpersuccess, perSuccess);
    const double perJob = inv.ProfitPerJob();
    ui->lblProfitperjob->setText(MoneyText(perJob));
    SetProfitColor(ui->lblProfitperjob, perJob);
    ui->lblTotalInventionCost->setText(MoneyText(inv.TotalCostPerItem()));
}

void TfrmMainGui::SetTextColor(QLabel* label, const QColor& color) {
    // Only the enabled groups: a disabled panel greys its figures as usual.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, color);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
    label->setPalette(palette);
}

void TfrmMainGui::SetLimitColor(QLabel* label, std::int64_t seconds) {
    SetTextColor(label, seconds >= kLongJobSeconds ? kRed : palette().color(QPalette::WindowText));
}

void TfrmMainGui::SetProfitColor(QLabel* label, double value) {
    SetTextColor(label, value > 0 ? kGreen : kRed);
}

void TfrmMainGui::ClearPanel() {
    {
        const QSignalBlocker blockList(ui->lstT2Items);
        const QSignalBlocker blockDecryptors(ui->cbDecryptors);
        ui->lstT2Items->clear();
        ui->cbDecryptors->clear();
    }
    FInvention.reset();
    ui->ListView->clearSelection();
    ui->pnlDetails->setEnabled(false);
}

// --- controls of the panel ----------------------------------------------------------------

void TfrmMainGui::lstT2ItemsChange() {
    if (!FInvention) return;
    const QList<QListWidgetItem*> selected = ui->lstT2Items->selectedItems();
    if (selected.isEmpty()) return;
    auto* product = static_cast<TNewItem*>(selected.first()->data(Qt::UserRole).value<void*>());
    FInvention->SelectT2Item(product);
    ShowFigures();
}

void TfrmMainGui::cbDecryptorsChange() {
    if (!FInvention) return;
    const int index = ui->cbDecryptors->currentIndex();
    FInvention->Decryptor =
        index < 0 ? nullptr
                  : static_cast<TDecryptor*>(ui->cbDecryptors->itemData(index).value<void*>());
    ShowFigures();
}

void TfrmMainGui::edtMetaItemChange() {
    if (!FInvention) return;
    double price = 0.0;
    if (!ReadLocaleDouble(ui->edtMetaItem->text(), &price)) price = 0.0;
    FInvention->MetaPrice = price;
    ShowFigures();
}

void TfrmMainGui::cbMetaItemChange() {
    if (!FInvention) return;
    bool ok = false;
    const int level = ui->cbMetaItem->currentText().toInt(&ok);
    if (ok) FInvention->MetaLevel = level;
    ShowFigures();
}

void TfrmMainGui::tbCopyChange() {
    if (FUpdating || !FInvention) return;
    FInvention->Runs = ui->tbCopy->value();
    ui->lblItemBPCRuns->setText(QString::number(FInvention->Runs));
    ShowFigures();
}

void TfrmMainGui::btnCopyClick() {
    if (!FInvention) return;
    QString text = QString::number(FInvention->Runs);
    for (;;) {
        const std::optional<QString> answer =
            platform_.prompt->input(QStringLiteral("Vexilon - Set BPC runs"),
                                    QStringLiteral("How many runs should the BPC have?"), text);
        if (!answer) return;
        text = *answer;
        bool ok = false;
        const int runs = text.trimmed().toInt(&ok);
        // A copy has at least one run: zero or negative runs would divide the costs and
        // times by nothing.
        if (!ok || runs < 1) continue;
        {
            const QSignalBlocker block(ui->tbCopy);
            ui->tbCopy->setValue(std::min(runs, ui->tbCopy->maximum()));
        }
        FInvention->Runs = runs;
        ShowFigures();
        return;
    }
}

void TfrmMainGui::edtItemCostChange() {
    if (FUpdating || !FInvention) return;
    QLineEdit* edit = ui->edtItemCost;
    const QString typed = edit->text();
    if (typed.isEmpty()) return;
    // The caret keeps its distance from the end, so that typing on after "5k" goes on
    // after the zeros.
    const int fromEnd = static_cast<int>(typed.size()) - edit->cursorPosition();
    const QString expanded = ExpandNumberShorthand(typed);
    if (expanded != typed) edit->setText(expanded);
    const std::optional<double> price = ReadNumberText(expanded);
    if (price && FInvention->T2Item) {
        FInvention->T2Item->Price = *price;
        editingPrice_ = true;
        ShowFigures();
        editingPrice_ = false;
    }
    edit->setCursorPosition(std::max(0, static_cast<int>(expanded.size()) - fromEnd));
}

// --- windows opened from here ----------------------------------------------------------

void TfrmMainGui::ShowItemInfo(const TNewItem* item, int page, int me, std::int64_t runs) {
    if (!item) return;
    TfrmShowInfo dialog(*FCore, platform_, item, page, me, runs, this);
    dialog.exec();
}

void TfrmMainGui::imgShowInfo1Click() {
    if (FInvention) ShowItemInfo(FInvention->T1Item, TfrmShowInfo::pgAttributes, 0, 1);
}

void TfrmMainGui::lblRequiredMaterialsClick() {
    if (FInvention) ShowItemInfo(FInvention->T1Item, TfrmShowInfo::pgInvention, 0, 1);
}

void TfrmMainGui::imgShowInfo2Click() {
    if (FInvention) ShowItemInfo(FInvention->T2Item, TfrmShowInfo::pgAttributes, 0, 1);
}

void TfrmMainGui::lblBuildCostClick() {
    if (FInvention)
        ShowItemInfo(FInvention->T2Item, TfrmShowInfo::pgManufacture, FInvention->OutputME(),
                     FInvention->OutputRuns());
}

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

// --- maintenance menu ----------------------------------------------------------------------

void TfrmMainGui::mnAdminDecryptorsClick() {
    if (!GenerateDecryptors(FCore->Root(), FCore->Msg())) return;
    // The core's decryptors are replaced: nothing may keep pointing at the old ones.
    ClearPanel();
    ReloadDecryptors(*FCore);
    FillItemList();
}

void TfrmMainGui::mnAdminGenerateT1T2Click() {
    GenerateT1T2(FCore->Root(), FCore->Msg());
}

void TfrmMainGui::mnAdminImportClick() {
    // The import frees the catalogue the panel and the rows point into.
    if (ImportAllItems(*FCore, FCore->Msg()) == DumpImportResult::Cancelled) return;
    ClearPanel();
    FillItemList();
}

void TfrmMainGui::mnAdminImportInstallationsClick() {
    ImportInstallations(*FCore, FCore->Msg());
}

void TfrmMainGui::mnAdminImportRegionsClick() {
    ImportRegions(*FCore, FCore->Msg());
}

void TfrmMainGui::mnAdminListMarketgroupsClick() {
    ListMarketGroupsWithItems(FCore->Root(), FCore->Msg());
}

void TfrmMainGui::mnAdminListItemsMarketGroupClick() {
    ListItemsWithMarketGroups(FCore->Root(), FCore->Msg());
}

void TfrmMainGui::mnAdminExportClick() {
    ExportAllItems(FCore->Root(), FCore->Msg());
}

void TfrmMainGui::mnAdminCreateCategoryListClick() {
    CreateCategoryList(*FCore, FCore->Msg());
}
