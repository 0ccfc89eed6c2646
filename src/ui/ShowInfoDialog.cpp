/*
 * Fills the item information dialog from an ItemInfo built once for the item, and lays out its
 * label lines by hand. Requirement and yield groups get one 16-pixel line per entry, and they grow
 * (and move the groups below them) as lines are added. After each refill, FitWidths widens every
 * group to the widest text, and FitPages sizes the tab pages to their groups. Changing the run
 * count, through the edit, its arrow buttons or the Up and Down keys, goes through applyRuns and
 * SetRuns and redraws all three requirement groups. A left click on the build area prompts for an
 * ME and redraws only the build requirements. updating_ keeps programmatic edits of the run count
 * from counting as user input.
 */
#include "ui/ShowInfoDialog.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "core/Vexilon.h"
#include "platform/Prompt.h"
#include "ui/TypeColor.h"
#include "ui_ShowInfoDialog.h"

namespace {

// Line k of a group sits at 18 + 16·k; for example, the third line (k = 2) has its top at y = 50.
constexpr int kFirstLineTop = 18;
constexpr int kLineHeight = 16;
constexpr int kPageMargin = 8;

const QString kCopyPlaceholder = QStringLiteral("No items needed to copy or it cannot be copied.");
const QString kInventionPlaceholder = QStringLiteral("This item cannot be invented.");
const QString kBuildPlaceholder = QStringLiteral("This item cannot be manufactured.");

// A line of plain text in a group, placed by hand as the group's form places its own.
QLabel* NewLine(QGroupBox* group, const QString& name, const QRect& geometry) {
    auto* line = new QLabel(group);
    line->setObjectName(name);
    // Plain text keeps item names from being read as rich text.
    line->setTextFormat(Qt::PlainText);
    line->setGeometry(geometry);
    // The label is created after the group may already be visible, so it has to be shown
    // explicitly.
    line->show();
    return line;
}

// The index-th line of a group, under and as wide as its first line `model`.
QLabel* AddLine(QGroupBox* group, const QLabel* model, int index, const QString& name) {
    // Each new line copies the first line's x and width, so all lines in a group stay aligned.
    return NewLine(
        group, name,
        QRect(model->x(), kFirstLineTop + index * kLineHeight, model->width(), kLineHeight));
}

}  // namespace

ShowInfoDialog::ShowInfoDialog(Vexilon& core, const Platform& platform, const CatalogueItem* item,
                               int page, int me, std::int64_t runs, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::ShowInfoDialog>()),
      core_(core),
      platform_(platform),
      info_(*item, core.Settings(), me, runs, &core.Rules()) {
    // Set before setupUi so that edits to the run count made during construction and before the
    // first show are not taken as user input.
    updating_ = true;
    ui_->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui_->edtRuns->setText(QString::number(info_.Runs()));

    // The up-down beside the runs edit.
    auto* upDown = new QVBoxLayout(ui_->udRuns);
    upDown->setContentsMargins(0, 0, 0, 0);
    upDown->setSpacing(0);
    btnRunsUp_ = new QToolButton(ui_->udRuns);
    btnRunsUp_->setObjectName(QStringLiteral("btnRunsUp"));
    btnRunsUp_->setArrowType(Qt::UpArrow);
    btnRunsDown_ = new QToolButton(ui_->udRuns);
    btnRunsDown_->setObjectName(QStringLiteral("btnRunsDown"));
    btnRunsDown_->setArrowType(Qt::DownArrow);
    // The buttons refuse focus so that clicking an arrow leaves the keyboard focus in the runs
    // edit.
    for (QToolButton* button : {btnRunsUp_, btnRunsDown_}) {
        button->setFixedSize(16, 11);
        button->setFocusPolicy(Qt::NoFocus);
        upDown->addWidget(button);
    }
    connect(btnRunsUp_, &QToolButton::clicked, this, [this] { StepRuns(1); });
    connect(btnRunsDown_, &QToolButton::clicked, this, [this] { StepRuns(-1); });
    // The filter lets the Up and Down keys in the edit step the run count, as the arrow buttons
    // do.
    ui_->edtRuns->installEventFilter(this);

    connect(ui_->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Every text change, whether typed or set by StepRuns, is routed through applyRuns, which
    // ignores it while updating_ is set.
    connect(ui_->edtRuns, &QLineEdit::textChanged, this, [this] { applyRuns(); });

    BuildAttributes();

    const ItemRequirementList copy = info_.Requirements(acCopying);
    // The line count is fixed here from the initial requirements; later redraws fill at most this
    // many lines.
    copyLines_ = BuildRequirementLines(ui_->gbCopy, kCopyPlaceholder, int(copy.size()),
                                       QStringLiteral("lblCopy"));
    // Whether the group has entries is recorded once, and decides its caption and whether the
    // build area reacts to clicks.
    copyNonEmpty_ = !copy.empty();
    ShowRequirementLines(ui_->gbCopy, copyLines_, acCopying, copyNonEmpty_);

    BuildYieldLines();
    const ItemRequirementList invention = info_.Requirements(acInvention);
    inventionLines_ = BuildRequirementLines(ui_->gbInvention, kInventionPlaceholder,
                                            int(invention.size()), QStringLiteral("lblInvention"));
    inventionNonEmpty_ = !invention.empty();
    ShowRequirementLines(ui_->gbInvention, inventionLines_, acInvention, inventionNonEmpty_);

    const ItemRequirementList build = info_.Requirements(acManufacturing);
    buildLines_ = BuildRequirementLines(ui_->gbBuildRequirements, kBuildPlaceholder,
                                        int(build.size()), QStringLiteral("lblBuild"));
    buildNonEmpty_ = !build.empty();
    // A click anywhere on the build requirements or on what the build produces asks
    // for another ME.
    QList<QWidget*> clickable = {ui_->gbBuildRequirements, ui_->gbBuildYields, ui_->lblManufacture};
    // The requirement lines are watched as well because they cover the group; a click on a line is
    // taken there and not passed on to the group.
    for (QLabel* line : buildLines_) clickable << line;
    for (QWidget* widget : clickable) {
        widget->installEventFilter(this);
        // The hand cursor appears only when there is something to build; the filter is installed
        // either way, and askBuildME ignores clicks without build requirements.
        if (buildNonEmpty_) widget->setCursor(Qt::PointingHandCursor);
    }
    ShowRequirementLines(ui_->gbBuildRequirements, buildLines_, acManufacturing, buildNonEmpty_);

    switch (page) {
        case pgManufacture:
            ui_->pcInfo->setCurrentWidget(ui_->tsManufacture);
            break;
        case pgCopy:
            ui_->pcInfo->setCurrentWidget(ui_->tsCopy);
            break;
        case pgInvention:
            ui_->pcInfo->setCurrentWidget(ui_->tsInvention);
            break;
        default:
            ui_->pcInfo->setCurrentWidget(ui_->tsAttributes);
            break;
    }
}

ShowInfoDialog::~ShowInfoDialog() = default;

void ShowInfoDialog::BuildAttributes() {
    QLabel* const values[] = {
        ui_->lblName,      ui_->lblItemType,        ui_->lblVolume,        ui_->lblRace,
        ui_->lblBuildTime, ui_->lblInventionTime,   ui_->lblInventionType, ui_->lblInventionRace,
        ui_->lblCopyTime,  ui_->lblProductionLimit, ui_->lblBaseChance,    ui_->lblPortionSize};
    const QStringList texts = info_.AttributeTexts();
    // Texts pair with the labels by position, so AttributeTexts must give at most these twelve, in
    // this order.
    for (int i = 0; i < texts.size(); ++i) {
        values[i]->setTextFormat(Qt::PlainText);
        values[i]->setText(texts[i]);
    }
    ColorLabel(ui_->lblName, info_.Item().ItemType);
}

void ShowInfoDialog::BuildYieldLines() {
    int shown = 0;
    for (const auto& yield : info_.Item().Yields) {
        const CatalogueItem* product = yield->Item;
        if (!product) continue;
        // The first product reuses the form's own lblUsedIn; only the second and later products
        // get new lines.
        QLabel* line = ui_->lblUsedIn;
        if (shown > 0) {
            line = AddLine(ui_->gbUsedIn, ui_->lblUsedIn, shown,
                           QStringLiteral("lblUsedIn%1").arg(shown + 1));
            // Each extra line makes the used-in group 16 pixels taller, and the invention group
            // below moves down by the same amount so the two do not overlap.
            ui_->gbUsedIn->resize(ui_->gbUsedIn->width(), ui_->gbUsedIn->height() + kLineHeight);
            ui_->gbInvention->move(ui_->gbInvention->x(), ui_->gbInvention->y() + kLineHeight);
        }
        line->setTextFormat(Qt::PlainText);
        line->setText(product->Name);
        ColorLabel(line, product->ItemType);
        yieldLines_ << line;
        ++shown;
    }
}

QList<QLabel*> ShowInfoDialog::BuildRequirementLines(QGroupBox* group, const QString& placeholder,
                                                     int count, const QString& namePrefix) {
    // The first line always exists and holds the placeholder, so a group with zero entries shows
    // the placeholder text on a single line.
    QLabel* first =
        NewLine(group, namePrefix + QStringLiteral("1"),
                QRect(kPageMargin, kFirstLineTop, group->width() - 2 * kPageMargin, kLineHeight));
    first->setText(placeholder);
    QList<QLabel*> lines = {first};
    // Count 3 gives lines at y = 18, 34 and 50, and the group grows by 32 pixels.
    for (int i = 1; i < count; ++i) {
        lines << AddLine(group, first, i, namePrefix + QString::number(i + 1));
        group->resize(group->width(), group->height() + kLineHeight);
    }
    return lines;
}

void ShowInfoDialog::ShowRequirementLines(QGroupBox* group, const QList<QLabel*>& lines,
                                          ActivityCode activity, bool nonEmpty) {
    group->setTitle(info_.Caption(activity, nonEmpty));
    const bool manufacturing = activity == acManufacturing;
    // The produced-item line is only written when there is something to build; otherwise it keeps
    // its form text.
    if (manufacturing && nonEmpty) {
        ui_->lblManufacture->setText(info_.ProducedText());
        ColorLabel(ui_->lblManufacture, info_.Item().ItemType);
    }
    const ItemRequirementList list = info_.Requirements(activity);
    // Only existing lines are written. If there are no requirements, nothing is written and the
    // placeholder stays visible.
    const int shown = std::min(int(list.size()), int(lines.size()));
    for (int i = 0; i < shown; ++i) {
        lines[i]->setText(ItemInfo::RequirementLineText(list[i], manufacturing));
        ColorLabel(lines[i], list[i].Item ? list[i].Item->ItemType : itNone);
    }
    // The new texts may be wider than before, so the widths and page sizes are fitted again after
    // every refill.
    FitWidths();
}

void ShowInfoDialog::ShowAllRequirements() {
    ShowRequirementLines(ui_->gbCopy, copyLines_, acCopying, copyNonEmpty_);
    ShowRequirementLines(ui_->gbInvention, inventionLines_, acInvention, inventionNonEmpty_);
    ShowRequirementLines(ui_->gbBuildRequirements, buildLines_, acManufacturing, buildNonEmpty_);
}

void ShowInfoDialog::FitWidths() {
    // Captions and lines hold names and totals of any length; every group takes the width
    // of the widest text of all groups, so that the window shows each one whole.
    const QList<QGroupBox*> groups = {ui_->gbCopy, ui_->gbUsedIn, ui_->gbInvention,
                                      ui_->gbBuildYields, ui_->gbBuildRequirements};
    int width = 0;
    for (const QGroupBox* group : groups) {
        // The current group width is part of the maximum, so groups only ever widen and never
        // shrink when the text gets shorter.
        width = std::max({width, group->width(), group->minimumSizeHint().width()});
        for (const QLabel* line : group->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            width = std::max(width, line->x() + line->sizeHint().width() + kPageMargin);
    }
    for (QGroupBox* group : groups) {
        group->resize(width, group->height());
        // Each line fills the group to its right margin, so every group's lines end at the same x.
        for (QLabel* line : group->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            line->resize(width - line->x() - kPageMargin, line->height());
    }
    FitPages();
}

void ShowInfoDialog::FitPages() {
    // The window grows with the longest page; the tab widget sizes itself to the largest
    // minimum of its pages.
    for (QWidget* page : {ui_->tsCopy, ui_->tsInvention, ui_->tsManufacture}) {
        int right = 0;
        int bottom = 0;
        for (QGroupBox* group : page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
            // QRect's right() and bottom() are inclusive, so 1 is added to each. A group at x = 8
            // with width 300 has right() = 307, which gives a page minimum width of 308 + 8 = 316.
            right = std::max(right, group->geometry().right() + 1);
            bottom = std::max(bottom, group->geometry().bottom() + 1);
        }
        page->setMinimumSize(right + kPageMargin, bottom + kPageMargin);
    }
}

void ShowInfoDialog::ColorLabel(QLabel* label, int itemType) {
    const ColorSettings& colors = *core_.Settings().Colors;
    // With item-type colouring turned off, the label is passed no colour.
    if (colors.ColorShowInfo)
        SetLabelColor(*label, colors.ItemTypeColor(itemType));
    else
        SetLabelColor(*label, std::nullopt);
}

void ShowInfoDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The run count is written again on the first show while updating_ is still set, and only then
    // is user input accepted.
    ui_->edtRuns->setText(QString::number(info_.Runs()));
    updating_ = false;
}

bool ShowInfoDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->edtRuns && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down are consumed so the edit does not also act on them; all other keys reach the
        // edit unchanged.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepRuns(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // Every watched widget except the runs edit belongs to the build area, so any left-button
    // release on one of them asks for an ME.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget != ui_->edtRuns && mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint())) {
            askBuildME();
            return true;  // handled once, not again by the group around the line
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowInfoDialog::applyRuns() {
    if (updating_) return;
    std::int64_t value = 0;
    // Fewer than one run is as invalid as no number: the previous runs stay.
    if (!ReadWholeNumber(ui_->edtRuns->text(), &value) || value < 1) return;
    SetRuns(value);
}

void ShowInfoDialog::SetRuns(std::int64_t runs) {
    info_.SetRuns(runs);
    const QString text = QString::number(info_.Runs());
    // If ItemInfo keeps a different value than the one typed, for example a capped one, the edit
    // is set to the kept number. The text is only written when it differs, so an unchanged number
    // causes no extra text change.
    if (ui_->edtRuns->text() != text) {
        // Writing the kept value back is no new change.
        updating_ = true;
        ui_->edtRuns->setText(text);
        updating_ = false;
    }
    ShowAllRequirements();
}

void ShowInfoDialog::StepRuns(int step) {
    // Stepping past either end stays at 1 or kMaxRuns. Setting the text leads to applyRuns, which
    // does the actual update.
    const std::int64_t runs = std::clamp<std::int64_t>(info_.Runs() + step, 1, ItemInfo::kMaxRuns);
    ui_->edtRuns->setText(QString::number(runs));
}

void ShowInfoDialog::askBuildME() {
    if (!buildNonEmpty_ || !platform_.prompt) return;
    // The prompt repeats until the answer is a whole number within int range; cancelling returns
    // with the ME unchanged.
    for (;;) {
        const std::optional<QString> answer = platform_.prompt->input(
            QStringLiteral("Vexilon - Show Info"),
            QStringLiteral("For which ME value should the build requirements be shown?"),
            QString());
        if (!answer) return;
        std::int64_t me = 0;
        if (ReadWholeNumber(*answer, &me) && me >= std::numeric_limits<int>::min() &&
            me <= std::numeric_limits<int>::max()) {
            // Only the build requirements depend on the ME, so that group is the only one redrawn.
            info_.SetME(static_cast<int>(me));
            ShowRequirementLines(ui_->gbBuildRequirements, buildLines_, acManufacturing,
                                 buildNonEmpty_);
            return;
        }
    }
}
