#include "catalogue/Location.h"

#include <algorithm>

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

SLocationRecord SLocationRecord::Read(const RecordView& v) {
    SLocationRecord r;
    r.Name = v.shortString(0, 100);
    r.ID = v.i32(104);
    r.MaterialMultiplier = v.f64(112);
    r.TimeMultiplier = v.f64(120);
    r.Activity = v.u8(128);
    return r;
}

void SLocationRecord::Write(RecordWriter& w) const {
    w.setShortString(0, 100, Name);
    w.setI32(104, ID);
    w.setF64(112, MaterialMultiplier);
    w.setF64(120, TimeMultiplier);
    w.setU8(128, Activity);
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
    const QString fileName = QStringLiteral("Locations.dat");
    QByteArray content;
    if (ReadDataFile(root, QStringLiteral("res"), fileName, messages, &content)) {
        RecordReader reader(content);
        if (ReadVersion(reader, fileName, messages, {41}) == 41) {
            ReadRecordsToEnd(reader, SLocationRecord::kSize,
                             QStringLiteral("Error reading Locations.dat: invalid location"),
                             messages, [this](const RecordView& view) {
                                 const SLocationRecord r = SLocationRecord::Read(view);
                                 auto location = std::make_unique<TLocation>();
                                 location->Name = r.Name;
                                 location->ID = r.ID;
                                 location->MaterialMultiplier = r.MaterialMultiplier;
                                 location->TimeMultiplier = r.TimeMultiplier;
                                 location->Activity = r.Activity <= acNone
                                                          ? static_cast<TActivity>(r.Activity)
                                                          : acNone;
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
    return WriteDataFile(root, QStringLiteral("res"), QStringLiteral("Locations.dat"),
                         SaveToBytes(), messages);
}
