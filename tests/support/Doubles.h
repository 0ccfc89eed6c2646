#pragma once
// Scripted test doubles of the platform seams. Each records what the code asked of it
// and answers from a script (or with a default when the script is empty).

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <map>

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

class ScriptedMessages : public Messages {
public:
    struct Box {
        MessageKind kind;
        QString text;
    };
    MessageButton show(MessageKind kind, const QString& text, const QList<MessageButton>& buttons,
                       MessageButton defaultButton) override;
    // Texts of every box shown so far.
    QStringList texts() const;
    void clear() { boxes.clear(); }

    std::vector<Box> boxes;
    std::deque<MessageButton> answers;  // next answers; the default button when empty
};

class ScriptedPrompt : public Prompt {
public:
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& defaultText) override;
    QStringList captions;
    QStringList prompts;
    QStringList defaults;
    std::deque<std::optional<QString>> answers;  // cancel when empty
};

class ScriptedColorPicker : public ColorPicker {
public:
    std::optional<std::int32_t> pick(std::int32_t color,
                                     std::array<std::int32_t, 16>& customColors) override;
    std::vector<std::int32_t> presets;
    std::deque<std::optional<std::int32_t>> answers;  // cancel when empty
};

class RecordingDesktop : public Desktop {
public:
    QString open(const QUrl& url) override;
    std::vector<QUrl> opened;
    QString errorText;  // what open returns
};

class RecordingClipboard : public Clipboard {
public:
    void setText(const QString& text) override { texts.push_back(text); }
    QStringList texts;
};

class ScriptedFileDialog : public FileDialog {
public:
    std::optional<QString> saveFileName(const QString& caption, const QString& suggestedPath,
                                        const QString& filter) override;
    // Answers from the same list as saveFileName.
    std::optional<QString> openFileName(const QString& caption, const QString& folder,
                                        const QString& filter) override {
        return saveFileName(caption, folder, filter);
    }
    QStringList captions;
    QStringList suggestedPaths;
    QStringList filters;
    std::deque<std::optional<QString>> answers;  // cancel when empty
};

// Answers requests from a script, without a network. Each call records its request and
// takes the next answer; it finishes on the next turn of the event loop, or, while `hold`
// is set, stays under way until ReleaseHeld() or its abort().
class ScriptedHttp : public Http {
public:
    std::unique_ptr<HttpCall> start(const HttpRequest& request) override;
    // Finishes every held call that is still under way with its answer.
    void ReleaseHeld();
    std::vector<HttpRequest> requests;
    std::deque<HttpResult> answers;  // a failure "no answer scripted" when empty
    bool hold = false;

private:
    std::vector<QPointer<HttpCall>> held_;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime utc = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC))
        : utc_(std::move(utc)) {}
    QDateTime nowLocal() const override { return utc_.toLocalTime(); }
    QDateTime nowUtc() const override { return utc_; }
    void set(const QDateTime& utc) { utc_ = utc.toUTC(); }

private:
    QDateTime utc_;
};

class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key, QString* error) override;
    bool write(const QString& key, const QString& value, QString* error) override;
    bool remove(const QString& key, QString* error) override;
    std::map<QString, QString> secrets;
    QString unavailable;  // when set, every call fails with this text
};

// One of every double, wired into a Platform.
struct TestPlatform {
    TestPlatform();
    ScriptedMessages messages;
    ScriptedPrompt prompt;
    ScriptedColorPicker colorPicker;
    RecordingDesktop desktop;
    RecordingClipboard clipboard;
    ScriptedHttp http;
    FixedClock clock;
    MemorySecretStore secrets;
    ScriptedFileDialog fileDialog;
    Platform platform;
};
