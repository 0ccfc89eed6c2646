#include "catalogue/Category.h"

#include "catalogue/RecordFile.h"

SCategoryRecord SCategoryRecord::Read(const RecordView& v) {
    SCategoryRecord r;
    r.ID = v.i32(0);
    r.Name = v.shortString(4, kNodeNameLength);
    return r;
}

void SCategoryRecord::Write(RecordWriter& w) const {
    w.setI32(0, ID);
    w.setShortString(4, kNodeNameLength, Name);
}

SChildNodeRecord SChildNodeRecord::Read(const RecordView& v) {
    SChildNodeRecord r;
    r.ID = v.i32(0);
    r.Name = v.shortString(4, kNodeNameLength);
    r.ParentID = v.i32(56);
    return r;
}

void SChildNodeRecord::Write(RecordWriter& w) const {
    w.setI32(0, ID);
    w.setShortString(4, kNodeNameLength, Name);
    w.setI32(56, ParentID);
}

namespace {
// Removes the last child with the same ID, closing the gap.
template <typename T>
void removeLastWithId(std::vector<T*>& children, const T* child) {
    for (auto i = static_cast<std::ptrdiff_t>(children.size()) - 1; i >= 0; --i) {
        if (children[i]->ID == child->ID) {
            children.erase(children.begin() + i);
            return;
        }
    }
}
}  // namespace

TCategory::TCategory(const QString& name, std::int32_t id)
    : ID(id), Name(name.left(kNodeNameLength)) {}

std::unique_ptr<TCategory> TCategory::CreateFromRecord(const SCategoryRecord& r) {
    return std::make_unique<TCategory>(r.Name, r.ID);
}

TSubcategory* TCategory::GetSubcategory(int index) const {
    return (index >= 0 && index < SubcategoryCount()) ? Subcategories[index] : nullptr;
}

void TCategory::RemoveSubcategory(const TSubcategory* sub) {
    removeLastWithId(Subcategories, sub);
}

TSubcategory::TSubcategory(const QString& name, TCategory* category, std::int32_t id)
    : ID(id), Name(name.left(kNodeNameLength)), Category(category) {
    if (Category) Category->AddSubcategory(this);
}

std::unique_ptr<TSubcategory> TSubcategory::CreateFromRecord(const SSubcategoryRecord& r,
                                                             TCategory* category) {
    return std::make_unique<TSubcategory>(r.Name, category, r.ID);
}

TGroup* TSubcategory::GetGroup(int index) const {
    return (index >= 0 && index < GroupCount()) ? Groups[index] : nullptr;
}

void TSubcategory::RemoveGroup(const TGroup* group) {
    removeLastWithId(Groups, group);
}

TGroup::TGroup(const QString& name, TSubcategory* subcategory, std::int32_t id)
    : ID(id), Name(name.left(kNodeNameLength)), Subcategory(subcategory) {
    if (Subcategory) Subcategory->AddGroup(this);
}

std::unique_ptr<TGroup> TGroup::CreateFromRecord(const SGroupRecord& r, TSubcategory* subcategory) {
    return std::make_unique<TGroup>(r.Name, subcategory, r.ID);
}
