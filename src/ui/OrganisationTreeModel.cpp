/*
 * Holds the organisation tree as Node objects owned through unique_ptr from a hidden root, and
 * offers them to Qt views as a one-column item model. Each index carries its Node pointer as the
 * internal pointer. Fill rebuilds every node inside a model reset. AddNode and RemoveNode change
 * one branch inside insert and remove notifications, so the view keeps what it has open. Lookup by
 * object walks the tree, and a node's row is found by scanning its parent's children.
 */
#include "ui/OrganisationTreeModel.h"

#include <algorithm>
#include <unordered_map>

#include "catalogue/CatalogueItem.h"
#include "catalogue/ItemCategory.h"
#include "core/Vexilon.h"

namespace {
// The caption of a node: the node's or the item's name.
QString NameOf(const OrganisationTreeModel::NodeObject& object) {
    // Picks the caption by the held pointer's type: items give their Name field, categories,
    // subcategories and groups their GetName(). The held pointer must not be null.
    return std::visit(
        [](const auto* shown) -> QString {
            if constexpr (std::is_same_v<std::decay_t<decltype(*shown)>, CatalogueItem>)
                return shown->Name;
            else
                return shown->GetName();
        },
        object);
}
}  // namespace

struct OrganisationTreeModel::Node {
    NodeObject Object;
    QString Name;  // as it was when the node was made
    Node* Parent = nullptr;
    std::vector<std::unique_ptr<Node>> Children;

    // Finds the position among the parent's children by a linear search of that list. The root has
    // no parent and counts as row 0.
    int Row() const {
        if (!Parent) return 0;
        const auto& siblings = Parent->Children;
        const auto at =
            std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
        return static_cast<int>(at - siblings.begin());
    }
};

OrganisationTreeModel::OrganisationTreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {}

OrganisationTreeModel::~OrganisationTreeModel() = default;

OrganisationTreeModel::Node* OrganisationTreeModel::Append(Node* parent, const NodeObject& object) {
    auto node = std::make_unique<Node>();
    node->Object = object;
    node->Name = NameOf(object);
    node->Parent = parent;
    parent->Children.push_back(std::move(node));
    return parent->Children.back().get();
}

void OrganisationTreeModel::Fill(const Vexilon& core) {
    beginResetModel();
    root_ = std::make_unique<Node>();
    // The node of each place, so that an item finds its own even where siblings share a
    // name.
    std::unordered_map<const void*, Node*> places;
    // Every place node is made before any item, so the item pass below can look each place up.
    // Categories, subcategories and groups keep the core's own order.
    for (int c = 0; c < core.CategoryCount(); ++c) {
        ItemCategory* category = core.GetCategory(c);
        Node* categoryNode = Append(root_.get(), category);
        places[category] = categoryNode;
        for (int s = 0; s < category->SubcategoryCount(); ++s) {
            ItemSubcategory* subcategory = category->GetSubcategory(s);
            Node* subNode = Append(categoryNode, subcategory);
            places[subcategory] = subNode;
            for (int g = 0; g < subcategory->GroupCount(); ++g) {
                ItemGroup* group = subcategory->GetGroup(g);
                places[group] = Append(subNode, group);
            }
        }
    }
    for (int i = 0; i < core.T1ItemCount(); ++i) {
        CatalogueItem* item = core.GetT1Item(i);
        // An item goes under its most specific place: its group, else its subcategory, else its
        // category. An item with none of these, or whose place has no node, is left out of the
        // tree.
        const void* place = item->Group         ? static_cast<const void*>(item->Group)
                            : item->Subcategory ? static_cast<const void*>(item->Subcategory)
                                                : static_cast<const void*>(item->Category);
        if (!place) continue;
        if (const auto found = places.find(place); found != places.end())
            Append(found->second, item);
    }
    endResetModel();
}

OrganisationTreeModel::Node* OrganisationTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex OrganisationTreeModel::IndexOfNode(const Node* node) const {
    if (!node || node == root_.get()) return {};
    return createIndex(node->Row(), 0, const_cast<Node*>(node));
}

const OrganisationTreeModel::NodeObject* OrganisationTreeModel::ObjectAt(
    const QModelIndex& index) const {
    return index.isValid() ? &NodeOf(index)->Object : nullptr;
}

QModelIndex OrganisationTreeModel::IndexOf(const NodeObject& object) const {
    std::vector<const Node*> pending{root_.get()};
    // Depth first, children in order: the stack takes them last to first.
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        // The root is skipped: its Object is a default variant holding a null category pointer,
        // which would otherwise match a search for a null category.
        if (node != root_.get() && node->Object == object) return IndexOfNode(node);
        for (auto child = node->Children.rbegin(); child != node->Children.rend(); ++child)
            pending.push_back(child->get());
    }
    return {};
}

QModelIndex OrganisationTreeModel::AddNode(const QModelIndex& parent, const NodeObject& object) {
    Node* parentNode = NodeOf(parent);
    // The new row is the current child count, so the node goes last. An invalid parent means the
    // root. The insert notification must bracket the append for views to stay in step.
    const int row = static_cast<int>(parentNode->Children.size());
    beginInsertRows(parent, row, row);
    Node* node = Append(parentNode, object);
    endInsertRows();
    return IndexOfNode(node);
}

void OrganisationTreeModel::RemoveNode(const QModelIndex& index) {
    // Invalid indexes and indexes of another model are ignored.
    if (!index.isValid() || index.model() != this) return;
    Node* node = NodeOf(index);
    Node* parentNode = node->Parent;
    const int row = node->Row();
    // The parent index is taken before the erase, while the node still exists. Erasing its
    // unique_ptr frees the whole subtree, so a plain index to any of those nodes must not be used
    // afterwards.
    beginRemoveRows(index.parent(), row, row);
    parentNode->Children.erase(parentNode->Children.begin() + row);
    endRemoveRows();
}

QModelIndex OrganisationTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* parentNode = NodeOf(parent);
    // Only column 0 exists. A row out of range gives an invalid index instead of touching the
    // vector.
    if (column != 0 || row < 0 || row >= static_cast<int>(parentNode->Children.size())) return {};
    return createIndex(row, 0, parentNode->Children[static_cast<std::size_t>(row)].get());
}

QModelIndex OrganisationTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    return IndexOfNode(NodeOf(index)->Parent);
}

int OrganisationTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 of a node has children.
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(NodeOf(parent)->Children.size());
}

int OrganisationTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant OrganisationTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    // Returns the caption stored when the node was made, so a later rename shows only after Fill.
    return NodeOf(index)->Name;
}

Qt::ItemFlags OrganisationTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
