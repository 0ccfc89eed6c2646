#pragma once
// The organisation window's tree: the core's categories, their subcategories and groups,
// and under each the Tech 1 items placed there, after the nodes the tree was filled
// with. Nodes added later (a new node, an item dropped on a node) go last among their
// siblings; the tree is not filled again for them, so that the view keeps what is open.

#include <QAbstractItemModel>
#include <memory>
#include <variant>
#include <vector>

class CatalogueItem;
class ItemCategory;
class ItemGroup;
class ItemSubcategory;
class Vexilon;

class OrganisationTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // What a node of the tree shows.
    using NodeObject = std::variant<ItemCategory*, ItemSubcategory*, ItemGroup*, CatalogueItem*>;

    explicit OrganisationTreeModel(QObject* parent = nullptr);
    ~OrganisationTreeModel() override;

    // The core's tree with its placed items, replacing the nodes before.
    void Fill(const Vexilon& core);
    // The object a node shows; none for no node.
    const NodeObject* ObjectAt(const QModelIndex& index) const;
    // The first node, depth first, that shows the object; none when no node does.
    QModelIndex IndexOf(const NodeObject& object) const;
    // A node for the object, last under the parent (none: at the top); its index.
    QModelIndex AddNode(const QModelIndex& parent, const NodeObject& object);
    // Takes the node out with everything under it.
    void RemoveNode(const QModelIndex& index);

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node;
    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(const Node* node) const;
    static Node* Append(Node* parent, const NodeObject& object);

    std::unique_ptr<Node> root_;
};
