#pragma once
// What the player of today's game sets beyond the 2011 settings: the facility of each
// industry activity and the level of every skill by type ID. user/TodaySettings.dat holds
// it; a folder without the file starts from the defaults.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "catalogue/Vocabulary.h"

class Messages;

enum class StructureCode : std::uint8_t { Station, Raitaru, Azbel, Sotiyo, Citadel };
enum class RigCode : std::uint8_t { None, T1, T2 };
enum class SecurityCode : std::uint8_t { High, Low, Null };

// Where one activity's jobs run. A new folder starts at an NPC station in high-sec.
struct Facility {
    StructureCode Structure = StructureCode::Station;
    RigCode Rig = RigCode::None;
    SecurityCode Security = SecurityCode::High;
    std::int32_t SolarSystemID = 0;  // 0: none chosen
    double CostIndex = 0.0;          // as the game gives it: 0.0456
    double Tax = 0.0025;             // a fraction: 0.25 % is 0.0025
};

// The keywords of the command line and the settings dialog: "station", "raitaru",
// "azbel", "sotiyo", "citadel"; "none", "t1", "t2"; "high", "low", "null";
// "manufacturing", "invention", "copying". Parsing ignores case.
QString StructureKeyword(StructureCode code);
QString RigKeyword(RigCode code);
QString SecurityKeyword(SecurityCode code);
QString FacilityActivityKeyword(ActivityCode activity);
std::optional<StructureCode> ParseStructure(const QString& text);
std::optional<RigCode> ParseRig(const QString& text);
std::optional<SecurityCode> ParseSecurity(const QString& text);
// acManufacturing, acInvention or acCopying.
std::optional<ActivityCode> ParseFacilityActivity(const QString& text);
// The band of a solar system's security status as the game shows it, rounded to a tenth
// (and anything above 0 up to at least 0.1): high-sec from 0.45, low-sec above 0,
// null-sec (and wormhole space) at 0 and below.
SecurityCode SecurityOfStatus(double status);

class TodaySettings {
public:
    static constexpr int kVersion = 100;  // version × 100
    static constexpr int kMaxSkillLevel = 5;

    // Replaces the content with root/user/TodaySettings.dat; a missing file leaves the
    // defaults without a message, a damaged one shows its message and keeps what was read.
    void Load(const QString& root, Messages& messages);
    QByteArray FileBytes() const;
    bool Save(const QString& root, Messages& messages) const;

    // The facility of acManufacturing, acInvention or acCopying.
    Facility& FacilityOf(ActivityCode activity);
    const Facility& FacilityOf(ActivityCode activity) const;

    // 0 for a skill never set; a level is kept within 0..5.
    std::int32_t SkillLevel(std::int32_t typeId) const;
    void SetSkillLevel(std::int32_t typeId, std::int32_t level);

    // Indexed by ActivityCode: manufacturing, copying, invention.
    std::array<Facility, 3> Facilities;
    bool AlphaClone = false;
    std::map<std::int32_t, std::int32_t> SkillLevels;  // by type ID
};
