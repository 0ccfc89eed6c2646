#pragma once
// The production implementations of the seams that need widgets, and the Platform of
// the desktop program.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/ColorPicker.h"
#include "platform/Desktop.h"
#include "platform/FileDialog.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/Prompt.h"
#include "platform/SecretStore.h"

class QtMessages : public Messages {
public:
    MessageButton show(MessageKind kind, const QString& text, const QList<MessageButton>& buttons,
                       MessageButton defaultButton) override;
    void setParent(QWidget* parent) { parent_ = parent; }
    // The program is told to end (a termination signal, the end of the desktop session):
    // every open dialog and box closes, and from now on no box waits for anyone; each is
    // answered as nobody there would: Discard, Cancel or No where offered, else its default.
    void EndRun();

private:
    QPointer<QWidget> parent_;
    bool ending_ = false;
};

class QtPrompt : public Prompt {
public:
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& defaultText) override;
    // The window a prompt opens over when no other window is active (the main window).
    void setParent(QWidget* parent) { parent_ = parent; }

private:
    QPointer<QWidget> parent_;
};

class QtColorPicker : public ColorPicker {
public:
    std::optional<std::int32_t> pick(std::int32_t color,
                                     std::array<std::int32_t, 16>& customColors) override;
};

class QtDesktop : public Desktop {
public:
    QString open(const QUrl& url) override;
};

class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
};

class QtFileDialog : public FileDialog {
public:
    std::optional<QString> saveFileName(const QString& caption, const QString& suggestedPath,
                                        const QString& filter) override;
    std::optional<QString> openFileName(const QString& caption, const QString& folder,
                                        const QString& filter) override;
};

// Owns one production implementation of every seam.
class QtPlatform {
public:
    QtPlatform();
    const Platform& platform() const { return platform_; }
    QtMessages& messages() { return messages_; }
    QtPrompt& prompt() { return prompt_; }

private:
    QtMessages messages_;
    QtPrompt prompt_;
    QtColorPicker colorPicker_;
    QtDesktop desktop_;
    QtClipboard clipboard_;
    QtFileDialog fileDialog_;
    QtHttp http_;
    SystemClock clock_;
    KeychainSecretStore secrets_;
    Platform platform_;
};
