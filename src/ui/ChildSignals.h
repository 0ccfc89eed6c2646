#pragma once
// A window's controls are taken apart after the window object itself: what they signal
// meanwhile must not reach it. Its destructor calls this first.

#include <QObject>

inline void DisconnectChildren(QObject* receiver) {
    for (QObject* child : receiver->findChildren<QObject*>())
        QObject::disconnect(child, nullptr, receiver, nullptr);
}
