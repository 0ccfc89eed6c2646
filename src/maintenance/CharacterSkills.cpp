#include "maintenance/CharacterSkills.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include "calc/RuleSet.h"
#include "catalogue/RecordFile.h"
#include "catalogue/WebService.h"
#include "platform/Messages.h"

namespace {
const QString kCacheFolder = QStringLiteral("/res/Skills");

QDateTime HttpDate(const QByteArray& text) {
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(text).trimmed(),
                                             QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    date.setTimeSpec(Qt::UTC);
    return date;
}
}  // namespace

CharacterSkillsRetrieval::CharacterSkillsRetrieval(const Platform& platform, const QString& root,
                                                   const SignedInCharacter& character,
                                                   QObject* parent)
    : SsoJob(platform, root, parent), esiBase_(ServiceBaseUrl(root, WebServices::Esi)) {
    outcome_.Character = character;
}

QString CharacterSkillsRetrieval::CacheFile() const {
    return root_ + kCacheFolder + QLatin1Char('/') + QString::number(outcome_.Character.ID) +
           QStringLiteral(".json");
}

void CharacterSkillsRetrieval::Begin() {
    QFile file(CacheFile());
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject cached = QJsonDocument::fromJson(file.readAll()).object();
        const QDateTime expires =
            QDateTime::fromString(cached.value(QLatin1String("expires")).toString(), Qt::ISODate);
        if (cached.value(QLatin1String("base")).toString() == esiBase_.toString() &&
            expires.isValid() && expires > Now() &&
            ReadSkills(cached.value(QLatin1String("body")).toString().toUtf8())) {
            fromCache_ = true;
            return Succeed();
        }
    }
    RefreshAccess(outcome_.Character.ID, [this](const QByteArray& access) {
        HttpRequest request = Request(ServiceUrl(
            esiBase_, QStringLiteral("/characters/%1/skills").arg(outcome_.Character.ID)));
        request.headers = {{"Authorization", "Bearer " + access},
                           {"X-Compatibility-Date", "2020-01-01"}};
        Send(request, [this](const HttpResult& result) { Answered(result); });
    });
}

void CharacterSkillsRetrieval::Answered(const HttpResult& result) {
    if (!result.ok) {
        const QString said =
            QJsonDocument::fromJson(result.body).object().value(QLatin1String("error")).toString();
        return Fail(QStringLiteral("The skills of %1 could not be read: %2")
                        .arg(outcome_.Character.Name, said.isEmpty() ? result.error : said));
    }
    if (!ReadSkills(result.body))
        return Fail(QStringLiteral("The answer with the skills of %1 cannot be read.")
                        .arg(outcome_.Character.Name));
    QDateTime expires = HttpDate(result.header("Expires"));
    if (!expires.isValid()) expires = Now();
    QJsonObject cached;
    cached.insert(QLatin1String("base"), esiBase_.toString());
    cached.insert(QLatin1String("expires"), expires.toString(Qt::ISODate));
    cached.insert(QLatin1String("body"), QString::fromUtf8(result.body));
    CapturedMessages messages;
    if (!QDir().mkpath(root_ + kCacheFolder) ||
        !WriteFileInOneStep(CacheFile(), QJsonDocument(cached).toJson(QJsonDocument::Compact),
                            messages))
        return Fail(messages.last.isEmpty()
                        ? QStringLiteral("Unable to create the folder ") + root_ + kCacheFolder
                        : messages.last);
    Succeed();
}

bool CharacterSkillsRetrieval::ReadSkills(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    const QJsonValue skills = document.object().value(QLatin1String("skills"));
    if (parseError.error != QJsonParseError::NoError || !skills.isArray()) return false;
    std::map<std::int32_t, std::int32_t> levels;
    for (const QJsonValue& value : skills.toArray()) {
        const QJsonObject skill = value.toObject();
        const double id = skill.value(QLatin1String("skill_id")).toDouble(-1);
        const double level = skill.value(QLatin1String("active_skill_level")).toDouble(-1);
        if (id <= 0 || id > 2147483647.0 || id != static_cast<std::int32_t>(id) || level < 0 ||
            level > 5 || level != static_cast<std::int32_t>(level))
            return false;
        levels[static_cast<std::int32_t>(id)] = static_cast<std::int32_t>(level);
    }
    levels_ = std::move(levels);
    return true;
}

void ApplySkillLevels(RuleSet& rules, const std::map<std::int32_t, std::int32_t>& levels) {
    for (const RuleSkill& skill : rules.Skills()) {
        const auto it = levels.find(skill.TypeID);
        rules.SetSkillLevel(skill.TypeID, it == levels.end() ? 0 : it->second);
    }
}
