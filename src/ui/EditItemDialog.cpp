/*
 * Edits one catalogue item in place from a designer-built form. The constructor gathers the twelve
 * value labels and four selector buttons, hooks up two list models and counts the item's copy,
 * invention and build requirements. It then shows the attributes, selects the build-requirements
 * view and fills the all-items list. A click on a value label is caught by the event filter and
 * becomes a prompt, whose parsed answer is written straight into the item before every label is
 * redrawn. view_ decides which entries the linked list shows and which hand-kept counter add and
 * remove adjust; the yield count comes from the item itself.
 */
#include "ui/EditItemDialog.h"

#include <QEvent>

#include "catalogue/PlainNumber.h"
#include "catalogue/RecordFile.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "ui/LinkedItemsModel.h"
#include "ui/PriceBox.h"
#include "ui_EditItemDialog.h"

namespace {

// Builds the tail of a prompt: a question mark, "Possible options are:" and then each option, each
// one preceded by "\n\r".
QString Options(const QStringList& options) {
    QString text = QStringLiteral("? Possible options are: ");
    for (const QString& o : options) text += QStringLiteral("\n\r") + o;
    return text;
}

const QStringList kRaceOptions = {"Amarr (or a)", "Caldari (or c)", "Gallente (or g)",
                                  "Minmatar (or m)", "None"};

// The attribute rows, top to bottom.
enum Row {
    // These values index both values_ and the prompts table in ChangeAttribute, so their order
    // must match the label order set up in the constructor; rCount, 12, sizes the prompts table.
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

// Captions in LinkedView order (Copy, Invention, Yields, Build), so one index picks the radio
// button, the enum value and the group box title; ShowLinkedCounts adds a count in brackets.
const char* const kSelector[] = {"Copy requirements", "Invention requirements", "Invention yields",
                                 "Build requirements"};

}  // namespace

EditItemDialog::EditItemDialog(Vexilon& core, const Platform& platform, CatalogueItem& item,
                               QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::EditItemDialog>()),
      core_(core),
      platform_(platform),
      item_(item) {
    ui->setupUi(this);
    // Listed in Row order, since ChangeAttribute turns a label's position in this list into the
    // attribute it edits.
    values_ = {ui->lblItemName,          ui->lblItemType,
               ui->lblItemVolume,        ui->lblItemRace,
               ui->lblItemBuildTime,     ui->lblItemInventionTime,
               ui->lblItemInventionType, ui->lblItemInventionRace,
               ui->lblItemCopyTime,      ui->lblItemProductionLimit,
               ui->lblItemBaseChance,    ui->lblItemPortionSize};
    // Labels emit no click signal, so the dialog filters their events and eventFilter turns a
    // mouse release into an edit.
    for (QLabel* value : values_) value->installEventFilter(this);
    selector_ = {ui->gbLinkedItemsSelector_0, ui->gbLinkedItemsSelector_1,
                 ui->gbLinkedItemsSelector_2, ui->gbLinkedItemsSelector_3};
    // Each lambda keeps its own index, which SelectView casts to LinkedView.
    for (int i = 0; i < 4; ++i)
        connect(selector_[i], &QRadioButton::clicked, this, [this, i] { SelectView(i); });
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Two models, both children of the dialog: linked_ holds the entries of the selected view,
    // all_ every catalogue item that passes the filter.
    linked_ = new LinkedItemsModel(false, this);
    ui->ListView1->setModel(linked_);
    connect(ui->btnRemove, &QPushButton::clicked, this, &EditItemDialog::removeLinkedItem);
    all_ = new LinkedItemsModel(true, this);
    ui->ListView2->setModel(all_);
    // A double click and the Add button do the same thing, both working on the current row of the
    // all-items list.
    connect(ui->ListView2, &QTreeView::doubleClicked, this, &EditItemDialog::addLinkedItem);
    connect(ui->edtFilter, &QLineEdit::textChanged, this, &EditItemDialog::ShowAllItems);
    connect(ui->btnAdd, &QPushButton::clicked, this, &EditItemDialog::addLinkedItem);

    // The three counters start from the item's requirements and later change only in addLinkedItem
    // and removeLinkedItem.
    for (const auto& r : item_.Requirements) {
        if (r->Activity == acCopying) ++copyCount_;
        if (r->Activity == acInvention) ++inventionCount_;
        if (r->Activity == acManufacturing) ++buildCount_;
    }
    ShowItemData();
    // setChecked does not emit clicked, so SelectView is called directly; index 3 is the build
    // view, the same as view_'s starting value.
    selector_[3]->setChecked(true);
    SelectView(3);
    ShowAllItems();
}

EditItemDialog::~EditItemDialog() = default;

// Redraws every attribute label and the selector counts from the item; ChangeAttribute calls it
// after each prompt, whether or not the answer was taken.
void EditItemDialog::ShowItemData() {
    const CatalogueItem& i = item_;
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
    // A production limit of 0 or less and a base chance of exactly 0 both show "n/a"; a chance of
    // 0.35 shows with two decimals in the locale's format.
    values_[rProductionLimit]->setText(i.ProductionLimit <= 0 ? QStringLiteral("n/a")
                                                              : QString::number(i.ProductionLimit));
    values_[rBaseChance]->setText(i.BaseChance == 0 ? QStringLiteral("n/a")
                                                    : LocaleFormat.toString(i.BaseChance, 'f', 2));
    values_[rPortionSize]->setText(QString::number(i.PortionSize));
    ShowLinkedCounts();
}

void EditItemDialog::ShowLinkedCounts() {
    // Same order as kSelector: with three build requirements the last button reads "Build
    // requirements (3)", with none just the bare caption.
    const int counts[] = {copyCount_, inventionCount_, item_.YieldCount(), buildCount_};
    for (int i = 0; i < 4; ++i)
        selector_[i]->setText(
            counts[i] > 0
                ? QStringLiteral("%1 (%2)").arg(QLatin1String(kSelector[i])).arg(counts[i])
                : QLatin1String(kSelector[i]));
}

// The yields view has no activity and gives acNone; addLinkedItem passes that on to the add dialog
// for a yield.
ActivityCode EditItemDialog::ViewActivity() const {
    switch (view_) {
        case LinkedView::Copy:
            return acCopying;
        case LinkedView::Invention:
            return acInvention;
        case LinkedView::Build:
            return acManufacturing;
        default:
            return acNone;
    }
}

// Null for the yields view, whose count lives in the item; callers dereference it only on their
// requirement branch.
int* EditItemDialog::ViewCount() {
    switch (view_) {
        case LinkedView::Copy:
            return &copyCount_;
        case LinkedView::Invention:
            return &inventionCount_;
        case LinkedView::Build:
            return &buildCount_;
        default:
            return nullptr;
    }
}

// index must be 0 to 3, as it both indexes kSelector and becomes the LinkedView.
void EditItemDialog::SelectView(int index) {
    view_ = static_cast<LinkedView>(index);
    ui->gbLinked->setTitle(QStringLiteral("Linked items - ") + QLatin1String(kSelector[index]));
    ShowLinkedItems();
}

// The model gets raw pointers into the item's own lists; add and remove call this again straight
// after they change those lists.
void EditItemDialog::ShowLinkedItems() {
    std::vector<const ItemAmount*> entries;
    if (view_ == LinkedView::Yields) {
        for (const auto& y : item_.Yields) entries.push_back(y.get());
    } else {
        for (const auto& r : item_.Requirements)
            if (r->Activity == ViewActivity()) entries.push_back(r.get());
    }
    linked_->SetEntries(std::move(entries));
}

// Walks every slot of the core, skipping empty ones; a non-empty filter keeps only names that
// contain it in any case, so "CAB" keeps "Cable".
void EditItemDialog::ShowAllItems() {
    const QString filter = ui->edtFilter->text();
    std::vector<CatalogueItem*> items;
    for (std::int32_t slot = 0; slot < core_.ItemSlotCount(); ++slot) {
        CatalogueItem* item = core_.ItemAtSlot(slot);
        if (!item || (!filter.isEmpty() && !item->Name.contains(filter, Qt::CaseInsensitive)))
            continue;
        items.push_back(item);
    }
    all_->SetItems(std::move(items));
}

// Returning true stops a release on a value label from going further; any other event or object
// goes on to the base filter.
bool EditItemDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* label = qobject_cast<QLabel*>(watched); label && values_.contains(label)) {
            ChangeAttribute(label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditItemDialog::ChangeAttribute(QLabel* label) {
    // The label came through eventFilter, so it is in values_ and row is a valid index into
    // prompts.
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
    // For the volume row of an item named Cable the text is "What should be the new volume for
    // Cable?"; rows with options end with the option list instead of a bare question mark.
    const QString text = QLatin1String(p.begins) + item_.Name +
                         (p.options.isEmpty() ? QStringLiteral("?") : Options(p.options));
    const std::optional<QString> answer =
        platform_.prompt->input(QStringLiteral("Vexilon"), text, QString());
    // A cancelled prompt leaves the item and the labels as they were.
    if (!answer) return;
    const QString& in = *answer;
    // An answer that does not parse as a whole number leaves the field unchanged; the decimal rows
    // below behave the same, while the type and race rows always store what their parser returns.
    auto whole = [&](std::int32_t& field) {
        if (const std::optional<int> v = WholeNumber(in)) field = *v;
    };
    switch (row) {
        case rName: {
            // The catalogue keeps a name of at most 100 Latin-1 characters; the name shown is
            // the name kept, and one the file cannot hold is refused.
            const QString refusal = ShortStringRefusal(in, DataFiles::NewItems);
            if (refusal.isEmpty())
                item_.Name = in.left(CatalogueItem::kNameChars);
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
    // Redraws even after a refused answer, so the labels always match the item.
    ShowItemData();
}

void EditItemDialog::addLinkedItem() {
    // When the model gives no item for the current row, nothing happens.
    CatalogueItem* chosen = all_->ItemAt(ui->ListView2->currentIndex().row());
    if (!chosen) return;
    AddLinkedItemDialog dialog(ViewActivity(), *chosen, item_, this);
    // The relation is used only when the dialog was accepted and actually holds one; it is then
    // moved into the item.
    if (RunModal(dialog) == QDialog::Accepted && dialog.Relation) {
        if (view_ == LinkedView::Yields) {
            item_.AddYield(std::move(dialog.Relation));
        } else {
            item_.AddRequirement(std::move(dialog.Relation));
            // Only requirement views have a counter here; the yield count is read from the item in
            // ShowLinkedCounts.
            ++*ViewCount();
        }
    }
    // Runs after a cancelled dialog too, which costs only a redraw.
    ShowLinkedCounts();
    ShowLinkedItems();
}

void EditItemDialog::removeLinkedItem() {
    CatalogueItem* linked = linked_->ItemAt(ui->ListView1->currentIndex().row());
    if (!linked) return;
    if (view_ == LinkedView::Yields) {
        // Entries are matched by the linked item's TypeID, and for requirements also by the
        // current view's activity.
        item_.RemoveYield(linked->TypeID);
    } else {
        item_.RemoveRequirement(linked->TypeID, ViewActivity());
        // The view's counter drops by one for each removal.
        --*ViewCount();
    }
    ShowLinkedCounts();
    ShowLinkedItems();
}
