/*
 * Runs the organisation dialog. One tree model shows the core's categories, subcategories, groups
 * and placed items, and a list model holds the items placed nowhere. A filter on the tree's
 * viewport handles drags from the list: a drop moves the row into the tree and places the item in
 * the core. The context menu is rebuilt for the selected node on each right-click, and its actions
 * encode the node's kind and ID in their object names, which the slots parse through sender().
 * Edits reach the core at once, and SaveTree writes them a single time, on finished or in the
 * destructor, as saved_ records.
 */
#include "ui/OrganizeWindow.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

#include "catalogue/CatalogueItem.h"
#include "catalogue/ItemCategory.h"
#include "catalogue/RecordFile.h"
#include "core/ItemFilter.h"
#include "core/Organisation.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "ui/AboutDialog.h"
#include "ui/ChildSignals.h"
#include "ui/UnassignedItemsModel.h"
#include "ui_OrganizeWindow.h"

namespace {
constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 350;

QString Quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The text after the first underscore of a menu entry's name: the node's ID.
std::int32_t IdOfEntry(const QObject* entry) {
    const QString name = entry ? entry->objectName() : QString();
    // Example: for "piAddSubcategory_12" the first underscore is at 16, so mid(17) is "12" and the
    // ID is 12. A null entry, no underscore, or text that is not a number yields 0, since toInt
    // gives 0 on failure.
    return name.mid(name.indexOf(QLatin1Char('_')) + 1).toInt();
}
}  // namespace

OrganizeWindow::OrganizeWindow(Vexilon& core, ItemFilter& filter, const Platform& platform,
                               QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::OrganizeWindow>()),
      core_(core),
      filter_(filter),
      platform_(platform),
      tree_(new OrganisationTreeModel(this)),
      unassigned_(new UnassignedItemsModel(this)) {
    // setupUi must run first, because it creates the views that receive the models.
    ui->setupUi(this);
    ui->TreeView->setModel(tree_);
    ui->lstUnassigned->setModel(unassigned_);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("TreeViewPopup"));
    // Drag and drop events go to the tree's viewport, not the view itself, so that is where the
    // filter listens.
    ui->TreeView->viewport()->installEventFilter(this);

    connect(ui->btnCategory, &QPushButton::clicked, this, &OrganizeWindow::addCategory);
    connect(ui->btnHelp, &QPushButton::clicked, this, &OrganizeWindow::showHelp);
    connect(ui->btnClose, &QPushButton::clicked, this, &OrganizeWindow::closeWindow);
    connect(ui->TreeView, &QTreeView::customContextMenuRequested, this,
            &OrganizeWindow::showContextMenu);
    // Before the main window hears of the close, so that it reloads what was written.
    connect(this, &QDialog::finished, this, &OrganizeWindow::SaveTree);

    FillTree();
}

OrganizeWindow::~OrganizeWindow() {
    // This handles destruction without a finished signal. The flag prevents a second write after
    // closing has saved.
    if (!saved_) SaveTree();
    DisconnectChildren(this);
}

void OrganizeWindow::SaveTree() {
    // The flag is set before writing so the destructor skips its own save. The organisation file
    // is written first, then the filter.
    saved_ = true;
    core_.SaveOrganisation();
    filter_.SaveFilter(core_, core_.Msg());
}

// --- filling -------------------------------------------------------------------------

void OrganizeWindow::FillTree() {
    tree_->Fill(core_);
    FillUnassigned();
}

void OrganizeWindow::FillUnassigned() {
    unassigned_->SetRows(UnassignedItems(core_));
}

QModelIndex OrganizeWindow::FindNode(const OrganisationTreeModel::NodeObject& object) const {
    return tree_->IndexOf(object);
}

// --- dragging ------------------------------------------------------------------------

bool OrganizeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui->TreeView->viewport()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // Only drags in Qt's item-view row format count, and only while the unassigned list
            // has a current row, which stands for the dragged item.
            const bool fromList = drag->mimeData()->hasFormat(
                                      QStringLiteral("application/x-qabstractitemmodeldatalist")) &&
                                  ui->lstUnassigned->currentIndex().isValid();
            // Entering is always allowed so that moving over the tree is reported.
            if (fromList &&
                (event->type() == QEvent::DragEnter || AcceptsDrop(drag->position().toPoint())))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Consuming the event keeps the tree view's built-in drag handling from running.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (dropItemAt(drop->position().toPoint()))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
        default:
            return QDialog::eventFilter(watched, event);
    }
}

bool OrganizeWindow::AcceptsDrop(const QPoint& position) const {
    const OrganisationTreeModel::NodeObject* target =
        tree_->ObjectAt(ui->TreeView->indexAt(position));
    // No node under the point means no object, and an item node is refused. Only category,
    // subcategory and group nodes take a drop.
    return target && !std::holds_alternative<CatalogueItem*>(*target);
}

bool OrganizeWindow::dropItemAt(const QPoint& position) {
    const QModelIndex target = ui->TreeView->indexAt(position);
    // Selecting the target happens before the checks, so a refused drop still moves the current
    // node.
    if (target.isValid()) ui->TreeView->setCurrentIndex(target);
    const int entry = ui->lstUnassigned->currentIndex().row();
    CatalogueItem* item = unassigned_->ItemAt(entry);
    if (!item || !AcceptsDrop(position)) return false;
    // Order: the list loses its row, the tree appends the node under the target and opens it, and
    // only then is the item placed in the core.
    unassigned_->RemoveRowAt(entry);
    tree_->AddNode(target, item);
    ui->TreeView->expand(target);
    // The target index has not moved, since only a child was appended. Item nodes were excluded by
    // AcceptsDrop, so exactly one branch below runs.
    const OrganisationTreeModel::NodeObject& object = *tree_->ObjectAt(target);
    if (auto* c = std::get_if<ItemCategory*>(&object))
        PlaceItem(*item, PlaceAt(*c));
    else if (auto* s = std::get_if<ItemSubcategory*>(&object))
        PlaceItem(*item, PlaceAt(*s));
    else if (auto* g = std::get_if<ItemGroup*>(&object))
        PlaceItem(*item, PlaceAt(*g));
    return true;
}

// --- the context menu ----------------------------------------------------------------

void OrganizeWindow::showContextMenu(const QPoint& position) {
    // Right-clicking a node makes it current so the menu applies to it. Clicking empty space
    // leaves the current node unchanged.
    if (const QModelIndex under = ui->TreeView->indexAt(position); under.isValid())
        ui->TreeView->setCurrentIndex(under);
    buildContextMenu();
    // Nothing pops up when the menu was left empty.
    if (!popup_->isEmpty()) popup_->popup(ui->TreeView->viewport()->mapToGlobal(position));
}

void OrganizeWindow::buildContextMenu() {
    // clear() deletes the previous actions the menu created, and with them their connections.
    popup_->clear();
    const QModelIndex current = ui->TreeView->currentIndex();
    const OrganisationTreeModel::NodeObject* node = tree_->ObjectAt(current);
    // Without a selected current node the menu stays empty.
    if (!node || !ui->TreeView->selectionModel()->isSelected(current)) return;
    auto add = [this](const QString& caption, const QString& name, void (OrganizeWindow::*slot)()) {
        QAction* action = popup_->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    // Names take the form piDelete_<kind>_<ID> or piAdd<node>_<ID>. deleteNode reads the kind as
    // the second section, and the add slots read the ID after the first underscore.
    const QString remove = QStringLiteral("Delete");
    if (auto* c = std::get_if<ItemCategory*>(node)) {
        const QString id = QString::number((*c)->ID);
        add(remove, QStringLiteral("piDelete_Category_") + id, &OrganizeWindow::deleteNode);
        add(QStringLiteral("Add subcategory"), QStringLiteral("piAddSubcategory_") + id,
            &OrganizeWindow::addSubcategory);
    } else if (auto* s = std::get_if<ItemSubcategory*>(node)) {
        const QString id = QString::number((*s)->ID);
        add(remove, QStringLiteral("piDelete_Subcategory_") + id, &OrganizeWindow::deleteNode);
        add(QStringLiteral("Add group"), QStringLiteral("piAddgroup_") + id,
            &OrganizeWindow::addGroup);
    } else if (auto* g = std::get_if<ItemGroup*>(node)) {
        add(remove, QStringLiteral("piDelete_Group_") + QString::number((*g)->ID),
            &OrganizeWindow::deleteNode);
    } else if (auto* i = std::get_if<CatalogueItem*>(node)) {
        add(QStringLiteral("Deassign"),
            QStringLiteral("piDelete_Item_") + QString::number((*i)->TypeID),
            &OrganizeWindow::deleteNode);
    }
}

void OrganizeWindow::deleteNode() {
    const QString name = sender() ? sender()->objectName() : QString();
    // Example: "piDelete_Group_5" gives the kind "Group".
    const QString kind = name.section(QLatin1Char('_'), 1, 1);
    // The persistent index tracks the node across the modal confirmation.
    const QPersistentModelIndex selected = ui->TreeView->currentIndex();
    const OrganisationTreeModel::NodeObject* node = tree_->ObjectAt(selected);
    if (!node) return;
    Messages& messages = core_.Msg();
    auto confirmed = [&messages](const QString& question) {
        return messages.show(MessageKind::Warning, question,
                             {MessageButton::Yes, MessageButton::No},
                             MessageButton::Yes) == MessageButton::Yes;
    };
    // No confirmation here: the item is taken from its place in the core, its node is removed, and
    // it joins the end of the unassigned list.
    if (kind == QLatin1String("Item")) {
        CatalogueItem* item = std::get<CatalogueItem*>(*node);
        DeassignItem(*item);
        tree_->RemoveNode(selected);
        unassigned_->InsertRowAt(unassigned_->rowCount(), item);
        return;
    }
    if (kind == QLatin1String("Category")) {
        ItemCategory* category = std::get<ItemCategory*>(*node);
        if (!confirmed(QStringLiteral("Are you sure you want to delete the category ") +
                       Quoted(category->Name) +
                       QStringLiteral(" and all related subcategories and groups?")))
            return;
        // The tree drops the node and its subtree before the core deletes the category, so no node
        // keeps pointing at it. The filter goes along because deleting may change it.
        tree_->RemoveNode(selected);
        DeleteCategory(core_, filter_, category);
    } else if (kind == QLatin1String("Subcategory")) {
        ItemSubcategory* subcategory = std::get<ItemSubcategory*>(*node);
        if (!confirmed(QStringLiteral("Are you sure you want to delete the subcategory ") +
                       Quoted(subcategory->Name) + QStringLiteral(" and all related groups?")))
            return;
        tree_->RemoveNode(selected);
        DeleteSubcategory(core_, filter_, subcategory);
    } else if (kind == QLatin1String("Group")) {
        ItemGroup* group = std::get<ItemGroup*>(*node);
        if (!confirmed(QStringLiteral("Are you sure you want to delete the group ") +
                       Quoted(group->Name) + QStringLiteral("?")))
            return;
        tree_->RemoveNode(selected);
        DeleteGroup(core_, filter_, group);
    } else {
        return;
    }
    // The list is refilled from the core, because items under the removed node may now have no
    // place.
    FillUnassigned();
}

// --- adding --------------------------------------------------------------------------

// The name typed into the prompt. One the tree's file cannot hold is refused with a
// message and asked for again, as typed, so that it can be mended.
std::optional<QString> OrganizeWindow::AskName(const QString& caption, const QString& prompt,
                                               const DataFile& file) const {
    QString typed;
    // Repeats until a name passes or the prompt is cancelled. typed feeds the refused answer back
    // as the prompt's initial text.
    for (;;) {
        const std::optional<QString> answer = platform_.prompt->input(caption, prompt, typed);
        if (!answer || answer->isEmpty()) return std::nullopt;
        // Names are kept to their first 50 characters; the duplicate rule sees the kept name.
        const QString name = answer->left(kNodeNameLength);
        const QString refusal = ShortStringRefusal(name, file);
        // No refusal text means the name fits the file.
        if (refusal.isEmpty()) return name;
        core_.Msg().error(refusal);
        typed = *answer;
    }
}

void OrganizeWindow::addCategory() {
    const std::optional<QString> name =
        AskName(QStringLiteral("Vexilon - Add category"),
                QStringLiteral("Enter a name for the new category"), DataFiles::Categories);
    if (!name) return;
    // The core is checked for the kept name. A duplicate is reported and nothing is created.
    if (FindCategoryNamed(core_, *name)) {
        core_.Msg().error(DuplicateNodeMessage(*name));
        return;
    }
    // The new category's node goes last among the top-level nodes.
    tree_->AddNode(QModelIndex(), core_.AddCategory(*name));
}

void OrganizeWindow::addSubcategory() {
    // The target category is taken from the ID in the menu entry's name. An unknown ID stops here.
    ItemCategory* category = core_.FindCategory(IdOfEntry(sender()));
    if (!category) return;
    const std::optional<QString> name =
        AskName(QStringLiteral("Vexilon - Add subcategory"),
                QStringLiteral("Enter a name for the new subcategory"), DataFiles::Subcategories);
    if (!name) return;
    if (FindSubcategoryNamed(category, *name)) {
        core_.Msg().error(DuplicateNodeMessage(*name));
        return;
    }
    ItemSubcategory* subcategory = core_.AddSubcategory(*name, category);
    // The parent's node is found by a depth-first search for the object. If none is found, the new
    // subcategory stays in the core only until the tree is filled again.
    if (const QModelIndex parent = FindNode(category); parent.isValid()) {
        tree_->AddNode(parent, subcategory);
        ui->TreeView->expand(parent);
    }
}

void OrganizeWindow::addGroup() {
    // The target subcategory is taken from the ID in the menu entry's name. An unknown ID stops
    // here.
    ItemSubcategory* subcategory = core_.FindSubcategory(IdOfEntry(sender()));
    if (!subcategory) return;
    const std::optional<QString> name =
        AskName(QStringLiteral("Vexilon - Add group"),
                QStringLiteral("Enter a name for the new group"), DataFiles::Groups);
    if (!name) return;
    if (FindGroupNamed(subcategory, *name)) {
        core_.Msg().error(DuplicateNodeMessage(*name));
        return;
    }
    ItemGroup* group = core_.AddGroup(*name, subcategory);
    // Without a node for the subcategory, the group is added to the core but not to the tree.
    if (const QModelIndex parent = FindNode(subcategory); parent.isValid()) {
        tree_->AddNode(parent, group);
        ui->TreeView->expand(parent);
    }
}

// --- buttons -------------------------------------------------------------------------

void OrganizeWindow::showHelp() {
    OpenHelpPage(platform_, HelpPage::Organize);
}

void OrganizeWindow::closeWindow() {
    // Closing a visible dialog goes through reject and emits finished, which triggers SaveTree.
    close();
}
