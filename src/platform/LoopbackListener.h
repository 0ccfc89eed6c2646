#pragma once
// Seam for a listener of HTTP requests on the loopback interface, such as the sign-in's
// callback from the browser: each request whose head has arrived is reported with its
// method and target, and the caller answers it.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class LoopbackListener {
public:
    // Sends the bytes given as the whole answer, at once, and closes the connection.
    using Answer = std::function<void(const QByteArray& wire)>;
    // One request whose head (up to the blank line) has arrived: the method and the target
    // of its request line, as sent (empty when the line lacks them).
    using Handler = std::function<void(const QByteArray& method, const QByteArray& target,
                                       const Answer& answer)>;

    virtual ~LoopbackListener() = default;
    // Listens on 127.0.0.1 at the port. A connection whose request grows beyond
    // maxRequestBytes before its head is whole is dropped unanswered. False, with *error
    // set, when the port cannot be had.
    virtual bool listen(quint16 port, qsizetype maxRequestBytes, Handler handler,
                        QString* error) = 0;
    virtual bool isListening() const = 0;
    // Takes no more connections; those already open are still reported and answered.
    virtual void close() = 0;
};

// The TCP listener of the online module, which is loaded at the first listen().
class TcpLoopbackListener : public LoopbackListener {
public:
    TcpLoopbackListener();
    ~TcpLoopbackListener() override;
    bool listen(quint16 port, qsizetype maxRequestBytes, Handler handler, QString* error) override;
    bool isListening() const override;
    void close() override;

private:
    std::unique_ptr<LoopbackListener> listener_;
};
