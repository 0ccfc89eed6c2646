#pragma once
// Seam for modal message boxes. The production implementation shows QMessageBox; the CLI
// prints to standard error; tests record every box and answer from a script.

#include <QList>
#include <QString>

// Plain: a box without an icon, captioned with the program's name.
enum class MessageKind { Error, Warning, Information, Question, Plain };
enum class MessageButton { Ok, Cancel, Yes, No, Abort, Retry, Ignore, YesToAll, NoToAll };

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

// Prints every box on a stream, one line each, and answers with the default button.
class StreamMessages : public Messages {
public:
    explicit StreamMessages(FILE* stream) : stream_(stream) {}
    MessageButton show(MessageKind kind, const QString& text, const QList<MessageButton>& buttons,
                       MessageButton defaultButton) override;
    int count() const { return count_; }

private:
    FILE* stream_;
    int count_ = 0;
};
