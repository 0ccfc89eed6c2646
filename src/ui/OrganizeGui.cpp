#include "ui/OrganizeGui.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidgetItem>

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
#include "ui_OrganizeGui.h"

namespace {
constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 350;

// A node of the tree with the object it shows.
class TOrganizeNode : public QTreeWidgetItem {
public:
    TOrganizeNode(const QString& name, const TfrmOrganize::TNodeObject& object)
        : QTreeWidgetItem(QStringList{name}), Object(object) {}
    TfrmOrganize::TNodeObject Object;
};

// An entry of "Unassigned Items" with its item.
class TUnassignedEntry : public QListWidgetItem {
public:
    explicit TUnassignedEntry(TNewItem* item) : QListWidgetItem(item->Name), Item(item) {}
    TNewItem* Item;
};

const TOrganizeNode* NodeOf(const QTreeWidgetItem* item) {
    return dynamic_cast<const TOrganizeNode*>(item);
}

bool ShowsItem(const QTreeWidgetItem* item) {
    const TOrganizeNode* node = NodeOf(item);
    return !node || std::holds_alternative<TNewItem*>(node->Object);
}

QTreeWidgetItem* FindIn(QTreeWidgetItem* parent, const TfrmOrganize::TNodeObject& object) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (const TOrganizeNode* node = NodeOf(child); node && node->Object == object) return child;
        if (QTreeWidgetItem* found = FindIn(child, object)) return found;
    }
    return nullptr;
}

QString Quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The text after the first underscore of a menu entry's name: the node's ID.
std::int32_t IdOfEntry(const QObject* entry) {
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
      platform_(platform) {
    ui->setupUi(this);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("TreeViewPopup"));
    ui->TreeView->viewport()->installEventFilter(this);

    connect(ui->btnCategory, &QPushButton::clicked, this, &TfrmOrganize::btnCategoryClick);
    connect(ui->btnHelp, &QPushButton::clicked, this, &TfrmOrganize::btnHelpClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmOrganize::btnCloseClick);
    connect(ui->TreeView, &QTreeWidget::customContextMenuRequested, this,
            &TfrmOrganize::TreeViewContextPopup);
    // Before the main window hears of the close, so that it reloads what was written.
    connect(this, &QDialog::finished, this, &TfrmOrganize::SaveTree);

    FillTree();
}

TfrmOrganize::~TfrmOrganize() {
    if (!saved_) SaveTree();
    DisconnectChildren(this);
}

void TfrmOrganize::SaveTree() {
    saved_ = true;
    core_.SaveOrganisation();
    filter_.SaveFilter(core_, core_.Msg());
}

// --- filling -------------------------------------------------------------------------

QTreeWidgetItem* TfrmOrganize::AddNode(QTreeWidgetItem* parent, const QString& name,
                                       const TNodeObject& object) {
    auto* node = new TOrganizeNode(name, object);
    if (parent)
        parent->addChild(node);
    else
        ui->TreeView->addTopLevelItem(node);
    return node;
}

void TfrmOrganize::FillTree() {
    ui->TreeView->clear();
    for (int c = 0; c < core_.CategoryCount(); ++c) {
        TCategory* category = core_.GetCategory(c);
        QTreeWidgetItem* categoryNode = AddNode(nullptr, category->GetName(), category);
        for (int s = 0; s < category->SubcategoryCount(); ++s) {
            TSubcategory* subcategory = category->GetSubcategory(s);
            QTreeWidgetItem* subNode = AddNode(categoryNode, subcategory->GetName(), subcategory);
            for (int g = 0; g < subcategory->GroupCount(); ++g) {
                TGroup* group = subcategory->GetGroup(g);
                AddNode(subNode, group->GetName(), group);
            }
        }
    }
    ui->lstUnassigned->clear();
    for (int i = 0; i < core_.T1ItemCount(); ++i) {
        TNewItem* item = core_.GetT1Item(i);
        // The node that shows the item's own place: two siblings may share a name.
        TNodeObject place;
        if (item->Group)
            place = item->Group;
        else if (item->Subcategory)
            place = item->Subcategory;
        else if (item->Category)
            place = item->Category;
        else {
            ui->lstUnassigned->addItem(new TUnassignedEntry(item));
            continue;
        }
        if (QTreeWidgetItem* parent = FindNode(place)) AddNode(parent, item->Name, item);
    }
}

void TfrmOrganize::FillUnassigned() {
    ui->lstUnassigned->clear();
    for (TNewItem* item : UnassignedItems(core_))
        ui->lstUnassigned->addItem(new TUnassignedEntry(item));
}

QTreeWidgetItem* TfrmOrganize::FindNode(const TNodeObject& object) const {
    return FindIn(ui->TreeView->invisibleRootItem(), object);
}

// --- dragging ------------------------------------------------------------------------

bool TfrmOrganize::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui->TreeView->viewport()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const bool fromList = drag->mimeData()->hasFormat(
                                      QStringLiteral("application/x-qabstractitemmodeldatalist")) &&
                                  ui->lstUnassigned->currentItem();
            // Entering is always allowed so that moving over the tree is reported.
            if (fromList &&
                (event->type() == QEvent::DragEnter || AcceptsDrop(drag->position().toPoint())))
                drag->acceptProposedAction();
            else
                drag->ignore();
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
    const QTreeWidgetItem* target = ui->TreeView->itemAt(position);
    return target && !ShowsItem(target);
}

bool TfrmOrganize::TreeViewDragDrop(const QPoint& position) {
    QTreeWidgetItem* target = ui->TreeView->itemAt(position);
    if (target) ui->TreeView->setCurrentItem(target);
    auto* entry = dynamic_cast<TUnassignedEntry*>(ui->lstUnassigned->currentItem());
    if (!entry || !target || ShowsItem(target)) return false;
    TNewItem* item = entry->Item;
    delete entry;
    AddNode(target, item->Name, item);
    target->setExpanded(true);
    const TNodeObject& object = NodeOf(target)->Object;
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
    if (QTreeWidgetItem* under = ui->TreeView->itemAt(position))
        ui->TreeView->setCurrentItem(under);
    BuildPopup();
    if (!popup_->isEmpty()) popup_->popup(ui->TreeView->viewport()->mapToGlobal(position));
}

void TfrmOrganize::BuildPopup() {
    popup_->clear();
    const TOrganizeNode* node = NodeOf(ui->TreeView->currentItem());
    if (!node || !ui->TreeView->currentItem()->isSelected()) return;
    auto add = [this](const QString& caption, const QString& name, void (TfrmOrganize::*slot)()) {
        QAction* action = popup_->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    const QString remove = QStringLiteral("Delete");
    if (auto* c = std::get_if<TCategory*>(&node->Object)) {
        const QString id = QString::number((*c)->ID);
        add(remove, QStringLiteral("piDelete_Category_") + id, &TfrmOrganize::piDeleteClick);
        add(QStringLiteral("Add subcategory"), QStringLiteral("piAddSubcategory_") + id,
            &TfrmOrganize::piAddSubcategoryClick);
    } else if (auto* s = std::get_if<TSubcategory*>(&node->Object)) {
        const QString id = QString::number((*s)->ID);
        add(remove, QStringLiteral("piDelete_Subcategory_") + id, &TfrmOrganize::piDeleteClick);
        add(QStringLiteral("Add group"), QStringLiteral("piAddgroup_") + id,
            &TfrmOrganize::piAddgroupClick);
    } else if (auto* g = std::get_if<TGroup*>(&node->Object)) {
        add(remove, QStringLiteral("piDelete_Group_") + QString::number((*g)->ID),
            &TfrmOrganize::piDeleteClick);
    } else if (auto* i = std::get_if<TNewItem*>(&node->Object)) {
        add(QStringLiteral("Deassign"),
            QStringLiteral("piDelete_Item_") + QString::number((*i)->TypeID),
            &TfrmOrganize::piDeleteClick);
    }
}

void TfrmOrganize::piDeleteClick() {
    const QString name = sender() ? sender()->objectName() : QString();
    const QString kind = name.section(QLatin1Char('_'), 1, 1);
    QTreeWidgetItem* selected = ui->TreeView->currentItem();
    const TOrganizeNode* node = NodeOf(selected);
    if (!node) return;
    Messages& messages = core_.Msg();
    auto confirmed = [&messages](const QString& question) {
        return messages.show(MessageKind::Warning, question,
                             {MessageButton::Yes, MessageButton::No},
                             MessageButton::Yes) == MessageButton::Yes;
    };
    if (kind == QLatin1String("Item")) {
        TNewItem* item = std::get<TNewItem*>(node->Object);
        DeassignItem(*item);
        delete selected;
        ui->lstUnassigned->addItem(new TUnassignedEntry(item));
        return;
    }
    if (kind == QLatin1String("Category")) {
        TCategory* category = std::get<TCategory*>(node->Object);
        if (!confirmed(QStringLiteral("Are you sure you want to delete the category ") +
                       Quoted(category->Name) +
                       QStringLiteral(" and all related subcategories and groups?")))
            return;
        delete selected;
        DeleteCategory(core_, filter_, category);
    } else if (kind == QLatin1String("Subcategory")) {
        TSubcategory* subcategory = std::get<TSubcategory*>(node->Object);
        if (!confirmed(QStringLiteral("Are you sure you want to delete the subcategory ") +
                       Quoted(subcategory->Name) + QStringLiteral(" and all related groups?")))
            return;
        delete selected;
        DeleteSubcategory(core_, filter_, subcategory);
    } else if (kind == QLatin1String("Group")) {
        TGroup* group = std::get<TGroup*>(node->Object);
        if (!confirmed(QStringLiteral("Are you sure you want to delete the group ") +
                       Quoted(group->Name) + QStringLiteral("?")))
            return;
        delete selected;
        DeleteGroup(core_, filter_, group);
    } else {
        return;
    }
    FillUnassigned();
}

// --- adding --------------------------------------------------------------------------

// The name typed into the prompt. One the tree's file cannot hold is refused with a
// message and asked for again, as typed, so that it can be mended.
std::optional<QString> TfrmOrganize::AskName(const QString& caption, const QString& prompt,
                                             const TDataFile& file) const {
    QString typed;
    for (;;) {
        const std::optional<QString> answer = platform_.prompt->input(caption, prompt, typed);
        if (!answer || answer->isEmpty()) return std::nullopt;
        // Names are kept to their first 50 characters; the duplicate rule sees the kept name.
        const QString name = answer->left(kNodeNameLength);
        const QString refusal = ShortStringRefusal(name, file);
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
    if (FindCategoryNamed(core_, *name)) {
        core_.Msg().error(DuplicateNodeMessage(*name));
        return;
    }
    TCategory* category = core_.AddCategory(*name);
    AddNode(nullptr, category->GetName(), category);
}

void TfrmOrganize::piAddSubcategoryClick() {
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
    if (QTreeWidgetItem* parent = FindNode(category)) {
        AddNode(parent, subcategory->GetName(), subcategory);
        parent->setExpanded(true);
    }
}

void TfrmOrganize::piAddgroupClick() {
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
    if (QTreeWidgetItem* parent = FindNode(subcategory)) {
        AddNode(parent, group->GetName(), group);
        parent->setExpanded(true);
    }
}

// --- buttons -------------------------------------------------------------------------

void TfrmOrganize::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::Organize);
}

void TfrmOrganize::btnCloseClick() {
    close();
}
