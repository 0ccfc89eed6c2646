#pragma once
// Skills from the game's web API: the account's character list and one character's
// sheet, each answer cached under res/API/<user ID>/ until the time the answer names.
// One retrieval at a time runs asynchronously, so a window stays responsive and can
// cancel it; the command line waits for its finished().

#include <QObject>
#include <QString>
#include <QUrl>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/Vocabulary.h"
#include "platform/Http.h"
#include "platform/Platform.h"

struct ApiCharacter {
    QString Name;
    std::int64_t CharacterID = 0;
};

using ApiSkill = SkillTypeEntry;
// The 24 skills of the settings, in SkillCode order.
const std::array<ApiSkill, 24>& ApiSkillTable();

namespace ApiTexts {
inline const QString kMissingAccount = QStringLiteral("Enter your user ID and API key");
inline const QString kMissingCharacter =
    QStringLiteral("Enter you user ID and API key, and select a character.");
inline const QString kBadUserId =
    QStringLiteral("The user ID is a number: it may hold only the digits 0 to 9.");
inline const QString kApiDown = QStringLiteral("Most likely the API is down.");
inline const QString kSkillsRetrieved = QStringLiteral("Skills succesfully retrieved.");
}  // namespace ApiTexts

struct ApiOutcome {
    bool Ok = false;
    bool Cancelled = false;
    bool FromCache = false;  // answered from a cache file, nothing was sent
    QString Message;         // the error box's text when !Ok
    std::vector<ApiCharacter> Characters;
    // By SkillCode 1..24 (slot 0 unused); 0 for skills the sheet does not list.
    std::array<std::int32_t, 25> Levels{};
};

// The cache folder of a user ID and the files in it. The sheet is kept per character so
// that one character's skills are never shown for another of the same account.
QString ApiCacheFolder(const QString& root, const QString& userId);
QString ApiCharactersFile(const QString& root, const QString& userId);
QString ApiCharacterSheetFile(const QString& root, const QString& userId, std::int64_t characterId);

class ApiRetrieval : public QObject {
    Q_OBJECT
public:
    enum class Kind { Characters, Skills };

    // `base` is the API's base URL (ServiceBaseUrl of WebServices::Api). For Skills,
    // `characterId` is the chosen character, none when no character is chosen.
    ApiRetrieval(const Platform& platform, const QString& root, const QUrl& base, Kind kind,
                 const QString& userId, const QString& apiKey,
                 std::optional<std::int64_t> characterId = std::nullopt);
    ~ApiRetrieval() override;

    // Answer limits of the request.
    qint64 MaxBytes = 16 * 1024 * 1024;
    int TimeoutMs = 60000;

    // Starts the retrieval. finished() is emitted exactly once, already within Start when
    // no request is needed (a missing field, a fresh cache).
    void Start();
    // Ends a request under way; the outcome is a cancelled failure.
    void Abort();
    bool IsRunning() const { return call_ != nullptr; }
    bool IsFinished() const { return finished_; }
    const ApiOutcome& Outcome() const { return outcome_; }

signals:
    void finished();

private:
    QString CacheFile() const;
    HttpRequest Request() const;
    void Answered();
    void ReadAnswer(const QByteArray& bytes);
    void Fail(const QString& message);
    void Finish();

    Platform platform_;
    QString root_;
    QUrl base_;
    Kind kind_;
    QString userId_;
    QString apiKey_;
    std::optional<std::int64_t> characterId_;
    std::unique_ptr<HttpCall> call_;
    bool finished_ = false;
    ApiOutcome outcome_;
};

// The text of an error box for a failed request: the failure's own text, with the hint
// that the API is down after a blank line for a 404 answer.
QString ApiFailureMessage(const HttpResult& result);
