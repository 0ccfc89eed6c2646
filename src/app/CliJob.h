#pragma once
// How a command runs a job (a web request) to its end. A command has no window to keep
// responsive, so it waits for the job's finished() in an event loop of its own, at the
// top level of the command; windows never wait like this, they react to finished().

#include <QEventLoop>
#include <QObject>

// Starts the job with `start` and returns once the job has finished.
template <typename Job, typename Start>
void RunJobToEnd(Job& job, Start start) {
    QEventLoop loop;
    QObject::connect(&job, &Job::finished, &loop, &QEventLoop::quit);
    start();
    if (!job.IsFinished()) loop.exec();
}
