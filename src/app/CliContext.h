#pragma once
// What every vexilon-cli command runs on: the seams of the desktop program with the
// messages printed on the error stream.

#include <QList>
#include <QString>
#include <QTextStream>
#include <optional>

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/SecretStore.h"

// Prints every message on the error stream, one line each, and answers each question
// with its default button, or with the answer the command gave when the box offers it.
class CliMessages : public Messages {
public:
    explicit CliMessages(QTextStream& err) : err_(err) {}
    MessageButton show(MessageKind kind, const QString& text, const QList<MessageButton>& buttons,
                       MessageButton defaultButton) override {
        if (quiet_) return defaultButton;
        if (kind == MessageKind::Error) ++errors_;
        err_ << text << Qt::endl;
        if (answer_ && buttons.contains(*answer_)) return *answer_;
        return defaultButton;
    }
    // Failures are error boxes. A warning, such as the secret store not answering on a
    // machine without a desktop session, is a notice: printed, but the data loaded.
    int errors() const { return errors_; }
    void answerWith(MessageButton answer) { answer_ = answer; }
    // While quiet, messages are dropped and questions take their default.
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    QTextStream& err_;
    bool quiet_ = false;
    int errors_ = 0;
    std::optional<MessageButton> answer_;
};

// The desktop the commands open addresses with: the one handed to RunCli (a test's), else
// xdg-open.
Desktop* CommandDesktop();
void SetCommandDesktop(Desktop* desktop);

struct CliContext {
    // secrets: the store of the web-API key; the desktop's Secret Service when null.
    CliContext(QTextStream& err, SecretStore* secrets) : messages(err) {
        platform.messages = &messages;
        platform.clock = &clock;
        platform.http = &http;
        platform.secrets = secrets ? secrets : &keychain;
        platform.desktop = CommandDesktop() ? CommandDesktop() : &desktop;
    }
    CliMessages messages;
    SystemClock clock;
    QtHttp http;
    KeychainSecretStore keychain;
    ProcessDesktop desktop;
    Platform platform;
};
