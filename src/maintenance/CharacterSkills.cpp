/*
 * Fetches a signed-in character's skill levels through the ESI client and turns the JSON answer
 * into a map from skill type ID to active level. Begin asks the client directly when its cache for
 * the path is fresh; otherwise it first obtains an access token through RefreshAccess and passes
 * that token to the request. Either way the client's answered signal leads to Answered, which
 * parses the answer, commits the cache and ends the job through Fail or Succeed. ApplySkillLevels
 * then writes the resulting levels into a RuleSet.
 */
#include "maintenance/CharacterSkills.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "calc/RuleSet.h"
#include "maintenance/EsiClient.h"

CharacterSkillsRetrieval::CharacterSkillsRetrieval(const Platform& platform, const QString& root,
                                                   const SignedInCharacter& character,
                                                   QObject* parent)
    : SsoJob(platform, root, parent),
      esi_(std::make_unique<EsiClient>(platform, root)),
      path_(QStringLiteral("/characters/%1/skills").arg(character.ID)) {
    outcome_.Character = character;
    // The integer the signal carries is ignored; each job owns its own client, so every answer is
    // for this job's path.
    connect(esi_.get(), &EsiClient::answered, this,
            [this](int, const EsiAnswer& answer) { Answered(answer); });
}

CharacterSkillsRetrieval::~CharacterSkillsRetrieval() = default;

void CharacterSkillsRetrieval::Begin() {
    // With a fresh cache entry no access token is needed, so the sign-on service is not contacted.
    if (esi_->IsFresh(path_)) {
        esi_->Get(path_);
        return;
    }
    RefreshAccess(outcome_.Character.ID,
                  [this](const QByteArray& access) { esi_->Get(path_, false, access); });
}

void CharacterSkillsRetrieval::Stop() {
    esi_->Abort();
}

void CharacterSkillsRetrieval::Answered(const EsiAnswer& answer) {
    if (!answer.ok)
        return Fail(QStringLiteral("The skills of %1 could not be read: %2")
                        .arg(outcome_.Character.Name, answer.error));
    // Only the first page of the answer is read.
    if (answer.pages.empty() || !ReadSkills(answer.pages.front()))
        return Fail(QStringLiteral("The answer with the skills of %1 cannot be read.")
                        .arg(outcome_.Character.Name));
    // Set only after the body has parsed, so a failed answer leaves the previous flag in place.
    fromCache_ = answer.fromCache;
    QString error;
    // The cache is committed only after the body has parsed. A failed commit still fails the job,
    // even though levels_ already holds the new levels.
    if (!esi_->CommitCache(&error)) return Fail(error);
    Succeed();
}

bool CharacterSkillsRetrieval::ReadSkills(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    const QJsonValue skills = document.object().value(QLatin1String("skills"));
    // A single malformed skill entry rejects the whole answer, and levels_ keeps its earlier
    // content because it is replaced only at the end.
    if (parseError.error != QJsonParseError::NoError || !skills.isArray()) return false;
    std::map<std::int32_t, std::int32_t> levels;
    for (const QJsonValue& value : skills.toArray()) {
        const QJsonObject skill = value.toObject();
        // A missing or non-numeric value becomes -1 and fails the checks below. A level of 5.5
        // fails the integer test, and an ID of 3e9 fails the range test.
        const double id = skill.value(QLatin1String("skill_id")).toDouble(-1);
        const double level = skill.value(QLatin1String("active_skill_level")).toDouble(-1);
        if (id <= 0 || id > 2147483647.0 || id != static_cast<std::int32_t>(id) || level < 0 ||
            level > 5 || level != static_cast<std::int32_t>(level))
            return false;
        // If the answer lists the same skill ID twice, the later entry wins.
        levels[static_cast<std::int32_t>(id)] = static_cast<std::int32_t>(level);
    }
    levels_ = std::move(levels);
    return true;
}

void ApplySkillLevels(RuleSet& rules, const std::map<std::int32_t, std::int32_t>& levels) {
    // Only skills the rules know are set; IDs in the map that the rules do not use are ignored.
    for (const RuleSkill& skill : rules.Skills()) {
        const auto it = levels.find(skill.TypeID);
        rules.SetSkillLevel(skill.TypeID, it == levels.end() ? 0 : it->second);
    }
}
