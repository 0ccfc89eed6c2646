#include "catalogue/Location.h"

#include <algorithm>

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

namespace {
constexpr RecordField<SLocationRecord> kLocationFields[] = {
    Text<&SLocationRecord::Name>(0, 100),
    Field<&SLocationRecord::ID>(104),
    Field<&SLocationRecord::MaterialMultiplier>(112),
    Field<&SLocationRecord::TimeMultiplier>(120),
    Field<&SLocationRecord::Activity>(128),
};
constexpr RecordLayout<SLocationRecord> kLocationLayout{SLocationRecord::kSize, kLocationFields};
static_assert(!LayoutFault(kLocationLayout));
}  // namespace

SLocationRecord SLocationRecord::Read(const RecordView& view) {
    return FromRecord(view, kLocationLayout);
}

void SLocationRecord::Write(RecordWriter& writer) const {
    WriteRecord(writer, kLocationLayout, *this);
}

TLocation* TLocations::GetLocation(int index) const {
    return (index >= 0 && index < LocationCount()) ? items_[index].get() : nullptr;
}

TLocation* TLocations::FindLocation(std::int32_t id) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->ID == id) return it->get();
    return nullptr;
}

void TLocations::AddLocation(std::unique_ptr<TLocation> location) {
    items_.push_back(std::move(location));
}

void TLocations::Load(const QString& root, Messages& messages) {
    QByteArray content;
    if (ReadDataFile(root, DataFiles::Locations, messages, &content)) {
        RecordReader reader(content);
        if (ReadVersion(reader, DataFiles::Locations, messages, {41}) == 41) {
            ReadRecordsToEnd(
                reader, SLocationRecord::kSize, DataFiles::Locations,
                ReadErrorMessage(DataFiles::Locations, QStringLiteral("invalid location")),
                messages, [this](const RecordView& view) {
                    const SLocationRecord r = SLocationRecord::Read(view);
                    auto location = std::make_unique<TLocation>();
                    location->Name = r.Name;
                    location->ID = r.ID;
                    location->MaterialMultiplier = r.MaterialMultiplier;
                    location->TimeMultiplier = r.TimeMultiplier;
                    location->Activity =
                        r.Activity <= acNone ? static_cast<TActivity>(r.Activity) : acNone;
                    items_.push_back(std::move(location));
                });
        }
    }
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->Name, b->Name, Qt::CaseInsensitive) < 0;
    });
}

QByteArray TLocations::SaveToBytes() const {
    QByteArray bytes = EncodeDouble(0.41);
    for (const auto& l : items_) {
        RecordWriter w(SLocationRecord::kSize);
        SLocationRecord{l->Name, l->ID, l->MaterialMultiplier, l->TimeMultiplier, l->Activity}
            .Write(w);
        bytes += w.bytes();
    }
    return bytes;
}

bool TLocations::Save(const QString& root, Messages& messages) const {
    return WriteDataFile(root, DataFiles::Locations, SaveToBytes(), messages);
}
