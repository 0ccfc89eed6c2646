#pragma once
// What a catalogue of today's game holds beyond the 2011 item files: the static data's
// build, the skills by type ID, which skills each invention and each build requires, and
// the solar systems a facility can stand in. res/Today.dat holds it; a folder that has the
// file holds today's game.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

class Messages;

// Which game a program folder holds.
enum class GameCode { Year2011, Today };

struct TodaySkill {
    std::int32_t TypeID = 0;
    QString Name;
};

// The three skills an invention of a Tech 1 item uses: two sciences (the datacores') and
// one encryption method.
struct TodayInventionSkills {
    std::int32_t T1TypeID = 0;
    std::int32_t Science1 = 0;
    std::int32_t Science2 = 0;
    std::int32_t Encryption = 0;
};

// One skill the manufacturing of a product requires.
struct TodayBuildSkill {
    std::int32_t ProductTypeID = 0;
    std::int32_t SkillTypeID = 0;
    std::int32_t Level = 0;
};

// A solar system by its ID, with its English name and security status (-1 to 1).
struct TodaySolarSystem {
    std::int32_t ID = 0;
    QString Name;
    double Security = 0.0;
};

class TodayCatalogue {
public:
    // version × 100: 1.01 adds the solar systems to the sections of 1.00, which still
    // loads (without systems).
    static constexpr int kVersion = 101;
    static constexpr int kVersionWithoutSystems = 100;

    // True when root/res/Today.dat exists: the folder holds today's game.
    static bool PresentIn(const QString& root);
    // Replaces the content with root/res/Today.dat. A damaged file shows its message and
    // keeps what was read.
    void Load(const QString& root, Messages& messages);
    QByteArray FileBytes() const;
    bool Save(const QString& root, Messages& messages) const;
    void Clear();

    // None when the catalogue names no such skill.
    const TodaySkill* FindSkill(std::int32_t typeId) const;
    // None when the item is not an inventable Tech 1 item of the catalogue.
    const TodayInventionSkills* InventionSkillsOf(std::int32_t t1TypeId) const;
    // The skills the manufacturing of the product requires; empty for none.
    std::vector<TodayBuildSkill> BuildSkillsOf(std::int32_t productTypeId) const;

    // None when the catalogue names no such system; the name is matched in any case.
    const TodaySolarSystem* FindSolarSystem(std::int32_t id) const;
    const TodaySolarSystem* FindSolarSystem(const QString& name) const;

    // Call after changing the lists below, so that the lookups see the change.
    void Reindex();

    std::int32_t BuildNumber = 0;
    QString ReleaseDate;  // as the export gives it: 2026-10-12T11:05:00Z
    std::vector<TodaySkill> Skills;
    std::vector<TodayInventionSkills> Inventions;
    std::vector<TodayBuildSkill> BuildSkills;
    std::vector<TodaySolarSystem> SolarSystems;  // by ID

private:
    std::unordered_map<std::int32_t, std::size_t> skillIndex_;
    std::unordered_map<std::int32_t, std::size_t> inventionIndex_;
    std::unordered_multimap<std::int32_t, std::size_t> buildSkillIndex_;
    std::unordered_map<std::int32_t, std::size_t> systemIndex_;
    QHash<QString, std::size_t> systemNameIndex_;  // names in lower case
};
