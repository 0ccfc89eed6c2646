#pragma once
// Keeps the main window's modeless windows: each is open at most once, a second request
// brings the open one to the front, and when one closes it is forgotten and the main
// window refreshes what that window may have changed.

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

class QDialog;

// In the order they close when the main window goes.
enum class ModelessWindow {
    Organisation,
    ShoppingList,
    ItemsEditor,
    Settings,
    ResultsList,
    AddResult
};
inline constexpr int kModelessWindowCount = 6;

class WindowKeeper : public QObject {
    Q_OBJECT
public:
    // Makes a new window of one kind; the keeper owns what it returns.
    using Factory = std::function<QDialog*()>;

    explicit WindowKeeper(QObject* parent = nullptr);
    // Closes what is still open.
    ~WindowKeeper() override;

    // No factory (or an empty one) means the kind is not available.
    void SetFactory(ModelessWindow kind, Factory factory);
    // What the main window does after a window of this kind closed.
    void SetRefresh(ModelessWindow kind, std::function<void()> refresh);
    bool IsAvailable(ModelessWindow kind) const;

    // Shows the open instance in front, or makes and shows a new one; none when the kind
    // is not available.
    QDialog* Open(ModelessWindow kind);
    QDialog* Instance(ModelessWindow kind) const;
    // Closes the open windows in the order of ModelessWindow, without refreshing.
    void CloseAll();

private:
    struct Slot {
        Factory factory;
        std::function<void()> refresh;
        QPointer<QDialog> window;
    };
    Slot& At(ModelessWindow kind) { return slots_[static_cast<int>(kind)]; }
    const Slot& At(ModelessWindow kind) const { return slots_[static_cast<int>(kind)]; }
    void Finished(ModelessWindow kind, QDialog* window);

    std::array<Slot, kModelessWindowCount> slots_;
};
