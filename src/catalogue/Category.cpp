#include "catalogue/Category.h"

#include "catalogue/RecordFile.h"

namespace {
constexpr RecordField<SCategoryRecord> kCategoryFields[] = {
    Field<&SCategoryRecord::ID>(0),
    Text<&SCategoryRecord::Name>(4, kNodeNameLength),
};
constexpr RecordLayout<SCategoryRecord> kCategoryLayout{SCategoryRecord::kSize, kCategoryFields};
static_assert(!LayoutFault(kCategoryLayout));

constexpr RecordField<SChildNodeRecord> kChildNodeFields[] = {
    Field<&SChildNodeRecord::ID>(0),
    Text<&SChildNodeRecord::Name>(4, kNodeNameLength),
    Field<&SChildNodeRecord::ParentID>(56),
};
constexpr RecordLayout<SChildNodeRecord> kChildNodeLayout{SChildNodeRecord::kSize,
                                                          kChildNodeFields};
static_assert(!LayoutFault(kChildNodeLayout));
}  // namespace

SCategoryRecord SCategoryRecord::Read(const RecordView& view) {
    return FromRecord(view, kCategoryLayout);
}

void SCategoryRecord::Write(RecordWriter& writer) const {
    WriteRecord(writer, kCategoryLayout, *this);
}

SChildNodeRecord SChildNodeRecord::Read(const RecordView& view) {
    return FromRecord(view, kChildNodeLayout);
}

void SChildNodeRecord::Write(RecordWriter& writer) const {
    WriteRecord(writer, kChildNodeLayout, *this);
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
