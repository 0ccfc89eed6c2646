#include "ui/FilterGui.h"

#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>

#include "core/Vexilon.h"
#include "ui/HelpGui.h"
#include "ui_FilterGui.h"

namespace {
constexpr int kNodeRole = Qt::UserRole;

template <typename Node>
bool SameEntries(const QListWidget* list, const std::vector<TFilterEntry<Node>>& entries) {
    if (list->count() != static_cast<int>(entries.size())) return false;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (item->data(kNodeRole).value<quintptr>() !=
                reinterpret_cast<quintptr>(entries[row].NodeRef) ||
            item->text() != entries[row].Caption)
            return false;
    }
    return true;
}

// Shows the entries. A list that already shows the same nodes only takes the new ticks,
// so the list the user just clicked is not torn down under the mouse.
template <typename Node>
void ShowEntries(QListWidget* list, const std::vector<TFilterEntry<Node>>& entries) {
    const QSignalBlocker blocker(list);
    if (!SameEntries(list, entries)) {
        list->clear();
        for (const TFilterEntry<Node>& entry : entries) {
            auto* item = new QListWidgetItem(entry.Caption, list);
            item->setData(kNodeRole,
                          QVariant::fromValue(reinterpret_cast<quintptr>(entry.NodeRef)));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
    }
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(entries[row].Ticked ? Qt::Checked : Qt::Unchecked);
}

// Most styles draw a checked push button only a shade darker than an unchecked one. A race
// button therefore carries a check box drawn by the style, ticked while the button is on,
// so that on and off read apart at a glance, in colour or not.
void ShowCheckMark(QPushButton* button) {
    QStyle* style = button->style();
    QStyleOptionButton option;
    option.initFrom(button);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, button),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, button));
    const qreal ratio = button->devicePixelRatioF();
    QIcon icon;
    for (const bool on : {false, true}) {
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        option.rect = QRect(QPoint(0, 0), size);
        option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, button);
        painter.end();
        icon.addPixmap(pixmap, QIcon::Normal, on ? QIcon::On : QIcon::Off);
    }
    button->setIcon(icon);
    button->setIconSize(size);
}

// Takes the ticks the list shows into the entries and returns their ticked nodes.
template <typename Node>
std::vector<Node*> TakeTicks(const QListWidget* list, std::vector<TFilterEntry<Node>>& entries) {
    for (int row = 0; row < list->count() && row < static_cast<int>(entries.size()); ++row)
        entries[row].Ticked = list->item(row)->checkState() == Qt::Checked;
    return TickedNodes(entries);
}
}  // namespace

TfrmFilter::TfrmFilter(TItemFilter& filter, TVexilon& core, const Platform& platform,
                       QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmFilter>()),
      filter_(filter),
      core_(core),
      platform_(platform) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    for (QPushButton* button : RaceButtons()) ShowCheckMark(button);
    connect(ui->lstCategories, &QListWidget::itemChanged, this, [this] { lstCategoriesClick(); });
    connect(ui->lstSubcategories, &QListWidget::itemChanged, this,
            [this] { lstSubcategoriesClick(); });
    connect(ui->lstGroups, &QListWidget::itemChanged, this, [this] { lstGroupsClick(); });
    connect(ui->lblSelectAll, &QLabel::linkActivated, this, [this] { lblSelectAllClick(); });
    connect(ui->lblDeselectAll, &QLabel::linkActivated, this, [this] { lblDeselectAllClick(); });
    connect(ui->btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });

    const std::array<bool, 4>& races = core_.Settings().Settings->RaceFilter;
    const std::array<QPushButton*, 4> buttons = RaceButtons();
    for (std::size_t r = 0; r < buttons.size(); ++r) buttons[r]->setChecked(races[r]);
    FillLists();
}

TfrmFilter::~TfrmFilter() = default;

std::array<QPushButton*, 4> TfrmFilter::RaceButtons() const {
    return {ui->btnAmarr, ui->btnCaldari, ui->btnGallente, ui->btnMinmatar};
}

void TfrmFilter::SetRaceButtons(bool on) {
    for (QPushButton* button : RaceButtons()) button->setChecked(on);
}

void TfrmFilter::FillLists() {
    lists_ = BuildFilterLists(core_, filter_);
    ShowEntries(ui->lstCategories, lists_.Categories);
    ShowEntries(ui->lstSubcategories, lists_.Subcategories);
    ShowEntries(ui->lstGroups, lists_.Groups);
}

void TfrmFilter::lstCategoriesClick() {
    filter_.FilterCategories = TakeTicks(ui->lstCategories, lists_.Categories);
    FillLists();
}

void TfrmFilter::lstSubcategoriesClick() {
    filter_.FilterSubcategories = TakeTicks(ui->lstSubcategories, lists_.Subcategories);
    FillLists();
}

void TfrmFilter::lstGroupsClick() {
    filter_.FilterGroups = TakeTicks(ui->lstGroups, lists_.Groups);
    FillLists();
}

void TfrmFilter::lblSelectAllClick() {
    SetRaceButtons(true);
    filter_.SelectEverything(core_);
    FillLists();
}

void TfrmFilter::lblDeselectAllClick() {
    SetRaceButtons(false);
    filter_.FilterCategories.clear();
    filter_.FilterSubcategories.clear();
    filter_.FilterGroups.clear();
    FillLists();
}

void TfrmFilter::btnOkClick() {
    filter_.FilterCategories = TakeTicks(ui->lstCategories, lists_.Categories);
    std::array<bool, 4>& races = core_.Settings().Settings->RaceFilter;
    const std::array<QPushButton*, 4> buttons = RaceButtons();
    for (std::size_t r = 0; r < buttons.size(); ++r) races[r] = buttons[r]->isChecked();
    accept();
}

void TfrmFilter::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::Filter);
}
