/*
 * Keeps the main list's filter as three lists of tree nodes and stores them as 8-byte records in
 * res/Filter.dat, with the kind at offset 0 and the node ID at offset 4. LoadFilter resolves each
 * record's ID through the core's lookups, so the core's tree must be loaded first. SaveToBytes
 * writes the lists back in the same record form. Passes tests an item against the lists and the
 * four race switches.
 */
#include "core/Filter.h"

#include <QFile>
#include <algorithm>

#include "catalogue/RecordFile.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"

namespace {
const QString kFilterFile = QStringLiteral("Filter.dat");

template <typename T>
bool contains(const std::vector<T*>& list, const T* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
}
}  // namespace

void TItemFilter::LoadFilter(const TVexilon& core, Messages& messages) {
    QFile file(DataFilePath(core.Root(), QStringLiteral("res"), kFilterFile));
    // A file that is missing or cannot be opened returns before the lists are cleared, so the
    // current selection stays.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
    FilterCategories.clear();
    FilterSubcategories.clear();
    FilterGroups.clear();
    RecordReader reader(file.readAll());
    RecordView view;
    while (!reader.atEnd()) {
        // A record cut short by the end of the file ends the load; the nodes read before it stay
        // in the lists.
        if (!reader.next(8, &view)) {
            messages.error(QStringLiteral("Error loading filter"));
            return;
        }
        const std::int32_t kind = view.i32(0);
        const std::int32_t id = view.i32(4);
        // A record of a kind other than 0, 1 or 2, or one whose ID the core does not find, adds
        // nothing.
        if (kind == 0) {
            if (TCategory* c = core.FindCategory(id)) FilterCategories.push_back(c);
        } else if (kind == 1) {
            if (TSubcategory* s = core.FindSubcategory(id)) FilterSubcategories.push_back(s);
        } else if (kind == 2) {
            if (TGroup* g = core.FindGroup(id)) FilterGroups.push_back(g);
        }
    }
}

QByteArray TItemFilter::SaveToBytes() const {
    QByteArray bytes;
    auto add = [&bytes](std::int32_t kind, std::int32_t id) {
        RecordWriter w(8);
        w.setI32(0, kind);
        w.setI32(4, id);
        bytes += w.bytes();
    };
    // Categories are written first, then subcategories, then groups, each in list order.
    for (const TCategory* c : FilterCategories) add(0, c->ID);
    for (const TSubcategory* s : FilterSubcategories) add(1, s->ID);
    for (const TGroup* g : FilterGroups) add(2, g->ID);
    return bytes;
}

bool TItemFilter::SaveFilter(const TVexilon& core, Messages& messages) const {
    return WriteDataFile(core.Root(), QStringLiteral("res"), kFilterFile, SaveToBytes(), messages);
}

void TItemFilter::SelectEverything(const TVexilon& core) {
    FilterCategories.clear();
    FilterSubcategories.clear();
    FilterGroups.clear();
    for (int i = 0; i < core.CategoryCount(); ++i) FilterCategories.push_back(core.GetCategory(i));
    for (int i = 0; i < core.SubcategoryCount(); ++i)
        FilterSubcategories.push_back(core.GetSubcategory(i));
    for (int i = 0; i < core.GroupCount(); ++i) FilterGroups.push_back(core.GetGroup(i));
}

// The category is required. Subcategory and group are checked only when the item has them. The
// race switch is consulted only for races up to raMinmatar; for example, an item whose category is
// chosen but whose group is not fails.
bool TItemFilter::Passes(const TNewItem& item, const std::array<bool, 4>& raceFilter) const {
    if (!item.Category) return false;
    bool passes = contains(FilterCategories, item.Category);
    if (item.Subcategory) passes = passes && contains(FilterSubcategories, item.Subcategory);
    if (item.Group) passes = passes && contains(FilterGroups, item.Group);
    if (item.InventionRace <= raMinmatar) passes = passes && raceFilter[item.InventionRace];
    return passes;
}
