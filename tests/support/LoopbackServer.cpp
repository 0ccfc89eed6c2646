/*
 * Serves scripted HTTP answers on a loopback port. Each accepted socket keeps its unread bytes in
 * a "buffer" property, and Read parses one complete request from it, records it, and takes the
 * answer from route, else the answers queue, else a 500. The "due" property marks a socket whose
 * answer is still owed. A client that disconnects while it is set counts into dropped, and the
 * send step checks it, so nothing is written to a client that has gone.
 */
#include "support/LoopbackServer.h"

#include <QHash>
#include <QTcpSocket>
#include <QTimer>

// Read stores header names lower-cased, so the name is lowered to match; the first match wins, and
// a missing header gives an empty array.
QByteArray LoopbackServer::Request::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first == name.toLower()) return h.second;
    return {};
}

namespace {
// Any status not listed here goes out with the phrase "Status"; the numeric code is sent unchanged
// either way.
QByteArray ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 420:
            return "Error Limited";
        case 429:
            return "Too Many Requests";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}
}  // namespace

LoopbackServer::LoopbackServer() {
    // Port 0 lets the system choose a free port; base() reads it back, so the port is only known
    // after this call.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            sockets_.append(socket);
            socket->setProperty("buffer", QByteArray());
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, [this, socket] {
                // A hang-up counts as dropped only while the answer is due; send clears the flag
                // before writing, so the server's own close after answering is not counted.
                if (socket->property("due").toBool()) ++dropped;
                socket->setProperty("due", false);
            });
        }
    });
}

// Disconnecting the signals first keeps abort() from running the disconnected lambda, which
// captures this, while the server is being destroyed.
LoopbackServer::~LoopbackServer() {
    for (QTcpSocket* socket : sockets_) {
        socket->disconnect();
        socket->abort();
    }
}

QUrl LoopbackServer::url(const QString& path) const {
    return QUrl(base() + path);
}

QString LoopbackServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

// Waits for the blank line that ends the headers and then for Content-Length more bytes; each
// early return keeps the buffer for the next readyRead. Example: headers ending at index 100 with
// Content-Length 5 need 109 bytes (100 + 4 + 5) before the request is parsed.
void LoopbackServer::Read(QTcpSocket* socket) {
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    int length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        // A missing or unparsable Content-Length gives 0, so the body is taken as empty.
        if (name == "content-length") length = value.toInt();
    }
    if (buffer.size() < headerEnd + 4 + length) return;
    request.body = buffer.mid(headerEnd + 4, length);
    // Bytes past this request stay buffered and are parsed at the next readyRead.
    socket->setProperty("buffer", buffer.mid(headerEnd + 4 + length));
    requests.push_back(request);

    Answer answer;
    if (route) {
        answer = route(request);
    } else if (answers.empty()) {
        answer.status = 500;
        answer.body = "no answer scripted";
    } else {
        answer = answers.front();
        answers.pop_front();
    }
    // Set before the never check, so a client that gives up on a never-answered request counts as
    // dropped.
    socket->setProperty("due", true);
    if (answer.never) return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                      ReasonPhrase(answer.status) + "\r\n";
    bool typed = false;
    bool sized = false;
    for (const auto& header : answer.headers) {
        typed = typed || header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        sized = sized || header.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
        head += header.first + ": " + header.second + "\r\n";
    }
    if (!typed) head += "Content-Type: text/xml\r\n";
    // A 304 has no body, so no length either.
    if (answer.status != 304 && !sized)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    const QByteArray wire =
        head + "Connection: close\r\n\r\n" + (answer.status == 304 ? QByteArray() : answer.body);
    auto send = [socket, wire] {
        if (!socket->property("due").toBool()) return;  // the client has gone
        socket->setProperty("due", false);
        socket->write(wire);
        socket->disconnectFromHost();
    };
    // The socket is the timer's context, so a delayed send does not run if the socket is destroyed
    // first.
    if (answer.delayMs > 0)
        QTimer::singleShot(answer.delayMs, socket, send);
    else
        send();
}
