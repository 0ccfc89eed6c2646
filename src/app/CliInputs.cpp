/*
 * Changes one of the values the rules read, for scripts: today's facilities, skill levels and
 * prices, each after the folder has loaded. Each command checks the shape of its arguments before
 * it builds a CliContext and a Vexilon core on the current directory, then finds what to change,
 * refuses to save when loading raised an error box, changes that one value and saves its file.
 * Exit codes follow one pattern: 2 for a usage mistake, 1 for a bad value, an unknown name or a
 * failed load or save, and 0 otherwise. The facility command with only an activity, or none, just
 * prints its CSV rows.
 */
#include "app/CliInputs.h"

#include <QDir>
#include <cmath>
#include <optional>

#include "app/CliContext.h"
#include "app/CliMarket.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/NumberText.h"
#include "core/ProfitsCsv.h"
#include "core/Vexilon.h"
#include "settings/TodaySettings.h"

namespace {

// Printed only when the usage flag is set, that is for an unknown option or one without its value,
// and always with exit code 2.
const char* const kFacilityUsage =
    "usage: vexilon-cli facility [ACTIVITY [--structure station|raitaru|azbel|sotiyo|citadel] "
    "[--rig none|t1|t2] [--security high|low|null] [--system NAME|ID|none] "
    "[--cost-index FRACTION] [--tax PERCENT]]";
const char* const kSkillsSetUsage = "usage: vexilon-cli skills set NAME|TYPE_ID LEVEL";
const char* const kPricesSetUsage = "usage: vexilon-cli prices set NAME|TYPE_ID ISK";

// Reads a whole number after trimming spaces, used both for type IDs and for skill levels: "1234"
// gives 1234, while "3.5", "abc" or an empty text give none.
std::optional<std::int32_t> TypeIdText(const QString& text) {
    bool ok = false;
    const std::int32_t id = text.trimmed().toInt(&ok);
    return ok ? std::optional<std::int32_t>(id) : std::nullopt;
}

// A number as people type it ("46,500,000", "1.5M"); none for other text.
std::optional<double> NumberText(const QString& text) {
    // Rejecting NaN here matters: NaN fails every < and > test, so it would slip through the range
    // checks that callers make on the result.
    const std::optional<double> value = ReadNumberText(text.trimmed());
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Loads the folder; false (with the message) when a file did not load cleanly, so that
// nothing is written over what could not be read.
bool LoadedCleanly(const CliContext& context, const char* command, QTextStream& err) {
    // Counts only error boxes, so a warning printed while loading still lets the command save. It
    // must run after the core is built and before any value is changed or written.
    if (context.messages.errors() == 0) return true;
    err << command << ": nothing is saved, the folder's files did not load cleanly" << Qt::endl;
    return false;
}

// --- facility --------------------------------------------------------------------------

const ActivityCode kActivities[] = {acManufacturing, acInvention, acCopying};

// The system's name; its ID when the catalogue does not name it; empty for none.
QString SystemText(const TodayCatalogue& catalogue, std::int32_t id) {
    // An ID of 0 means no system and prints as an empty field; an ID the catalogue does not know
    // prints as its number, so the row still shows it.
    if (id == 0) return QString();
    const TodaySolarSystem* system = catalogue.FindSolarSystem(id);
    return system ? CsvField(system->Name) : QString::number(id);
}

void WriteFacilityRow(QTextStream& out, const TodayCatalogue& catalogue, ActivityCode activity,
                      const Facility& f) {
    // The fields follow the header the command prints. The tax is kept as a fraction and printed
    // in percent, so a stored 0.0025 prints as 0.25, the same form --tax reads.
    out << FacilityActivityKeyword(activity) << ',' << StructureKeyword(f.Structure) << ','
        << RigKeyword(f.Rig) << ',' << SecurityKeyword(f.Security) << ',' << CsvNumber(f.CostIndex)
        << ',' << CsvNumber(f.Tax * 100.0) << ',' << SystemText(catalogue, f.SolarSystemID) << '\n';
}

// The system of that ID or name (in any case); none with a message for another text.
const TodaySolarSystem* FindSystem(const TodayCatalogue& catalogue, const QString& text,
                                   QString* error) {
    // Text that reads as a whole number is looked up only as an ID, never as a name: "30000142"
    // searches IDs, "Jita" searches names.
    bool isId = false;
    const std::int32_t id = text.trimmed().toInt(&isId);
    const TodaySolarSystem* system =
        isId ? catalogue.FindSolarSystem(id) : catalogue.FindSolarSystem(text);
    if (system) return system;
    // An empty list of systems tells missing static data apart from a mistyped name, so the
    // message can point to import-sde instead.
    if (catalogue.SolarSystems.empty())
        *error = QStringLiteral(
                     "unknown solar system '%1': the folder's static data names no solar "
                     "systems; import-sde with an export that has mapSolarSystems.jsonl")
                     .arg(text);
    else
        *error = QStringLiteral(
                     "unknown solar system '%1'; give its name (Jita) or ID "
                     "(30000142), or none")
                     .arg(text);
    return nullptr;
}

// Reads the options into the facility; false with a message on a bad value or option
// (*usage set for an unknown or incomplete option). A system sets the security its status
// gives, unless --security says otherwise.
bool ApplyFacilityOptions(const QStringList& options, const TodayCatalogue& catalogue, Facility* f,
                          QString* error, bool* usage) {
    // The security a --system implies is kept aside and applied after the loop, so --security wins
    // whatever the order: "--security low --system Jita" and "--system Jita --security low" both
    // keep low.
    std::optional<SecurityCode> systemSecurity;
    bool securityGiven = false;
    for (int i = 0; i < options.size(); ++i) {
        const QString& option = options[i];
        const bool known =
            option == QLatin1String("--structure") || option == QLatin1String("--rig") ||
            option == QLatin1String("--security") || option == QLatin1String("--cost-index") ||
            option == QLatin1String("--tax") || option == QLatin1String("--system");
        // An unknown word is caught before any value is taken, so a stray word is reported as
        // unknown, together with the usage line.
        if (!known) {
            *error = QStringLiteral("unknown argument '%1'").arg(option);
            *usage = true;
            return false;
        }
        // An option at the very end has no value; this counts as a usage mistake and gives exit
        // code 2, while a bad value gives 1.
        if (i + 1 >= options.size()) {
            *error = QStringLiteral("%1 needs a value").arg(option);
            *usage = true;
            return false;
        }
        // Taking the value advances i, so the loop goes on at the next option. Whatever word
        // follows is taken as the value, even one that starts with "--".
        const QString value = options[++i];
        if (option == QLatin1String("--structure")) {
            const std::optional<StructureCode> s = ParseStructure(value);
            if (!s) {
                *error = QStringLiteral(
                             "unknown structure '%1'; the structures are station, "
                             "raitaru, azbel, sotiyo and citadel")
                             .arg(value);
                return false;
            }
            f->Structure = *s;
        } else if (option == QLatin1String("--rig")) {
            const std::optional<RigCode> r = ParseRig(value);
            if (!r) {
                *error =
                    QStringLiteral("unknown rig '%1'; the rigs are none, t1 and t2").arg(value);
                return false;
            }
            f->Rig = *r;
        } else if (option == QLatin1String("--security")) {
            const std::optional<SecurityCode> z = ParseSecurity(value);
            if (!z) {
                *error = QStringLiteral(
                             "unknown security '%1'; the securities are high, low and "
                             "null")
                             .arg(value);
                return false;
            }
            f->Security = *z;
            securityGiven = true;
        } else if (option == QLatin1String("--system")) {
            // "none", in any case, clears the system, and no security is taken from it.
            if (value.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
                f->SolarSystemID = 0;
                continue;
            }
            const TodaySolarSystem* system = FindSystem(catalogue, value, error);
            if (!system) return false;
            f->SolarSystemID = system->ID;
            // The status becomes a security code, but f->Security is only set after the loop.
            systemSecurity = SecurityOfStatus(system->Security);
        } else if (option == QLatin1String("--cost-index")) {
            const std::optional<double> index = NumberText(value);
            // The bounds are inclusive: 0.0456 is accepted, and 4.56, typed as a percent by
            // mistake, is refused.
            if (!index || *index < 0 || *index > 1) {
                *error = QStringLiteral(
                             "--cost-index takes the system's cost index as the game "
                             "gives it, a fraction from 0 to 1 such as 0.0456, not '%1'")
                             .arg(value);
                return false;
            }
            f->CostIndex = *index;
        } else {
            const std::optional<double> tax = NumberText(value);
            // Read in percent and stored as a fraction: 0.25 becomes 0.0025, and 100 becomes 1.
            if (!tax || *tax < 0 || *tax > 100) {
                *error = QStringLiteral(
                             "--tax takes the facility tax in percent, from 0 to 100 "
                             "such as 0.25, not '%1'")
                             .arg(value);
                return false;
            }
            f->Tax = *tax / 100.0;
        }
    }
    if (systemSecurity && !securityGiven) f->Security = *systemSecurity;
    return true;
}

// --- skills and prices -----------------------------------------------------------------

// The skill of that type ID or name (in any case) among those the rules use.
std::optional<RuleSkill> FindSkill(const RuleSet& rules, const QString& text) {
    // Whether the text reads as a whole number decides the search: a number matches only type IDs,
    // any other text matches only names, trimmed and in any case. The skill is returned by value.
    const std::optional<std::int32_t> id = TypeIdText(text);
    for (const RuleSkill& skill : rules.Skills())
        if ((id && skill.TypeID == *id) ||
            (!id && skill.Name.compare(text.trimmed(), Qt::CaseInsensitive) == 0))
            return skill;
    return std::nullopt;
}

// The item or decryptor of that type ID, or of that name: the exact name first, else the
// first that differs in case alone.
CatalogueItem* FindPriced(const Vexilon& core, const QString& text) {
    // An item with that ID wins; decryptors are searched only when no item has it, and the result
    // is null when neither has it.
    if (const std::optional<std::int32_t> id = TypeIdText(text)) {
        if (CatalogueItem* item = core.FindItem(*id)) return item;
        return core.FindDecryptor(*id);
    }
    const QString name = text.trimmed();
    CatalogueItem* folded = nullptr;
    // Returns true to stop at an exact name, and remembers the first match that differs only in
    // case. Since items are searched before decryptors, an exact decryptor name still beats an
    // item whose name differs only in case.
    auto consider = [&](CatalogueItem* item) {
        if (!item) return false;
        if (item->Name == name) return true;
        if (!folded && item->Name.compare(name, Qt::CaseInsensitive) == 0) folded = item;
        return false;
    };
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot)
        if (consider(core.ItemAtSlot(slot))) return core.ItemAtSlot(slot);
    for (int i = 0; i < core.DecryptorCount(); ++i)
        if (consider(core.GetDecryptor(i))) return core.GetDecryptor(i);
    return folded;
}

}  // namespace

int CommandFacility(const QStringList& args, QTextStream& out, QTextStream& err,
                    SecretStore* secrets) {
    // --update-indices must come first; the rest of the arguments go to the command that fetches
    // cost indices.
    if (args.value(0) == QLatin1String("--update-indices"))
        return CommandFacilityUpdateIndices(args.mid(1), out, err, secrets);
    std::optional<ActivityCode> activity;
    // The activity is checked before the folder is read, so a mistyped activity fails at once.
    // Options exist only when args[0] parsed as an activity, so activity is always set where
    // options are applied.
    if (!args.isEmpty()) {
        activity = ParseFacilityActivity(args[0]);
        if (!activity) {
            err << "facility: unknown activity '" << args[0]
                << "'; the activities are manufacturing, invention and copying" << Qt::endl;
            return 1;
        }
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    // The 2011 game's rules use no facilities, so there is nothing to show or set.
    if (!core.Rules().UsesFacilities()) {
        err << "facility: this folder holds the 2011 game, whose jobs run in the installations "
               "of the settings; facilities belong to today's game"
            << Qt::endl;
        return 1;
    }
    TodaySettings& today = core.TodayUserSettings();
    const QStringList options = args.mid(1);
    if (!options.isEmpty()) {
        // The options change a copy, so a bad option leaves the stored facility as it was; the
        // copy goes back only after the load check.
        Facility changed = today.FacilityOf(*activity);
        QString error;
        bool usage = false;
        if (!ApplyFacilityOptions(options, core.Today(), &changed, &error, &usage)) {
            err << "facility: " << error << Qt::endl;
            if (usage) err << kFacilityUsage << Qt::endl;
            return usage ? 2 : 1;
        }
        // Option mistakes are reported before the load check, so they show even in a folder whose
        // files did not load.
        if (!LoadedCleanly(context, "facility", err)) return 1;
        today.FacilityOf(*activity) = changed;
        if (!today.Save(core.Root(), context.messages)) return 1;
    }
    out << "activity,structure,rig,security,cost_index,tax,system\n";
    // Printed after any save, so the rows show the values now kept. With no activity given, all
    // three rows appear.
    for (ActivityCode a : kActivities)
        if (!activity || a == *activity)
            WriteFacilityRow(out, core.Today(), a, today.FacilityOf(a));
    out.flush();
    // A load error still prints the rows, but ends with exit code 1.
    return context.messages.errors() > 0 ? 1 : 0;
}

int CommandSkillsList(const QStringList& args, QTextStream& out, QTextStream& err,
                      SecretStore* secrets) {
    // skills list takes no arguments at all.
    if (!args.isEmpty()) {
        err << "usage: vexilon-cli skills list" << Qt::endl;
        return 2;
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    out << "type_id,skill,level\n";
    for (const RuleSkill& skill : core.Rules().Skills())
        out << skill.TypeID << ',' << CsvField(skill.Name) << ',' << skill.Level << '\n';
    out.flush();
    return context.messages.errors() > 0 ? 1 : 0;
}

int CommandSkillsSet(const QStringList& args, QTextStream&, QTextStream& err,
                     SecretStore* secrets) {
    if (args.size() != 2) {
        err << kSkillsSetUsage << Qt::endl;
        return 2;
    }
    // The level is read as a whole number and checked against 0 to 5 before the folder is loaded,
    // so a bad level never touches the files.
    const std::optional<std::int32_t> level = TypeIdText(args[1]);
    if (!level || *level < 0 || *level > 5) {
        err << "skills: a level is a whole number from 0 to 5, not '" << args[1] << "'" << Qt::endl;
        return 1;
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    const std::optional<RuleSkill> skill = FindSkill(core.Rules(), args[0]);
    if (!skill) {
        err << "skills: this folder's rules use no skill '" << args[0]
            << "'; vexilon-cli skills list shows them" << Qt::endl;
        return 1;
    }
    if (!LoadedCleanly(context, "skills", err)) return 1;
    // Set by the type ID of the skill found, so a skill given by name or by ID ends the same way.
    core.Rules().SetSkillLevel(skill->TypeID, *level);
    return core.SaveSettings() ? 0 : 1;
}

int CommandPricesSet(const QStringList& args, QTextStream&, QTextStream& err,
                     SecretStore* secrets) {
    if (args.size() != 2) {
        err << kPricesSetUsage << Qt::endl;
        return 2;
    }
    const std::optional<double> price = NumberText(args[1]);
    // A price of 0 is accepted; since prices list shows only prices above 0, setting 0 takes the
    // item off that list.
    if (!price || *price < 0) {
        err << "prices: a price is an amount of ISK of 0 or more (46,500,000 or 1.5M), not '"
            << args[1] << "'" << Qt::endl;
        return 1;
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    CatalogueItem* item = FindPriced(core, args[0]);
    if (!item) {
        err << "prices: no item or decryptor is named '" << args[0] << "'" << Qt::endl;
        return 1;
    }
    if (!LoadedCleanly(context, "prices", err)) return 1;
    // The item belongs to the core's catalogue, so the change is what SaveUserItems writes.
    item->Price = *price;
    return core.SaveUserItems() ? 0 : 1;
}
