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

class QMenu;
class UnassignedItemsModel;
class TItemFilter;
class TVexilon;
struct TDataFile;

namespace Ui {
class TfrmOrganize;
}

class TfrmOrganize : public QDialog {
    Q_OBJECT
public:
    // What a node of the tree shows.
    using TNodeObject = OrganisationTreeModel::NodeObject;

    TfrmOrganize(TVexilon& core, TItemFilter& filter, const Platform& platform,
                 QWidget* parent = nullptr);
    // Writes the tree files unless closing did.
    ~TfrmOrganize() override;

    // The node that shows the object, none when no node does.
    QModelIndex FindNode(const TNodeObject& object) const;
    // The context menu as last built for the selected node.
    QMenu* TreeViewPopup() const { return popup_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnCategoryClick();
    void btnHelpClick();
    void btnCloseClick();
    void TreeViewContextPopup(const QPoint& position);
    void piDeleteClick();
    void piAddSubcategoryClick();
    void piAddgroupClick();

private:
    void FillTree();
    void FillUnassigned();
    void BuildPopup();
    // Places the dragged item at the node under the point; false when nothing is there
    // that takes an item.
    bool TreeViewDragDrop(const QPoint& position);
    bool AcceptsDrop(const QPoint& position) const;
    // Asks for a new node's name; none on cancel or an empty name. A name the node's file
    // cannot hold is refused and asked for again.
    std::optional<QString> AskName(const QString& caption, const QString& prompt,
                                   const TDataFile& file) const;
    void SaveTree();

    std::unique_ptr<Ui::TfrmOrganize> ui;
    TVexilon& core_;
    TItemFilter& filter_;
    Platform platform_;
    OrganisationTreeModel* tree_;       // a child
    UnassignedItemsModel* unassigned_;  // a child
    QMenu* popup_ = nullptr;
    bool saved_ = false;
};
