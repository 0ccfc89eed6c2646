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
enum class TModelessWindow {
    Organisation,
    ShoppingList,
    ItemsEditor,
    Settings,
    ResultsList,
    AddResult
};
inline constexpr int kModelessWindowCount = 6;

class TWindowKeeper : public QObject {
    Q_OBJECT
public:
    // Makes a new window of one kind; the keeper owns what it returns.
    using Factory = std::function<QDialog*()>;

    explicit TWindowKeeper(QObject* parent = nullptr);
    // Closes what is still open.
    ~TWindowKeeper() override;

    // No factory (or an empty one) means the kind is not available.
    void SetFactory(TModelessWindow kind, Factory factory);
    // What the main window does after a window of this kind closed.
    void SetRefresh(TModelessWindow kind, std::function<void()> refresh);
    bool IsAvailable(TModelessWindow kind) const;

    // Shows the open instance in front, or makes and shows a new one; none when the kind
    // is not available.
    QDialog* Open(TModelessWindow kind);
    QDialog* Instance(TModelessWindow kind) const;
    // Closes the open windows in the order of TModelessWindow, without refreshing.
    void CloseAll();

private:
    struct Slot {
        Factory factory;
        std::function<void()> refresh;
        QPointer<QDialog> window;
    };
    Slot& At(TModelessWindow kind) { return slots_[static_cast<int>(kind)]; }
    const Slot& At(TModelessWindow kind) const { return slots_[static_cast<int>(kind)]; }
    void Finished(TModelessWindow kind, QDialog* window);

    std::array<Slot, kModelessWindowCount> slots_;
};
