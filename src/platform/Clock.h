/*
 * Interface for reading the current local and UTC times; SystemClock reads them from the system.
 */
#pragma once

#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime nowLocal() const = 0;
    virtual QDateTime nowUtc() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime nowLocal() const override { return QDateTime::currentDateTime(); }
    QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }
};
