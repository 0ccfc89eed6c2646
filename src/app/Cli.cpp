/*
 * Runs the command-line tool. RunCli records the desktop, initialises globals, and either prints
 * help or looks the first argument up in a table of named commands, passing the remaining
 * arguments, both streams and the secret store to the matching function. Most commands defined
 * here check their arguments first and return 2 on a usage error. They then build a CliContext and
 * load a Vexilon from the current folder with its platform, do their work, and return 1 on failure
 * or counted error messages, else 0. The SDE import's file-reading path ends through EndOfCommand,
 * which can end the process itself once SetCliEndsProcess has been called with true.
 */
#include "app/Cli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "app/CliContext.h"
#include "app/CliInputs.h"
#include "app/CliJob.h"
#include "app/CliPrices.h"
#include "app/CliProfits.h"
#include "app/CliResults.h"
#include "app/CliShopping.h"
#include "app/CliSignIn.h"
#include "app/CliSkills.h"
#include "catalogue/RecordFile.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "formula/ChanceFormula.h"
#include "maintenance/DumpImport.h"
#include "maintenance/MaintenanceTools.h"
#include "maintenance/SdeImport.h"
#include "maintenance/SdeLatest.h"
#include "maintenance/SdeReading.h"
#include "maintenance/Seed.h"
#include "platform/BulkHeap.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/SecretStore.h"

namespace {

// False until SetCliEndsProcess changes it, so a caller that never sets it always gets
// EndOfCommand's code back as a normal return.
bool endsProcess = false;

// The end of a command that built a whole catalogue: once its files are written and its
// output is out, the process ends here when it is vexilon-cli's own, and the catalogue and
// the export read are never freed piece by piece. A build with AddressSanitizer returns as
// usual, so that its leak check still sees the command's memory.
int EndOfCommand(int code, QTextStream& out, QTextStream& err) {
    // The Qt streams are flushed before anything else, because the _Exit branch runs no
    // destructors that would otherwise write out their buffers.
    out.flush();
    err.flush();
#if !defined(__SANITIZE_ADDRESS__)
    if (endsProcess) {
        // _Exit also skips the C library's own flushing of stdio buffers, so every C stream is
        // flushed by hand first.
        std::fflush(nullptr);
        std::_Exit(code);
    }
#endif
    return code;
}

// Takes no arguments (2 otherwise); the exit code is 1 only when loading the folder raised an
// error message.
int CommandInfo(const QStringList& args, QTextStream& out, QTextStream& err, SecretStore* secrets) {
    if (!args.isEmpty()) {
        err << "info takes no arguments" << Qt::endl;
        return 2;
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    // The core has no Tech 2 counter, so every slot is walked; empty slots give a null item and
    // are skipped.
    int tech2 = 0;
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        const CatalogueItem* item = core.ItemAtSlot(slot);
        if (item && item->ItemType == itT2Item) ++tech2;
    }
    // Today's decryptors serve every race: the race counts would only say 0.
    const bool today = core.Game() == GameCode::Today;
    if (today) out << "game: today\n";
    out << "items: " << core.ItemCount() << '\n'
        << "tech1: " << core.T1ItemCount() << '\n'
        << "tech2: " << tech2 << '\n'
        << "decryptor-families: " << core.DecryptorTypeCount() << '\n'
        << "decryptors: " << core.DecryptorCount();
    // The race breakdown is appended to the decryptors line before that line's newline is written.
    if (!today)
        out << " (amarr " << core.RaceDecryptorCount(raAmarr) << ", caldari "
            << core.RaceDecryptorCount(raCaldari) << ", gallente "
            << core.RaceDecryptorCount(raGallente) << ", minmatar "
            << core.RaceDecryptorCount(raMinmatar) << ")";
    out << '\n'
        << "locations: " << core.Locations().count() << '\n'
        << "regions: " << core.Regions().count() << '\n'
        << "categories: " << core.CategoryCount() << '\n'
        << "subcategories: " << core.SubcategoryCount() << '\n'
        << "groups: " << core.GroupCount() << '\n';
    // Only today's catalogue carries a build number, so this line appears only for that game.
    if (today) out << "sde build: " << core.Today().BuildNumber << '\n';
    out.flush();
    return context.messages.errors() > 0 ? 1 : 0;
}

int CommandProfits(const QStringList& args, QTextStream& out, QTextStream& err,
                   SecretStore* secrets) {
    ProfitsOptions options;
    QString error;
    // Options are checked before any folder is loaded, so a bad option costs no catalogue load.
    if (!ParseProfitsOptions(args, &options, &error)) {
        err << "profits: " << error << Qt::endl;
        return 2;
    }
    CliContext context(err, secrets);
    Vexilon core(context.platform, QDir::currentPath());
    WriteProfits(core, context.messages, options, out);
    // Errors raised while loading or while writing the figures both count toward the exit code.
    return context.messages.errors() > 0 ? 1 : 0;
}

// Parses the text as the settings dialog's Test button does and prints its report, one
// line per line of the report; a parse message goes to the error stream.
int CommandFormula(const QStringList& args, QTextStream& out, QTextStream& err, SecretStore*) {
    // Exactly one argument: the whole formula, which the shell must keep together with quotes.
    if (args.size() != 1) {
        err << "usage: vexilon-cli formula \"TEXT\"" << Qt::endl;
        return 2;
    }
    ChanceFormula success;
    bool parsed = false;
    QString report = success.SetFormula(args.front(), true, &parsed);
    // The report separates its lines with LF CR, as the message box shows them.
    report.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    (parsed ? out : err) << report << Qt::endl;
    // A formula that did not parse exits with 1, its report having gone to the error stream.
    return parsed ? 0 : 1;
}

// Prints every message on the error stream, except the missing-file messages of the
// files that a folder being seeded is expected not to have yet.
class SeedMessages : public Messages {
public:
    // Holds the stream by reference, so the stream must outlive this object; CommandSeed keeps
    // both on its own stack.
    explicit SeedMessages(QTextStream& err) : err_(err) {}
    MessageButton show(MessageKind, const QString& text, const QList<MessageButton>&,
                       MessageButton defaultButton) override {
        // Texts are compared exactly, so only the listed missing-file messages are dropped; the
        // default button is answered at once without asking.
        if (!expected.contains(text)) err_ << text << Qt::endl;
        return defaultButton;
    }
    QStringList expected;

private:
    QTextStream& err_;
};

int CommandSeed(const QStringList& args, QTextStream& out, QTextStream& err, SecretStore* secrets) {
    if (args.size() != 1) {
        err << "seed takes one argument: the seed file" << Qt::endl;
        return 2;
    }
    QFile file(args.front());
    // An unreadable seed file is a failure (1), not a usage error, since the arguments were well
    // formed.
    if (!file.open(QIODevice::ReadOnly)) {
        err << "seed: cannot read " << args.front() << ": " << file.errorString() << Qt::endl;
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());

    CliContext context(err, secrets);
    SeedMessages messages(err);
    // These seven files are the ones a folder being seeded may lack; a missing-file message for
    // any other file still prints.
    messages.expected = {MissingFileMessage(DataFiles::Categories),
                         MissingFileMessage(DataFiles::Subcategories),
                         MissingFileMessage(DataFiles::Groups),
                         MissingFileMessage(DataFiles::UserItems),
                         MissingFileMessage(DataFiles::Settings),
                         MissingFileMessage(DataFiles::ShoppingList),
                         MissingFileMessage(DataFiles::InventionResults)};
    // The core load reports through this filter instead of the context's own messages.
    context.platform.messages = &messages;
    Vexilon core(context.platform, QDir::currentPath());
    messages.expected.clear();  // from here on every message counts (write failures)
    const SeedReport report = SeedProgramFolder(core, text);
    // A folder without its catalogue fails on every line; the first ones tell the tale.
    constexpr int kShownErrors = 20;
    // With 35 errors, the first 20 are printed and then "... and 15 more".
    for (int i = 0; i < report.Errors.size() && i < kShownErrors; ++i)
        err << "seed: " << report.Errors[i] << Qt::endl;
    if (report.Errors.size() > kShownErrors)
        err << "seed: ... and " << report.Errors.size() - kShownErrors << " more" << Qt::endl;
    for (const QString& name : report.Written) out << name << ": written" << '\n';
    for (const QString& name : report.Kept) out << name << ": kept" << '\n';
    // The flush puts the written and kept lists out before the error-stream line about nothing
    // being written.
    if (!report.ok()) {
        out.flush();
        if (report.Written.isEmpty()) err << "seed: no file was written" << Qt::endl;
        return 1;
    }
    out << "seed: " << report.Categories << " categories, " << report.Subcategories
        << " subcategories, " << report.Groups << " groups created; " << report.Placed
        << " Tech 1 items placed, " << report.Priced << " prices set" << Qt::endl;
    // Items left unplaced are reported but do not fail the command, which still returns 0.
    if (report.Unplaced > 0)
        err << "seed: " << report.Unplaced
            << " item(s) not placed: the folder's own tree lacks their place" << Qt::endl;
    return 0;
}

int CommandImportDump(const QStringList& args, QTextStream& out, QTextStream& err,
                      SecretStore* secrets) {
    QString folder;
    bool reload = false;
    bool force = false;
    // An unknown dash option or a second folder clears the folder and stops the scan, which falls
    // to the usage message; "a b" gives usage.
    for (const QString& a : args) {
        if (a == QLatin1String("--reload")) {
            reload = true;
        } else if (a == QLatin1String("--force")) {
            force = true;
        } else if (a.startsWith(QLatin1Char('-')) || !folder.isEmpty()) {
            folder.clear();
            break;
        } else {
            folder = a;
        }
    }
    if (folder.isEmpty()) {
        err << "usage: vexilon-cli import-dump DIR [--reload] [--force]" << Qt::endl;
        return 2;
    }
    if (!QFileInfo(folder).isDir()) {
        err << "import-dump: " << folder << " is not a folder" << Qt::endl;
        return 2;
    }
    // The dump path is made absolute before the core loads from the current folder.
    const DumpSource source(QDir(folder).absolutePath());
    const QString root = QDir::currentPath();
    CliContext context(err, secrets);
    CliMessages& messages = context.messages;
    Vexilon core(context.platform, root);
    // Any yes-or-no question the import asks is answered Yes with --reload and No without it, with
    // no dialog shown.
    messages.answerWith(reload ? MessageButton::Yes : MessageButton::No);

    DumpChainSummary summary;
    // --force lets the import go ahead when it would drop a large share of items; on refusal or
    // failure no counts are printed.
    if (!ImportDumpChain(core, messages, source, &summary,
                         force ? LargeDrop::Allow : LargeDrop::Refuse))
        return 1;
    int tech2 = 0;
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        const CatalogueItem* item = core.ItemAtSlot(slot);
        if (item && item->ItemType == itT2Item) ++tech2;
    }
    auto file = [](const DataFile& f) { return f.RelativePath() + QStringLiteral(": "); };
    // "other" is what is neither Tech 1 nor Tech 2: 1000 items with 400 tech1 and 350 tech2 give
    // 250 other.
    out << file(DataFiles::T1T2Pairs) << summary.Pairs << " pairs\n"
        << file(DataFiles::NewItems) << core.ItemCount() << " items (" << core.T1ItemCount()
        << " tech1, " << tech2 << " tech2, " << core.ItemCount() - core.T1ItemCount() - tech2
        << " other; " << summary.Import.DroppedEntries << " yields naming no item dropped)\n"
        << file(DataFiles::Decryptors) << summary.DecryptorFamilies << " families, "
        << summary.Decryptors << " decryptors\n"
        << file(DataFiles::Locations) << core.Locations().count() << " locations\n"
        << file(DataFiles::Regions) << core.Regions().count() << " regions\n"
        << file(DataFiles::UserItems) << core.ItemCount() << " items, " << core.DecryptorCount()
        << " decryptor prices" << Qt::endl;
    return 0;
}

// A folder without a catalogue is new: the files it lacks are the ones an import writes,
// and their absence is not worth a line each while it loads.
bool IsNewFolder(const QString& root) {
    return !QFileInfo::exists(DataFilePath(root, DataFiles::NewItems));
}

// What an import of today's static data wrote, one line per file.
void WriteSdeImportCounts(const Vexilon& core, const SdeImportCounts& c, QTextStream& out,
                          QTextStream& err) {
    auto file = [](const DataFile& f) { return f.RelativePath() + QStringLiteral(": "); };
    // The item total is the sum of the import's three counts, while the user-items line below
    // reads the core after the import.
    out << file(DataFiles::NewItems) << c.T1Items + c.T2Items + c.OtherItems << " items ("
        << c.T1Items << " tech1, " << c.T2Items << " tech2, " << c.OtherItems << " other)\n"
        << file(DataFiles::Decryptors) << c.DecryptorFamilies << " families, " << c.Decryptors
        << " decryptors\n"
        << file(DataFiles::Today) << "sde build " << c.BuildNumber << ", " << c.Skills
        << " skills, " << c.SolarSystems << " solar systems\n";
    // The category tree line appears only when the import built a tree.
    if (c.TreeBuilt)
        out << file(DataFiles::Categories) << c.Categories << " categories, " << c.Subcategories
            << " subcategories, " << c.Groups << " groups\n";
    out << file(DataFiles::UserItems) << core.ItemCount() << " items, " << core.DecryptorCount()
        << " decryptor prices" << Qt::endl;
    if (!c.Missing.isEmpty()) err << "import-sde: " << MissingFilesNote(c.Missing) << Qt::endl;
}

// import-sde --latest: the newest build from the export's site, when the folder's is older.
int ImportLatestSde(bool force, QTextStream& out, QTextStream& err, SecretStore* secrets) {
    CliContext context(err, secrets);
    const QString root = QDir::currentPath();
    // A new folder lacks every file the import will write, so its load runs quiet; quiet is
    // switched off right after, so the import's own messages show.
    context.messages.setQuiet(IsNewFolder(root));
    Vexilon core(context.platform, root);
    context.messages.setQuiet(false);
    SdeLatestImport import(core, force ? LargeDrop::Allow : LargeDrop::Refuse);
    // The download's progress in tenths, on the error stream beside the messages.
    int shownTenths = 0;
    // Prints only when the tenth grows, so each tenth appears once; a total of 0 or less (unknown)
    // prints nothing.
    QObject::connect(
        &import, &SdeLatestImport::downloadProgress, [&](qint64 received, qint64 total) {
            if (total <= 0) return;
            // Computed in 64 bits: 130 of 250 received units gives 1300 / 250 = 5, printed as 50
            // %.
            const int tenths = static_cast<int>(received * 10 / total);
            if (tenths <= shownTenths) return;
            shownTenths = tenths;
            err << "import-sde: " << import.ZipName() << ": " << tenths * 10 << " % of "
                << (total + (1 << 20) - 1) / (1 << 20) << " MB downloaded" << Qt::endl;
        });
    // The status is read only after RunJobToEnd returns, with the job started from inside it.
    RunJobToEnd(import, [&] { import.Start(); });
    switch (import.Status()) {
        case SdeLatestStatus::UpToDate:
            out << "sde build " << import.LatestBuild() << ": the folder is up to date" << Qt::endl;
            return 0;
        case SdeLatestStatus::Done:
            out << "sde build " << import.LatestBuild() << " is newer than the folder's ("
                << (import.FolderBuild() ? QString::number(import.FolderBuild())
                                         : QStringLiteral("none"))
                << "): imported " << import.ZipName() << '\n';
            WriteSdeImportCounts(core, import.Counts(), out, err);
            return 0;
        // Every other status returns 1, after pointing at a kept download if there is one.
        default:
            if (!import.KeptZip().isEmpty())
                err << "import-sde: the download is kept in " << import.KeptZip()
                    << " for the next run" << Qt::endl;
            return 1;
    }
}

int CommandImportSde(const QStringList& args, QTextStream& out, QTextStream& err,
                     SecretStore* secrets) {
    QString path;
    bool force = false;
    bool latest = false;
    bool usage = false;
    // A dash option other than these two, or a second path, marks usage but the scan goes on.
    for (const QString& a : args) {
        if (a == QLatin1String("--force")) {
            force = true;
        } else if (a == QLatin1String("--latest")) {
            latest = true;
        } else if (a.startsWith(QLatin1Char('-')) || !path.isEmpty()) {
            usage = true;
        } else {
            path = a;
        }
    }
    // Exactly one of PATH and --latest is allowed: neither, or both, makes the two sides equal and
    // gives usage.
    if (usage || path.isEmpty() == !latest) {
        err << "usage: vexilon-cli import-sde PATH|--latest [--force]" << Qt::endl;
        return 2;
    }
    if (latest) return ImportLatestSde(force, out, err, secrets);
    // The export is read on threads of its own while the folder loads.
    const BulkHeap heap;
    auto reading = std::make_unique<SdeReading>(QFileInfo(path).absoluteFilePath());
    // The export is started before the core loads, so reading it overlaps the folder load.
    reading->Start();
    CliContext context(err, secrets);
    const QString root = QDir::currentPath();
    context.messages.setQuiet(IsNewFolder(root));
    Vexilon core(context.platform, root);
    context.messages.setQuiet(false);
    // The import takes ownership of the reading; the pointer here is empty from now on.
    SdeImport import(core, std::move(reading), force ? LargeDrop::Allow : LargeDrop::Refuse);
    RunJobToEnd(import, [&] { import.Start(); });
    // This path ends through EndOfCommand because it built a whole catalogue, so it may end the
    // process outright.
    if (import.Status() != SdeImportStatus::Done) return EndOfCommand(1, out, err);
    WriteSdeImportCounts(core, import.Counts(), out, err);
    return EndOfCommand(0, out, err);
}

// One table entry: usage and summary feed the help text, and run receives the arguments after the
// command name.
struct Command {
    QString usage;
    QString summary;
    std::function<int(const QStringList&, QTextStream&, QTextStream&, SecretStore*)> run;
};

const std::map<QString, Command>& Commands() {
    // Built once on first use; std::map keeps the names sorted, so help lists the commands
    // alphabetically, not in the order written here.
    static const std::map<QString, Command> commands = {
        {QStringLiteral("info"),
         {QStringLiteral("info"),
          QStringLiteral("load the catalogue of the current folder and print its counts"),
          CommandInfo}},
        {QStringLiteral("facility"),
         {QStringLiteral("facility [ACTIVITY [--structure S] [--rig R] [--security Z] [...]]"),
          QStringLiteral("print the facilities of today's game as CSV, or set one: ACTIVITY "
                         "manufacturing, invention or copying; S station, raitaru, azbel, "
                         "sotiyo or citadel; R none, t1 or t2; Z high, low or null; "
                         "--cost-index FRACTION as the game gives it (0.0456), --tax PERCENT "
                         "(0.25)"),
          CommandFacility}},
        {QStringLiteral("profits"),
         {QStringLiteral("profits [--all] [--decryptors] [--sort profit]"),
          QStringLiteral("print the invention figures of the listed Tech 1 items as CSV"),
          CommandProfits}},
        {QStringLiteral("formula"),
         {QStringLiteral("formula \"TEXT\""),
          QStringLiteral("test a chance formula with the settings dialog's test values"),
          CommandFormula}},
        {QStringLiteral("results"),
         {QStringLiteral("results [--filter | configurations | add T2NAME ID ATTEMPTS SUCCESSES]"),
          QStringLiteral("print the invention results log (only what the filter passes with "
                         "--filter) or its configurations as CSV, or record ATTEMPTS results "
                         "of a Tech 2 item under configuration ID, the first SUCCESSES of them "
                         "successful"),
          CommandResults}},
        {QStringLiteral("seed"),
         {QStringLiteral("seed FILE"),
          QStringLiteral("add the tree, filter, places and prices of FILE to the current "
                         "folder; existing files are kept"),
          CommandSeed}},
        {QStringLiteral("import-dump"),
         {QStringLiteral("import-dump DIR [--reload] [--force]"),
          QStringLiteral("rebuild the catalogue files in ") + DataFolderPrefix(DataFolder::Res) +
              QStringLiteral(" from the game's dump in DIR (--force: also when it keeps less "
                             "than half of the items)"),
          CommandImportDump}},
        {QStringLiteral("import-sde"),
         {QStringLiteral("import-sde PATH|--latest [--force]"),
          QStringLiteral("make the folder one of today's game from the static data export at "
                         "PATH (its zip or a folder of its .jsonl files), or with --latest "
                         "from the newest build on the export's site when it is newer than the "
                         "folder's (downloaded beside res/, resumed when cut off); --force: "
                         "also over a 2011 catalogue or when it keeps less than half of the "
                         "items you have priced or placed"),
          CommandImportSde}},
        {QStringLiteral("prices"),
         {QStringLiteral("prices [--kind K] [--region ID]... [--type T]... [--name TEXT] "
                         "[--decryptors]"),
          QStringLiteral("import market prices for the items the items editor lists, or every "
                         "decryptor, and save them in user/UserItems.dat; prices set "
                         "NAME|TYPE_ID ISK sets one item's or decryptor's price (46,500,000 or "
                         "1.5M)"),
          CommandPrices}},
        {QStringLiteral("characters"),
         {QStringLiteral("characters [--user-id ID]"),
          QStringLiteral("list the characters as CSV: in today's game those signed in "
                         "(character_id,name,status), in 2011's the web-API account's"),
          CommandCharacters}},
        {QStringLiteral("login"),
         {QStringLiteral("login [--no-browser]"),
          QStringLiteral("sign a character in with EVE Online's single sign-on (today's game): "
                         "opens the browser, or prints the address with --no-browser, and waits "
                         "up to 5 minutes for the answer"),
          CommandLogin}},
        {QStringLiteral("logout"),
         {QStringLiteral("logout CHARACTER"),
          QStringLiteral("forget a signed-in character (name or ID) and revoke its sign-in"),
          CommandLogout}},
        {QStringLiteral("skills"),
         {QStringLiteral("skills CHARACTER [--user-id ID] [--save] | list | set NAME|TYPE_ID "
                         "LEVEL"),
          QStringLiteral("print a character's skills from the game's web API as CSV (--save "
                         "stores the levels in the settings, and in today's game makes the "
                         "character the one in force; --user-id is 2011's), list every skill "
                         "the folder's rules use with its level as CSV, or set one skill's "
                         "level (0 to 5)"),
          CommandSkills}},
        {QStringLiteral("shopping"),
         {QStringLiteral(
              "shopping jobs|buy|manufacture|totals|add-build|add-invention|remove|clear"),
          QStringLiteral("show the shopping list as CSV (jobs, buy, manufacture) or its totals, "
                         "or change it: add-build T2NAME RUNS [--me N], add-invention T1NAME "
                         "JOBS [--decryptor NAME], remove ROW, clear"),
          CommandShopping}},
    };
    return commands;
}

// The usage on a line of its own, the description indented below it and wrapped, so that
// neither runs into the other however long a usage grows.
void PrintCommandHelp(QTextStream& out, const QString& usage, const QString& summary) {
    // A word starts a new line when indent, line, a space and the word pass 79 columns: 6 + 68 + 1
    // + 5 = 80 breaks, while a 4-letter word still fits at 79.
    constexpr int kWidth = 79;
    const QString indent(6, QLatin1Char(' '));
    out << "  " << usage << '\n';
    QString line;
    // SkipEmptyParts drops doubled spaces; a word longer than the width still goes out whole, on
    // its own line.
    for (const QString& word : summary.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && indent.size() + line.size() + 1 + word.size() > kWidth) {
            out << indent << line << '\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last partial line has no following word to push it out, so it is written here.
    if (!line.isEmpty()) out << indent << line << '\n';
}

void PrintHelp(QTextStream& out) {
    out << "Usage: vexilon-cli [--folder DIR] COMMAND [ARGUMENTS]\n\n"
        << "Runs in the current folder, which holds " << DataFolderPrefix(DataFolder::Res)
        << " and " << DataFolderPrefix(DataFolder::User)
        << " as the program\nfolder does; elsewhere in $XDG_DATA_HOME/vexilon "
        << "(~/.local/share/vexilon),\nwhich the first start fills from the installed "
        << "defaults; --folder DIR names\nanother.\n\nCommands:\n";
    for (const auto& [name, command] : Commands())
        PrintCommandHelp(out, command.usage, command.summary);
    // --help is not in the table, since RunCli answers it itself, so its line is added by hand.
    PrintCommandHelp(out, QStringLiteral("--help"), QStringLiteral("show this text"));
    out.flush();
}

}  // namespace

namespace {
// Whatever the last RunCli call passed; null before any call.
Desktop* commandDesktop = nullptr;
}  // namespace

void SetCliEndsProcess(bool ends) {
    endsProcess = ends;
}

Desktop* CommandDesktop() {
    return commandDesktop;
}

void SetCommandDesktop(Desktop* desktop) {
    commandDesktop = desktop;
}

int RunCli(const QStringList& arguments, QTextStream& out, QTextStream& err, SecretStore* secrets,
           Desktop* desktop) {
    // Recorded before the command runs, so the command can reach it through CommandDesktop.
    SetCommandDesktop(desktop);
    InitGlobals(arguments);
    // No arguments prints help to the error stream and returns 2; an explicit help request prints
    // it to the output stream and returns 0.
    if (arguments.isEmpty() || arguments.front() == QLatin1String("--help") ||
        arguments.front() == QLatin1String("-h") || arguments.front() == QLatin1String("help")) {
        PrintHelp(arguments.isEmpty() ? err : out);
        return arguments.isEmpty() ? 2 : 0;
    }
    // Names match exactly and by case, so "Info" is an unknown command.
    const auto it = Commands().find(arguments.front());
    if (it == Commands().end()) {
        err << "vexilon-cli: unknown command '" << arguments.front() << "'; see vexilon-cli --help"
            << Qt::endl;
        return 2;
    }
    // The command sees only what follows its name: "seed f.txt" passes just "f.txt".
    return it->second.run(arguments.mid(1), out, err, secrets);
}
