/*
 * A foldable panel that lists each decryptor choice for an invention's item with the core's
 * chance, runs, ME, PE, cost and profits. FitColumns sizes the fixed columns from the catalogue's
 * names and from the widest figures. ShowComparison rebuilds the rows only when the set of choices
 * changes. It then refreshes the figures, bolds the best row and makes the invention's decryptor
 * current. Only a row change made by the user emits decryptorPicked: changes made in code run with
 * signals blocked or with updating_ set.
 */
#include "ui/DecryptorComparison.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "calc/Invention.h"
#include "catalogue/Decryptor.h"
#include "catalogue/GlobalRecordsAndEnums.h"
#include "core/DecryptorComparison.h"
#include "core/Vexilon.h"
#include "ui/Colors.h"

namespace {
// Cell padding beside the text, on both sides together.
constexpr int kCellPadding = 16;

// One caption per column, in the order of the column enum; FitColumns also measures the header
// widths from these.
const char* const kCaptions[TDecryptorComparison::coCount] = {
    "Decryptor", "Chance",       "Runs",           "ME",
    "PE",        "Cost per job", "Profit per job", "Profit per success"};

// The chance is a fraction: 0.125 becomes MoneyText of 12.5 followed by " %".
QString ChanceText(double chance) {
    return MoneyText(chance * 100) + QStringLiteral(" %");
}

// Draws the cell as usual, then a bar behind its text: as long against the cell as the
// value is against the largest magnitude of the column, green for a gain, red for a loss.
class TProfitBarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style draws background, selection and focus with the text blanked, so the bar can go
        // over them and the text over the bar.
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        // Only profit-per-job cells carry these roles, and this delegate is installed on that
        // column alone. A missing role reads as 0.
        const double value = index.data(TDecryptorComparison::kValueRole).toDouble();
        const double scale = index.data(TDecryptorComparison::kScaleRole).toDouble();
        const QRect inner = cell.rect.adjusted(2, 3, -2, -3);
        // When the scale is 0 (every profit zero, or no scale stored), or the value is not finite,
        // no bar is drawn.
        if (scale > 0 && std::isfinite(value)) {
            // Example: value -500 against scale 2000 gives part 0.25, so an inner width of 100 px
            // gets a 25 px red bar. The min keeps the bar inside the cell.
            const double part = std::min(1.0, std::fabs(value) / scale);
            QRect bar = inner;
            bar.setWidth(static_cast<int>(std::lround(inner.width() * part)));
            QColor color = value > 0 ? UiColors::Green : UiColors::Red;
            // Alpha 80 out of 255 keeps the text above the bar readable.
            color.setAlpha(80);
            painter->fillRect(bar, color);
        }
        painter->save();
        painter->setFont(cell.font);
        const bool selected = cell.state.testFlag(QStyle::State_Selected);
        // Unselected text takes the foreground that SetProfitCell stored, so it keeps the cell's
        // green or red.
        painter->setPen(selected ? cell.palette.color(QPalette::HighlightedText)
                                 : index.data(Qt::ForegroundRole).value<QBrush>().color());
        // The text takes the cell's whole height; only the bar keeps clear of the grid.
        painter->drawText(cell.rect.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        painter->restore();
    }
};

// Only a strictly positive value is green; zero counts as a loss and is red.
void SetProfitCell(QTreeWidgetItem* row, int column, double value) {
    row->setText(column, MoneyText(value));
    row->setForeground(column, value > 0 ? UiColors::Green : UiColors::Red);
}
}  // namespace

TDecryptorComparison::TDecryptorComparison(QWidget* parent)
    : QWidget(parent), list_(new QTreeWidget(this)), fold_(new QToolButton(this)) {
    auto* caption = new QLabel(QStringLiteral("Decryptor comparison"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    fold_->setObjectName(QStringLiteral("btnFoldComparison"));
    fold_->setArrowType(Qt::RightArrow);
    fold_->setAutoRaise(true);
    fold_->setToolTip(QStringLiteral("Fold the decryptor comparison away"));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(caption);
    header->addStretch(1);
    header->addWidget(fold_);

    list_->setObjectName(QStringLiteral("lstDecryptorComparison"));
    // The column count comes from the enum, so kCaptions and the enum must stay the same length.
    list_->setColumnCount(coCount);
    QStringList captions;
    for (const char* text : kCaptions) captions << QString::fromLatin1(text);
    list_->setHeaderLabels(captions);
    for (int column = coChance; column < coCount; ++column)
        list_->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setItemsExpandable(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No horizontal scroll bar is needed, because FitColumns makes the list exactly as wide as its
    // columns.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->header()->setSectionsMovable(false);
    list_->header()->setStretchLastSection(false);
    // The delegate is a child of the list, and the list deletes it.
    list_->setItemDelegateForColumn(coProfitPerJob, new TProfitBarDelegate(list_));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(header);
    layout->addWidget(list_);
    layout->addStretch(1);

    // The fold button only forwards its click; this widget does not hide itself.
    connect(fold_, &QToolButton::clicked, this, &TDecryptorComparison::foldRequested);
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { CurrentRowChanged(current); });
}

TDecryptorComparison::~TDecryptorComparison() {
    // The list goes after this object: what it signals while it is taken apart must not
    // reach it.
    QObject::disconnect(list_, nullptr, this, nullptr);
}

// Sets each column to the larger of its caption width and its widest expected content, measured in
// bold, plus kCellPadding. Then it fixes both the list and this widget to the sum of those widths
// and the frame. Example: with caption 60 and content 80, the column gets 96.
void TDecryptorComparison::FitColumns(const TVexilon& core) {
    QFont boldFont = list_->font();
    boldFont.setBold(true);
    // The best row is bold: every column is measured in the bold font.
    const QFontMetrics bold(boldFont);
    const QFontMetrics header = list_->header()->fontMetrics();
    int widths[coCount] = {};
    for (int column = 0; column < coCount; ++column)
        widths[column] = header.horizontalAdvance(QString::fromLatin1(kCaptions[column]));
    // The name column also has to fit "None", the row without a decryptor.
    int name = bold.horizontalAdvance(QStringLiteral("None"));
    for (int i = 0; i < core.DecryptorCount(); ++i)
        if (const TDecryptor* decryptor = core.GetDecryptor(i))
            name = std::max(name, bold.horizontalAdvance(decryptor->Name));
    widths[coDecryptor] = std::max(widths[coDecryptor], name);
    // ChanceText(1.0), that is 100 %, is the widest chance shown.
    widths[coChance] = std::max(widths[coChance], bold.horizontalAdvance(ChanceText(1.0)));
    for (int column : {coRuns, coME, coPE})
        widths[column] = std::max(widths[column], bold.horizontalAdvance(QStringLiteral("-9999")));
    // Money up to ten billion in either direction; larger sums are cut with an ellipsis.
    const int money = bold.horizontalAdvance(MoneyText(-9999999999.99));
    for (int column : {coCost, coProfitPerJob, coProfitPerSuccess})
        widths[column] = std::max(widths[column], money);
    int total = 0;
    for (int column = 0; column < coCount; ++column) {
        list_->setColumnWidth(column, widths[column] + kCellPadding);
        total += widths[column] + kCellPadding;
    }
    // The frame sits on both sides of the list.
    const int frame = 2 * list_->frameWidth();
    list_->setFixedWidth(total + frame);
    // Fixing this widget's width too keeps the layout from stretching the panel beyond the list.
    setFixedWidth(total + frame);
}

// updating_ stays set until the end, so CurrentRowChanged ignores every row change made here.
// invention must have a T1Item, since it is dereferenced.
void TDecryptorComparison::ShowComparison(const TVexilon& core, const TInvention& invention) {
    updating_ = true;
    const std::vector<TDecryptor*> choices = DecryptorChoices(core, *invention.T1Item);
    // The loop below reads result i into list row i, so it relies on one result per choice, in the
    // same order as choices.
    const std::vector<TDecryptorChoice> rows = CompareDecryptors(invention, choices);
    // The rows stay while the item does, so that a click keeps its row under the pointer.
    if (choices != choices_) {
        // Clearing would otherwise report a current-item change as the rows are deleted.
        const QSignalBlocker block(list_);
        list_->clear();
        for (TDecryptor* decryptor : choices) {
            auto* row = new QTreeWidgetItem(list_);
            // A null decryptor is the choice without one, shown as "None".
            row->setText(coDecryptor, decryptor ? decryptor->Name : QStringLiteral("None"));
            for (int column = coChance; column < coCount; ++column)
                row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
        choices_ = choices;
        // The height follows the row count, so it is refitted whenever the rows are rebuilt.
        FitHeight();
    }
    double scale = 0;
    // The scale is the largest magnitude of profit per job. For profits 300, -1200 and 500 it is
    // 1200, so the -1200 bar fills its cell in red and the 300 bar a quarter of it.
    for (const TDecryptorChoice& r : rows) scale = std::max(scale, std::fabs(r.ProfitPerJob));
    const int best = BestDecryptorChoice(rows);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const TDecryptorChoice& r = rows[i];
        QTreeWidgetItem* row = list_->topLevelItem(i);
        row->setText(coChance, ChanceText(r.Chance));
        row->setText(coRuns, QString::number(r.Runs));
        row->setText(coME, QString::number(r.ME));
        row->setText(coPE, QString::number(r.PE));
        row->setText(coCost, MoneyText(r.CostPerJob));
        // A cost is always shown in red, whatever its sign.
        row->setForeground(coCost, UiColors::Red);
        SetProfitCell(row, coProfitPerJob, r.ProfitPerJob);
        row->setData(coProfitPerJob, kValueRole, r.ProfitPerJob);
        row->setData(coProfitPerJob, kScaleRole, scale);
        SetProfitCell(row, coProfitPerSuccess, r.ProfitPerSuccess);
        // The font is set on every refresh, so a row that was best before loses its bold.
        QFont font = list_->font();
        font.setBold(i == best);
        for (int column = 0; column < coCount; ++column) row->setFont(column, font);
        row->setToolTip(coDecryptor,
                        i == best ? QStringLiteral("The highest profit per job") : QString());
    }
    // This makes the invention's current decryptor the current row; SetCurrentChoice blocks the
    // list's signals while doing so.
    SetCurrentChoice(invention.Decryptor);
    updating_ = false;
}

// The list is as high as its rows, so that no empty list hangs below the comparison.
void TDecryptorComparison::FitHeight() {
    // Sixteen rows fit beside the figures; a catalogue with more decryptors per race
    // scrolls.
    const int rows = std::clamp(list_->topLevelItemCount(), 1, 16);
    // On an empty list the font height takes over from the first row's size hint. Example: header
    // 20, three rows of 18 and a frame of 1 give a height of 20 + 54 + 2 = 76.
    const int rowHeight = std::max(list_->sizeHintForRow(0), list_->fontMetrics().height());
    list_->setFixedHeight(list_->header()->sizeHint().height() + rows * rowHeight +
                          2 * list_->frameWidth());
}

// A decryptor that is not among the shown choices leaves no current row and no selection.
void TDecryptorComparison::SetCurrentChoice(const TDecryptor* decryptor) {
    const auto at = std::find(choices_.begin(), choices_.end(), decryptor);
    const QSignalBlocker block(list_);
    if (at == choices_.end()) {
        list_->setCurrentItem(nullptr);
        list_->clearSelection();
        return;
    }
    list_->setCurrentItem(list_->topLevelItem(static_cast<int>(at - choices_.begin())));
}

// Emptying choices_ makes the next ShowComparison rebuild the rows even for the same item.
void TDecryptorComparison::Clear() {
    const QSignalBlocker block(list_);
    list_->clear();
    choices_.clear();
}

// Row changes made by code, a cleared list and rows beyond choices_ are ignored. The pointer
// emitted is null for the "None" row.
void TDecryptorComparison::CurrentRowChanged(QTreeWidgetItem* current) {
    if (updating_ || !current) return;
    const int index = list_->indexOfTopLevelItem(current);
    if (index < 0 || index >= static_cast<int>(choices_.size())) return;
    emit decryptorPicked(choices_[static_cast<std::size_t>(index)]);
}
