#pragma once
// A signed-in character's skills from the game's web API (ESI): /characters/{id}/skills
// with a fresh access token, the answer cached per character under res/Skills/ until its
// Expires, so that nothing is asked (and no token refreshed) before then.

#include <cstdint>
#include <map>

#include "maintenance/SsoClient.h"

class RuleSet;

class CharacterSkillsRetrieval : public SsoJob {
    Q_OBJECT
public:
    CharacterSkillsRetrieval(const Platform& platform, const QString& root,
                             const SignedInCharacter& character, QObject* parent = nullptr);
    // The active level of every skill the answer lists, by type ID.
    const std::map<std::int32_t, std::int32_t>& Levels() const { return levels_; }
    bool FromCache() const { return fromCache_; }

protected:
    void Begin() override;

private:
    QString CacheFile() const;
    bool ReadSkills(const QByteArray& body);
    void Answered(const HttpResult& result);

    QUrl esiBase_;
    std::map<std::int32_t, std::int32_t> levels_;
    bool fromCache_ = false;
};

// Sets every skill the rules use to the character's level: a skill the answer does not list
// is at level 0.
void ApplySkillLevels(RuleSet& rules, const std::map<std::int32_t, std::int32_t>& levels);
