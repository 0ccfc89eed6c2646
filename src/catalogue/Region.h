#pragma once
// Market regions that the price import can ask prices for.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/GlobalRecordsAndEnums.h"

class Messages;
class RecordView;
class RecordWriter;

struct SRegionRecord {
    static constexpr int kSize = 264;
    QString Name;
    std::int32_t RegionID = 0;
    std::uint8_t Faction = rfNone;
    static SRegionRecord Read(const RecordView& view);
    void Write(RecordWriter& writer) const;
};

struct TRegion {
    QString Name;
    std::int32_t RegionID = 0;
    TRegionFaction Faction = rfNone;
};

class TRegions {
public:
    int RegionCount() const { return static_cast<int>(items_.size()); }
    TRegion* GetRegion(int index) const;
    TRegion* FindRegion(std::int32_t regionId) const;
    void AddRegion(std::unique_ptr<TRegion> region);
    void Clear() { items_.clear(); }

    // Loads root/res/Regions.dat (version 43) and sorts by name.
    void Load(const QString& root, Messages& messages);
    QByteArray SaveToBytes() const;
    bool Save(const QString& root, Messages& messages) const;

private:
    std::vector<std::unique_ptr<TRegion>> items_;
};
