/*
 * Shows one invention calculation, which the panel owns, as a form of figures the user can adjust.
 * ShowItem builds the calculation from the core for a catalogue item and fills the product list,
 * the decryptor box and the meta boxes. ShowFigures then writes every figure from the calculation
 * and ends by refreshing the decryptor comparison when it is shown. Each control handler writes
 * its value into the calculation and calls ShowFigures. Attach must come before ShowItem, since
 * without a core ShowItem only disables the panel. Signal blockers and the updating_ and
 * editingPrice_ flags keep the panel's own filling from feeding back into the calculation.
 */
#include "ui/DetailPanel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/NumberText.h"
#include "catalogue/PlainNumber.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "platform/Prompt.h"
#include "settings/UserSettings.h"
#include "ui/ChildSignals.h"
#include "ui/Colors.h"
#include "ui/DecryptorComparisonView.h"
#include "ui/InvalidMark.h"
#include "ui/LabelText.h"
#include "ui/PriceBox.h"
#include "ui/ProductListModel.h"
#include "ui/ShowInfoDialog.h"
#include "ui_DetailPanel.h"

namespace {
// One week: copy and invention jobs that take this long or longer are drawn red.
constexpr std::int64_t kLongJobSeconds = 604800;
// The meta-item box offers levels 0 to 4; a calculation level outside that range leaves the box
// without a current entry.
constexpr int kMetaLevelCount = 5;
// The panel is never narrower than this, and wider only when its texts need it.
constexpr int kPanelWidth = 400;

void SetTextColor(QLabel* label, const QColor& color) {
    // Only the enabled groups: a disabled panel greys its figures as usual.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, color);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
    label->setPalette(palette);
}

void SetProfitColor(QLabel* label, double value) {
    // A profit of exactly zero is drawn red, like a loss.
    SetTextColor(label, value > 0 ? UiColors::Green : UiColors::Red);
}

// The widest money text a label may have to show, in its own font: eleven digits before
// the point, or the exponent form beyond them.
int WidestMoney(const QLabel& label) {
    const QFontMetrics metrics = label.fontMetrics();
    int width = 0;
    // Both values are negative so the minus sign is measured, and the wider of the two texts wins.
    for (double value : {-99999999999.0, -9.9999999999e14})
        width = std::max(width, metrics.horizontalAdvance(MoneyText(value)));
    // The label's own left and right margins are added so the text fits inside them.
    return width + label.contentsMargins().left() + label.contentsMargins().right();
}

}  // namespace

DetailPanel::DetailPanel(QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::DetailPanel>()),
      products_(new ProductListModel(this)) {
    ui->setupUi(this);
    ui->lstT2Items->setModel(products_);
    // Built in code and appended to the panel's layout beside the figures; it starts hidden, so
    // ComparisonWidth counts it as nothing until SetComparisonShown shows it.
    comparison_ = new DecryptorComparisonView(this);
    comparison_->setObjectName(QStringLiteral("pnlDecryptorComparison"));
    comparison_->setVisible(false);
    ui->layPanel->addWidget(comparison_);

    // Fixed colours and fonts of the figures.
    for (QLabel* label :
         {ui->lblRequiredMaterialsCost, ui->lblDecryptorCost, ui->lblMetaItemCost,
          ui->lblCopyInstallationCost, ui->lblInventionInstallationCost, ui->lblInventionCost,
          ui->lblItemBuildCost, ui->lblManufactureInstallationCost, ui->lblSuccessCost})
        SetTextColor(label, UiColors::Red);
    for (QLabel* label : {ui->lblItemCost, ui->lblItemOutputRuns})
        SetTextColor(label, UiColors::Green);
    for (QLabel* label : {ui->lblInventionCost, ui->lblItemInventionRevenue, ui->lblProfitperjob}) {
        QFont font = label->font();
        font.setBold(true);
        // The profit per job is also two points larger than the other bold figures.
        if (label == ui->lblProfitperjob) font.setPointSizeF(font.pointSizeF() + 2);
        label->setFont(font);
    }
    // The game's longest names need two lines; the product list shows a cut name whole
    // in its tooltip.
    for (QLabel* label :
         {ui->lblItemName, ui->lblT2ItemName, ui->lblItemRace, ui->lblItemInventionType})
        label->setWordWrap(true);
    const QIcon info = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    ui->imgShowInfo1->setIcon(info);
    ui->imgShowInfo2->setIcon(info);
    // Runs before any core is attached; FitDecryptorNames runs it again once Attach gives the
    // decryptor names.
    FitFigureColumns();
    PaintLinks();

    connect(ui->lstT2Items->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DetailPanel::chooseT2Item);
    connect(ui->cbDecryptors, &QComboBox::currentIndexChanged, this, &DetailPanel::chooseDecryptor);
    // textEdited rather than textChanged: ShowItem and ShowFigures also fill these boxes with
    // setText, which must not be written back into the calculation.
    connect(ui->edtMetaItem, &QLineEdit::textEdited, this, &DetailPanel::applyMetaPrice);
    connect(ui->cbMetaItem, &QComboBox::currentIndexChanged, this, &DetailPanel::applyMetaLevel);
    // valueChanged also fires on setValue, which is why ShowFigures and askCopyRuns block the
    // slider and applyCopyRuns checks updating_.
    connect(ui->tbCopy, &QSlider::valueChanged, this, &DetailPanel::applyCopyRuns);
    connect(ui->btnCopy, &QPushButton::clicked, this, &DetailPanel::askCopyRuns);
    connect(ui->edtItemCost, &QLineEdit::textEdited, this, &DetailPanel::applyT2Price);
    connect(ui->lblRequiredMaterials, &QLabel::linkActivated, this, &DetailPanel::showT1Invention);
    connect(ui->lblBuildCost, &QLabel::linkActivated, this, &DetailPanel::showT2Manufacture);
    connect(ui->imgShowInfo1, &QToolButton::clicked, this, &DetailPanel::showT1Info);
    connect(ui->imgShowInfo2, &QToolButton::clicked, this, &DetailPanel::showT2Info);
    connect(comparison_, &DecryptorComparisonView::decryptorPicked, this,
            &DetailPanel::comparisonDecryptorPicked);
    connect(comparison_, &DecryptorComparisonView::foldRequested, this,
            &DetailPanel::comparisonFoldRequested);
}

DetailPanel::~DetailPanel() {
    DisconnectChildren(this);
}

void DetailPanel::Attach(Vexilon& core, const Platform& platform) {
    // The core is kept as a pointer; the platform is copied.
    core_ = &core;
    platform_ = platform;
    // Refits the decryptor box, the comparison's columns and the figure columns for this core's
    // names.
    FitDecryptorNames();
}

// Every figure column is as wide as the widest figure it may show, and the durations
// keep their 155 pixels and the dots after them beside their costs, so that nothing is
// cut or drawn over its neighbour; the panel grows past its width only for that.
void DetailPanel::FitFigureColumns() {
    for (QLabel* label : {ui->lblCopyInstallationTime, ui->lblInventionInstallationTime,
                          ui->lblManufactureInstallationTime})
        label->setMinimumWidth(155 + label->fontMetrics().horizontalAdvance(QStringLiteral("...")));
    for (QGridLayout* grid :
         {ui->layItemInformation, ui->layInventionInput, ui->layInventionOutput}) {
        // For each grid, column 2 gets at least the widest money text of any label placed alone in
        // that column.
        int widest = 0;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QLayoutItem* cell = grid->itemAtPosition(row, 2);
            int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
            if (!cell) continue;
            // itemAtPosition also returns a cell that only covers column 2 from an earlier column;
            // its real start column and span come from getItemPosition.
            grid->getItemPosition(grid->indexOf(cell), &r, &c, &rowSpan, &columnSpan);
            // Cells that start elsewhere or span more columns are skipped, since they do not bound
            // column 2 by themselves.
            if (c != 2 || columnSpan != 1) continue;
            if (auto* label = qobject_cast<QLabel*>(cell->widget()))
                widest = std::max(widest, WidestMoney(*label));
        }
        // Only raises the minimum, never lowers one already set.
        grid->setColumnMinimumWidth(2, std::max(grid->columnMinimumWidth(2), widest));
    }
    for (QLabel* label : {ui->lblSuccess, ui->lblAttempts, ui->lblSuccessCost, ui->lblRevenue,
                          ui->lblProfitpersuccess, ui->lblProfitperjob, ui->lblTotalInventionCost})
        label->setMinimumWidth(WidestMoney(*label));
    // The meta-item box shows its whole placeholder (the box keeps a few pixels of
    // margin and its caret beside the text).
    QLineEdit* meta = ui->edtMetaItem;
    QStyleOptionFrame frame;
    frame.initFrom(meta);
    frame.lineWidth = meta->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, meta);
    const QMargins margins = meta->textMargins() + meta->contentsMargins();
    // The content width is the placeholder's width plus 8 pixels and the text and contents
    // margins; sizeFromContents then adds the style's frame around it.
    const QSize text(meta->fontMetrics().horizontalAdvance(meta->placeholderText()) + 8 +
                         margins.left() + margins.right(),
                     meta->fontMetrics().height());
    meta->setMinimumWidth(
        meta->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, meta).width());
    // The figures keep exactly 400 pixels unless their minimum size hint asks for more;
    // FitPanelWidth then adds the comparison's width to that.
    ui->pnlFigures->setFixedWidth(std::max(kPanelWidth, ui->pnlFigures->minimumSizeHint().width()));
    FitPanelWidth();
}

void DetailPanel::FitPanelWidth() {
    // pnlFigures' minimum width is the fixed width set in FitFigureColumns, so this must run again
    // whenever the comparison is shown, hidden or changes its minimum width.
    setFixedWidth(ui->pnlFigures->minimumWidth() + ComparisonWidth());
}

int DetailPanel::ComparisonWidth() const {
    if (!comparison_ || comparison_->isHidden()) return 0;
    // A shown comparison adds the layout's spacing plus its own minimum width; with spacing 6 and
    // a minimum of 300, the panel is 306 pixels wider than its figures.
    return ui->layPanel->spacing() + comparison_->minimumWidth();
}

bool DetailPanel::ComparisonShown() const {
    return !comparison_->isHidden();
}

void DetailPanel::SetComparisonShown(bool shown) {
    // Visibility is set first so FitPanelWidth counts the comparison, then it is filled because a
    // hidden one is not kept up to date.
    comparison_->setVisible(shown);
    FitPanelWidth();
    ShowComparison();
}

void DetailPanel::ShowComparison() {
    // A folded comparison is brought up to date when it is shown again.
    if (comparison_->isHidden() || !invention_ || !core_) return;
    comparison_->ShowComparison(*core_, *invention_);
}

void DetailPanel::comparisonDecryptorPicked(DecryptorItem* decryptor) {
    if (!invention_) return;
    for (int index = 0; index < ui->cbDecryptors->count(); ++index) {
        // Matches the box entry holding the same pointer; a null pointer matches the "None" entry,
        // and a decryptor not in the box changes nothing.
        if (ui->cbDecryptors->itemData(index).value<void*>() == decryptor) {
            // The box's change redraws the figures and the comparison.
            ui->cbDecryptors->setCurrentIndex(index);
            return;
        }
    }
}

void DetailPanel::FitDecryptorNames() {
    if (!core_) return;
    const QFontMetrics metrics = ui->cbDecryptors->fontMetrics();
    // The box is made wide enough for "None" and every decryptor of the core, not only the usable
    // ones, so its width does not change from item to item.
    int widest = metrics.horizontalAdvance(QStringLiteral("None"));
    for (int i = 0; i < core_->DecryptorCount(); ++i)
        if (const DecryptorItem* decryptor = core_->GetDecryptor(i))
            widest = std::max(widest, metrics.horizontalAdvance(decryptor->Name));
    QStyleOptionComboBox option;
    option.initFrom(ui->cbDecryptors);
    const QSize box = ui->cbDecryptors->style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), ui->cbDecryptors);
    ui->cbDecryptors->setMinimumWidth(box.width());
    // The popup list gets the same minimum width as the box.
    ui->cbDecryptors->view()->setMinimumWidth(box.width());
    comparison_->FitColumns(*core_);
    // FitFigureColumns ends with FitPanelWidth, which also takes in the comparison's new minimum
    // width.
    FitFigureColumns();
}

// Rich-text links keep their colour in a disabled label: they are given the colour of
// the panel's state.
void DetailPanel::PaintLinks() {
    // Enabled: the active link colour; disabled: the greyed text colour of a disabled label.
    const QColor color = isEnabled() ? palette().color(QPalette::Active, QPalette::Link)
                                     : palette().color(QPalette::Disabled, QPalette::WindowText);
    const auto link = [&color](const char* text) {
        // Each link targets "#"; the linkActivated handlers do not look at the target.
        return QStringLiteral("<a href=\"#\" style=\"color:%1\">%2</a>")
            .arg(color.name(), QString::fromLatin1(text));
    };
    ui->lblRequiredMaterials->setText(link("Required materials, such as datacores:"));
    ui->lblBuildCost->setText(link("Build cost:"));
}

void DetailPanel::changeEvent(QEvent* event) {
    // Enabling, disabling or a new palette rebuilds both link texts in the matching colour.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        PaintLinks();
    QWidget::changeEvent(event);
}

// --- filling -------------------------------------------------------------------------

void DetailPanel::ShowItem(CatalogueItem* item) {
    // A null item or a missing core disables the panel and keeps the current calculation and the
    // shown figures as they are.
    if (!item || !core_) {
        setEnabled(false);
        return;
    }
    // updating_ makes applyCopyRuns and applyT2Price ignore the signals that filling the controls
    // causes; the other handlers are held off by the signal blockers below.
    updating_ = true;
    setEnabled(true);
    // Resetting first destroys the old calculation before NewInvention builds the new one.
    invention_.reset();
    invention_ = std::make_unique<InventionCalculation>(core_->NewInvention(item));
    InventionCalculation& inv = *invention_;

    ui->lblItemName->setText(item->Name);
    const RuleSet& rules = core_->Rules();
    ui->lblItemRace->setText(RaceName(item->InventionRace));
    // The race only chooses decryptors; the data interfaces went with the meta items.
    ui->lblRaceCaption->setVisible(rules.DecryptorsByRace());
    ui->lblItemRace->setVisible(rules.DecryptorsByRace());
    ui->lblItemInventionType->setText(rules.UsesMetaItems()
                                          ? InventionTypeName(item->InventionType)
                                          : InventionTypeShortName(item->InventionType));
    {
        // Blocked so that filling the list does not call chooseT2Item; the calculation's own T2
        // item is made current, and none is when RowOf gives -1.
        const QSignalBlocker block(ui->lstT2Items->selectionModel());
        products_->ShowProductsOf(*item);
        const int current = products_->RowOf(inv.T2Item);
        if (current >= 0) ui->lstT2Items->setCurrentIndex(products_->index(current, 0));
    }
    ui->lblItemCopyTime->setText(SecondsToText(inv.CopyTimePerRun()));
    ui->lblItemProductionLimit->setText(QString::number(item->ProductionLimit));
    const std::int64_t maxRunCopyTime = inv.CopyTimeMaxRuns();
    ui->lblItemMaxRunCopyTime->setText(SecondsToText(maxRunCopyTime));
    SetLimitColor(ui->lblItemMaxRunCopyTime, maxRunCopyTime);

    {
        const QSignalBlocker block(ui->cbDecryptors);
        ui->cbDecryptors->clear();
        // The "None" entry carries a null pointer, which chooseDecryptor passes on as no
        // decryptor.
        ui->cbDecryptors->addItem(QStringLiteral("None"), QVariant::fromValue<void*>(nullptr));
        int selected = 0;
        for (DecryptorItem* decryptor : core_->UsableDecryptors(*item)) {
            ui->cbDecryptors->addItem(decryptor->Name,
                                      QVariant::fromValue(static_cast<void*>(decryptor)));
            // The calculation's decryptor is chosen when it is among the usable ones; otherwise
            // "None" at index 0 stays chosen.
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
    // No price: the box is empty and shows its placeholder.
    ui->edtMetaItem->setText(inv.MetaPrice > 0 ? PlainNumberText(inv.MetaPrice) : QString());
    // The cursor at 0 shows the start of a price longer than the box.
    ui->edtMetaItem->setCursorPosition(0);
    MarkInvalid(ui->edtMetaItem, false);
    MarkInvalid(ui->edtItemCost, false);
    for (QWidget* meta : std::initializer_list<QWidget*>{ui->lblMetaItemCaption, ui->edtMetaItem,
                                                         ui->cbMetaItem, ui->lblMetaItemCost})
        meta->setVisible(rules.UsesMetaItems());
    ui->lblJobCostsNote->setVisible(!rules.JobCostsKnown());

    // Runs while updating_ is still set, so the slider and price changes it makes are ignored too.
    ShowFigures();
    updating_ = false;
}

void DetailPanel::ShowFigures() {
    if (!invention_ || !core_) return;
    InventionCalculation& inv = *invention_;
    ui->lblRequiredMaterialsCost->setText(MoneyText(inv.MaterialsCost()));
    ui->lblDecryptorCost->setText(MoneyText(inv.DecryptorCost()));
    ui->lblMetaItemCost->setText(MoneyText(inv.MetaPrice));
    {
        // Runs above the most (from "Other") keep the slider at its end without the
        // slider writing its position back. The most may change with the decryptor.
        const QSignalBlocker block(ui->tbCopy);
        // The range is at least 1 to 1, even when the rules give a maximum of zero or less.
        ui->tbCopy->setRange(1, std::max(1, inv.Rules().MaxRuns(inv)));
        // Runs above the maximum only move the slider to its end: with Runs 50 and a maximum of 10
        // the slider shows 10 and the calculation keeps 50.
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
        // While the user types a T2 price, editingPrice_ keeps the box from being rewritten, so
        // the text and caret stay as typed.
        if (!editingPrice_) ui->edtItemCost->setText(PlainNumberText(inv.T2Item->Price));
        ui->lblItemCost->setText(MoneyText(inv.T2Item->Price));
    } else {
        // With no T2 item the cost shows "0".
        ui->lblItemCost->setText(QStringLiteral("0"));
    }
    ui->lblItemME->setText(QStringLiteral("at ME ") + QString::number(inv.OutputME()));
    ui->lblItemBuildCost->setText(MoneyText(inv.OutputBuildCost()));
    ui->lblItemOutputRuns->setText(QString::number(inv.OutputRuns()));
    ui->lblManufactureInstallationTime->setText(
        FitLabelText(SecondsToText(inv.OutputBuildTime()), *ui->lblManufactureInstallationTime));
    ui->lblManufactureInstallationCost->setText(MoneyText(inv.JobCost(acManufacturing)));
    // The caption follows the tax setting each time the figures are drawn.
    ui->lblT2ItemRevenue->setText(
        core_->Settings().Settings->UseTaxes
            ? QStringLiteral("Revenue for this item, incl. sales tax & brokers fee:")
            : QStringLiteral("Revenue for this item, excl. sales tax & brokers fee:"));
    const double revenue = inv.SuccessRevenue();
    ui->lblItemInventionRevenue->setText(MoneyText(revenue));
    SetProfitColor(ui->lblItemInventionRevenue, revenue);

    // The chance is shown as a percentage: a chance of 0.34 is MoneyText of 34 followed by " %".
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
    // The comparison is refreshed last, from the calculation in its final state.
    ShowComparison();
}

void DetailPanel::SetLimitColor(QLabel* label, std::int64_t seconds) {
    SetTextColor(
        label, seconds >= kLongJobSeconds ? UiColors::Red : palette().color(QPalette::WindowText));
}

void DetailPanel::Clear() {
    {
        // Blocked so that emptying the list and the box calls neither chooseT2Item nor
        // chooseDecryptor.
        const QSignalBlocker blockList(ui->lstT2Items->selectionModel());
        const QSignalBlocker blockDecryptors(ui->cbDecryptors);
        products_->SetRows({});
        ui->cbDecryptors->clear();
    }
    comparison_->Clear();
    // Without a calculation every handler and ShowComparison return early until the next ShowItem.
    invention_.reset();
    setEnabled(false);
}

// --- controls ------------------------------------------------------------------------------

std::optional<double> DetailPanel::ReadPriceBox(QLineEdit* edit) {
    const std::optional<double> value = ReadPriceEdit(edit);
    // The box is marked only when its text neither parses nor reads as a number still being typed;
    // in both cases no value is returned.
    MarkInvalid(edit, !value && !IsUnfinishedNumberText(edit->text()));
    return value;
}

void DetailPanel::chooseT2Item() {
    if (!invention_) return;
    const QModelIndexList selected = ui->lstT2Items->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    // Only the first selected row counts.
    invention_->SelectT2Item(products_->ProductAt(selected.first().row()));
    ShowFigures();
}

void DetailPanel::chooseDecryptor() {
    if (!invention_) return;
    // An empty box gives -1, which is passed on as no decryptor.
    const int index = ui->cbDecryptors->currentIndex();
    // Through the rules: today's keep building the whole invented copy when its runs change.
    invention_->Rules().SetDecryptor(
        *invention_,
        index < 0 ? nullptr
                  : static_cast<DecryptorItem*>(ui->cbDecryptors->itemData(index).value<void*>()));
    ShowFigures();
}

void DetailPanel::applyMetaPrice() {
    if (!invention_) return;
    // Text that does not parse sets a meta price of zero.
    invention_->MetaPrice = ReadPriceBox(ui->edtMetaItem).value_or(0.0);
    ShowFigures();
}

void DetailPanel::applyMetaLevel() {
    if (!invention_) return;
    bool ok = false;
    // The entries' texts are the levels themselves; a text that does not parse keeps the old
    // level, and the figures are still redrawn.
    const int level = ui->cbMetaItem->currentText().toInt(&ok);
    if (ok) invention_->MetaLevel = level;
    ShowFigures();
}

void DetailPanel::applyCopyRuns() {
    // The slider stays within its range, so runs above the rules' maximum only come from
    // askCopyRuns.
    if (updating_ || !invention_) return;
    invention_->Runs = ui->tbCopy->value();
    ui->lblItemBPCRuns->setText(QString::number(invention_->Runs));
    ShowFigures();
}

void DetailPanel::askCopyRuns() {
    if (!invention_) return;
    QString text = QString::number(invention_->Runs);
    // Asks again, with the last typed text, until a whole number of at least 1 is entered;
    // cancelling changes nothing.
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
            // The slider is clamped to its maximum while the calculation takes the full count: 200
            // runs with a maximum of 10 shows the slider at 10 and keeps 200 runs.
            ui->tbCopy->setValue(std::min(runs, ui->tbCopy->maximum()));
        }
        invention_->Runs = runs;
        ShowFigures();
        return;
    }
}

void DetailPanel::applyT2Price() {
    if (updating_ || !invention_) return;
    QLineEdit* edit = ui->edtItemCost;
    // Emptying the box clears its mark and keeps the stored price.
    if (edit->text().isEmpty()) {
        MarkInvalid(edit, false);
        return;
    }
    const std::optional<double> price = ReadPriceBox(edit);
    // Text that does not parse keeps the old price, and without a T2 item nothing is stored.
    if (!price || !invention_->T2Item) return;
    invention_->T2Item->Price = *price;
    // Set only around ShowFigures so that it leaves the box the user is typing in as it is.
    editingPrice_ = true;
    ShowFigures();
    editingPrice_ = false;
}

// --- item information ------------------------------------------------------------------------

void DetailPanel::ShowItemInfo(const CatalogueItem* item, int page, int me, std::int64_t runs) {
    if (!item || !core_) return;
    // A modal dialog over the panel's window; a null item or a missing core shows nothing.
    ShowInfoDialog dialog(*core_, platform_, item, page, me, runs, window());
    dialog.exec();
}

void DetailPanel::showT1Info() {
    // The attribute and invention pages are shown at ME 0 for one run.
    if (invention_) ShowItemInfo(invention_->T1Item, ShowInfoDialog::pgAttributes, 0, 1);
}

void DetailPanel::showT1Invention() {
    if (invention_) ShowItemInfo(invention_->T1Item, ShowInfoDialog::pgInvention, 0, 1);
}

void DetailPanel::showT2Info() {
    if (invention_) ShowItemInfo(invention_->T2Item, ShowInfoDialog::pgAttributes, 0, 1);
}

void DetailPanel::showT2Manufacture() {
    // The manufacture page uses the invented copy's output ME and runs, as the figures show them.
    if (invention_)
        ShowItemInfo(invention_->T2Item, ShowInfoDialog::pgManufacture, invention_->OutputME(),
                     invention_->OutputRuns());
}
