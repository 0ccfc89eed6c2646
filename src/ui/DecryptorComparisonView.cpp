#include "ui/DecryptorComparisonView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "calc/InventionCalculation.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/Vocabulary.h"
#include "core/DecryptorComparison.h"
#include "core/Vexilon.h"
#include "ui/DecryptorComparisonModel.h"

namespace {
// Cell padding beside the text, on both sides together.
constexpr int kCellPadding = 16;

// Draws the cell as usual, then a bar behind its text: as long against the cell as the
// value is against the largest magnitude of the column, green for a gain, red for a loss.
class ProfitBarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        const double value = index.data(DecryptorComparisonView::kValueRole).toDouble();
        const double scale = index.data(DecryptorComparisonView::kScaleRole).toDouble();
        const QRect inner = cell.rect.adjusted(2, 3, -2, -3);
        if (scale > 0 && std::isfinite(value)) {
            const double part = std::min(1.0, std::fabs(value) / scale);
            QRect bar = inner;
            bar.setWidth(static_cast<int>(std::lround(inner.width() * part)));
            QColor color = DecryptorComparisonModel::ProfitColor(value);
            color.setAlpha(80);
            painter->fillRect(bar, color);
        }
        painter->save();
        painter->setFont(cell.font);
        const bool selected = cell.state.testFlag(QStyle::State_Selected);
        painter->setPen(selected ? cell.palette.color(QPalette::HighlightedText)
                                 : index.data(Qt::ForegroundRole).value<QBrush>().color());
        // The text takes the cell's whole height; only the bar keeps clear of the grid.
        painter->drawText(cell.rect.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        painter->restore();
    }
};

}  // namespace

DecryptorComparisonView::DecryptorComparisonView(QWidget* parent)
    : QWidget(parent),
      list_(new QTreeView(this)),
      rows_(new DecryptorComparisonModel(this)),
      fold_(new QToolButton(this)) {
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
    list_->setModel(rows_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setItemsExpandable(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->header()->setSectionsMovable(false);
    list_->header()->setStretchLastSection(false);
    list_->setItemDelegateForColumn(coProfitPerJob, new ProfitBarDelegate(list_));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(header);
    layout->addWidget(list_);
    layout->addStretch(1);

    connect(fold_, &QToolButton::clicked, this, &DecryptorComparisonView::foldRequested);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { CurrentRowChanged(current); });
}

DecryptorComparisonView::~DecryptorComparisonView() {
    // The list goes after this object: what it signals while it is taken apart must not
    // reach it.
    QObject::disconnect(list_->selectionModel(), nullptr, this, nullptr);
}

void DecryptorComparisonView::FitColumns(const Vexilon& core) {
    QFont boldFont = list_->font();
    boldFont.setBold(true);
    // The best row is bold: every column is measured in the bold font.
    const QFontMetrics bold(boldFont);
    const QFontMetrics header = list_->header()->fontMetrics();
    int widths[coCount] = {};
    for (int column = 0; column < coCount; ++column)
        widths[column] = header.horizontalAdvance(DecryptorComparisonModel::Caption(column));
    int name = bold.horizontalAdvance(QStringLiteral("None"));
    for (int i = 0; i < core.DecryptorCount(); ++i)
        if (const DecryptorItem* decryptor = core.GetDecryptor(i))
            name = std::max(name, bold.horizontalAdvance(decryptor->Name));
    widths[coDecryptor] = std::max(widths[coDecryptor], name);
    widths[coChance] = std::max(widths[coChance],
                                bold.horizontalAdvance(DecryptorComparisonModel::ChanceText(1.0)));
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
    const int frame = 2 * list_->frameWidth();
    list_->setFixedWidth(total + frame);
    setFixedWidth(total + frame);
}

void DecryptorComparisonView::ShowComparison(const Vexilon& core,
                                             const InventionCalculation& invention) {
    updating_ = true;
    const std::vector<DecryptorItem*> choices = DecryptorChoices(core, *invention.T1Item);
    // The rows stay while the item does, so that a click keeps its row under the pointer.
    rows_->SetChoices(CompareDecryptors(invention, choices));
    if (choices != choices_) {
        choices_ = choices;
        FitHeight();
    }
    SetCurrentChoice(invention.Decryptor);
    updating_ = false;
}

// The list is as high as its rows, so that no empty list hangs below the comparison.
void DecryptorComparisonView::FitHeight() {
    // Sixteen rows fit beside the figures; a catalogue with more decryptors per race
    // scrolls.
    const int rows = std::clamp(rows_->rowCount(), 1, 16);
    const int rowHeight = std::max(list_->sizeHintForRow(0), list_->fontMetrics().height());
    list_->setFixedHeight(list_->header()->sizeHint().height() + rows * rowHeight +
                          2 * list_->frameWidth());
}

void DecryptorComparisonView::SetCurrentChoice(const DecryptorItem* decryptor) {
    // Only the user's choice of a row is passed on.
    const bool updating = std::exchange(updating_, true);
    const auto at = std::find(choices_.begin(), choices_.end(), decryptor);
    if (at == choices_.end()) {
        list_->setCurrentIndex(QModelIndex());
        list_->clearSelection();
    } else {
        list_->setCurrentIndex(rows_->index(static_cast<int>(at - choices_.begin()), 0));
    }
    updating_ = updating;
}

void DecryptorComparisonView::Clear() {
    const bool updating = std::exchange(updating_, true);
    rows_->SetRows({});
    choices_.clear();
    updating_ = updating;
}

void DecryptorComparisonView::CurrentRowChanged(const QModelIndex& current) {
    if (updating_ || !current.isValid()) return;
    const int index = current.row();
    if (index < 0 || index >= static_cast<int>(choices_.size())) return;
    emit decryptorPicked(choices_[static_cast<std::size_t>(index)]);
}
