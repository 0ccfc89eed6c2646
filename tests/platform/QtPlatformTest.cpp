// The production implementations of the seams, against real Qt services: a local HTTP
// server, the offscreen clipboard and message boxes closed by a timer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include "ui/QtPlatform.h"

namespace {

// A one-shot HTTP server on loopback that records the request and sends a canned answer.
class FakeServer {
public:
    explicit FakeServer(QByteArray body, int status = 200)
        : body_(std::move(body)), status_(status) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                request_ += socket->readAll();
                const int headerEnd = request_.indexOf("\r\n\r\n");
                if (headerEnd < 0) return;
                const int lengthAt = request_.toLower().indexOf("content-length:");
                const int length =
                    request_.mid(lengthAt + 15, request_.indexOf("\r\n", lengthAt) - lengthAt - 15)
                        .trimmed()
                        .toInt();
                if (request_.size() < headerEnd + 4 + length) return;
                socket->write("HTTP/1.1 " + QByteArray::number(status_) +
                              " Status\r\nContent-Type: text/xml\r\nContent-Length: " +
                              QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" +
                              body_);
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url() const { return QUrl(QString("http://127.0.0.1:%1/api").arg(server_.serverPort())); }
    const QByteArray& request() const { return request_; }

private:
    QTcpServer server_;
    QByteArray body_;
    int status_;
    QByteArray request_;
};

}  // namespace

TEST(QtHttp, PostsFormFieldsWithTheUserAgent) {
    FakeServer server("<answer>ok</answer>");
    QtHttp http;
    const HttpResult result = http.post(
        server.url(), {{"typeid", "34"}, {"typeid", "35"}, {"apiKey", "a+b&c"}}, "Vexilon 0.43");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "<answer>ok</answer>");
    EXPECT_TRUE(server.request().startsWith("POST /api"));
    EXPECT_TRUE(server.request().contains("User-Agent: Vexilon 0.43"));
    const QByteArray body = server.request().mid(server.request().indexOf("\r\n\r\n") + 4);
    const QUrlQuery query(QString::fromUtf8(body).replace("%2B", "%2b"));
    EXPECT_EQ(query.allQueryItemValues("typeid"), (QStringList{"34", "35"}));
    EXPECT_EQ(query.queryItemValue("apiKey", QUrl::FullyDecoded), "a+b&c");
}

TEST(QtHttp, FailuresCarryTheirText) {
    FakeServer notFound("missing", 404);
    QtHttp http;
    const HttpResult missing = http.post(notFound.url(), {}, "Vexilon");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());

    FakeServer big(QByteArray(4096, 'x'));
    QtHttp small(1024);
    const HttpResult tooLarge = small.post(big.url(), {}, "Vexilon");
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_TRUE(tooLarge.error.contains("larger")) << tooLarge.error;

    const HttpResult refused = http.post(QUrl("http://127.0.0.1:1/"), {}, "Vexilon");
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
}

TEST(QtMessages, ShowsTheTextAndReturnsThePressedButton) {
    QtMessages messages;
    QString shown;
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
        int shownHeight = 0, expectedHeight = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            // The lines on screen: the box's label as shown, and with the expected text.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            shownHeight = label->sizeHint().height();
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
    main.setGeometry(40, 60, 640, 480);
    main.show();
    main.activateWindow();
    QtPrompt prompt;
    prompt.setParent(&main);
    QList<QWidget*> parents;
    QList<QPoint> centres;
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
    EXPECT_EQ(parents, (QList<QWidget*>{&main, &main}));
    ASSERT_EQ(centres.size(), 2);
    EXPECT_EQ(centres[1], centres[0]);
    EXPECT_TRUE(main.frameGeometry().contains(centres[1]));
}

TEST(QtDesktop, MissingPageGivesAnErrorText) {
    QtDesktop desktop;
    EXPECT_FALSE(desktop.open(QUrl::fromLocalFile("/nonexistent/help/Index.html")).isEmpty());
}

TEST(QtClipboard, SetsTheSystemClipboard) {
    QtClipboard clipboard;
    clipboard.setText("Tritanium\t100");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Tritanium\t100");
}
