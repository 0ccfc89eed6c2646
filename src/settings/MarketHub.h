#pragma once
// Where today's price import reads prices: the trade hub (a station and its region), the
// kind of price and the source. user/MarketHub.dat holds it; a folder without the file
// reads Jita 4-4's sell orders from the game's web API.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class Messages;

// The lowest sell and highest buy price, and the volume-weighted mean of the best 5 % of
// the sell or buy volume.
enum class HubPriceKind : std::uint8_t { Sell, Buy, Sell5, Buy5 };
// The game's web API (every order of the hub's region) or the community aggregates.
enum class PriceSource : std::uint8_t { Esi, Aggregates };

// "sell", "buy", "sell-5", "buy-5"; "esi", "aggregates". Parsing ignores case.
QString HubPriceKindKeyword(HubPriceKind kind);
std::optional<HubPriceKind> ParseHubPriceKind(const QString& text);
QString PriceSourceKeyword(PriceSource source);
std::optional<PriceSource> ParsePriceSource(const QString& text);

struct MarketHub {
    static constexpr int kVersion = 100;  // version × 100
    static constexpr std::int64_t kJitaStation = 60003760;
    static constexpr std::int32_t kTheForge = 10000002;

    std::int64_t StationID = kJitaStation;
    std::int32_t RegionID = kTheForge;
    HubPriceKind Kind = HubPriceKind::Sell;
    PriceSource Source = PriceSource::Esi;

    // Replaces the content with root/user/MarketHub.dat; a missing file leaves the
    // defaults without a message, a damaged one shows its message and keeps the defaults.
    void Load(const QString& root, Messages& messages);
    QByteArray FileBytes() const;
    bool Save(const QString& root, Messages& messages) const;
};
