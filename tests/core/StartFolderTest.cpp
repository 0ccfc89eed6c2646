/*
 * Checks how the program picks and prepares the folder it works in. ChooseProgramFolder picks
 * among an explicit folder, a working folder that already holds the program's files, an absolute
 * XDG_DATA_HOME and a fallback under the home folder. TakeFolderOption strips the --folder option
 * out of the argument list, and FillFromDefaults lays out a folder and copies only the default
 * files that are missing. OpenProgramFolder combines them: it changes the process's current folder
 * and the named program folder and rewrites relative path arguments. Because that state is
 * process-wide, the StartFolderMove fixture puts it back after each test.
 */
#include "core/StartFolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include "catalogue/RecordFile.h"
#include "platform/Platform.h"
#include "support/Bytes.h"
#include "support/Doubles.h"

namespace {

// One row of the folder choice: how the working folder is laid out, the option and environment
// values, and the folder expected.
struct FolderCase {
    const char* name;
    bool workingIsProgramFolder;
    bool workingHasResOnly;
    // Empty means no --folder was given. Otherwise the text is made absolute against the temporary
    // root by the at lambda.
    QString explicitFolder;  // "@" stands for the temporary root
    // Empty counts as unset. A relative value is ignored, and the choice falls back to
    // home/.local/share/vexilon.
    QString xdgDataHome;
    QString expected;  // relative to the temporary root
};

TEST(StartFolder, ChoosesTheFolderToWorkIn) {
    // A working folder counts as a program folder only with both res/NewItems.dat and
    // user/Settings.dat. res/ alone falls through to the per-user folder, and an explicit --folder
    // beats both.
    const FolderCase cases[] = {
        {"portable folder", true, false, "", "@/xdg", "work"},
        {"res/ alone is no program folder", false, true, "", "@/xdg", "xdg/vexilon"},
        {"elsewhere: the per-user folder", false, false, "", "@/xdg", "xdg/vexilon"},
        {"XDG_DATA_HOME unset", false, false, "", "", "home/.local/share/vexilon"},
        {"a relative XDG_DATA_HOME is ignored", false, false, "", "xdg",
         "home/.local/share/vexilon"},
        {"--folder wins over a portable folder", true, false, "@/mine", "@/xdg", "mine"},
        {"--folder relative to the working folder", true, false, "../other/", "", "other"},
    };
    // Each row gets a fresh temporary root, so no layout leaks into the next row.
    for (const FolderCase& c : cases) {
        TempRoot root;
        // The text is taken by value, so each "@" is replaced in a copy and the constant case row
        // stays as written.
        const auto at = [&](QString text) { return text.replace("@", root.path()); };
        if (c.workingIsProgramFolder) {
            root.write("work/res/NewItems.dat", "x");
            root.write("work/user/Settings.dat", "x");
        } else if (c.workingHasResOnly) {
            root.write("work/res/NewItems.dat", "x");
        } else {
            // A stray file makes the working folder exist while it holds neither res/ nor user/.
            root.write("work/readme.txt", "x");
        }
        // The aggregate is filled by position in this order: explicit folder, working folder,
        // XDG_DATA_HOME, home folder.
        const FolderPlaces places{at(c.explicitFolder), root.path() + "/work", at(c.xdgDataHome),
                                  root.path() + "/home"};
        // The expected path has no trailing slash. "../other/" from root/work must therefore come
        // back normalised as root/other.
        EXPECT_EQ(ChooseProgramFolder(places), root.path() + "/" + c.expected) << c.name;
    }
}

// --folder may stand anywhere, as two arguments or as --folder=DIR, and it is removed while the
// other arguments keep their order. A missing value, an empty value after "=", or a second
// --folder fails with a non-empty error.
TEST(StartFolder, TakesTheFolderOptionWhereverItStands) {
    struct Case {
        QStringList arguments;
        bool ok;
        QStringList left;
        QString folder;
    };
    const Case cases[] = {
        {{"info"}, true, {"info"}, ""},
        {{"info", "--folder", "/data"}, true, {"info"}, "/data"},
        {{"--folder", "d", "profits", "--all"}, true, {"profits", "--all"}, "d"},
        {{"profits", "--folder=/x y", "--all"}, true, {"profits", "--all"}, "/x y"},
        {{"info", "--folder"}, false, {}, ""},
        {{"--folder=", "info"}, false, {}, ""},
        {{"--folder", "a", "--folder", "b"}, false, {}, ""},
    };
    for (const Case& c : cases) {
        // TakeFolderOption edits the list in place, so each row works on its own copy.
        QStringList arguments = c.arguments;
        QString folder, error;
        EXPECT_EQ(TakeFolderOption(&arguments, &folder, &error), c.ok) << c.arguments.join(' ');
        // On failure only the error text is checked; the list and the folder are left unchecked.
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(arguments, c.left);
        EXPECT_EQ(folder, c.folder);
    }
}

// A copy happens only where the target lacks the file, so the user's prices and filter survive.
// The help folder stays where it is installed. Report.Copied is compared as an ordered list.
TEST(StartFolder, FillCopiesTheMissingDefaultsAndKeepsEveryFileThatExists) {
    TempRoot defaults;
    defaults.write("res/NewItems.dat", "items");
    defaults.write("res/API/cache.xml", "cache");
    defaults.write("user/UserItems.dat", "default prices");
    defaults.write("help/Index.html", "help");  // found where installed, never copied

    TempRoot folder;
    folder.write("user/UserItems.dat", "my prices");
    folder.write("res/Filter.dat", "my filter");

    // The target is given with a trailing slash, which FillFromDefaults must accept.
    const FillReport report = FillFromDefaults(defaults.path(), folder.path() + "/");
    EXPECT_EQ(report.Failures, QStringList());
    EXPECT_EQ(report.Copied, (QStringList{"res/API/cache.xml", "res/NewItems.dat"}));
    EXPECT_EQ(folder.read("res/NewItems.dat"), "items");
    EXPECT_EQ(folder.read("res/API/cache.xml"), "cache");
    EXPECT_EQ(folder.read("user/UserItems.dat"), "my prices");
    EXPECT_EQ(folder.read("res/Filter.dat"), "my filter");
    EXPECT_FALSE(folder.exists("help/Index.html"));
    // Filling from defaults alone is enough to turn an empty folder into a program folder.
    EXPECT_TRUE(IsProgramFolder(folder.path()));
}

// With no defaults folder, the nested target is still created and laid out, and nothing is
// reported as copied or failed.
TEST(StartFolder, WithoutDefaultsTheFolderIsStillLaidOut) {
    TempRoot folder;
    const FillReport report = FillFromDefaults(QString(), folder.path() + "/new/vexilon");
    EXPECT_EQ(report.Failures, QStringList());
    EXPECT_EQ(report.Copied, QStringList());
    EXPECT_TRUE(IsProgramFolder(folder.path() + "/new/vexilon"));
}

// Restores the working folder and the named program folder after a test moved them.
class StartFolderMove : public ::testing::Test {
protected:
    // Undoes the process-wide changes OpenProgramFolder makes, so later tests see the original
    // working folder, no named program folder and the original environment.
    void TearDown() override {
        QDir::setCurrent(previous_);
        SetProgramFolder(QString());
        if (hadXdg_)
            qputenv("XDG_DATA_HOME", xdg_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    // These members are set when the fixture is built, before the test body changes anything.
    QString previous_ = QDir::currentPath();
    // Kept apart from the value, so a variable that was set but empty is restored as set rather
    // than removed.
    bool hadXdg_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    QByteArray xdg_ = qgetenv("XDG_DATA_HOME");
};

// The start folder holds no program files, so the program moves into XDG_DATA_HOME/vexilon and
// creates it. An argument that names an existing file, or a file in an existing folder (out/), is
// made absolute against the start folder. "no/such/thing", "Rifter", "-x" and "seed" stay as they
// are.
TEST_F(StartFolderMove, StartedElsewhereMovesIntoThePerUserFolderAndKeepsPathArguments) {
    TempRoot root;
    root.write("start/seed.txt", "x");
    root.write("start/out/keep", "x");
    // An absolute value, so the per-user folder is taken from it rather than from the home
    // fallback.
    qputenv("XDG_DATA_HOME", (root.path() + "/xdg").toUtf8());
    QDir::setCurrent(root.path() + "/start");

    ScriptedMessages messages;
    Platform platform;
    platform.messages = &messages;
    QStringList arguments{"seed", "seed.txt", "out/new.csv", "no/such/thing", "Rifter", "-x"};
    // ASSERT stops here, because every check below depends on the move having happened.
    ASSERT_TRUE(OpenProgramFolder(&arguments, platform));

    const QString folder = root.path() + "/xdg/vexilon";
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(ProgramFolder(), folder) << "messages name the folder in use";
    EXPECT_TRUE(IsProgramFolder(folder));
    EXPECT_EQ(arguments,
              (QStringList{"seed", root.path() + "/start/seed.txt",
                           root.path() + "/start/out/new.csv", "no/such/thing", "Rifter", "-x"}));
}

// res/ and user/ together make the current folder a program folder, so OpenProgramFolder stays in
// place and anchors nothing. An incomplete --folder makes it return false after exactly one
// message.
TEST_F(StartFolderMove, AProgramFolderIsUsedWhereItIsAndABadOptionStops) {
    TempRoot root;
    root.write("res/Filter.dat", "x");
    root.write("user/Settings.dat", "x");
    QDir::setCurrent(root.path());
    ScriptedMessages messages;
    Platform platform;
    platform.messages = &messages;

    QStringList arguments{"info", "seed.txt"};
    ASSERT_TRUE(OpenProgramFolder(&arguments, platform));
    EXPECT_EQ(QDir::currentPath(), root.path());
    EXPECT_EQ(arguments, (QStringList{"info", "seed.txt"})) << "no move, nothing to anchor";

    QStringList bad{"info", "--folder"};
    EXPECT_FALSE(OpenProgramFolder(&bad, platform));
    // The same platform is used for both calls, and the first call raised no message. So this is
    // the only text.
    EXPECT_EQ(messages.texts(), QStringList{"--folder needs a folder: --folder DIR"});
}

}  // namespace
