#pragma once
// Seam for modal message boxes. The production implementation shows QMessageBox; the CLI
// prints to standard error; tests record every box and answer from a script.

#include <QList>
#include <QString>
#include <optional>

// Plain: a box without an icon, captioned with the program's name.
enum class MessageKind { Error, Warning, Information, Question, Plain };
enum class MessageButton { Ok, Cancel, Yes, No, Abort, Retry, Ignore, YesToAll, NoToAll, Discard };

class Messages {
public:
    virtual ~Messages() = default;
    // Shows one box and returns the button pressed.
    virtual MessageButton show(MessageKind kind, const QString& text,
                               const QList<MessageButton>& buttons,
                               MessageButton defaultButton) = 0;

    void error(const QString& text) {
        show(MessageKind::Error, text, {MessageButton::Ok}, MessageButton::Ok);
    }
    void warning(const QString& text) {
        show(MessageKind::Warning, text, {MessageButton::Ok}, MessageButton::Ok);
    }
    void plain(const QString& text) {
        show(MessageKind::Plain, text, {MessageButton::Ok}, MessageButton::Ok);
    }
    void information(const QString& text) {
        show(MessageKind::Information, text, {MessageButton::Ok}, MessageButton::Ok);
    }
    MessageButton question(const QString& text,
                           const QList<MessageButton>& buttons = {MessageButton::Yes,
                                                                  MessageButton::No},
                           MessageButton defaultButton = MessageButton::Yes) {
        return show(MessageKind::Question, text, buttons, defaultButton);
    }
};

// Shows nothing. Answers every box with `answer` where the box offers it, else with
// its default button. For benchmarks and fuzzing, where nobody reads the boxes.
class SilentMessages : public Messages {
public:
    explicit SilentMessages(std::optional<MessageButton> answer = std::nullopt) : answer_(answer) {}
    MessageButton show(MessageKind, const QString&, const QList<MessageButton>& buttons,
                       MessageButton defaultButton) override {
        if (answer_ && buttons.contains(*answer_)) return *answer_;
        return defaultButton;
    }

private:
    std::optional<MessageButton> answer_;
};

// Shows nothing and keeps the text of the last box, answered with its default button: for
// work that reports a failure (a cache that could not be written) in its outcome instead
// of in a box.
class CapturedMessages : public Messages {
public:
    MessageButton show(MessageKind, const QString& text, const QList<MessageButton>&,
                       MessageButton defaultButton) override {
        last = text;
        return defaultButton;
    }
    QString last;
};
