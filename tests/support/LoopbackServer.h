#pragma once
// An HTTP server on loopback for the web clients' tests: it records every request and
// answers each with the next scripted answer, after an optional delay or never, and counts
// the requests whose client hung up before the answer went out.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QUrl>
#include <deque>
#include <functional>
#include <vector>

class QTcpSocket;

class LoopbackServer {
public:
    struct Answer {
        QByteArray body;
        int status = 200;
        int delayMs = 0;     // before the answer is sent
        bool never = false;  // keeps the connection open without answering
        // Further headers ("ETag", "\"abc\""); a Content-Type here replaces text/xml, a
        // Content-Length the body's own (an answer cut short, or one that claims too much).
        QList<QPair<QByteArray, QByteArray>> headers = {};
    };
    struct Request {
        QByteArray method;                             // "POST"
        QByteArray path;                               // "/account/Characters.xml.aspx"
        QList<QPair<QByteArray, QByteArray>> headers;  // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
    };

    LoopbackServer();
    ~LoopbackServer();
    // The base URL, "http://127.0.0.1:<port>", with `path` appended.
    QUrl url(const QString& path = QString()) const;
    QString base() const;

    // Answers that run out are answered with 500 "no answer scripted".
    std::deque<Answer> answers;
    // When set, answers every request in place of `answers` (clients that send several
    // requests at once).
    std::function<Answer(const Request&)> route;
    std::vector<Request> requests;
    // Connections the client closed while their answer was still due.
    int dropped = 0;

private:
    void Read(QTcpSocket* socket);
    QTcpServer server_;
    QList<QTcpSocket*> sockets_;
};
