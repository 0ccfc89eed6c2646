// The loopback listener on QTcpServer.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "online/OnlineImpl.h"

namespace {

class TcpListener : public LoopbackListener {
public:
    bool listen(quint16 port, qsizetype maxRequestBytes, Handler handler, QString* error) override {
        maxBytes_ = maxRequestBytes;
        handler_ = std::move(handler);
        if (!server_.listen(QHostAddress::LocalHost, port)) {
            if (error) *error = server_.errorString();
            return false;
        }
        // server_ is the slot's context, so the slot ends with the server; the loop drains every
        // connection queued when the signal fires.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The server owns its connections: they end with the listener.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, &server_,
                                 [this, socket] { Read(socket); });
            }
        });
        return true;
    }
    bool isListening() const override { return server_.isListening(); }
    void close() override { server_.close(); }

private:
    void Read(QTcpSocket* socket) {
        // Each readyRead appends what has arrived to what earlier reads kept on the socket, so no
        // map of connections is needed.
        QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", buffer);
        // Checked before the blank line, so an oversized buffer is dropped even when its head is
        // complete.
        if (buffer.size() > maxBytes_) {
            socket->abort();
            return;
        }
        if (!buffer.contains("\r\n\r\n")) return;
        // "GET /cb?code=x HTTP/1.1" split on blanks gives method "GET" and target "/cb?code=x";
        // value() gives empty bytes for a missing part.
        const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // The answer goes out at once: the caller may end (and a command exit) right after.
        handler_(line.value(0), line.value(1), [socket](const QByteArray& wire) {
            socket->write(wire);
            socket->flush();
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    qsizetype maxBytes_ = 0;
    Handler handler_;
};

}  // namespace

std::unique_ptr<LoopbackListener> NewTcpListener() {
    return std::make_unique<TcpListener>();
}
