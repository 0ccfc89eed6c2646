#pragma once
// Turns the termination signals (SIGTERM, SIGINT, SIGHUP) into a Qt signal on the event
// loop: the handler only writes the signal number to a socket pair, a QSocketNotifier
// reads it. So the program can shut down as if its window had been closed.

#include <QObject>
#include <initializer_list>
#include <memory>

class QSocketNotifier;

class UnixSignalWatcher : public QObject {
    Q_OBJECT
public:
    // Installs the handler for each signal. One watcher per process.
    explicit UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

    // The first signal received so far (0 for none): what arrived before anyone was
    // connected is not lost.
    int Received() const { return received_; }

signals:
    void signalled(int signalNumber);

private:
    void readSignal();

    std::unique_ptr<QSocketNotifier> notifier_;
    int received_ = 0;
};
