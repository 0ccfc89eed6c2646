// The desktop program as a process: a termination signal shuts it down the way closing
// its window does, so the user files are written; a forced kill cannot write them.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>

#include "support/Bytes.h"
#include "support/CliRunner.h"

namespace {

// Dump folder path fixed at build time; SetUpTestSuite imports it once for the whole suite.
const QString kSampleDump = QStringLiteral(VEXILON_SAMPLE_DUMP_DIR);
const QString kSampleUser = QStringLiteral(VEXILON_SOURCE_DIR "/data/sample-user.txt");
// Files an orderly shutdown must rewrite: SetUp backdates each one, and the test then compares its
// modification time with kLongAgo.
const QStringList kWrittenAtExit = {QStringLiteral("user/Settings.dat"),
                                    QStringLiteral("user/UserItems.dat"),
                                    QStringLiteral("res/Filter.dat")};
// A fixed UTC time earlier than any run, so any write during the test leaves a later modification
// time.
const QDateTime kLongAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

// Whether the process has a handler for the signal (SigCgt in /proc/PID/status): then
// the program is far enough into its start for a signal to take the orderly way.
bool Catches(qint64 pid, int signalNumber) {
    // If the status file cannot be opened, for example because the process is gone, the answer is
    // false and the wait loop keeps polling until its bound or until the process stops.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        // The text after the 7-character "SigCgt:" label is a hexadecimal mask in which bit N-1
        // stands for signal N; for SIGTERM (15) that is bit 14, value 0x4000.
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        // Only the first SigCgt line is read, and a value that does not parse counts as no
        // handler.
        return ok && (mask & (1ull << (signalNumber - 1)));
    }
    return false;
}

// The test parameter is the number of the signal sent to the program.
class DesktopShutdownTest : public ::testing::TestWithParam<int> {
protected:
    // A program folder made from the sample data, as scripts/make-sample-data makes it.
    static void SetUpTestSuite() {
        // work exists only for this call: import-dump writes the catalogue files into it, four of
        // them are copied into sample, and seed then runs on sample with the sample user file.
        TempRoot work;
        // Allocated on the heap so it outlives single tests; TearDownTestSuite frees it.
        sample = new TempRoot;
        RunCliIn(work.path(), {QStringLiteral("import-dump"), kSampleDump});
        for (const char* f :
             {"res/NewItems.dat", "res/decryptors", "res/Locations.dat", "res/Regions.dat"})
            sample->write(QString::fromLatin1(f), work.read(QString::fromLatin1(f)));
        RunCliIn(sample->path(), {QStringLiteral("seed"), kSampleUser});
    }
    static void TearDownTestSuite() { delete sample; }

    // Each test copies every res and user file of sample into its own root, so the files one
    // test's shutdown writes never reach another test.
    void SetUp() override {
        const QDir from(sample->path());
        for (const QString& folder : {QStringLiteral("res"), QStringLiteral("user")})
            for (const QString& file : QDir(from.filePath(folder)).entryList(QDir::Files))
                root.write(folder + '/' + file, sample->read(folder + '/' + file));
        // Every file written at exit must already exist before it is backdated; setFileTime needs
        // an open file, hence the ReadWrite open.
        for (const QString& file : kWrittenAtExit) {
            ASSERT_TRUE(root.exists(file)) << file.toStdString();
            QFile f(root.path() + '/' + file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
        }
    }

    // Shared body of both parameterised suites.
    void ExpectSignalSavesTheUserFiles(int signalNumber);

    static TempRoot* sample;
    TempRoot root;
};
TempRoot* DesktopShutdownTest::sample = nullptr;

TEST_P(DesktopShutdownTest, SignalSavesTheUserFilesUnlessTheKillIsForced) {
    ExpectSignalSavesTheUserFiles(GetParam());
}

// A missing file shows its message box at start, which waits for OK: the signal still
// closes it, saves and exits.
class DesktopShutdownWithABoxTest : public DesktopShutdownTest {};

TEST_P(DesktopShutdownWithABoxTest, SignalSavesAlsoWhileALoadMessageWaitsForOk) {
    ASSERT_TRUE(QFile::remove(root.path() + QStringLiteral("/res/Groups.dat")));
    ExpectSignalSavesTheUserFiles(GetParam());
}

void DesktopShutdownTest::ExpectSignalSavesTheUserFiles(int signalNumber) {
    // SIGKILL cannot be caught, so it is the one case expected to end without writing; the other
    // signals must take the orderly path.
    const bool orderly = signalNumber != SIGKILL;
    QProcess vexilon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the windowed program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    vexilon.setProcessEnvironment(env);
    // The program works on the files of root, which is where SetUp put them and where the checks
    // below look.
    vexilon.setWorkingDirectory(root.path());
    vexilon.start(QStringLiteral(VEXILON_DESKTOP_PROGRAM), {});
    ASSERT_TRUE(vexilon.waitForStarted(30000)) << vexilon.errorString().toStdString();

    // Wait until the handler is in place (a generous bound; nothing here is timed).
    bool ready = false;
    // Up to 3000 polls 10 ms apart, about 30 s, ending early if the process exits. Readiness is
    // judged by the SIGTERM handler whichever signal is sent.
    for (int i = 0; i < 3000 && !ready && vexilon.state() == QProcess::Running; ++i) {
        ready = Catches(vexilon.processId(), SIGTERM);
        if (!ready) QThread::msleep(10);
    }
    ASSERT_TRUE(ready) << vexilon.readAllStandardError().toStdString();

    // The signal is sent only once a handler is in place; sent earlier, the default action would
    // end the process before anything could be saved.
    ASSERT_EQ(::kill(static_cast<pid_t>(vexilon.processId()), signalNumber), 0);
    ASSERT_TRUE(vexilon.waitForFinished(60000));
    if (orderly) {
        EXPECT_EQ(vexilon.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vexilon.exitCode(), 0) << vexilon.readAllStandardError().toStdString();
    } else {
        EXPECT_EQ(vexilon.exitStatus(), QProcess::CrashExit);
    }
    for (const QString& file : kWrittenAtExit) {
        const QFileInfo info(root.path() + '/' + file);
        // Orderly: every file's time must be later than kLongAgo. Forced kill: none may be. A size
        // above zero in both cases shows that saving writes content and a kill leaves the copies
        // whole.
        EXPECT_EQ(info.lastModified().toUTC() > kLongAgo, orderly) << file.toStdString();
        EXPECT_GT(info.size(), 0) << file.toStdString();
    }
}

// The default branch gives the name for SIGKILL, the fourth value.
INSTANTIATE_TEST_SUITE_P(Signals, DesktopShutdownTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& paramInfo) {
                             switch (paramInfo.param) {
                                 case SIGTERM:
                                     return std::string("Term");
                                 case SIGINT:
                                     return std::string("Int");
                                 case SIGHUP:
                                     return std::string("Hup");
                                 default:
                                     return std::string("Kill");
                             }
                         });

// Only the three catchable signals run with the message box.
INSTANTIATE_TEST_SUITE_P(Signals, DesktopShutdownWithABoxTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& paramInfo) {
                             return std::string(paramInfo.param == SIGTERM  ? "Term"
                                                : paramInfo.param == SIGINT ? "Int"
                                                                            : "Hup");
                         });

}  // namespace
