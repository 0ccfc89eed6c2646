/*
 * Installs a handler for each requested signal that writes the signal number as one byte into one
 * end of a socket pair. A QSocketNotifier on the other end wakes the event loop, and readSignal
 * takes the byte, records the first one and emits signalled. The socket pair lives at file scope
 * because a signal handler gets no object pointer.
 */
#include "platform/UnixSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>

namespace {
int signalSockets[2] = {-1, -1};

extern "C" void writeSignal(int signalNumber) {
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Async-signal-safe: one write; a full socket means a signal is pending anyway.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}
}  // namespace

UnixSignalWatcher::UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent) {
    // If the socket pair cannot be made, the watcher stays inert: no notifier is created and no
    // handler is installed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) return;
    ::fcntl(signalSockets[0], F_SETFL, ::fcntl(signalSockets[0], F_GETFL) | O_NONBLOCK);
    notifier_ = std::make_unique<QSocketNotifier>(signalSockets[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &UnixSignalWatcher::readSignal);
    for (int signalNumber : signalNumbers) {
        struct sigaction action = {};
        action.sa_handler = writeSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

UnixSignalWatcher::~UnixSignalWatcher() {
    notifier_.reset();
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

void UnixSignalWatcher::readSignal() {
    unsigned char byte = 0;
    if (::read(signalSockets[1], &byte, 1) != 1) return;
    if (received_ == 0) received_ = byte;
    emit signalled(byte);
}
