#include "catalogue/Region.h"

#include <algorithm>

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

namespace {
constexpr RecordField<SRegionRecord> kRegionFields[] = {
    Text<&SRegionRecord::Name>(0, 255),
    Field<&SRegionRecord::RegionID>(256),
    Field<&SRegionRecord::Faction>(260),
};
constexpr RecordLayout<SRegionRecord> kRegionLayout{SRegionRecord::kSize, kRegionFields};
static_assert(!LayoutFault(kRegionLayout));
}  // namespace

SRegionRecord SRegionRecord::Read(const RecordView& view) {
    return FromRecord(view, kRegionLayout);
}

void SRegionRecord::Write(RecordWriter& writer) const {
    WriteRecord(writer, kRegionLayout, *this);
}

TRegion* TRegions::GetRegion(int index) const {
    return (index >= 0 && index < RegionCount()) ? items_[index].get() : nullptr;
}

TRegion* TRegions::FindRegion(std::int32_t regionId) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->RegionID == regionId) return it->get();
    return nullptr;
}

void TRegions::AddRegion(std::unique_ptr<TRegion> region) {
    items_.push_back(std::move(region));
}

void TRegions::Load(const QString& root, Messages& messages) {
    QByteArray content;
    if (ReadDataFile(root, DataFiles::Regions, messages, &content)) {
        RecordReader reader(content);
        if (ReadVersion(reader, DataFiles::Regions, messages, {43}) == 43) {
            ReadRecordsToEnd(reader, SRegionRecord::kSize, DataFiles::Regions,
                             ReadErrorMessage(DataFiles::Regions, QStringLiteral("invalid region")),
                             messages, [this](const RecordView& view) {
                                 const SRegionRecord r = SRegionRecord::Read(view);
                                 auto region = std::make_unique<TRegion>();
                                 region->Name = r.Name;
                                 region->RegionID = r.RegionID;
                                 region->Faction = r.Faction;
                                 items_.push_back(std::move(region));
                             });
        }
    }
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->Name, b->Name, Qt::CaseInsensitive) < 0;
    });
}

QByteArray TRegions::SaveToBytes() const {
    QByteArray bytes = EncodeDouble(0.43);
    for (const auto& r : items_) {
        RecordWriter w(SRegionRecord::kSize);
        SRegionRecord{r->Name, r->RegionID, r->Faction}.Write(w);
        bytes += w.bytes();
    }
    return bytes;
}

bool TRegions::Save(const QString& root, Messages& messages) const {
    return WriteDataFile(root, DataFiles::Regions, SaveToBytes(), messages);
}
