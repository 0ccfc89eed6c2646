#pragma once
// Running a job (a web request) in a test. RunJobToEnd waits for its finished() in an
// event loop of the test's own, as the command line does; WaitFor lets the events run until
// a condition holds, as the event loop of a window would meanwhile.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <functional>

template <typename Job, typename Start>
void RunJobToEnd(Job& job, Start start) {
    QEventLoop loop;
    QObject::connect(&job, &Job::finished, &loop, &QEventLoop::quit);
    start();
    if (!job.IsFinished()) loop.exec();
}

// False when the condition still fails after `ms` milliseconds (a fault, not a slow
// machine: the conditions waited for come within milliseconds).
inline bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}
