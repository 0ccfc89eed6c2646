/*
 * Binds three check-list models to the dialog's list views and the four race buttons to RaceFilter
 * in the core's settings. A tick in any list copies that list's ticked nodes into the caller's
 * filter at once, and FillLists then rebuilds all three lists from the core and that filter. These
 * changes stand even when the dialog is cancelled. The race buttons reach the settings only
 * through btnOkClick. The select-all and deselect-all links set the buttons and the filter
 * together.
 */
#include "ui/FilterGui.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

#include "core/Vexilon.h"
#include "ui/HelpGui.h"
#include "ui_FilterGui.h"

namespace {
// Most styles draw a checked push button only a shade darker than an unchecked one. A race
// button therefore carries a check box drawn by the style, ticked while the button is on,
// so that on and off read apart at a glance, in colour or not.
void ShowCheckMark(QPushButton* button) {
    // The size is the style's check box indicator, so the mark matches ordinary check boxes.
    QStyle* style = button->style();
    QStyleOptionButton option;
    option.initFrom(button);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, button),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, button));
    // The ratio scales the pixmap to device pixels: at ratio 1.5, a 16×16 indicator becomes a
    // 24×24 pixmap that still lays out as 16×16.
    const qreal ratio = button->devicePixelRatioF();
    QIcon icon;
    // The Off and On pixmaps go into one icon; a checked button draws the On one, so the tick
    // tracks the button's state by itself.
    for (const bool on : {false, true}) {
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        option.rect = QRect(QPoint(0, 0), size);
        option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, button);
        // The drawing is ended before addPixmap copies the pixmap.
        painter.end();
        icon.addPixmap(pixmap, QIcon::Normal, on ? QIcon::On : QIcon::Off);
    }
    button->setIcon(icon);
    button->setIconSize(size);
}
}  // namespace

TfrmFilter::TfrmFilter(TItemFilter& filter, TVexilon& core, const Platform& platform,
                       QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmFilter>()),
      filter_(filter),
      core_(core),
      platform_(platform),
      categories_(new FilterEntriesModel<TCategory>(this)),
      subcategories_(new FilterEntriesModel<TSubcategory>(this)),
      groups_(new FilterEntriesModel<TGroup>(this)) {
    ui->setupUi(this);
    ui->lstCategories->setModel(categories_);
    ui->lstSubcategories->setModel(subcategories_);
    ui->lstGroups->setModel(groups_);
    // No "?" button in the title bar; btnHelp is the way to help.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Set up before any setChecked, since one icon covers both states.
    for (QPushButton* button : RaceButtons()) ShowCheckMark(button);
    connect(categories_, &CheckListBase::ticked, this, &TfrmFilter::lstCategoriesClick);
    connect(subcategories_, &CheckListBase::ticked, this, &TfrmFilter::lstSubcategoriesClick);
    connect(groups_, &CheckListBase::ticked, this, &TfrmFilter::lstGroupsClick);
    connect(ui->lblSelectAll, &QLabel::linkActivated, this, [this] { lblSelectAllClick(); });
    connect(ui->lblDeselectAll, &QLabel::linkActivated, this, [this] { lblDeselectAllClick(); });
    connect(ui->btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });

    // Indexes 0 to 3 pair the stored switches with Amarr, Caldari, Gallente and Minmatar in the
    // order RaceButtons returns.
    const std::array<bool, 4>& races = core_.Settings().Settings->RaceFilter;
    const std::array<QPushButton*, 4> buttons = RaceButtons();
    for (std::size_t r = 0; r < buttons.size(); ++r) buttons[r]->setChecked(races[r]);
    FillLists();
}

TfrmFilter::~TfrmFilter() = default;

std::array<QPushButton*, 4> TfrmFilter::RaceButtons() const {
    return {ui->btnAmarr, ui->btnCaldari, ui->btnGallente, ui->btnMinmatar};
}

// Only the buttons change here; RaceFilter is untouched until OK.
void TfrmFilter::SetRaceButtons(bool on) {
    for (QPushButton* button : RaceButtons()) button->setChecked(on);
}

void TfrmFilter::FillLists() {
    // A list that shows the same nodes only takes the new ticks, so that the list the
    // user just clicked keeps its place.
    TFilterLists lists = BuildFilterLists(core_, filter_);
    categories_->ShowRows(std::move(lists.Categories));
    subcategories_->ShowRows(std::move(lists.Subcategories));
    groups_->ShowRows(std::move(lists.Groups));
}

void TfrmFilter::lstCategoriesClick() {
    // Replaces the filter's categories with the ticked ones, then rebuilds so the other lists
    // reflect them.
    filter_.FilterCategories = TickedNodes(categories_->Rows());
    FillLists();
}

void TfrmFilter::lstSubcategoriesClick() {
    filter_.FilterSubcategories = TickedNodes(subcategories_->Rows());
    FillLists();
}

void TfrmFilter::lstGroupsClick() {
    filter_.FilterGroups = TickedNodes(groups_->Rows());
    FillLists();
}

void TfrmFilter::lblSelectAllClick() {
    SetRaceButtons(true);
    // The filter fills all three of its lists from the core; the rebuild then shows them ticked.
    filter_.SelectEverything(core_);
    FillLists();
}

void TfrmFilter::lblDeselectAllClick() {
    SetRaceButtons(false);
    // All three lists emptied, so nothing remains ticked after the rebuild.
    filter_.FilterCategories.clear();
    filter_.FilterSubcategories.clear();
    filter_.FilterGroups.clear();
    FillLists();
}

void TfrmFilter::btnOkClick() {
    // Only categories are collected again; subcategory and group ticks were stored as they were
    // clicked.
    filter_.FilterCategories = TickedNodes(categories_->Rows());
    std::array<bool, 4>& races = core_.Settings().Settings->RaceFilter;
    const std::array<QPushButton*, 4> buttons = RaceButtons();
    // Stored in place in the core's settings before the dialog closes as accepted.
    for (std::size_t r = 0; r < buttons.size(); ++r) races[r] = buttons[r]->isChecked();
    accept();
}

void TfrmFilter::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::Filter);
}
