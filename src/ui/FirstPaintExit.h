#pragma once
// `--exit-after-first-paint`: the process ends at once, without saving, right after the
// window has painted itself for the first time. It times a start from outside: the
// process's whole life is then its start. Header-only and Qt-only, so that the bare Qt
// program the start is compared with ends the same way.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

class FirstPaintExit : public QObject {
public:
    static constexpr char kOption[] = "--exit-after-first-paint";

    // Watches window when the arguments ask for it.
    static void InstallIfAsked(QWidget* window, const QStringList& arguments) {
        if (arguments.contains(QLatin1String(kOption)))
            window->installEventFilter(new FirstPaintExit(window));
    }

protected:
    explicit FirstPaintExit(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // The paint runs after this filter; the exit is queued behind it and the flush of
        // the painted picture to the screen.
        if (event->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return false;
    }

private:
    bool queued_ = false;
};
