#pragma once
// The web services and where they are reached. A service's base URL (scheme, host,
// optional port and path prefix) is, in this order: its environment variable, its line
// in user/Services.ini ("api=https://mirror.example" or "market=..."), its default.

#include <QString>
#include <QUrl>

class Messages;

struct WebService {
    const char* Key;                  // the line's name in user/Services.ini
    const char* EnvironmentVariable;  // overrides the file, for tests and mirrors
    const char* DefaultBase;
};

namespace WebServices {
// The game's web API: characters and skills.
inline constexpr WebService Api{"api", "VEXILON_API_URL", "https://api.eveonline.com"};
// The market-statistics service of the price import.
inline constexpr WebService Market{"market", "VEXILON_MARKET_URL", "https://api.eve-central.com"};
// The site of today's static data export: latest.jsonl and the zip of each build.
inline constexpr WebService Sde{"sde", "VEXILON_SDE_URL",
                                "https://developers.eveonline.com/static-data/tranquility"};
// The game's web API of today (ESI): market orders, adjusted prices, cost indices,
// characters' skills.
inline constexpr WebService Esi{"esi", "VEXILON_ESI_URL", "https://esi.evetech.net"};
// A community service that sums up a region's or a station's orders per type.
inline constexpr WebService Aggregates{"aggregates", "VEXILON_AGGREGATES_URL",
                                       "https://market.fuzzwork.co.uk"};
// Today's single sign-on: its /.well-known/oauth-authorization-server lists the endpoints.
inline constexpr WebService Sso{"sso", "VEXILON_SSO_URL", "https://login.eveonline.com"};
}  // namespace WebServices

// The base URL for the program folder `root`. A value that is not an absolute http or
// https URL is passed over (with its text in `*ignored` when given) for the next source.
QUrl ServiceBaseUrl(const QString& root, const WebService& service, QString* ignored = nullptr);

// The value of the line "key=value" in user/Services.ini, empty when there is none.
QString ServiceSetting(const QString& root, const QString& key);
// Sets that line (an empty value removes it), keeping every other line as it is; the file
// is written in one step. False, with the message shown, when it cannot be written.
bool SetServiceSetting(const QString& root, const QString& key, const QString& value,
                       Messages& messages);

// `path` ("/api/marketstat") below the base, keeping the base's own path prefix.
QUrl ServiceUrl(const QUrl& base, const QString& path);
