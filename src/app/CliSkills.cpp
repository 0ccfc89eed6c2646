/*
 * Implements the characters and skills commands. In a folder where today's catalogue is present,
 * both hand off to the sign-in commands with their arguments unchanged. Otherwise each parses its
 * arguments and takes the user ID given or the one in the settings. It takes the API key from the
 * environment or the secret store, runs an ApiRetrieval job in the current folder to its end and
 * prints the result as CSV. Skills first resolves a character name through a characters retrieval,
 * and with --save copies the levels into the settings and writes them.
 */
#include "app/CliSkills.h"

#include <QDir>
#include <optional>

#include "app/CliContext.h"
#include "app/CliInputs.h"
#include "app/CliJob.h"
#include "app/CliProfits.h"
#include "app/CliSignIn.h"
#include "catalogue/TodayCatalogue.h"
#include "catalogue/WebService.h"
#include "maintenance/ApiClient.h"
#include "settings/UserSettings.h"

namespace {

const char* const kApiKeyVariable = "VEXILON_API_KEY";

struct ApiArgs {
    QString character;  // skills only
    std::optional<QString> userId;
    bool save = false;
};

// False on a usage error.
bool ParseApiArgs(const QStringList& args, bool skills, ApiArgs* parsed) {
    // --user-id is accepted once and needs a following value; --save and one bare character are
    // accepted only for skills; anything else fails. For skills, {"Alice", "--save", "--user-id",
    // "42"} gives character Alice, save on, user ID 42.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--user-id")) {
            if (i + 1 >= args.size() || parsed->userId) return false;
            parsed->userId = args[++i];
        } else if (skills && a == QLatin1String("--save")) {
            parsed->save = true;
        } else if (skills && !a.startsWith(QLatin1String("--")) && parsed->character.isEmpty()) {
            parsed->character = a;
        } else {
            return false;
        }
    }
    // Skills needs a character; characters needs none.
    return !skills || !parsed->character.isEmpty();
}

// The user ID given or the settings', the key from the environment or the secret store.
struct ApiAccount {
    QString userId;
    QString apiKey;
};

QString ApiKeyFor(const QString& userId, const Platform& platform, QTextStream& err) {
    // A set variable wins over the secret store, whatever the user ID.
    if (qEnvironmentVariableIsSet(kApiKeyVariable)) return qEnvironmentVariable(kApiKeyVariable);
    // With no store or no user ID the key is empty and nothing is reported.
    if (!platform.secrets || userId.isEmpty()) return QString();
    QString error;
    const std::optional<QString> key =
        platform.secrets->read(UserSettings::ApiKeyEntry(userId), &error);
    // A read error is reported but not fatal: the call still returns the key, or an empty one.
    if (!error.isEmpty()) err << error << Qt::endl;
    return key.value_or(QString());
}

ApiOutcome Retrieve(CliContext& context, const ApiAccount& account, ApiRetrieval::Kind kind,
                    std::optional<std::int64_t> character = std::nullopt) {
    // The current folder is the root of both the retrieval and the service's base URL.
    const QString root = QDir::currentPath();
    ApiRetrieval retrieval(context.platform, root, ServiceBaseUrl(root, WebServices::Api), kind,
                           account.userId, account.apiKey, character);
    // The outcome is read only once RunJobToEnd has returned.
    RunJobToEnd(retrieval, [&retrieval] { retrieval.Start(); });
    return retrieval.Outcome();
}

}  // namespace

int CommandCharacters(const QStringList& args, QTextStream& out, QTextStream& err,
                      SecretStore* secrets) {
    if (TodayCatalogue::PresentIn(QDir::currentPath()))
        return CommandSignedInCharacters(args, out, err, secrets);
    ApiArgs parsed;
    if (!ParseApiArgs(args, false, &parsed)) {
        err << "usage: vexilon-cli characters [--user-id ID]" << Qt::endl;
        return 2;
    }
    CliContext context(err, secrets);
    ApiAccount account;
    if (parsed.userId) {
        account.userId = *parsed.userId;
    } else {
        const UserSettings settings(context.platform, QDir::currentPath());
        // The settings are loaded only when no user ID was given; a load failure is counted in
        // context.messages.
        account.userId = settings.Settings->ApiUserID;
    }
    account.apiKey = ApiKeyFor(account.userId, context.platform, err);
    const ApiOutcome outcome = Retrieve(context, account, ApiRetrieval::Kind::Characters);
    if (!outcome.Ok) {
        err << outcome.Message << Qt::endl;
        return 1;
    }
    out << "character_id,name\n";
    for (const ApiCharacter& character : outcome.Characters)
        out << character.CharacterID << ',' << CsvField(character.Name) << '\n';
    out.flush();
    // A settings file that did not load has been named on the error stream.
    return context.messages.errors() > 0 ? 1 : 0;
}

int CommandSkills(const QStringList& args, QTextStream& out, QTextStream& err,
                  SecretStore* secrets) {
    // A first argument of "list" or "set" always selects the subcommand, in any folder.
    if (args.value(0) == QLatin1String("list"))
        return CommandSkillsList(args.mid(1), out, err, secrets);
    if (args.value(0) == QLatin1String("set"))
        return CommandSkillsSet(args.mid(1), out, err, secrets);
    if (TodayCatalogue::PresentIn(QDir::currentPath()))
        return CommandCharacterSkills(args, out, err, secrets);
    ApiArgs parsed;
    if (!ParseApiArgs(args, true, &parsed)) {
        err << "usage: vexilon-cli skills CHARACTER [--user-id ID] [--save]\n"
               "       vexilon-cli skills list\n"
               "       vexilon-cli skills set NAME|TYPE_ID LEVEL"
            << Qt::endl;
        return 2;
    }
    CliContext context(err, secrets);
    std::unique_ptr<UserSettings> settings;
    // The settings are needed for the user ID when none was given, and as the store to write when
    // saving.
    if (!parsed.userId || parsed.save)
        settings = std::make_unique<UserSettings>(context.platform, QDir::currentPath());
    // A store that did not load whole would be written back with defaults.
    if (parsed.save && context.messages.errors() > 0) {
        err << "skills: user/Settings.dat could not be read; nothing is saved" << Qt::endl;
        return 1;
    }
    ApiAccount account;
    // The settings exist here whenever no user ID was given, by the condition above.
    account.userId = parsed.userId ? *parsed.userId : settings->Settings->ApiUserID;
    account.apiKey = ApiKeyFor(account.userId, context.platform, err);

    // A character ID as given, or the ID of the account's character of that name.
    bool isId = false;
    // A character that parses as an integer is taken as an ID and never looked up by name.
    std::int64_t characterId = parsed.character.toLongLong(&isId);
    if (!isId) {
        const ApiOutcome list = Retrieve(context, account, ApiRetrieval::Kind::Characters);
        if (!list.Ok) {
            err << list.Message << Qt::endl;
            return 1;
        }
        const ApiCharacter* found = nullptr;
        // With several characters of that name the last one listed wins.
        for (const ApiCharacter& character : list.Characters)
            if (character.Name == parsed.character) found = &character;
        if (!found) {
            err << "skills: the account has no character named " << parsed.character << Qt::endl;
            return 1;
        }
        characterId = found->CharacterID;
    }

    const ApiOutcome outcome = Retrieve(context, account, ApiRetrieval::Kind::Skills, characterId);
    if (!outcome.Ok) {
        err << outcome.Message << Qt::endl;
        return 1;
    }
    out << "type_id,skill,level\n";
    // The rows follow ApiSkillTable's order, and each level is looked up by the row's skill.
    for (const ApiSkill& skill : ApiSkillTable())
        out << skill.TypeID << ',' << CsvField(SkillName(skill.Skill)) << ','
            << outcome.Levels[skill.Skill] << '\n';
    out.flush();
    if (parsed.save) {
        // The levels are indexed from 1 to kSkillCount; index 0 is not copied.
        for (int skill = 1; skill <= SkillSettings::kSkillCount; ++skill)
            settings->Skills->SkillLevels[skill] = outcome.Levels[skill];
        if (!settings->SaveToFile()) return 1;
    }
    return context.messages.errors() > 0 ? 1 : 0;
}
