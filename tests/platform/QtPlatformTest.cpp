// The production implementations of the seams, against real Qt services: a local HTTP
// server, the offscreen clipboard and message boxes closed by a timer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <optional>

#include "support/Bytes.h"
#include "support/LoopbackServer.h"
#include "support/RunJob.h"
#include "ui/QtPlatform.h"

namespace {

// Sets URL, form fields and a fixed user agent and leaves the method at its default, which the
// first QtHttp test shows goes out as POST; tests that want GET set the method themselves.
HttpRequest RequestTo(const QUrl& url, HttpFields fields = {}) {
    HttpRequest request;
    request.url = url;
    request.fields = std::move(fields);
    request.userAgent = QStringLiteral("Vexilon");
    return request;
}

// One request from start to its end.
HttpResult Post(Http& http, const HttpRequest& request) {
    // Also used for GET requests; the method comes from the request. The call is waited on until
    // it reports finished, and its result is returned.
    const std::unique_ptr<HttpCall> call = http.start(request);
    EXPECT_TRUE(WaitFor([&call] { return call->isFinished(); }));
    return call->result();
}

}  // namespace

// Repeated fields keep their order, and reserved characters are percent-encoded: a+b&c is sent as
// a%2Bb%26c.
TEST(QtHttp, PostsFormFieldsInOrderWithTheUserAgent) {
    LoopbackServer server;
    server.answers.push_back({"<answer>ok</answer>"});
    QtHttp http;
    HttpRequest request =
        RequestTo(server.url("/api"), {{"typeid", "34"}, {"typeid", "35"}, {"apiKey", "a+b&c"}});
    // Overrides the default agent to show that the request's own agent is the one sent.
    request.userAgent = QStringLiteral("Vexilon 0.43");
    const HttpResult result = Post(http, request);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "<answer>ok</answer>");
    ASSERT_EQ(server.requests.size(), 1u);
    const LoopbackServer::Request& sent = server.requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/api");
    EXPECT_EQ(sent.header("User-Agent"), "Vexilon 0.43");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.body, "typeid=34&typeid=35&apiKey=a%2Bb%26c");
}

// The server hands out its answers in order, one per request: a 404, a 4096-byte body, and a third
// answer that arrives only after the 200 ms timeout below has run out.
TEST(QtHttp, FailuresCarryTheirKindAndText) {
    LoopbackServer server;
    server.answers.push_back({"missing", 404});
    server.answers.push_back({QByteArray(4096, 'x')});
    server.answers.push_back({"late", 200, 0, true});
    QtHttp http;

    const HttpResult missing = Post(http, RequestTo(server.url("/a")));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.failure, HttpFailure::Status);
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.error.isEmpty());

    HttpRequest small = RequestTo(server.url("/b"));
    // A 1024-byte limit against the 4096-byte answer must end as TooLarge.
    small.maxBytes = 1024;
    const HttpResult tooLarge = Post(http, small);
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_EQ(tooLarge.failure, HttpFailure::TooLarge);
    EXPECT_TRUE(tooLarge.error.contains("larger")) << tooLarge.error;

    HttpRequest hurried = RequestTo(server.url("/c"));
    hurried.timeoutMs = 200;
    const HttpResult timedOut = Post(http, hurried);
    EXPECT_FALSE(timedOut.ok);
    EXPECT_EQ(timedOut.failure, HttpFailure::TimedOut);

    // Port 1 on the loopback address has no listener, so the connection fails and is reported as a
    // Network failure.
    const HttpResult refused = Post(http, RequestTo(QUrl("http://127.0.0.1:1/")));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failure, HttpFailure::Network);
    EXPECT_FALSE(refused.error.isEmpty());
}

TEST(QtHttp, GetsWithItsHeadersAndReadsTheAnswersHeaders) {
    LoopbackServer server;
    LoopbackServer::Answer fresh{"[1]"};
    fresh.headers = {{"ETag", "\"abc\""}, {"X-Pages", "3"}, {"Content-Type", "application/json"}};
    server.answers.push_back(fresh);
    LoopbackServer::Answer unchanged{"", 304};
    unchanged.headers = {{"ETag", "\"abc\""}};
    server.answers.push_back(unchanged);
    LoopbackServer::Answer limited{R"({"error":"slow down"})", 429};
    limited.headers = {{"Retry-After", "7"}};
    server.answers.push_back(limited);
    QtHttp http;

    HttpRequest get = RequestTo(server.url("/markets/10000002/orders?type_id=34&page=1"));
    get.method = HttpMethod::Get;
    get.headers = {{"X-Compatibility-Date", "2020-01-01"}};
    const HttpResult first = Post(http, get);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.body, "[1]");
    // Answer headers are looked up without regard to case: "etag" and "X-PAGES" match what the
    // server sent, and an absent header gives empty text.
    EXPECT_EQ(first.header("etag"), "\"abc\"");
    EXPECT_EQ(first.header("X-PAGES"), "3");
    EXPECT_TRUE(first.header("X-Missing").isEmpty());
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, "GET");
    // The path and its query reach the server unchanged.
    EXPECT_EQ(server.requests[0].path, "/markets/10000002/orders?type_id=34&page=1");
    EXPECT_EQ(server.requests[0].header("X-Compatibility-Date"), "2020-01-01");
    EXPECT_TRUE(server.requests[0].body.isEmpty());

    // A conditional request answered 304 still counts as ok, while the following 429 fails as
    // Status yet keeps its headers and body, so a caller can read Retry-After.
    get.headers = {{"If-None-Match", "\"abc\""}};
    const HttpResult second = Post(http, get);
    EXPECT_TRUE(second.ok) << second.error;
    EXPECT_EQ(second.status, 304);
    EXPECT_EQ(server.requests[1].header("If-None-Match"), "\"abc\"");

    const HttpResult third = Post(http, get);
    EXPECT_FALSE(third.ok);
    EXPECT_EQ(third.failure, HttpFailure::Status);
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.header("Retry-After"), "7");
    EXPECT_EQ(third.body, R"({"error":"slow down"})");
}

// The first redirect points to a second server on another port, which must be refused before that
// server is asked; the second redirect stays on the same server and is followed to the third
// answer.
TEST(QtHttp, SameOriginRequestsRefuseARedirectToAnotherHost) {
    LoopbackServer server;
    LoopbackServer other;
    LoopbackServer::Answer away{"", 302};
    away.headers = {{"Location", other.url("/elsewhere").toString().toUtf8()}};
    server.answers.push_back(away);
    LoopbackServer::Answer near{"", 302};
    near.headers = {{"Location", server.url("/here").toString().toUtf8()}};
    server.answers.push_back(near);
    server.answers.push_back({"arrived"});
    other.answers.push_back({"should not be asked"});
    QtHttp http;

    HttpRequest get = RequestTo(server.url("/start"));
    get.method = HttpMethod::Get;
    get.sameOriginRedirectsOnly = true;
    const HttpResult refused = Post(http, get);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(other.requests.empty());

    const HttpResult followed = Post(http, get);
    ASSERT_TRUE(followed.ok) << followed.error;
    EXPECT_EQ(followed.body, "arrived");
}

// A download to a file: a whole answer replaces what the file held, the rest of a resumed
// one (206) follows it, an error status leaves it alone, and an answer that announces more
// than the limit is ended before its body is written.
TEST(QtHttp, WritesTheBodyOfASuccessfulAnswerToTheOutputDevice) {
    struct Case {
        const char* what;
        LoopbackServer::Answer answer;
        bool ok;
        // The file afterwards (it held "partial-"); none: at most what it held, since the
        // answer ended before its body was written.
        std::optional<QByteArray> file;
        QByteArray body;  // the result's body
    };
    const QByteArray big(5000, 'z');
    // For "the rest", Content-Range bytes 8-12/13 places the 5 bytes "-rest" after the 8 bytes
    // "partial-" already held, 13 bytes in all; for "too large", a Content-Length of 3,000,000,000
    // exceeds maxBytes 1000, so the call ends before any body is written.
    const Case cases[] = {
        {"whole", {"PK-whole-answer"}, true, "PK-whole-answer", ""},
        {"the rest",
         {"-rest", 206, 0, false, {{"Content-Range", "bytes 8-12/13"}}},
         true,
         "partial--rest",
         ""},
        {"an error status", {"<html>gone</html>", 404}, false, "partial-", "<html>gone</html>"},
        {"too large",
         {big, 200, 0, false, {{"Content-Length", "3000000000"}}},
         false,
         std::nullopt,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server;
        server.answers.push_back(c.answer);
        TempRoot folder;
        folder.write(QStringLiteral("download.part"), "partial-");
        QFile file(folder.path() + QStringLiteral("/download.part"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Writing starts at the end of what the file holds so that a 206 answer appends; the cases
        // show that a whole 200 answer still replaces the content.
        file.seek(file.size());
        HttpRequest get = RequestTo(server.url("/file.zip"));
        get.method = HttpMethod::Get;
        get.output = &file;
        // Asks for everything after the 8 bytes held; the server must receive this header in every
        // case.
        get.headers = {{"Range", "bytes=8-"}};
        get.maxBytes = 1000;
        QtHttp http;
        const HttpResult result = Post(http, get);
        EXPECT_EQ(result.ok, c.ok) << result.error.toStdString();
        EXPECT_EQ(result.body, c.body);
        file.close();
        if (c.file) {
            EXPECT_EQ(folder.read(QStringLiteral("download.part")), *c.file);
        } else {
            EXPECT_EQ(result.failure, HttpFailure::TooLarge);
            // The file may have been cut short but never gains the body, so it holds at most its
            // original 8 bytes.
            EXPECT_LE(folder.read(QStringLiteral("download.part")).size(), 8);
        }
        ASSERT_EQ(server.requests.size(), 1u);
        EXPECT_EQ(server.requests[0].header("range"), "bytes=8-");
    }
}

// An abort ends the call as Aborted and emits finished exactly once, even when abort is called a
// second time.
TEST(QtHttp, AbortEndsTheRequestUnderWay) {
    LoopbackServer server;
    server.answers.push_back({"never", 200, 0, true});
    QtHttp http;
    std::unique_ptr<HttpCall> call = http.start(RequestTo(server.url("/slow")));
    int finishedSignals = 0;
    QObject::connect(call.get(), &HttpCall::finished, [&] { ++finishedSignals; });
    QEventLoop loop;
    // Abort once the server holds the request, as a user's Cancel would.
    QTimer poll;
    // Polls every 10 ms until the server has received the request; the 5-second single shot stops
    // the loop if it never does, and the assertion below then fails.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!server.requests.empty()) {
            call->abort();
            loop.quit();
        }
    });
    poll.start(10);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(call->isFinished());
    EXPECT_EQ(call->result().failure, HttpFailure::Aborted);
    call->abort();
    // Runs any queued signal before counting, so a second finished emitted by the repeated abort
    // would be caught.
    QCoreApplication::processEvents();
    EXPECT_EQ(finishedSignals, 1);
}

TEST(QtMessages, ShowsTheTextAndReturnsThePressedButton) {
    QtMessages messages;
    QString shown;
    // A zero-delay timer fires once the blocking question() has started its own modal loop, so it
    // finds the box open, reads its text and presses No.
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::No)->click();
    });
    const MessageButton pressed =
        messages.question("Replace the items?", {MessageButton::Yes, MessageButton::No});
    EXPECT_EQ(shown, "Replace the items?");
    EXPECT_EQ(pressed, MessageButton::No);
}

// The program's texts break their lines with LF CR ("\n\r"); a box that passed the pair on
// would show an empty line after every line. Each break, of any kind, shows as one.
TEST(QtMessages, EveryLineBreakShowsAsOneBreak) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // LF CR, CR LF and a lone CR each become one LF; in the first case "\n\r\n\r" becomes "\n\n",
    // a single empty line.
    const Case cases[] = {
        {"Loaded the following items:\n\r\n\r12 T1 items \n\r7 T2 items ",
         "Loaded the following items:\n\n12 T1 items \n7 T2 items "},
        {"carriage return, line feed\r\nnext", "carriage return, line feed\nnext"},
        {"a lone\rcarriage return", "a lone\ncarriage return"},
        {"a line feed\nstays one", "a line feed\nstays one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString expected = QString::fromLatin1(c.shown);
        QtMessages messages;
        QString shown;
        // Label heights are compared as well as the text, so the number of lines actually laid out
        // must match the expected text.
        int shownHeight = 0, expectedHeight = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            // The lines on screen: the box's label as shown, and with the expected text.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            shownHeight = label->sizeHint().height();
            // The shown text and height are already recorded before the label is changed, and the
            // box closes straight afterwards.
            label->setText(expected);
            expectedHeight = label->sizeHint().height();
            box->button(QMessageBox::Ok)->click();
        });
        messages.error(QString::fromLatin1(c.text));
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(shownHeight, expectedHeight);
    }
}

// Asked again right after an answer was refused, the prompt opens over the same window:
// by then the first dialog has closed and no window may be active yet, and a dialog
// without a parent is placed in the middle of the screen.
TEST(QtPrompt, AskedAgainItStaysOverItsWindow) {
    QWidget main;
    main.setWindowTitle(QStringLiteral("Vexilon"));
    // The window is placed and activated so that the prompt has a window to open over and a
    // position that the centre checks can tell apart from the screen's middle.
    main.setGeometry(40, 60, 640, 480);
    main.show();
    main.activateWindow();
    QtPrompt prompt;
    prompt.setParent(&main);
    QList<QWidget*> parents;
    QList<QPoint> centres;
    // Before each input() call this queues a timer that records the dialog's parent and centre,
    // then enters the text and accepts.
    const auto answerWith = [&parents, &centres](const QString& text) {
        QTimer::singleShot(0, [&parents, &centres, text] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            parents << dialog->parentWidget();
            centres << dialog->frameGeometry().center();
            dialog->setTextValue(text);
            dialog->accept();
        });
    };
    for (const QString& text : {QStringLiteral("five"), QStringLiteral("5")}) {
        answerWith(text);
        EXPECT_EQ(prompt.input(QStringLiteral("Vexilon - Show Info"), QStringLiteral("ME?"), {}),
                  text);
    }
    // Both prompts must be children of the main window and centred at the same point inside its
    // frame, not in the middle of the screen.
    EXPECT_EQ(parents, (QList<QWidget*>{&main, &main}));
    ASSERT_EQ(centres.size(), 2);
    EXPECT_EQ(centres[1], centres[0]);
    EXPECT_TRUE(main.frameGeometry().contains(centres[1]));
}

TEST(QtDesktop, MissingPageGivesAnErrorText) {
    QtDesktop desktop;
    // Opening a missing local page returns a non-empty error text.
    EXPECT_FALSE(desktop.open(QUrl::fromLocalFile("/nonexistent/help/Index.html")).isEmpty());
}

TEST(QtClipboard, SetsTheSystemClipboard) {
    QtClipboard clipboard;
    // The tab must survive the round trip through the system clipboard.
    clipboard.setText("Tritanium\t100");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Tritanium\t100");
}
