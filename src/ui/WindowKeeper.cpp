/*
 * Holds one slot per window kind with its factory, its refresh callback and a guarded pointer to
 * the open window; Open fills the slot, the window's finished signal leads to Finished, which
 * frees the window and refreshes, and CloseAll frees every open window without refreshing.
 */
#include "ui/WindowKeeper.h"

#include <QDialog>

WindowKeeper::WindowKeeper(QObject* parent) : QObject(parent) {}

WindowKeeper::~WindowKeeper() {
    CloseAll();
}

void WindowKeeper::SetFactory(ModelessWindow kind, Factory factory) {
    At(kind).factory = std::move(factory);
}

void WindowKeeper::SetRefresh(ModelessWindow kind, std::function<void()> refresh) {
    At(kind).refresh = std::move(refresh);
}

bool WindowKeeper::IsAvailable(ModelessWindow kind) const {
    return static_cast<bool>(At(kind).factory);
}

QDialog* WindowKeeper::Instance(ModelessWindow kind) const {
    return At(kind).window.data();
}

QDialog* WindowKeeper::Open(ModelessWindow kind) {
    Slot& slot = At(kind);
    // The QPointer is null once the window has been deleted, so a deleted window is never shown
    // again.
    if (QDialog* open = slot.window.data()) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    if (!slot.factory) return nullptr;
    QDialog* window = slot.factory();
    if (!window) return nullptr;
    slot.window = window;
    // The captured window lets Finished ignore a signal from a window that is no longer the
    // slot's.
    connect(window, &QDialog::finished, this, [this, kind, window] { Finished(kind, window); });
    window->show();
    return window;
}

void WindowKeeper::Finished(ModelessWindow kind, QDialog* window) {
    Slot& slot = At(kind);
    if (slot.window != window) return;
    slot.window.clear();
    disconnect(window, nullptr, this, nullptr);
    // Deletion waits until the signal that led here has been handled.
    window->deleteLater();
    if (slot.refresh) slot.refresh();
}

void WindowKeeper::CloseAll() {
    for (Slot& slot : slots_) {
        QDialog* window = slot.window.data();
        if (!window) continue;
        slot.window.clear();
        // The main window is going: no refresh after this one.
        disconnect(window, nullptr, this, nullptr);
        window->close();
        delete window;
    }
}
