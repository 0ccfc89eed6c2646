/*
 * Implements the scripted doubles. Each double records its arguments, then takes the front of its
 * answers deque, and falls back to a fixed default once the deque is empty. ScriptedHttp wraps
 * each answer in a ScriptedCall. That call's Deliver writes a successful body to the request's
 * output device and then finishes. It runs either queued on the event loop or later, when
 * ReleaseHeld is called. TestPlatform points every Platform seam at its own members, so its
 * platform stays valid only while that TestPlatform lives.
 */
#include "support/Doubles.h"

#include <QFileDevice>

MessageButton ScriptedMessages::show(MessageKind kind, const QString& text,
                                     const QList<MessageButton>&, MessageButton defaultButton) {
    boxes.push_back({kind, text});
    // Once the script runs out, each box answers with its default button, so a test only needs to
    // script the boxes whose answer matters.
    if (answers.empty()) return defaultButton;
    const MessageButton answer = answers.front();
    answers.pop_front();
    return answer;
}

QStringList ScriptedMessages::texts() const {
    QStringList result;
    for (const Box& b : boxes) result << b.text;
    return result;
}

std::optional<QString> ScriptedPrompt::input(const QString& caption, const QString& prompt,
                                             const QString& defaultText) {
    captions << caption;
    prompts << prompt;
    defaults << defaultText;
    if (answers.empty()) return std::nullopt;
    // A nullopt entry stands for a cancelled prompt and is used up like any other answer.
    const bool cancelled = !answers.front().has_value();
    const QString text = answers.front().value_or(QString());
    answers.pop_front();
    if (cancelled) return std::nullopt;
    return text;
}

std::optional<QString> ScriptedFileDialog::saveFileName(const QString& caption,
                                                        const QString& suggestedPath,
                                                        const QString& filter) {
    captions << caption;
    suggestedPaths << suggestedPath;
    filters << filter;
    if (answers.empty()) return std::nullopt;
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::int32_t> ScriptedColorPicker::pick(std::int32_t color,
                                                      std::array<std::int32_t, 16>&) {
    presets.push_back(color);
    if (answers.empty()) return std::nullopt;
    const std::optional<std::int32_t> answer = answers.front();
    answers.pop_front();
    return answer;
}

QString RecordingDesktop::open(const QUrl& url) {
    opened.push_back(url);
    return errorText;
}

namespace {

class ScriptedCall : public HttpCall {
public:
    ScriptedCall(HttpResult answer, QIODevice* output)
        : answer_(std::move(answer)), output_(output) {}
    // A 2xx body goes to the request's output device, as the seam promises.
    void Deliver() {
        if (output_ && answer_.ok && answer_.status >= 200 && answer_.status < 300) {
            // For 206 partial content, the body is appended to what the device already holds. For
            // any other 2xx status, a file device is truncated and the device rewound, so the body
            // replaces earlier content.
            if (answer_.status != 206) {
                if (auto* file = qobject_cast<QFileDevice*>(output_)) file->resize(0);
                output_->seek(0);
            }
            output_->write(answer_.body);
            answer_.body.clear();
        }
        finish(answer_);
    }
    void abort() override {
        HttpResult aborted;
        aborted.failure = HttpFailure::Aborted;
        aborted.error = QStringLiteral("The request was cancelled.");
        finish(aborted);
    }

private:
    HttpResult answer_;
    QIODevice* output_;
};

}  // namespace

std::unique_ptr<HttpCall> ScriptedHttp::start(const HttpRequest& request) {
    requests.push_back(request);
    HttpResult answer;
    if (answers.empty()) {
        answer.failure = HttpFailure::Network;
        answer.error = QStringLiteral("no answer scripted");
    } else {
        answer = answers.front();
        answers.pop_front();
    }
    auto call = std::make_unique<ScriptedCall>(answer, request.output);
    if (hold) {
        held_.emplace_back(call.get());
    } else {
        // Queuing defers Deliver until the event loop turns, which is after start has returned the
        // call to its caller.
        QMetaObject::invokeMethod(
            call.get(), [c = call.get()] { c->Deliver(); }, Qt::QueuedConnection);
    }
    return call;
}

void ScriptedHttp::ReleaseHeld() {
    // QPointer skips held calls that were destroyed before release, for example when the caller
    // dropped its unique_ptr.
    for (const QPointer<HttpCall>& call : held_)
        if (call) static_cast<ScriptedCall*>(call.data())->Deliver();
    held_.clear();
}

std::optional<QString> MemorySecretStore::read(const QString& key, QString* error) {
    if (!unavailable.isEmpty()) {
        if (error) *error = unavailable;
        return std::nullopt;
    }
    const auto it = secrets.find(key);
    // A missing key returns nullopt without touching error, unlike the unavailable case.
    if (it == secrets.end()) return std::nullopt;
    return it->second;
}

bool MemorySecretStore::write(const QString& key, const QString& value, QString* error) {
    if (!unavailable.isEmpty()) {
        if (error) *error = unavailable;
        return false;
    }
    secrets[key] = value;
    return true;
}

bool MemorySecretStore::remove(const QString& key, QString* error) {
    if (!unavailable.isEmpty()) {
        if (error) *error = unavailable;
        return false;
    }
    // Removing an absent key still reports success.
    secrets.erase(key);
    return true;
}

TestPlatform::TestPlatform() {
    platform.messages = &messages;
    platform.prompt = &prompt;
    platform.colorPicker = &colorPicker;
    platform.desktop = &desktop;
    platform.clipboard = &clipboard;
    platform.http = &http;
    platform.clock = &clock;
    platform.secrets = &secrets;
    platform.fileDialog = &fileDialog;
}
