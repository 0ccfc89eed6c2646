/*
 * Declares installation locations in two forms with the same fields: SLocationRecord, the 136-byte
 * file record with Read and Write, and TLocation, which TLocations owns through unique_ptr, loads,
 * saves and looks up.
 */
#pragma once
// Installation locations: the game's production line types with their multipliers.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/GlobalRecordsAndEnums.h"

class Messages;
class RecordView;
class RecordWriter;

struct SLocationRecord {
    // The same 136 bytes as the record layout in Location.cpp.
    static constexpr int kSize = 136;
    QString Name;
    std::int32_t ID = 0;
    double MaterialMultiplier = 1.0;
    double TimeMultiplier = 1.0;
    // A raw byte here, while TLocation holds it as TActivity.
    std::uint8_t Activity = acNone;
    static SLocationRecord Read(const RecordView& view);
    void Write(RecordWriter& writer) const;
};

struct TLocation {
    QString Name;
    std::int32_t ID = 0;
    double MaterialMultiplier = 1.0;
    double TimeMultiplier = 1.0;
    TActivity Activity = acNone;
};

class TLocations {
public:
    int LocationCount() const { return static_cast<int>(items_.size()); }
    TLocation* GetLocation(int index) const;
    TLocation* FindLocation(std::int32_t id) const;
    void AddLocation(std::unique_ptr<TLocation> location);
    void Clear() { items_.clear(); }

    // Loads root/res/Locations.dat (version 41) and sorts by name.
    void Load(const QString& root, Messages& messages);
    QByteArray SaveToBytes() const;
    bool Save(const QString& root, Messages& messages) const;

private:
    std::vector<std::unique_ptr<TLocation>> items_;
};
