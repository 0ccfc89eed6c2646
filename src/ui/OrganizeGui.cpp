/*
 * Runs the organisation dialog over the core. An OrganisationTreeModel shows categories,
 * subcategories, groups and placed items, and an UnassignedItemsModel lists the unplaced items. An
 * event filter on the tree's viewport handles dragging a list row onto a node: the row moves into
 * the tree and the item is placed in the core. The right-click menu is rebuilt for the selected
 * node each time, and its actions carry the node's kind and ID in their object names, which the
 * slots read back through sender(). SaveTree writes the result once, on finished or else in the
 * destructor, guarded by saved_.
 */
#include "ui/OrganizeGui.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

#include "catalogue/Category.h"
#include "catalogue/Items.h"
#include "catalogue/RecordFile.h"
#include "core/Filter.h"
#include "core/Organisation.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "ui/ChildSignals.h"
#include "ui/HelpGui.h"
#include "ui/UnassignedItemsModel.h"
#include "ui_OrganizeGui.h"

namespace {
constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 350;

QString Quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The text after the first underscore of a menu entry's name: the node's ID.
std::int32_t IdOfEntry(const QObject* entry) {
    // Example: "piAddgroup_7" has its first underscore at 10, so mid(11) is "7" and the ID is 7. A
    // null sender, a name with no underscore, or a non-numeric rest gives 0, because toInt returns
    // 0 on failure.
    const QString name = entry ? entry->objectName() : QString();
    return name.mid(name.indexOf(QLatin1Char('_')) + 1).toInt();
}
}  // namespace

TfrmOrganize::TfrmOrganize(TVexilon& core, TItemFilter& filter, const Platform& platform,
                           QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmOrganize>()),
      core_(core),
      filter_(filter),
      platform_(platform),
      tree_(new OrganisationTreeModel(this)),
      unassigned_(new UnassignedItemsModel(this)) {
    // The views get their models only after setupUi has created them.
    ui->setupUi(this);
    ui->TreeView->setModel(tree_);
    ui->lstUnassigned->setModel(unassigned_);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("TreeViewPopup"));
    // Drag and drop events arrive at the tree's viewport rather than at the view, so the filter is
    // installed there.
    ui->TreeView->viewport()->installEventFilter(this);

    connect(ui->btnCategory, &QPushButton::clicked, this, &TfrmOrganize::btnCategoryClick);
    connect(ui->btnHelp, &QPushButton::clicked, this, &TfrmOrganize::btnHelpClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmOrganize::btnCloseClick);
    connect(ui->TreeView, &QTreeView::customContextMenuRequested, this,
            &TfrmOrganize::TreeViewContextPopup);
    // Before the main window hears of the close, so that it reloads what was written.
    connect(this, &QDialog::finished, this, &TfrmOrganize::SaveTree);

    FillTree();
}

TfrmOrganize::~TfrmOrganize() {
    // This covers a dialog destroyed without emitting finished. saved_ stops a write from
    // happening twice when closing has already saved.
    if (!saved_) SaveTree();
    DisconnectChildren(this);
}

void TfrmOrganize::SaveTree() {
    // saved_ is set first so the destructor does not repeat this. The organisation is written
    // before the filter.
    saved_ = true;
    core_.SaveOrganisation();
    filter_.SaveFilter(core_, core_.Msg());
}

// --- filling -------------------------------------------------------------------------

void TfrmOrganize::FillTree() {
    tree_->Fill(core_);
    FillUnassigned();
}

void TfrmOrganize::FillUnassigned() {
    unassigned_->SetRows(UnassignedItems(core_));
}

QModelIndex TfrmOrganize::FindNode(const TNodeObject& object) const {
    return tree_->IndexOf(object);
}

// --- dragging ------------------------------------------------------------------------

bool TfrmOrganize::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui->TreeView->viewport()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // A drag counts only when it carries Qt's item-view row format and the unassigned list
            // has a current row, which is taken as the dragged item.
            const bool fromList = drag->mimeData()->hasFormat(
                                      QStringLiteral("application/x-qabstractitemmodeldatalist")) &&
                                  ui->lstUnassigned->currentIndex().isValid();
            // Entering is always allowed so that moving over the tree is reported.
            if (fromList &&
                (event->type() == QEvent::DragEnter || AcceptsDrop(drag->position().toPoint())))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Returning true consumes the event, so the tree view's own drag handling does not
            // run.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (TreeViewDragDrop(drop->position().toPoint()))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
        default:
            return QDialog::eventFilter(watched, event);
    }
}

bool TfrmOrganize::AcceptsDrop(const QPoint& position) const {
    // An empty spot gives an invalid index and so no object. Item nodes refuse, so an item can
    // land only on a category, subcategory or group.
    const TNodeObject* target = tree_->ObjectAt(ui->TreeView->indexAt(position));
    return target && !std::holds_alternative<TNewItem*>(*target);
}

bool TfrmOrganize::TreeViewDragDrop(const QPoint& position) {
    const QModelIndex target = ui->TreeView->indexAt(position);
    // The target becomes the tree's current node before the checks, even when the drop is then
    // refused.
    if (target.isValid()) ui->TreeView->setCurrentIndex(target);
    const int entry = ui->lstUnassigned->currentIndex().row();
    TNewItem* item = unassigned_->ItemAt(entry);
    if (!item || !AcceptsDrop(position)) return false;
    // The list row goes first, then the tree gains the node last under the target and opens the
    // target. The item is placed in the core last.
    unassigned_->RemoveRowAt(entry);
    tree_->AddNode(target, item);
    ui->TreeView->expand(target);
    // The target index is still good here, because appending a child does not move it. AcceptsDrop
    // ruled out item nodes, so one of the three branches below applies.
    const TNodeObject& object = *tree_->ObjectAt(target);
    if (auto* c = std::get_if<TCategory*>(&object))
        PlaceItem(*item, PlaceAt(*c));
    else if (auto* s = std::get_if<TSubcategory*>(&object))
        PlaceItem(*item, PlaceAt(*s));
    else if (auto* g = std::get_if<TGroup*>(&object))
        PlaceItem(*item, PlaceAt(*g));
    return true;
}

// --- the context menu ----------------------------------------------------------------

void TfrmOrganize::TreeViewContextPopup(const QPoint& position) {
    // A right-click on a node makes it current so the menu acts on it. On empty space the previous
    // current node stays.
    if (const QModelIndex under = ui->TreeView->indexAt(position); under.isValid())
        ui->TreeView->setCurrentIndex(under);
    BuildPopup();
    // An empty menu, left by BuildPopup for no selected node, is not shown.
    if (!popup_->isEmpty()) popup_->popup(ui->TreeView->viewport()->mapToGlobal(position));
}

void TfrmOrganize::BuildPopup() {
    // clear() also deletes the actions the menu made before, together with their connections.
    popup_->clear();
    const QModelIndex current = ui->TreeView->currentIndex();
    const TNodeObject* node = tree_->ObjectAt(current);
    // A current node that is not selected gets no menu.
    if (!node || !ui->TreeView->selectionModel()->isSelected(current)) return;
    auto add = [this](const QString& caption, const QString& name, void (TfrmOrganize::*slot)()) {
        QAction* action = popup_->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    // Entry names follow piDelete_<kind>_<ID> and piAdd<node>_<ID>. piDeleteClick reads the kind
    // from the second section; the add slots read the ID after the first underscore.
    const QString remove = QStringLiteral("Delete");
    if (auto* c = std::get_if<TCategory*>(node)) {
        const QString id = QString::number((*c)->ID);
        add(remove, QStringLiteral("piDelete_Category_") + id, &TfrmOrganize::piDeleteClick);
        add(QStringLiteral("Add subcategory"), QStringLiteral("piAddSubcategory_") + id,
            &TfrmOrganize::piAddSubcategoryClick);
    } else if (auto* s = std::get_if<TSubcategory*>(node)) {
        const QString id = QString::number((*s)->ID);
        add(remove, QStringLiteral("piDelete_Subcategory_") + id, &TfrmOrganize::piDeleteClick);
        add(QStringLiteral("Add group"), QStringLiteral("piAddgroup_") + id,
            &TfrmOrganize::piAddgroupClick);
    } else if (auto* g = std::get_if<TGroup*>(node)) {
        add(remove, QStringLiteral("piDelete_Group_") + QString::number((*g)->ID),
            &TfrmOrganize::piDeleteClick);
    } else if (auto* i = std::get_if<TNewItem*>(node)) {
        add(QStringLiteral("Deassign"),
            QStringLiteral("piDelete_Item_") + QString::number((*i)->TypeID),
            &TfrmOrganize::piDeleteClick);
    }
}

void TfrmOrganize::piDeleteClick() {
    const QString name = sender() ? sender()->objectName() : QString();
    // Example: "piDelete_Subcategory_3" gives "Subcategory".
    const QString kind = name.section(QLatin1Char('_'), 1, 1);
    // A persistent index keeps following the node while the confirmation dialog runs.
    const QPersistentModelIndex selected = ui->TreeView->currentIndex();
    const TNodeObject* node = tree_->ObjectAt(selected);
    if (!node) return;
    Messages& messages = core_.Msg();
    auto confirmed = [&messages](const QString& question) {
        return messages.show(MessageKind::Warning, question,
                             {MessageButton::Yes, MessageButton::No},
                             MessageButton::Yes) == MessageButton::Yes;
    };
    // Deassigning asks nothing. The item leaves its place in the core, its node goes, and it is
    // appended at the end of the unassigned list.
    if (kind == QLatin1String("Item")) {
        TNewItem* item = std::get<TNewItem*>(*node);
        DeassignItem(*item);
        tree_->RemoveNode(selected);
        unassigned_->InsertRowAt(unassigned_->rowCount(), item);
        return;
    }
    if (kind == QLatin1String("Category")) {
        TCategory* category = std::get<TCategory*>(*node);
        if (!confirmed(QStringLiteral("Are you sure you want to delete the category ") +
                       Quoted(category->Name) +
                       QStringLiteral(" and all related subcategories and groups?")))
            return;
        // The node and everything under it leave the tree before the core deletes the category, so
        // no node is left showing it. The filter is passed along because the delete may touch it.
        tree_->RemoveNode(selected);
        DeleteCategory(core_, filter_, category);
    } else if (kind == QLatin1String("Subcategory")) {
        TSubcategory* subcategory = std::get<TSubcategory*>(*node);
        if (!confirmed(QStringLiteral("Are you sure you want to delete the subcategory ") +
                       Quoted(subcategory->Name) + QStringLiteral(" and all related groups?")))
            return;
        tree_->RemoveNode(selected);
        DeleteSubcategory(core_, filter_, subcategory);
    } else if (kind == QLatin1String("Group")) {
        TGroup* group = std::get<TGroup*>(*node);
        if (!confirmed(QStringLiteral("Are you sure you want to delete the group ") +
                       Quoted(group->Name) + QStringLiteral("?")))
            return;
        tree_->RemoveNode(selected);
        DeleteGroup(core_, filter_, group);
    } else {
        return;
    }
    // Rebuilt from the core, since items that sat under the deleted node may now be unplaced.
    FillUnassigned();
}

// --- adding --------------------------------------------------------------------------

// The name typed into the prompt. One the tree's file cannot hold is refused with a
// message and asked for again, as typed, so that it can be mended.
std::optional<QString> TfrmOrganize::AskName(const QString& caption, const QString& prompt,
                                             const TDataFile& file) const {
    QString typed;
    // Loops until a name is accepted or the prompt is cancelled. typed carries the last answer
    // back as the prompt's starting text.
    for (;;) {
        const std::optional<QString> answer = platform_.prompt->input(caption, prompt, typed);
        if (!answer || answer->isEmpty()) return std::nullopt;
        // Names are kept to their first 50 characters; the duplicate rule sees the kept name.
        const QString name = answer->left(kNodeNameLength);
        const QString refusal = ShortStringRefusal(name, file);
        // An empty refusal means the file can hold the name.
        if (refusal.isEmpty()) return name;
        core_.Msg().error(refusal);
        typed = *answer;
    }
}

void TfrmOrganize::btnCategoryClick() {
    const std::optional<QString> name =
        AskName(QStringLiteral("Vexilon - Add category"),
                QStringLiteral("Enter a name for the new category"), DataFiles::Categories);
    if (!name) return;
    // Duplicates are checked in the core by the kept name. A duplicate is reported and nothing is
    // added.
    if (FindCategoryNamed(core_, *name)) {
        core_.Msg().error(DuplicateNodeMessage(*name));
        return;
    }
    // The core creates the category, and the tree appends its node last at the top level.
    tree_->AddNode(QModelIndex(), core_.AddCategory(*name));
}

void TfrmOrganize::piAddSubcategoryClick() {
    // The category comes from the ID in the menu entry's name. An ID the core does not know does
    // nothing.
    TCategory* category = core_.FindCategory(IdOfEntry(sender()));
    if (!category) return;
    const std::optional<QString> name =
        AskName(QStringLiteral("Vexilon - Add subcategory"),
                QStringLiteral("Enter a name for the new subcategory"), DataFiles::Subcategories);
    if (!name) return;
    if (FindSubcategoryNamed(category, *name)) {
        core_.Msg().error(DuplicateNodeMessage(*name));
        return;
    }
    TSubcategory* subcategory = core_.AddSubcategory(*name, category);
    // The parent node is looked up by object. If no node shows it, the subcategory exists in the
    // core but appears only after the tree is filled again.
    if (const QModelIndex parent = FindNode(category); parent.isValid()) {
        tree_->AddNode(parent, subcategory);
        ui->TreeView->expand(parent);
    }
}

void TfrmOrganize::piAddgroupClick() {
    // The subcategory comes from the ID in the menu entry's name. An ID the core does not know
    // does nothing.
    TSubcategory* subcategory = core_.FindSubcategory(IdOfEntry(sender()));
    if (!subcategory) return;
    const std::optional<QString> name =
        AskName(QStringLiteral("Vexilon - Add group"),
                QStringLiteral("Enter a name for the new group"), DataFiles::Groups);
    if (!name) return;
    if (FindGroupNamed(subcategory, *name)) {
        core_.Msg().error(DuplicateNodeMessage(*name));
        return;
    }
    TGroup* group = core_.AddGroup(*name, subcategory);
    // When the subcategory has no node, the new group is kept in the core only, and the tree is
    // left as it is.
    if (const QModelIndex parent = FindNode(subcategory); parent.isValid()) {
        tree_->AddNode(parent, group);
        ui->TreeView->expand(parent);
    }
}

// --- buttons -------------------------------------------------------------------------

void TfrmOrganize::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::Organize);
}

void TfrmOrganize::btnCloseClick() {
    // close() on a shown dialog goes through reject, which emits finished and so saves the tree.
    close();
}
