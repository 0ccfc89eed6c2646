/*
 * Keeps the main list's filter as three lists of tree nodes, read from and written to
 * res/Filter.dat through a record layout of kind at 0 and ID at 4. LoadFilter resolves each record
 * against the core's tree. A record it cannot resolve is kept as bytes in kept_, and SaveToBytes
 * writes it back after the known nodes, so a load and save keeps it. Passes compares the item's
 * nodes with the lists by pointer.
 */
#include "core/ItemFilter.h"

#include <QFile>
#include <algorithm>

#include "catalogue/RecordFile.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"

namespace {
// One ticked node: its level (0 category, 1 subcategory, 2 group) and its ID.
struct ItemFilterRecord {
    static constexpr int kSize = 8;
    std::int32_t Kind = 0;
    std::int32_t ID = 0;
};
constexpr RecordField<ItemFilterRecord> kFilterFields[] = {
    Field<&ItemFilterRecord::Kind>(0),
    Field<&ItemFilterRecord::ID>(4),
};
constexpr RecordLayout<ItemFilterRecord> kFilterLayout{ItemFilterRecord::kSize, kFilterFields};
// Checks the two fields against the 8-byte size when compiling.
static_assert(!LayoutFault(kFilterLayout));

template <typename T>
bool contains(const std::vector<T*>& list, const T* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
}
}  // namespace

void ItemFilter::LoadFilter(const Vexilon& core, Messages& messages) {
    QFile file(DataFilePath(core.Root(), DataFiles::Filter));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
    FilterCategories.clear();
    FilterSubcategories.clear();
    FilterGroups.clear();
    // kept_ is cleared along with the lists, so loading twice does not repeat the unresolved
    // records.
    kept_.clear();
    const QByteArray content = file.readAll();
    // The bytes are passed to RememberFileRead before they are parsed, so it is given the file
    // exactly as it was read.
    RememberFileRead(core.Root(), DataFiles::Filter, content);
    RecordReader reader(content);
    RecordView view;
    while (!reader.atEnd()) {
        if (!reader.next(ItemFilterRecord::kSize, &view)) {
            messages.error(
                LoadFailureText(DataFiles::Filter, QStringLiteral("Error loading filter")));
            return;
        }
        const auto [kind, id] = FromRecord(view, kFilterLayout);
        // Each lookup runs only for its own kind, so at most one of c, s and g is set. Any other
        // kind, or an ID that is not found, falls through to kept_.
        ItemCategory* c = kind == 0 ? core.FindCategory(id) : nullptr;
        ItemSubcategory* s = kind == 1 ? core.FindSubcategory(id) : nullptr;
        ItemGroup* g = kind == 2 ? core.FindGroup(id) : nullptr;
        if (c)
            FilterCategories.push_back(c);
        else if (s)
            FilterSubcategories.push_back(s);
        else if (g)
            FilterGroups.push_back(g);
        else
            kept_ += RecordBytes(kFilterLayout, ItemFilterRecord{kind, id});
    }
    // Called only when some record was kept. It is given what a save would write now, with the
    // kept records at the end.
    if (!kept_.isEmpty()) KeepAsReadWhileUnchanged(core.Root(), DataFiles::Filter, SaveToBytes());
}

QByteArray ItemFilter::SaveToBytes() const {
    QByteArray bytes;
    auto add = [&bytes](std::int32_t kind, std::int32_t id) {
        bytes += RecordBytes(kFilterLayout, ItemFilterRecord{kind, id});
    };
    for (const ItemCategory* c : FilterCategories) add(0, c->ID);
    for (const ItemSubcategory* s : FilterSubcategories) add(1, s->ID);
    for (const ItemGroup* g : FilterGroups) add(2, g->ID);
    // Unresolved records go after the known ones. A file with an unknown group record first
    // therefore has it moved to the end on the next save.
    return bytes + kept_;
}

bool ItemFilter::SaveFilter(const Vexilon& core, Messages& messages) const {
    return WriteDataFile(core.Root(), DataFiles::Filter, SaveToBytes(), messages);
}

void ItemFilter::SelectEverything(const Vexilon& core) {
    FilterCategories.clear();
    FilterSubcategories.clear();
    FilterGroups.clear();
    for (int i = 0; i < core.CategoryCount(); ++i) FilterCategories.push_back(core.GetCategory(i));
    for (int i = 0; i < core.SubcategoryCount(); ++i)
        FilterSubcategories.push_back(core.GetSubcategory(i));
    for (int i = 0; i < core.GroupCount(); ++i) FilterGroups.push_back(core.GetGroup(i));
}

bool ItemFilter::Passes(const CatalogueItem& item, const std::array<bool, 4>& raceFilter) const {
    if (!item.Category) return false;
    // Membership here is by pointer, so the lists must hold the core's own nodes, as LoadFilter
    // and SelectEverything put them.
    bool passes = contains(FilterCategories, item.Category);
    if (item.Subcategory) passes = passes && contains(FilterSubcategories, item.Subcategory);
    if (item.Group) passes = passes && contains(FilterGroups, item.Group);
    if (item.InventionRace <= raMinmatar) passes = passes && raceFilter[item.InventionRace];
    return passes;
}
