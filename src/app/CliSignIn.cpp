/*
 * Holds the sign-in commands. `login` runs an SsoSignIn job and shows or opens the address it
 * gives, and `logout` finds a signed-in character and runs SsoLogout. `characters` lists the
 * stored character list as CSV. `skills` retrieves a character's skill levels, applies them to the
 * rules and prints them, and with --save stores the settings and makes that character the one in
 * force. Each job runs through RunSignInJob, which blocks in RunJobToEnd and reports the outcome's
 * message on failure.
 */
#include "app/CliSignIn.h"

#include <QDir>

#include "app/CliContext.h"
#include "app/CliJob.h"
#include "catalogue/TodayCatalogue.h"
#include "core/ProfitsCsv.h"
#include "core/Vexilon.h"
#include "maintenance/CharacterSkills.h"
#include "maintenance/SsoClient.h"

namespace {

// False, with the message, in a folder of the 2011 game.
bool TodaysFolder(const char* command, QTextStream& err) {
    // Only login and logout call this check. The characters and skills commands read the character
    // list in any folder.
    if (TodayCatalogue::PresentIn(QDir::currentPath())) return true;
    err << command
        << ": signing in belongs to today's game; this folder holds the 2011 game, whose skills "
           "come with vexilon-cli skills CHARACTER --user-id ID"
        << Qt::endl;
    return false;
}

// The signed-in character of that name or ID; none, with the message, when there is none.
std::optional<SignedInCharacter> FindCharacter(const char* command, const QString& text,
                                               QTextStream& err) {
    CharacterList list;
    QString error;
    // The list is loaded from the current folder on each call.
    if (!list.Load(QDir::currentPath(), &error)) {
        err << command << ": " << error << Qt::endl;
        return std::nullopt;
    }
    // The found character is returned by value, so it stays valid after the list goes out of
    // scope.
    if (const SignedInCharacter* found = list.Find(text)) return *found;
    err << command << ": no character '" << text
        << "' is signed in; vexilon-cli characters lists them, vexilon-cli login signs one in"
        << Qt::endl;
    return std::nullopt;
}

// Runs a sign-in job to its end: true when it succeeded, else its message goes to the
// error stream under the command's name.
template <typename Job>
bool RunSignInJob(const char* command, Job& job, QTextStream& err) {
    // Start is called inside RunJobToEnd, which returns once the job has ended. Only Outcome().Ok
    // decides success.
    RunJobToEnd(job, [&job] { job.Start(); });
    if (job.Outcome().Ok) return true;
    err << command << ": " << job.Outcome().Message << Qt::endl;
    return false;
}
}  // namespace

int CommandLogin(const QStringList& args, QTextStream& out, QTextStream& err,
                 SecretStore* secrets) {
    // Only the exact single argument --no-browser is accepted besides no arguments.
    const bool noBrowser = args == QStringList{QStringLiteral("--no-browser")};
    if (!args.isEmpty() && !noBrowser) {
        err << "usage: vexilon-cli login [--no-browser]" << Qt::endl;
        return 2;
    }
    if (!TodaysFolder("login", err)) return 1;
    CliContext context(err, secrets);
    SsoSignIn job(context.platform, QDir::currentPath());
    // The address goes to stdout. If opening the browser returns a non-empty error, the address is
    // printed instead, so the sign-in can still finish.
    QObject::connect(&job, &SsoSignIn::authorizeAddress, [&](const QUrl& address) {
        const QString text = address.toString(QUrl::FullyEncoded);
        if (noBrowser) {
            out << "Open this address in a browser and sign in:\n" << text << Qt::endl;
            return;
        }
        const QString error = context.platform.desktop->open(address);
        if (!error.isEmpty())
            out << "The browser could not be opened (" << error
                << "). Open this address in a browser and sign in:\n"
                << text << Qt::endl;
        else
            out << "Sign in in the browser that opened; waiting for its answer..." << Qt::endl;
    });
    if (!RunSignInJob("login", job, err)) return 1;
    out << job.Outcome().Message << Qt::endl;
    return 0;
}

int CommandLogout(const QStringList& args, QTextStream& out, QTextStream& err,
                  SecretStore* secrets) {
    // Exactly one argument is required, and it may not look like an option.
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        err << "usage: vexilon-cli logout CHARACTER" << Qt::endl;
        return 2;
    }
    if (!TodaysFolder("logout", err)) return 1;
    // The character is looked up before any context or job is built, so an unknown name exits with
    // 1 without starting a job.
    const std::optional<SignedInCharacter> character = FindCharacter("logout", args[0], err);
    if (!character) return 1;
    CliContext context(err, secrets);
    SsoLogout job(context.platform, QDir::currentPath(), character->ID);
    if (!RunSignInJob("logout", job, err)) return 1;
    out << job.Outcome().Message << Qt::endl;
    return 0;
}

int CommandSignedInCharacters(const QStringList& args, QTextStream& out, QTextStream& err,
                              SecretStore*) {
    if (!args.isEmpty()) {
        err << "usage: vexilon-cli characters" << Qt::endl;
        return 2;
    }
    CharacterList list;
    QString error;
    if (!list.Load(QDir::currentPath(), &error)) {
        err << "characters: " << error << Qt::endl;
        return 1;
    }
    out << "character_id,name,status\n";
    // One row per stored character, with the status as CharacterStatusText gives it.
    for (const SignedInCharacter& c : list.Characters)
        out << c.ID << ',' << CsvField(c.Name) << ',' << CharacterStatusText(c.Status) << '\n';
    out.flush();
    return 0;
}

int CommandCharacterSkills(const QStringList& args, QTextStream& out, QTextStream& err,
                           SecretStore* secrets) {
    QString name;
    bool save = false;
    // A second name, a repeated --save or any other "--" option sets the name to "--". For
    // example, `skills Alice Bob` ends as a usage error.
    for (const QString& a : args) {
        if (a == QLatin1String("--save") && !save)
            save = true;
        else if (!a.startsWith(QLatin1String("--")) && name.isEmpty())
            name = a;
        else
            name = QStringLiteral("--");
    }
    if (name.isEmpty() || name == QLatin1String("--")) {
        err << "usage: vexilon-cli skills CHARACTER [--save]" << Qt::endl;
        return 2;
    }
    const std::optional<SignedInCharacter> character = FindCharacter("skills", name, err);
    if (!character) return 1;
    CliContext context(err, secrets);
    const QString root = QDir::currentPath();
    // The skills job runs before the core loads, so a failed retrieval exits without loading the
    // folder.
    CharacterSkillsRetrieval job(context.platform, root, *character);
    if (!RunSignInJob("skills", job, err)) return 1;
    Vexilon core(context.platform, root);
    // The count takes in every error reported through the context so far, both from the job and
    // from loading.
    const bool loaded = context.messages.errors() == 0;
    // The levels are applied to the loaded rules in memory, and every skill of the rules is
    // printed with its level.
    ApplySkillLevels(core.Rules(), job.Levels());
    out << "type_id,skill,level\n";
    for (const RuleSkill& skill : core.Rules().Skills())
        out << skill.TypeID << ',' << CsvField(skill.Name) << ',' << skill.Level << '\n';
    out.flush();
    // Without --save, the output stays even if loading had errors, and only the exit code reports
    // them.
    if (!save) return loaded ? 0 : 1;
    if (!loaded) {
        err << "skills: nothing is saved, the folder's files did not load cleanly" << Qt::endl;
        return 1;
    }
    CharacterList list;
    QString error;
    if (!list.Load(root, &error)) {
        err << "skills: " << error << Qt::endl;
        return 1;
    }
    // The character becomes the one in force. Through `&&`, the list is saved only if the settings
    // saved first.
    list.InForceID = character->ID;
    return core.SaveSettings() && list.Save(root, context.messages) ? 0 : 1;
}
