// The game's web-API answers, read from the cache as they were received: the character
// list and a character sheet (the input's first byte chooses). The clock stands before
// any cachedUntil, so every well-formed answer is read; nothing is sent.
#include "FuzzFolder.h"
#include "FuzzWeb.h"
#include "maintenance/ApiClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static FuzzFolder folder;
    static FuzzClock clock(QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc()));
    static Platform platform = [] {
        Platform p = folder.platform();
        p.clock = &clock;
        p.http = nullptr;
        return p;
    }();
    const bool sheet = data[0] & 1;
    const QString userId = QStringLiteral("1234");
    constexpr std::int64_t kCharacter = 5678;
    const QString file = sheet ? ApiCharacterSheetFile(folder.path(), userId, kCharacter)
                               : ApiCharactersFile(folder.path(), userId);
    QDir().mkpath(ApiCacheFolder(folder.path(), userId));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    out.write(reinterpret_cast<const char*>(data) + 1, static_cast<qint64>(size - 1));
    out.close();
    ApiRetrieval retrieval(platform, folder.path(), QUrl(QStringLiteral("http://127.0.0.1:1")),
                           sheet ? ApiRetrieval::Kind::Skills : ApiRetrieval::Kind::Characters,
                           userId, QStringLiteral("key"),
                           sheet ? std::optional<std::int64_t>(kCharacter) : std::nullopt);
    retrieval.Start();
    return 0;
}
