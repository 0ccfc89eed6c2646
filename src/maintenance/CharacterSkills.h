#pragma once
// A signed-in character's skills from the game's web API (ESI): /characters/{id}/skills
// through the ESI client, whose disk cache keeps the answer per character until its
// Expires; a fresh access token is asked for only when a request goes out.

#include <cstdint>
#include <map>
#include <memory>

#include "maintenance/SsoClient.h"

class EsiClient;
struct EsiAnswer;
class RuleSet;

class CharacterSkillsRetrieval : public SsoJob {
    Q_OBJECT
public:
    CharacterSkillsRetrieval(const Platform& platform, const QString& root,
                             const SignedInCharacter& character, QObject* parent = nullptr);
    ~CharacterSkillsRetrieval() override;
    // The active level of every skill the answer lists, by type ID.
    const std::map<std::int32_t, std::int32_t>& Levels() const { return levels_; }
    bool FromCache() const { return fromCache_; }

protected:
    void Begin() override;
    void Stop() override;

private:
    bool ReadSkills(const QByteArray& body);
    void Answered(const EsiAnswer& answer);

    std::unique_ptr<EsiClient> esi_;
    QString path_;
    std::map<std::int32_t, std::int32_t> levels_;
    bool fromCache_ = false;
};

// Sets every skill the rules use to the character's level: a skill the answer does not list
// is at level 0.
void ApplySkillLevels(RuleSet& rules, const std::map<std::int32_t, std::int32_t>& levels);
