/*
 * Holds the player's facilities, alpha-clone flag and skill levels, converts the facility keywords
 * to and from their enums, and reads and writes it all as one record file. Load resets to the
 * defaults and then fills the facilities in array order, the flags and the counted skills. It
 * stops at the first short read and keeps what it read so far. FileBytes writes the same sequence.
 * On the way in, the cost index and tax pass through SaneFraction and the skill levels through
 * SetSkillLevel.
 */
#include "settings/TodaySettings.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "catalogue/DataFiles.h"
#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

// The file: the version, the three facilities (manufacturing, copying, invention), a
// record of flags, then a 4-byte count and that many skill records.
namespace {
constexpr RecordField<Facility> kFacilityFields[] = {
    Enum<&Facility::Structure, StructureCode::Citadel>(0),
    Enum<&Facility::Rig, RigCode::T2>(1),
    Enum<&Facility::Security, SecurityCode::Null>(2),
    Field<&Facility::SolarSystemID>(4),
    Field<&Facility::CostIndex>(8),
    Field<&Facility::Tax>(16),
};
// 24 bytes: three enum bytes at 0 to 2, one unused byte, the solar system at 4, the cost index at
// 8 and the tax at 16.
constexpr RecordLayout<Facility> kFacilityLayout{24, kFacilityFields};
static_assert(!LayoutFault(kFacilityLayout));

struct SkillLevelRecord {
    std::int32_t TypeID = 0;
    std::int32_t Level = 0;
};
constexpr RecordField<SkillLevelRecord> kSkillFields[] = {
    Field<&SkillLevelRecord::TypeID>(0),
    Field<&SkillLevelRecord::Level>(4),
};
constexpr RecordLayout<SkillLevelRecord> kSkillLayout{8, kSkillFields};
static_assert(!LayoutFault(kSkillLayout));

// Only byte 0 (AlphaClone) of this 8-byte record is read or set.
constexpr int kFlagsSize = 8;

// Each word's position is its enum value, so the lists follow the enums' order.
const char* const kStructures[] = {"station", "raitaru", "azbel", "sotiyo", "citadel"};
const char* const kRigs[] = {"none", "t1", "t2"};
const char* const kSecurities[] = {"high", "low", "null"};

template <typename Code, std::size_t N>
std::optional<Code> ParseKeyword(const QString& text, const char* const (&words)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (text.trimmed().compare(QLatin1String(words[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Code>(i);
    return std::nullopt;
}

// A cost index or tax that is not a number, or negative, counts as none.
double SaneFraction(double value) {
    // NaN and -0.01 become 0, while 0.0456 stays.
    return std::isfinite(value) && value >= 0 ? value : 0.0;
}
}  // namespace

QString StructureKeyword(StructureCode code) {
    return QLatin1String(kStructures[static_cast<int>(code)]);
}
QString RigKeyword(RigCode code) {
    return QLatin1String(kRigs[static_cast<int>(code)]);
}
QString SecurityKeyword(SecurityCode code) {
    return QLatin1String(kSecurities[static_cast<int>(code)]);
}
QString FacilityActivityKeyword(ActivityCode activity) {
    switch (activity) {
        case acManufacturing:
            return QStringLiteral("manufacturing");
        case acInvention:
            return QStringLiteral("invention");
        case acCopying:
            return QStringLiteral("copying");
        default:
            return QString();
    }
}
std::optional<StructureCode> ParseStructure(const QString& text) {
    return ParseKeyword<StructureCode>(text, kStructures);
}
std::optional<RigCode> ParseRig(const QString& text) {
    return ParseKeyword<RigCode>(text, kRigs);
}
std::optional<SecurityCode> ParseSecurity(const QString& text) {
    return ParseKeyword<SecurityCode>(text, kSecurities);
}

SecurityCode SecurityOfStatus(double status) {
    // Example: 0.45 and 0.5 give High, 0.44 and 0.01 give Low, and 0.0 and -0.3 give Null.
    constexpr double kHighSec = 0.45;
    if (status >= kHighSec) return SecurityCode::High;
    return status > 0.0 ? SecurityCode::Low : SecurityCode::Null;
}

std::optional<ActivityCode> ParseFacilityActivity(const QString& text) {
    // Compares against FacilityActivityKeyword, so parsing accepts exactly the texts the keywords
    // give.
    for (ActivityCode a : {acManufacturing, acInvention, acCopying})
        if (text.trimmed().compare(FacilityActivityKeyword(a), Qt::CaseInsensitive) == 0) return a;
    return std::nullopt;
}

Facility& TodaySettings::FacilityOf(ActivityCode activity) {
    // An activity code beyond the array is clamped to the last index, so it gets Facilities[2]
    // instead of reading past the array.
    return Facilities[std::min<std::size_t>(activity, Facilities.size() - 1)];
}
const Facility& TodaySettings::FacilityOf(ActivityCode activity) const {
    return Facilities[std::min<std::size_t>(activity, Facilities.size() - 1)];
}

std::int32_t TodaySettings::SkillLevel(std::int32_t typeId) const {
    const auto it = SkillLevels.find(typeId);
    return it == SkillLevels.end() ? 0 : it->second;
}

void TodaySettings::SetSkillLevel(std::int32_t typeId, std::int32_t level) {
    // Example: 7 is kept as 5 and -1 as 0. Load sets levels through here, so values from the file
    // are clamped too.
    SkillLevels[typeId] = std::clamp(level, 0, kMaxSkillLevel);
}

void TodaySettings::Load(const QString& root, Messages& messages) {
    *this = TodaySettings();
    const DataFile& file = DataFiles::TodaySettings;
    std::optional<RecordReader> opened = OpenOptionalRecordFile(root, file, messages, kVersion);
    if (!opened) return;
    RecordReader& reader = *opened;
    const QString cut = LoadFailureText(file, ReadErrorMessage(file, QStringLiteral("cut short")));
    RecordView view;
    for (Facility& facility : Facilities) {
        if (!reader.next(kFacilityLayout.Size, &view)) {
            messages.error(cut);
            return;
        }
        ReadRecord(view, kFacilityLayout, facility);
        // Applied as each facility is read, so a facility read before a cut-off is already
        // cleaned.
        facility.CostIndex = SaneFraction(facility.CostIndex);
        facility.Tax = SaneFraction(facility.Tax);
    }
    if (!reader.next(kFlagsSize, &view)) {
        messages.error(cut);
        return;
    }
    AlphaClone = view.boolean(0);
    if (!reader.next(4, &view)) {
        messages.error(cut);
        return;
    }
    // The count comes from its own 4-byte record, which must be read before the skill records.
    const bool whole =
        ReadCountedRecords(reader, kSkillLayout.Size, view.i32(0), [&](const RecordView& v) {
            const SkillLevelRecord record = FromRecord(v, kSkillLayout);
            SetSkillLevel(record.TypeID, record.Level);
        });
    if (!whole) messages.error(cut);
}

QByteArray TodaySettings::FileBytes() const {
    QByteArray bytes = EncodeDouble(kVersion / 100.0);
    for (const Facility& facility : Facilities) bytes += RecordBytes(kFacilityLayout, facility);
    RecordWriter flags(kFlagsSize);
    flags.setBool(0, AlphaClone);
    bytes += flags.bytes();
    RecordWriter count(4);
    count.setI32(0, static_cast<std::int32_t>(SkillLevels.size()));
    bytes += count.bytes();
    // A std::map iterates by ascending type ID, so the skills come out ordered without sorting.
    for (const auto& [typeId, level] : SkillLevels)
        bytes += RecordBytes(kSkillLayout, SkillLevelRecord{typeId, level});
    return bytes;
}

bool TodaySettings::Save(const QString& root, Messages& messages) const {
    return WriteDataFile(root, DataFiles::TodaySettings, FileBytes(), messages);
}
