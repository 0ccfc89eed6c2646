/*
 * Forwards each call to a listener made by the online module, which is created on the first
 * successful listen() and reused afterwards.
 */
#include "platform/LoopbackListener.h"

#include "platform/OnlineModule.h"

TcpLoopbackListener::TcpLoopbackListener() = default;

TcpLoopbackListener::~TcpLoopbackListener() = default;

bool TcpLoopbackListener::listen(quint16 port, qsizetype maxRequestBytes, Handler handler,
                                 QString* error) {
    // While the module cannot be loaded listener_ stays null, and isListening() and close() treat
    // that as not listening.
    if (!listener_) {
        QString moduleError;
        const OnlineFunctions* online = OnlineModule(&moduleError);
        if (!online) {
            if (error) *error = moduleError;
            return false;
        }
        listener_ = online->newLoopbackListener();
    }
    return listener_->listen(port, maxRequestBytes, std::move(handler), error);
}

bool TcpLoopbackListener::isListening() const {
    return listener_ && listener_->isListening();
}

void TcpLoopbackListener::close() {
    if (listener_) listener_->close();
}
