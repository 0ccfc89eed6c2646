/*
 * Loads the Today data file into the catalogue, writes it back and indexes its lists for lookup by
 * ID or name. Load clears everything first, then reads the version and header, then each section
 * in turn, stopping at the first section that fails. FileBytes always writes the current version
 * with all four sections, so saving a file loaded as the older version adds a solar-system
 * section, empty when none was loaded. The Find methods go through the indexes, so Reindex must
 * run whenever the lists change.
 */
#include "catalogue/TodayCatalogue.h"

#include <QFileInfo>
#include <algorithm>

#include "catalogue/DataFiles.h"
#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

// The file: the version, a header record, then four sections (three before 1.01), each a
// 4-byte count and that many records.
namespace {
// Used only while the header record is read or written; Load copies it into the catalogue's own
// members.
struct TodayHeader {
    std::int32_t BuildNumber = 0;
    QString ReleaseDate;
};
constexpr RecordField<TodayHeader> kHeaderFields[] = {
    Field<&TodayHeader::BuildNumber>(0),
    Text<&TodayHeader::ReleaseDate>(4, 35),
};
// The build number's 4 bytes plus the date's 36 (a length byte and 35 characters) fill the 40
// bytes exactly.
constexpr RecordLayout<TodayHeader> kHeaderLayout{40, kHeaderFields};
static_assert(!LayoutFault(kHeaderLayout));

constexpr RecordField<TodaySkill> kSkillFields[] = {
    Field<&TodaySkill::TypeID>(0),
    Text<&TodaySkill::Name>(4, 99),
};
// The name's length byte and 99 characters run from 4 to 104, the end of the record.
constexpr RecordLayout<TodaySkill> kSkillLayout{104, kSkillFields};
static_assert(!LayoutFault(kSkillLayout));

constexpr RecordField<TodayInventionSkills> kInventionFields[] = {
    Field<&TodayInventionSkills::T1TypeID>(0),
    Field<&TodayInventionSkills::Science1>(4),
    Field<&TodayInventionSkills::Science2>(8),
    Field<&TodayInventionSkills::Encryption>(12),
};
constexpr RecordLayout<TodayInventionSkills> kInventionLayout{16, kInventionFields};
static_assert(!LayoutFault(kInventionLayout));

constexpr RecordField<TodayBuildSkill> kBuildSkillFields[] = {
    Field<&TodayBuildSkill::ProductTypeID>(0),
    Field<&TodayBuildSkill::SkillTypeID>(4),
    Field<&TodayBuildSkill::Level>(8),
};
constexpr RecordLayout<TodayBuildSkill> kBuildSkillLayout{12, kBuildSkillFields};
static_assert(!LayoutFault(kBuildSkillLayout));

constexpr RecordField<TodaySolarSystem> kSolarSystemFields[] = {
    Field<&TodaySolarSystem::ID>(0),
    Field<&TodaySolarSystem::Security>(4),
    Text<&TodaySolarSystem::Name>(12, 51),
};
// The name, a length byte and 51 characters from offset 12, ends exactly at the record's 64 bytes.
constexpr RecordLayout<TodaySolarSystem> kSolarSystemLayout{64, kSolarSystemFields};
static_assert(!LayoutFault(kSolarSystemLayout));

// Builds the 4-byte count that opens each section, as its own zero-padded record.
QByteArray CountBytes(std::size_t count) {
    RecordWriter writer(4);
    writer.setI32(0, static_cast<std::int32_t>(count));
    return writer.bytes();
}

// Reads one section into `list`; false (with the message shown) when the file ends
// inside it.
template <typename T>
bool ReadSection(RecordReader& reader, const RecordLayout<T>& layout, const QString& what,
                 Messages& messages, std::vector<T>& list) {
    const DataFile& file = DataFiles::Today;
    RecordView view;
    // Refuses a count that is negative or whose records need more bytes than remain. The product
    // is taken in 64 bits, so a damaged count of 2,000,000,000 skills × 104 bytes cannot overflow.
    // It fails here, before reserve allocates for it, and ReadCountedRecords then cannot run out
    // of data.
    if (!reader.next(4, &view) || view.i32(0) < 0 ||
        static_cast<qint64>(view.i32(0)) * layout.Size > reader.remaining()) {
        // `what` names the section in the message; LoadFailureText adds the note on the copy of
        // the bytes as read.
        messages.error(LoadFailureText(file, ReadErrorMessage(file, what)));
        return false;
    }
    list.reserve(static_cast<std::size_t>(view.i32(0)));
    return ReadCountedRecords(reader, layout.Size, view.i32(0),
                              [&](const RecordView& v) { list.push_back(FromRecord(v, layout)); });
}
}  // namespace

// Only checks that the file exists; it neither reads the file nor checks its version.
bool TodayCatalogue::PresentIn(const QString& root) {
    return QFileInfo::exists(DataFilePath(root, DataFiles::Today));
}

// Reindex empties the indexes too, so no stale position points into the cleared lists.
void TodayCatalogue::Clear() {
    BuildNumber = 0;
    ReleaseDate.clear();
    Skills.clear();
    Inventions.clear();
    BuildSkills.clear();
    SolarSystems.clear();
    Reindex();
}

void TodayCatalogue::Load(const QString& root, Messages& messages) {
    // Cleared first, so a failure below leaves an empty catalogue or one holding only what was
    // read before it.
    Clear();
    const DataFile& file = DataFiles::Today;
    QByteArray content;
    if (!ReadDataFile(root, file, messages, &content)) return;
    RecordReader reader(content);
    const int version = ReadVersion(reader, file, messages, {kVersion, kVersionWithoutSystems});
    // ReadVersion gives 0 on failure, with its messages already shown, so any other result is one
    // of the two accepted versions.
    if (version != kVersion && version != kVersionWithoutSystems) return;
    RecordView view;
    if (!reader.next(kHeaderLayout.Size, &view)) {
        messages.error(LoadFailureText(file, ReadErrorMessage(file, QStringLiteral("header"))));
        return;
    }
    const TodayHeader header = FromRecord(view, kHeaderLayout);
    BuildNumber = header.BuildNumber;
    ReleaseDate = header.ReleaseDate;
    // The && chain stops at the first section that fails. Solar systems are read only in the
    // current version, so a file of kVersionWithoutSystems leaves SolarSystems empty.
    if (ReadSection(reader, kSkillLayout, QStringLiteral("skills"), messages, Skills) &&
        ReadSection(reader, kInventionLayout, QStringLiteral("invention skills"), messages,
                    Inventions) &&
        ReadSection(reader, kBuildSkillLayout, QStringLiteral("build skills"), messages,
                    BuildSkills) &&
        version == kVersion)
        ReadSection(reader, kSolarSystemLayout, QStringLiteral("solar systems"), messages,
                    SolarSystems);
    // Reached on every path past the header, including a failed section, so the indexes match
    // whatever was read.
    Reindex();
}

QByteArray TodayCatalogue::FileBytes() const {
    QByteArray bytes = EncodeDouble(kVersion / 100.0);
    bytes += RecordBytes(kHeaderLayout, TodayHeader{BuildNumber, ReleaseDate});
    bytes += CountBytes(Skills.size());
    for (const TodaySkill& skill : Skills) bytes += RecordBytes(kSkillLayout, skill);
    bytes += CountBytes(Inventions.size());
    for (const TodayInventionSkills& i : Inventions) bytes += RecordBytes(kInventionLayout, i);
    bytes += CountBytes(BuildSkills.size());
    for (const TodayBuildSkill& s : BuildSkills) bytes += RecordBytes(kBuildSkillLayout, s);
    bytes += CountBytes(SolarSystems.size());
    for (const TodaySolarSystem& s : SolarSystems) bytes += RecordBytes(kSolarSystemLayout, s);
    return bytes;
}

// The whole content is built before writing, so WriteDataFile replaces the file in one step.
bool TodayCatalogue::Save(const QString& root, Messages& messages) const {
    return WriteDataFile(root, DataFiles::Today, FileBytes(), messages);
}

void TodayCatalogue::Reindex() {
    skillIndex_.clear();
    inventionIndex_.clear();
    buildSkillIndex_.clear();
    systemIndex_.clear();
    systemNameIndex_.clear();
    for (std::size_t i = 0; i < SolarSystems.size(); ++i) {
        // For a repeated ID, operator[] leaves the last system in the index. For a repeated name,
        // compared lower-case, the contains check keeps the first.
        systemIndex_[SolarSystems[i].ID] = i;
        if (!systemNameIndex_.contains(SolarSystems[i].Name.toLower()))
            systemNameIndex_.insert(SolarSystems[i].Name.toLower(), i);
    }
    // As with systems, a repeated type ID keeps the last record in the index.
    for (std::size_t i = 0; i < Skills.size(); ++i) skillIndex_[Skills[i].TypeID] = i;
    for (std::size_t i = 0; i < Inventions.size(); ++i) inventionIndex_[Inventions[i].T1TypeID] = i;
    // emplace keeps every build skill of a product, since one product can need several skills.
    for (std::size_t i = 0; i < BuildSkills.size(); ++i)
        buildSkillIndex_.emplace(BuildSkills[i].ProductTypeID, i);
}

// Returns a pointer into Skills, or nullptr for an unknown ID; it holds until the list changes.
const TodaySkill* TodayCatalogue::FindSkill(std::int32_t typeId) const {
    const auto it = skillIndex_.find(typeId);
    return it == skillIndex_.end() ? nullptr : &Skills[it->second];
}

const TodayInventionSkills* TodayCatalogue::InventionSkillsOf(std::int32_t t1TypeId) const {
    const auto it = inventionIndex_.find(t1TypeId);
    return it == inventionIndex_.end() ? nullptr : &Inventions[it->second];
}

std::vector<TodayBuildSkill> TodayCatalogue::BuildSkillsOf(std::int32_t productTypeId) const {
    std::vector<TodayBuildSkill> skills;
    const auto [first, last] = buildSkillIndex_.equal_range(productTypeId);
    for (auto it = first; it != last; ++it) skills.push_back(BuildSkills[it->second]);
    // The multimap keeps no order; list them by type ID.
    std::sort(skills.begin(), skills.end(), [](const TodayBuildSkill& a, const TodayBuildSkill& b) {
        return a.SkillTypeID < b.SkillTypeID;
    });
    return skills;
}

const TodaySolarSystem* TodayCatalogue::FindSolarSystem(std::int32_t id) const {
    const auto it = systemIndex_.find(id);
    return it == systemIndex_.end() ? nullptr : &SolarSystems[it->second];
}

const TodaySolarSystem* TodayCatalogue::FindSolarSystem(const QString& name) const {
    // Reindex stores names lower-cased; the query is also trimmed, so "  ALPHA " finds a system
    // named "Alpha".
    const auto it = systemNameIndex_.constFind(name.trimmed().toLower());
    return it == systemNameIndex_.constEnd() ? nullptr : &SolarSystems[*it];
}
