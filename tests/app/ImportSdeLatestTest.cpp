// import-sde --latest against a stand-in of the export's site on loopback: latest.jsonl
// names the newest build; a newer one is downloaded (resumed where a run broke off) and
// imported as import-sde PATH imports it; bad answers change nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>

#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/LoopbackServer.h"
#include "support/ZipBytes.h"

namespace {

// One JSON line ending in a newline; its buildNumber also appears in kZipName and in the expected
// output.
const QByteArray kLatest =
    R"({"_key":"sde","buildNumber":3607705,"releaseDate":"2026-10-12T11:05:00Z"})"
    "\n";
// The file the command must ask for, named after the build in kLatest.
const QString kZipName = QStringLiteral("eve-online-static-data-3607705-jsonl.zip");
const QByteArray kSitePath = "/static-data/tranquility/";

QString FixtureFolder() {
    return QStringLiteral(VEXILON_SOURCE_DIR "/tests/data/sde");
}

// Every file of the folder with its bytes.
std::map<QString, QByteArray> FolderFiles(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files[QDir(root).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

// Content-Type application/zip is always added after any headers the caller passes.
LoopbackServer::Answer ZipAnswer(const QByteArray& body, int status = 200,
                                 QList<QPair<QByteArray, QByteArray>> headers = {}) {
    headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/zip")));
    return {body, status, 0, false, headers};
}

class ImportLatestSde : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the command at the loopback server; TearDown removes the variable so later tests
        // in the process do not see it.
        qputenv("VEXILON_SDE_URL",
                (server.base() + QStringLiteral("/static-data/tranquility/")).toLatin1());
        zip = ZipOfFolder(FixtureFolder());
    }
    void TearDown() override { qunsetenv("VEXILON_SDE_URL"); }
    // LatestIn is static so a test can run the command in a folder of its own, as the resume test
    // does.
    CliRun Latest(const QStringList& more = {}) { return LatestIn(program, more); }
    static CliRun LatestIn(const TempRoot& root, const QStringList& more = {}) {
        return RunCliIn(root.path(), QStringList{"import-sde", "--latest"} + more);
    }
    // Request paths in the order the server received them.
    QStringList Paths() const {
        QStringList paths;
        for (const auto& r : server.requests) paths << QString::fromLatin1(r.path);
        return paths;
    }
    LoopbackServer server;
    TempRoot program;
    QByteArray zip;
};

TEST_F(ImportLatestSde, ANewerBuildIsDownloadedAndImported) {
    // Answers are given in order: the first request gets kLatest, the second the zip.
    server.answers = {{kLatest}, ZipAnswer(zip)};
    const CliRun run = Latest();
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // "(none)" because the empty folder has no build yet.
    EXPECT_TRUE(run.out.startsWith(
        QStringLiteral("sde build 3607705 is newer than the folder's (none): imported ") +
        kZipName + QStringLiteral("\nres/NewItems.dat: 20 items (3 tech1, 4 tech2, 13 other)\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("sde build 3607705, 8 skills, 4 solar systems")));
    EXPECT_EQ(Paths(), (QStringList{"/static-data/tranquility/latest.jsonl",
                                    "/static-data/tranquility/" + kZipName}));
    EXPECT_TRUE(server.requests[0].header("user-agent").startsWith("Vexilon/"));
    // No part file exists yet, so the zip request asks for the whole file, with no Range.
    EXPECT_TRUE(server.requests[1].header("range").isEmpty());
    // The download is gone once imported.
    EXPECT_FALSE(program.exists(kZipName));
    EXPECT_FALSE(program.exists(kZipName + QStringLiteral(".part")));
    // info's last line names the build just imported.
    EXPECT_TRUE(RunCliIn(program.path(), {"info"}).out.endsWith("sde build: 3607705\n"));
}

TEST_F(ImportLatestSde, TheSameBuildIsUpToDateAndChangesNothing) {
    // The fixture holds the same build as kLatest, so even with --force only latest.jsonl is
    // fetched and nothing is written.
    ASSERT_EQ(RunCliIn(program.path(), {"import-sde", FixtureFolder()}).code, 0);
    const auto before = FolderFiles(program.path());
    server.answers = {{kLatest}};
    const CliRun run = Latest({"--force"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("sde build 3607705: the folder is up to date\n"));
    EXPECT_EQ(Paths(), QStringList{"/static-data/tranquility/latest.jsonl"});
    EXPECT_EQ(FolderFiles(program.path()), before);
}

// A download cut off keeps its part; the next run asks for the rest. The server may send
// the rest (206) or the whole file again (200): either way the zip is whole.
TEST_F(ImportLatestSde, ADownloadCutOffIsResumedOrRestarted) {
    for (const bool partial : {true, false}) {
        SCOPED_TRACE(partial ? "206" : "200");
        TempRoot folder;
        server.requests.clear();
        // Half the zip, sent with the whole file's Content-Length, so the download ends early.
        const qsizetype half = zip.size() / 2;
        server.answers = {
            {kLatest},
            ZipAnswer(zip.left(half), 200, {{"Content-Length", QByteArray::number(zip.size())}})};
        const CliRun cut = LatestIn(folder);
        EXPECT_EQ(cut.code, 1);
        EXPECT_TRUE(cut.err.contains(QStringLiteral("run the import again")))
            << cut.err.toStdString();
        // The part file holds exactly the bytes received, and nothing was imported.
        EXPECT_EQ(folder.read(kZipName + QStringLiteral(".part")), zip.left(half));
        EXPECT_FALSE(folder.exists(QStringLiteral("res/Today.dat")));

        // For a 1000-byte zip: half is 500 and the header reads "bytes 500-999/1000".
        const QByteArray range = "bytes " + QByteArray::number(half) + '-' +
                                 QByteArray::number(zip.size() - 1) + '/' +
                                 QByteArray::number(zip.size());
        server.answers = {
            {kLatest},
            partial ? ZipAnswer(zip.mid(half), 206, {{"Content-Range", range}}) : ZipAnswer(zip)};
        const CliRun resumed = LatestIn(folder);
        ASSERT_EQ(resumed.code, 0) << resumed.err.toStdString();
        // Two requests per run make four; requests[3] is the second run's zip request, which must
        // start at the first byte the part file lacks.
        ASSERT_EQ(server.requests.size(), 4u);
        EXPECT_EQ(server.requests[3].header("range"), "bytes=" + QByteArray::number(half) + '-');
        EXPECT_TRUE(folder.exists(QStringLiteral("res/Today.dat")));
        EXPECT_FALSE(folder.exists(kZipName + QStringLiteral(".part")));
        EXPECT_FALSE(folder.exists(kZipName));
    }
}

// Bad answers: a message, exit 1, no file of the folder changed and no download left.
TEST_F(ImportLatestSde, BadAnswersChangeNothing) {
    LoopbackServer elsewhere;
    elsewhere.answers = {ZipAnswer(zip)};
    const struct {
        const char* what;
        std::deque<LoopbackServer::Answer> answers;
        const char* message;
    } cases[] = {
        {"latest.jsonl is HTML", {{"<html><body>Maintenance</body></html>"}}, "an HTML page"},
        {"latest.jsonl is no JSON", {{"buildNumber=3607705"}}, "not a line of JSON"},
        {"latest.jsonl names no build", {{R"({"_key":"sde","releaseDate":"x"})"}}, "no build"},
        {"a build that is not a number", {{R"({"buildNumber":"3607705"})"}}, "no build"},
        {"latest.jsonl missing", {{"gone", 404}}, "latest.jsonl"},
        {"the zip is an HTML page",
         {{kLatest}, {"<html>sign in</html>", 200, 0, false, {{"Content-Type", "text/html"}}}},
         "HTML page"},
        {"the zip is no zip", {{kLatest}, ZipAnswer("not a zip at all")}, "not a zip file"},
        {"the zip is cut short",
         {{kLatest}, ZipAnswer(zip.left(zip.size() - 10))},
         "not a zip file"},
        {"the zip is too large",
         {{kLatest}, ZipAnswer(zip, 200, {{"Content-Length", "3000000000"}})},
         "larger than"},
        {"the zip is missing", {{kLatest}, {"no such build", 404}}, "failed"},
        {"a redirect to another host",
         {{kLatest},
          {"", 302, 0, false, {{"Location", elsewhere.url("/" + kZipName).toString().toLatin1()}}}},
         "failed"},
    };
    // The folder first takes the fixture's build, then a copy whose _sde.jsonl names a lower
    // build, so kLatest is newer and every case gets as far as the download.
    ASSERT_EQ(RunCliIn(program.path(), {"import-sde", FixtureFolder()}).code, 0);
    // An older build in the folder, so that the newest is worth a download.
    const QString older = program.path() + QStringLiteral("/older");
    QDir().mkpath(older);
    const QDir from(FixtureFolder());
    for (const QString& name : from.entryList({QStringLiteral("*.jsonl")}, QDir::Files))
        QFile::copy(from.filePath(name), older + QLatin1Char('/') + name);
    QFile sde(older + QStringLiteral("/_sde.jsonl"));
    ASSERT_TRUE(sde.open(QIODevice::WriteOnly | QIODevice::Truncate));
    sde.write(R"({"_key":"sde","buildNumber":3500000})");
    sde.close();
    ASSERT_EQ(RunCliIn(program.path(), {"import-sde", older}).code, 0);
    QDir(older).removeRecursively();
    const auto before = FolderFiles(program.path());
    // Answered by path, the first answer latest.jsonl's and the second the zip's: a request
    // of an earlier case that reaches the server late (the network layer may send a request
    // again on a connection closed under it) takes no answer meant for another file.
    const auto isLatest = [](const LoopbackServer::Request& r) {
        return r.path.endsWith("/latest.jsonl");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.requests.clear();
        // Answers go by path instead of order: any request other than latest.jsonl gets the second
        // scripted answer, or a 500 when there is none.
        server.route = [&](const LoopbackServer::Request& r) {
            const std::size_t i = isLatest(r) ? 0 : 1;
            return i < c.answers.size() ? c.answers[i]
                                        : LoopbackServer::Answer{"no answer scripted", 500};
        };
        const CliRun run = Latest({"--force"});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(FolderFiles(program.path()), before);
        const auto& seen = server.requests;
        // Each run asks for latest.jsonl exactly once, and asks for the zip only in cases that
        // script a second answer.
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(), isLatest), 1);
        EXPECT_EQ(std::any_of(seen.begin(), seen.end(), std::not_fn(isLatest)),
                  c.answers.size() > 1);
    }
    server.route = nullptr;
    // The redirect to another host was not followed: the second server received nothing.
    EXPECT_TRUE(elsewhere.requests.empty());
}

// A folder of the 2011 game is refused before anything is fetched, as import-sde PATH
// refuses it; --force replaces it.
TEST_F(ImportLatestSde, A2011FolderNeedsForceBeforeAnyDownload) {
    // A res/NewItems.dat holding only a version header is enough for the refusal, which comes
    // before any request.
    program.write(QStringLiteral("res/NewItems.dat"), VersionBytes(0.41));
    const auto before = FolderFiles(program.path());
    const CliRun refused = Latest();
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--force"))) << refused.err.toStdString();
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(FolderFiles(program.path()), before);

    server.answers = {{kLatest}, ZipAnswer(zip)};
    const CliRun forced = Latest({"--force"});
    EXPECT_EQ(forced.code, 0) << forced.err.toStdString();
    EXPECT_TRUE(program.exists(QStringLiteral("res/Today.dat")));
}

}  // namespace
