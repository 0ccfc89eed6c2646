/*
 * Binds three check-list models to the dialog's list views and the four race buttons to the
 * settings' RaceFilter. Each tick writes the ticked nodes of that list straight into the caller's
 * filter, then FillLists rebuilds all three lists from the core and the updated filter. Ticks
 * therefore change the filter before OK, and Cancel does not undo them. The race buttons are
 * copied into the settings only by storeFilter. Select all and Deselect all change the buttons and
 * the filter together.
 */
#include "ui/FilterDialog.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

#include "core/Vexilon.h"
#include "ui/AboutDialog.h"
#include "ui_FilterDialog.h"

namespace {
// Most styles draw a checked push button only a shade darker than an unchecked one. A race
// button therefore carries a check box drawn by the style, ticked while the button is on,
// so that on and off read apart at a glance, in colour or not.
void ShowCheckMark(QPushButton* button) {
    // The check mark takes the style's own indicator size, so it matches the check boxes the style
    // draws elsewhere.
    QStyle* style = button->style();
    QStyleOptionButton option;
    option.initFrom(button);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, button),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, button));
    // The pixmap is drawn at device pixels and tagged with the ratio, so it stays sharp at high
    // DPI: a 13×13 indicator at ratio 2 is painted into 26×26 pixels and shown at 13×13.
    const qreal ratio = button->devicePixelRatioF();
    QIcon icon;
    // One pixmap per state: a checkable button shows the icon's On pixmap while checked and the
    // Off pixmap otherwise, so the tick follows the button with no further code.
    for (const bool on : {false, true}) {
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        option.rect = QRect(QPoint(0, 0), size);
        option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, button);
        // The painter must finish before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap, QIcon::Normal, on ? QIcon::On : QIcon::Off);
    }
    button->setIcon(icon);
    button->setIconSize(size);
}
}  // namespace

FilterDialog::FilterDialog(ItemFilter& filter, Vexilon& core, const Platform& platform,
                           QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::FilterDialog>()),
      filter_(filter),
      core_(core),
      platform_(platform),
      categories_(new FilterEntriesModel<ItemCategory>(this)),
      subcategories_(new FilterEntriesModel<ItemSubcategory>(this)),
      groups_(new FilterEntriesModel<ItemGroup>(this)) {
    ui->setupUi(this);
    ui->lstCategories->setModel(categories_);
    ui->lstSubcategories->setModel(subcategories_);
    ui->lstGroups->setModel(groups_);
    // Removes the title bar's "?" button; help comes only from btnHelp.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Done once here, because the icon carries both states.
    for (QPushButton* button : RaceButtons()) ShowCheckMark(button);
    // Where no decryptor depends on the invention race, the race chooses nothing.
    ui->gbRaces->setVisible(core_.Rules().DecryptorsByRace());
    connect(categories_, &CheckListBase::ticked, this, &FilterDialog::takeCategoryTicks);
    connect(subcategories_, &CheckListBase::ticked, this, &FilterDialog::takeSubcategoryTicks);
    connect(groups_, &CheckListBase::ticked, this, &FilterDialog::takeGroupTicks);
    connect(ui->lblSelectAll, &QLabel::linkActivated, this, [this] { selectEverything(); });
    connect(ui->lblDeselectAll, &QLabel::linkActivated, this, [this] { deselectEverything(); });
    connect(ui->btnOk, &QPushButton::clicked, this, [this] { storeFilter(); });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHelp, &QPushButton::clicked, this, [this] { showHelp(); });

    // Button r shows RaceFilter[r]; RaceButtons keeps the order Amarr, Caldari, Gallente, Minmatar
    // that these indexes rely on.
    const std::array<bool, 4>& races = core_.Settings().Settings->RaceFilter;
    const std::array<QPushButton*, 4> buttons = RaceButtons();
    for (std::size_t r = 0; r < buttons.size(); ++r) buttons[r]->setChecked(races[r]);
    FillLists();
}

FilterDialog::~FilterDialog() = default;

std::array<QPushButton*, 4> FilterDialog::RaceButtons() const {
    return {ui->btnAmarr, ui->btnCaldari, ui->btnGallente, ui->btnMinmatar};
}

// Changes only the buttons; the stored race switches follow only on OK.
void FilterDialog::SetRaceButtons(bool on) {
    for (QPushButton* button : RaceButtons()) button->setChecked(on);
}

void FilterDialog::FillLists() {
    // A list that shows the same nodes only takes the new ticks, so that the list the
    // user just clicked keeps its place.
    FilterLists lists = BuildFilterLists(core_, filter_);
    categories_->ShowRows(std::move(lists.Categories));
    subcategories_->ShowRows(std::move(lists.Subcategories));
    groups_->ShowRows(std::move(lists.Groups));
}

void FilterDialog::takeCategoryTicks() {
    // The whole category list of the filter is replaced by what is ticked now, and the rebuild
    // shows its effect on the other lists.
    filter_.FilterCategories = TickedNodes(categories_->Rows());
    FillLists();
}

void FilterDialog::takeSubcategoryTicks() {
    filter_.FilterSubcategories = TickedNodes(subcategories_->Rows());
    FillLists();
}

void FilterDialog::takeGroupTicks() {
    filter_.FilterGroups = TickedNodes(groups_->Rows());
    FillLists();
}

void FilterDialog::selectEverything() {
    SetRaceButtons(true);
    // The filter fills its own lists from the core before the rebuild shows them all ticked.
    filter_.SelectEverything(core_);
    FillLists();
}

void FilterDialog::deselectEverything() {
    SetRaceButtons(false);
    // Empty lists, so after the rebuild nothing is ticked in any of the three.
    filter_.FilterCategories.clear();
    filter_.FilterSubcategories.clear();
    filter_.FilterGroups.clear();
    FillLists();
}

void FilterDialog::storeFilter() {
    // Subcategories and groups are already in the filter from their own ticks; only the categories
    // are read again here.
    filter_.FilterCategories = TickedNodes(categories_->Rows());
    std::array<bool, 4>& races = core_.Settings().Settings->RaceFilter;
    const std::array<QPushButton*, 4> buttons = RaceButtons();
    // Written into the core's settings in place, so every later reader of RaceFilter sees the new
    // switches.
    for (std::size_t r = 0; r < buttons.size(); ++r) races[r] = buttons[r]->isChecked();
    accept();
}

void FilterDialog::showHelp() {
    OpenHelpPage(platform_, HelpPage::Filter);
}
