#pragma once
// The organisation window: the tree of categories, subcategories and groups with the
// Tech 1 items placed in it, and the items placed nowhere, which are dragged onto a node
// to place them. Every change acts on the core at once; the tree files (and the main
// list's filter, which deletes may have touched) are written when the window closes.

#include <QDialog>
#include <QModelIndex>
#include <memory>
#include <optional>

#include "platform/Platform.h"
#include "ui/OrganisationTreeModel.h"

struct DataFile;
class ItemFilter;
class QMenu;
class UnassignedItemsModel;
class Vexilon;

namespace Ui {
class OrganizeWindow;
}

class OrganizeWindow : public QDialog {
    Q_OBJECT
public:
    // What a node of the tree shows.

    OrganizeWindow(Vexilon& core, ItemFilter& filter, const Platform& platform,
                   QWidget* parent = nullptr);
    // Writes the tree files unless closing did.
    ~OrganizeWindow() override;

    // The node that shows the object, none when no node does.
    QModelIndex FindNode(const OrganisationTreeModel::NodeObject& object) const;
    // The context menu as last built for the selected node.
    QMenu* TreeViewPopup() const { return popup_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void addCategory();
    void showHelp();
    void closeWindow();
    void showContextMenu(const QPoint& position);
    void deleteNode();
    void addSubcategory();
    void addGroup();

private:
    void FillTree();
    void FillUnassigned();
    void buildContextMenu();
    // Places the dragged item at the node under the point; false when nothing is there
    // that takes an item.
    bool dropItemAt(const QPoint& position);
    bool AcceptsDrop(const QPoint& position) const;
    // Asks for a new node's name; none on cancel or an empty name. A name the node's file
    // cannot hold is refused and asked for again.
    std::optional<QString> AskName(const QString& caption, const QString& prompt,
                                   const DataFile& file) const;
    void SaveTree();

    std::unique_ptr<Ui::OrganizeWindow> ui;
    Vexilon& core_;
    ItemFilter& filter_;
    Platform platform_;
    OrganisationTreeModel* tree_;       // a child
    UnassignedItemsModel* unassigned_;  // a child
    QMenu* popup_ = nullptr;
    bool saved_ = false;
};
