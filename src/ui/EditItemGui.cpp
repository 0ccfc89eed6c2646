/*
 * Builds two dialogs in code and lets one catalogue item be edited with them. TfrmAddLinkedItem
 * asks for the amount, damage and waste flag of one new link between two items, and hands the
 * finished relation over in its public Relation only after a valid OK; its done override keeps it
 * open until OK or Cancel has been pressed. TfrmEditItem lays out attribute labels, a view
 * selector and two tree lists, counts the item's requirements per activity, then shows the
 * attributes, selects the build view and fills the all-items list. Clicking a label prompts for a
 * new value that is written straight into the item, and adding opens TfrmAddLinkedItem and moves
 * its relation into the item. Both tree lists keep each row's item pointer under Qt::UserRole for
 * the add and remove handlers to read back.
 */
#include "ui/EditItemGui.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/PlainNumber.h"
#include "catalogue/RecordFile.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "ui/PriceBox.h"

namespace {

// Gives a widget its object name and returns it, so creating, naming and placing a widget fit in
// one expression.
template <typename W>
W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// A typed decimal: a point is taken for the locale's decimal separator.
std::optional<double> DecimalNumber(QString text) {
    // Every point becomes the locale's separator, so under a comma locale "0.5" parses as "0,5",
    // that is 0.5; text that still fails, such as "abc", gives no value.
    text.replace(QLatin1Char('.'), DecimalSep);
    bool ok = false;
    const double value = LocaleFormat.toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return value;
}

// The prompt tail: "? Possible options are: " followed by each option, each preceded by "\n\r".
QString Options(const QStringList& options) {
    QString text = QStringLiteral("? Possible options are: ");
    for (const QString& o : options) text += QStringLiteral("\n\r") + o;
    return text;
}

// Shared by the race and the invention race prompts.
const QStringList kRaceOptions = {"Amarr (or a)", "Caldari (or c)", "Gallente (or g)",
                                  "Minmatar (or m)", "None"};

// Attribute rows: label name, caption, value label name.
const struct {
    // Kept in Row order: the constructor builds one caption and one value label per entry and
    // appends the value labels to values_, which Row indexes.
    const char* label;
    const char* caption;
    const char* value;
} kRows[] = {
    {"lblName", "Name:", "lblItemName"},
    {"lblType", "Item type:", "lblItemType"},
    {"lblVolume", "Volume:", "lblItemVolume"},
    {"lblRace", "Race:", "lblItemRace"},
    {"lblBuildTime", "Build time:", "lblItemBuildTime"},
    {"lblInventionTime", "Invention time:", "lblItemInventionTime"},
    {"lblInventionType", "Invention type:", "lblItemInventionType"},
    {"lblInventionRace", "Invention race:", "lblItemInventionRace"},
    {"lblCopyTime", "Copy time:", "lblItemCopyTime"},
    {"lblProductionLimit", "Production limit:", "lblItemProductionLimit"},
    {"lblBaseChance", "Base chance:", "lblItemBaseChance"},
    {"lblPortionSize", "Portion size:", "lblItemPortionSize"},
};
// Indexes kRows, values_ and the prompts table; rCount, 12, is the number of attribute rows.
enum Row {
    rName,
    rType,
    rVolume,
    rRace,
    rBuildTime,
    rInventionTime,
    rInventionType,
    rInventionRace,
    rCopyTime,
    rProductionLimit,
    rBaseChance,
    rPortionSize,
    rCount
};

// Captions in TLinkedView order, so a radio button's index is also its view; SelectView puts the
// caption in the linked box's title.
const char* const kSelector[] = {"Copy requirements", "Invention requirements", "Invention yields",
                                 "Build requirements"};

}  // namespace

// --- add linked item -----------------------------------------------------------------------

TfrmAddLinkedItem::TfrmAddLinkedItem(TActivity activity, const TNewItem& chosen,
                                     const TNewItem& edited, QWidget* parent)
    : QDialog(parent), relation_(std::make_unique<TItemAmount>()) {
    setObjectName(QStringLiteral("TfrmAddLinkedItem"));
    setWindowTitle(QStringLiteral("Vexilon - Add linked item"));
    // The relation starts out pointing at the chosen item with the current view's activity; only
    // amount, damage and waste are asked for below. The cast drops const only to store the
    // pointer.
    relation_->TypeID = chosen.TypeID;
    relation_->Item = const_cast<TNewItem*>(&chosen);
    relation_->Activity = activity;
    // The default wording fits a yield, and each named activity swaps it: for copying the text
    // reads "You are adding A as an item used in the copying of a B BPO.", while acNone from the
    // yields view keeps " as a result when inventing a ".
    QString middle = QStringLiteral(" as a result when inventing a "), ending = QStringLiteral(".");
    if (activity == acManufacturing)
        middle = QStringLiteral(" as an item used in the manufacturing of ");
    if (activity == acCopying) {
        middle = QStringLiteral(" as an item used in the copying of a ");
        ending = QStringLiteral(" BPO.");
    }
    if (activity == acInvention) middle = QStringLiteral(" as an item used in the invention of a ");
    auto* layout = new QGridLayout(this);
    auto* caption = Named(
        new QLabel(QStringLiteral("You are adding ") + chosen.Name + middle + edited.Name + ending,
                   this),
        QStringLiteral("lblCaption"));
    caption->setWordWrap(true);
    // Wrapped at a fixed width, so a long pair of names makes the caption taller instead of
    // widening the dialog.
    caption->setFixedWidth(265);
    layout->addWidget(caption, 0, 0, 1, 2);
    layout->addWidget(
        Named(new QLabel(QStringLiteral("Specify the properties of this relation."), this),
              QStringLiteral("Label2")),
        1, 0, 1, 2);
    layout->addWidget(
        Named(new QLabel(QStringLiteral("Amount:"), this), QStringLiteral("lblAmount")), 2, 0);
    // Amount and damage both start at 1, so pressing OK at once gives one unit with damage 1.
    edtAmount_ = Named(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("edtAmount"));
    layout->addWidget(edtAmount_, 2, 1);
    layout->addWidget(
        Named(new QLabel(QStringLiteral("Damage (range [0..1]):"), this), QStringLiteral("Label1")),
        3, 0);
    edtDamage_ = Named(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("edtDamage"));
    layout->addWidget(edtDamage_, 3, 1);
    layout->addWidget(
        Named(new QLabel(QStringLiteral("Subject to waste"), this), QStringLiteral("lblWaste")), 4,
        0);
    chkWaste_ = Named(new QCheckBox(this), QStringLiteral("chkWaste"));
    layout->addWidget(chkWaste_, 4, 1);
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel =
        Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &TfrmAddLinkedItem::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmAddLinkedItem::btnCancelClick);
    layout->addWidget(ok, 5, 0);
    layout->addWidget(cancel, 5, 1);
}

// Takes the entries only if both are valid: the amount must read as a whole number and the damage
// as a decimal from 0 to 1, ends included, so "0.25" passes and "1.5" does not.
void TfrmAddLinkedItem::btnOkClick() {
    const std::optional<int> amount = WholeNumber(edtAmount_->text());
    const std::optional<double> damage = DecimalNumber(edtDamage_->text());
    const bool damageOk = damage && *damage >= 0 && *damage <= 1;
    if (amount && damageOk) {
        relation_->Amount = *amount;
        relation_->Damage = *damage;
        relation_->SubjectToWaste = chkWaste_->isChecked();
        // Moving the relation out leaves relation_ empty and Relation its only holder; confirmed_
        // must be set before accept, or done would drop the call.
        Relation = std::move(relation_);
        confirmed_ = true;
        accept();
        return;
    }
    // On failure the dialog stays open; each bad box turns red, and a good one loses any red left
    // from an earlier try.
    const QString red = QStringLiteral("background-color: red");
    edtAmount_->setStyleSheet(amount ? QString() : red);
    edtDamage_->setStyleSheet(damageOk ? QString() : red);
}

void TfrmAddLinkedItem::btnCancelClick() {
    // Dropping the relation leaves Relation empty, so the caller adds nothing.
    relation_.reset();
    confirmed_ = true;
    reject();
}

// Escape also ends here through reject, so it too is ignored until OK or Cancel has set
// confirmed_.
void TfrmAddLinkedItem::done(int result) {
    // The close box does nothing before a valid OK or a Cancel.
    if (confirmed_) QDialog::done(result);
}

// --- edit item -----------------------------------------------------------------------------

TfrmEditItem::TfrmEditItem(TVexilon& core, const Platform& platform, TNewItem& item,
                           QWidget* parent)
    : QDialog(parent), core_(core), platform_(platform), item_(item) {
    setObjectName(QStringLiteral("TfrmEditItem"));
    setWindowTitle(QStringLiteral("Vexilon - Edit item"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* basic =
        Named(new QGroupBox(QStringLiteral("Basic information (Click label to change)"), this),
              QStringLiteral("gbBasicInformation"));
    auto* grid = new QGridLayout(basic);
    // One caption and one value label per row; the value labels go into values_ in row order, and
    // their pointing cursor and event filter make them clickable.
    for (int r = 0; r < rCount; ++r) {
        grid->addWidget(Named(new QLabel(QLatin1String(kRows[r].caption), basic),
                              QLatin1String(kRows[r].label)),
                        r, 0);
        auto* value = Named(new QLabel(basic), QLatin1String(kRows[r].value));
        value->setCursor(Qt::PointingHandCursor);
        value->installEventFilter(this);
        grid->addWidget(value, r, 1);
        values_ << value;
    }
    left->addWidget(basic);
    auto* selector = Named(new QGroupBox(QStringLiteral("Linked items (shown below)"), this),
                           QStringLiteral("gbLinkedItemsSelector"));
    auto* selectorLayout = new QVBoxLayout(selector);
    // Radio buttons are named gbLinkedItemsSelector_0 to _3, index i being the view; each click
    // switches the view through SelectView.
    for (int i = 0; i < 4; ++i) {
        auto* radio = Named(new QRadioButton(QLatin1String(kSelector[i]), selector),
                            QStringLiteral("gbLinkedItemsSelector_%1").arg(i));
        connect(radio, &QRadioButton::clicked, this, [this, i] { SelectView(i); });
        selectorLayout->addWidget(radio);
        selector_ << radio;
    }
    left->addWidget(selector);
    auto* close = Named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("btnOK"));
    close->setDefault(true);
    // Close only accepts: every edit is written into the item as it is made, so there is nothing
    // left to commit.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    left->addWidget(close);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    gbLinked_ =
        Named(new QGroupBox(QStringLiteral("Linked items"), this), QStringLiteral("gbLinked"));
    auto* linkedLayout = new QVBoxLayout(gbLinked_);
    ListView1_ = Named(new QTreeWidget(gbLinked_), QStringLiteral("ListView1"));
    ListView1_->setRootIsDecorated(false);
    // Three columns for the selected view's entries: item name, amount and damage.
    ListView1_->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Damage")});
    linkedLayout->addWidget(ListView1_);
    auto* remove = Named(new QPushButton(QStringLiteral("Remove from linked items"), gbLinked_),
                         QStringLiteral("btnRemove"));
    // Not auto-default, so Enter keeps going to Close even while this button has focus.
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &TfrmEditItem::btnRemoveClick);
    linkedLayout->addWidget(remove);
    right->addWidget(gbLinked_);

    auto* other =
        Named(new QGroupBox(QStringLiteral("All items"), this), QStringLiteral("gbOther"));
    auto* otherLayout = new QVBoxLayout(other);
    ListView2_ = Named(new QTreeWidget(other), QStringLiteral("ListView2"));
    ListView2_->setRootIsDecorated(false);
    ListView2_->setHeaderLabels({QStringLiteral("Name")});
    // A double click on a row also makes it current, so it adds the same item the Add button
    // would.
    connect(ListView2_, &QTreeWidget::itemDoubleClicked, this, &TfrmEditItem::btnAddClick);
    otherLayout->addWidget(ListView2_);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(
        Named(new QLabel(QStringLiteral("Filter all items:"), other), QStringLiteral("lblFilter")));
    edtFilter_ = Named(new QLineEdit(other), QStringLiteral("edtFilter"));
    // Every change of the filter text refills the all-items list.
    connect(edtFilter_, &QLineEdit::textChanged, this, &TfrmEditItem::ShowAllItems);
    filterRow->addWidget(edtFilter_);
    otherLayout->addLayout(filterRow);
    auto* add = Named(new QPushButton(QStringLiteral("Add to linked items"), other),
                      QStringLiteral("btnAdd"));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &TfrmEditItem::btnAddClick);
    otherLayout->addWidget(add);
    right->addWidget(other);
    layout->addLayout(right);

    // Counts of requirements per activity, kept by hand afterwards in btnAddClick and
    // btnRemoveClick; yields are counted by the item.
    for (const auto& r : item_.Requirements) {
        if (r->Activity == acCopying) ++copyCount_;
        if (r->Activity == acInvention) ++inventionCount_;
        if (r->Activity == acManufacturing) ++buildCount_;
    }
    ShowItemData();
    // setChecked does not emit clicked, so the view is set by calling SelectView; 3 is the build
    // view.
    selector_[3]->setChecked(true);
    SelectView(3);
    ShowAllItems();
}

// Redraws all twelve value labels and the selector captions; a limit of 0 or less and a chance of
// exactly 0 show "n/a".
void TfrmEditItem::ShowItemData() {
    const TNewItem& i = item_;
    values_[rName]->setText(i.Name);
    values_[rType]->setText(ItemTypeName(i.ItemType));
    values_[rVolume]->setText(LocaleFormat.toString(i.Volume, 'f', QLocale::FloatingPointShortest) +
                              QStringLiteral(" m³"));
    values_[rRace]->setText(RaceName(i.Race));
    values_[rBuildTime]->setText(SecondsToText(i.BuildTime));
    values_[rInventionTime]->setText(SecondsToText(i.InventionTime));
    values_[rInventionType]->setText(InventionTypeName(i.InventionType));
    values_[rInventionRace]->setText(RaceName(i.InventionRace));
    values_[rCopyTime]->setText(SecondsToText(i.CopyTime));
    values_[rProductionLimit]->setText(i.ProductionLimit <= 0 ? QStringLiteral("n/a")
                                                              : QString::number(i.ProductionLimit));
    values_[rBaseChance]->setText(i.BaseChance == 0 ? QStringLiteral("n/a")
                                                    : LocaleFormat.toString(i.BaseChance, 'f', 2));
    values_[rPortionSize]->setText(QString::number(i.PortionSize));
    ShowLinkedCounts();
}

void TfrmEditItem::ShowLinkedCounts() {
    // In kSelector order: two invention requirements make the second button read "Invention
    // requirements (2)", and a zero count shows the bare caption.
    const int counts[] = {copyCount_, inventionCount_, item_.YieldCount(), buildCount_};
    for (int i = 0; i < 4; ++i)
        selector_[i]->setText(
            counts[i] > 0
                ? QStringLiteral("%1 (%2)").arg(QLatin1String(kSelector[i])).arg(counts[i])
                : QLatin1String(kSelector[i]));
}

// The yields view has no activity and gives acNone, which btnAddClick hands to the add dialog for
// a yield.
TActivity TfrmEditItem::ViewActivity() const {
    switch (view_) {
        case TLinkedView::Copy:
            return acCopying;
        case TLinkedView::Invention:
            return acInvention;
        case TLinkedView::Build:
            return acManufacturing;
        default:
            return acNone;
    }
}

// Null for the yields view; callers dereference it only on their requirement branch.
int* TfrmEditItem::ViewCount() {
    switch (view_) {
        case TLinkedView::Copy:
            return &copyCount_;
        case TLinkedView::Invention:
            return &inventionCount_;
        case TLinkedView::Build:
            return &buildCount_;
        default:
            return nullptr;
    }
}

// index must be 0 to 3; it is cast to TLinkedView and indexes kSelector.
void TfrmEditItem::SelectView(int index) {
    view_ = static_cast<TLinkedView>(index);
    gbLinked_->setTitle(QStringLiteral("Linked items - ") + QLatin1String(kSelector[index]));
    ShowLinkedItems();
}

void TfrmEditItem::ShowLinkedItems() {
    // Rebuilt from scratch each time; each row stores its entry's item pointer under Qt::UserRole
    // of column 0, and an entry without an item shows an empty name and stores null.
    ListView1_->clear();
    auto add = [this](const TItemAmount& entry) {
        auto* row = new QTreeWidgetItem(
            ListView1_, {entry.Item ? entry.Item->Name : QString(), QString::number(entry.Amount),
                         PlainNumberText(entry.Damage)});
        row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(entry.Item));
    };
    // The yields view lists every yield; the others list only requirements whose activity matches
    // the view.
    if (view_ == TLinkedView::Yields) {
        for (const auto& y : item_.Yields) add(*y);
        return;
    }
    for (const auto& r : item_.Requirements)
        if (r->Activity == ViewActivity()) add(*r);
}

void TfrmEditItem::ShowAllItems() {
    // Walks every slot of the core, skipping empty ones; a non-empty filter keeps names that
    // contain it in any case, so "cab" keeps "Cable".
    ListView2_->clear();
    const QString filter = edtFilter_->text();
    for (std::int32_t slot = 0; slot < core_.ItemSlotCount(); ++slot) {
        TNewItem* item = core_.ItemAtSlot(slot);
        if (!item || (!filter.isEmpty() && !item->Name.contains(filter, Qt::CaseInsensitive)))
            continue;
        auto* row = new QTreeWidgetItem(ListView2_, {item->Name});
        row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(item));
    }
}

// Only a mouse release on one of the value labels is consumed, starting an edit; everything else
// goes on to the base filter.
bool TfrmEditItem::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* label = qobject_cast<QLabel*>(watched); label && values_.contains(label)) {
            ChangeAttribute(label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEditItem::ChangeAttribute(QLabel* label) {
    // The label came through eventFilter, so it is in values_ and its position is a valid Row for
    // the prompts table.
    const int row = static_cast<int>(values_.indexOf(label));
    struct PromptText {
        const char* begins;
        QStringList options;
    };
    const PromptText prompts[rCount] = {
        {"What should be the new name for ", {}},
        {"What should be the new item type for ",
         {"Tech 1", "Tech 2", "AdvMat", "Component", "R.A.M.", "Tradegoods", "Datacore", "Mineral",
          "CapComponent", "CapT2Component", "Salvage", "Interface"}},
        {"What should be the new volume for ", {}},
        {"What should be the new race for ", kRaceOptions},
        {"What should be the new build time (in seconds) for ", {}},
        {"What should be the new invention time (in seconds) for ", {}},
        {"What should be the new invention type for ", {"Normal", "Ship", "Rig", "Null"}},
        {"What should be the new invention race for ", kRaceOptions},
        {"What should be the new copy time (in seconds) for ", {}},
        {"What should be the new production limit for ", {}},
        {"What should be the new base chance for ", {}},
        {"What should be the new portion size for ", {}},
    };
    const PromptText& p = prompts[row];
    // For the portion size row of an item named Cable this asks "What should be the new portion
    // size for Cable?"; rows with options end with the listed choices instead.
    const QString text = QLatin1String(p.begins) + item_.Name +
                         (p.options.isEmpty() ? QStringLiteral("?") : Options(p.options));
    const std::optional<QString> answer =
        platform_.prompt->input(QStringLiteral("Vexilon"), text, QString());
    // Cancelling the prompt leaves the item unchanged and skips the redraw.
    if (!answer) return;
    const QString& in = *answer;
    // Whole-number rows keep their old value when the answer does not parse; the decimal rows do
    // the same through DecimalNumber, while the type and race rows always store their parser's
    // result.
    auto whole = [&](std::int32_t& field) {
        if (const std::optional<int> v = WholeNumber(in)) field = *v;
    };
    switch (row) {
        case rName: {
            // The catalogue keeps a name of at most 100 Latin-1 characters; the name shown is
            // the name kept, and one the file cannot hold is refused.
            const QString refusal = ShortStringRefusal(in, DataFiles::NewItems);
            if (refusal.isEmpty())
                item_.Name = in.left(TNewItem::kNameChars);
            else
                platform_.messages->error(refusal);
            break;
        }
        case rType:
            item_.ItemType = ParseItemType(in);
            break;
        case rVolume:
            if (const std::optional<double> v = DecimalNumber(in)) item_.Volume = *v;
            break;
        case rRace:
            item_.Race = ParseRace(in);
            break;
        case rBuildTime:
            whole(item_.BuildTime);
            break;
        case rInventionTime:
            whole(item_.InventionTime);
            break;
        case rInventionType:
            item_.InventionType = ParseInventionType(in);
            // Ship products take waste on their components and trade goods.
            if (item_.InventionType == ivShip)
                for (const auto& y : item_.Yields)
                    if (y->Item) y->Item->SetComponentWaste(true);
            break;
        case rInventionRace:
            item_.InventionRace = ParseRace(in);
            break;
        case rCopyTime:
            whole(item_.CopyTime);
            break;
        case rProductionLimit:
            whole(item_.ProductionLimit);
            break;
        case rBaseChance:
            if (const std::optional<double> v = DecimalNumber(in)) item_.BaseChance = *v;
            break;
        case rPortionSize:
            whole(item_.PortionSize);
            break;
        default:
            break;
    }
    // Redraws even after a refused answer, keeping the labels in step with the item.
    ShowItemData();
}

void TfrmEditItem::btnAddClick() {
    // When RowItem gives no item for the current row, nothing happens.
    TNewItem* chosen = RowItem(ListView2_->currentItem());
    if (!chosen) return;
    // In the yields view the activity is acNone, so the add dialog words the link as a result of
    // inventing the edited item.
    TfrmAddLinkedItem dialog(ViewActivity(), *chosen, item_, this);
    // RunModal shows the dialog; the relation is taken only when the dialog was accepted and holds
    // one, and is then moved into the item.
    if (RunModal(dialog) == QDialog::Accepted && dialog.Relation) {
        if (view_ == TLinkedView::Yields) {
            item_.AddYield(std::move(dialog.Relation));
        } else {
            item_.AddRequirement(std::move(dialog.Relation));
            // Only requirement views have a counter here; the yield count is read from the item.
            ++*ViewCount();
        }
    }
    // Redrawn after a cancel as well, at the cost of a refill.
    ShowLinkedCounts();
    ShowLinkedItems();
}

void TfrmEditItem::btnRemoveClick() {
    QTreeWidgetItem* row = ListView1_->currentItem();
    TNewItem* linked = RowItem(row);
    if (!row || !linked) return;
    if (view_ == TLinkedView::Yields) {
        // Matched by the linked item's TypeID, and for requirements also by the current activity;
        // the view's counter then drops by one.
        item_.RemoveYield(linked->TypeID);
    } else {
        item_.RemoveRequirement(linked->TypeID, ViewActivity());
        --*ViewCount();
    }
    ShowLinkedCounts();
    ShowLinkedItems();
}
