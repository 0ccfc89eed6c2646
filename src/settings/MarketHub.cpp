/*
 * Reads and writes the market hub as a version number followed by one 16-byte record, and turns
 * the price kind and source into keywords and back. Load starts from the defaults and takes the
 * station and region only when both are valid IDs. It takes the kind and source from the record in
 * every case.
 */
#include "settings/MarketHub.h"

#include <QFileInfo>
#include <cmath>

#include "catalogue/DataFiles.h"
#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

// The file: the version, then one record. A station ID may pass 2^31 (player structures),
// so it is kept as a whole double, exact up to 2^53.
namespace {
struct HubRecord {
    double StationID = 0.0;
    std::int32_t RegionID = 0;
    HubPriceKind Kind = HubPriceKind::Sell;
    PriceSource Source = PriceSource::Esi;
};
constexpr RecordField<HubRecord> kHubFields[] = {
    Field<&HubRecord::StationID>(0),
    Field<&HubRecord::RegionID>(8),
    Enum<&HubRecord::Kind, HubPriceKind::Buy5>(12),
    Enum<&HubRecord::Source, PriceSource::Aggregates>(13),
};
// The station double is at 0, the region at 8, the kind byte at 12 and the source byte at 13; the
// last two bytes are unused.
constexpr RecordLayout<HubRecord> kHubLayout{16, kHubFields};
static_assert(!LayoutFault(kHubLayout));

// Each word's position is its enum value, so these lists must follow the enums' order.
const char* const kKinds[] = {"sell", "buy", "sell-5", "buy-5"};
const char* const kSources[] = {"esi", "aggregates"};

template <typename Code, std::size_t N>
std::optional<Code> ParseKeyword(const QString& text, const char* const (&words)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (text.trimmed().compare(QLatin1String(words[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Code>(i);
    return std::nullopt;
}
}  // namespace

QString HubPriceKindKeyword(HubPriceKind kind) {
    return QLatin1String(kKinds[static_cast<int>(kind)]);
}
std::optional<HubPriceKind> ParseHubPriceKind(const QString& text) {
    return ParseKeyword<HubPriceKind>(text, kKinds);
}
QString PriceSourceKeyword(PriceSource source) {
    return QLatin1String(kSources[static_cast<int>(source)]);
}
std::optional<PriceSource> ParsePriceSource(const QString& text) {
    return ParseKeyword<PriceSource>(text, kSources);
}

void MarketHub::Load(const QString& root, Messages& messages) {
    *this = MarketHub();
    const DataFile& file = DataFiles::MarketHub;
    std::optional<RecordReader> opened = OpenOptionalRecordFile(root, file, messages, kVersion);
    if (!opened) return;
    RecordReader& reader = *opened;
    RecordView view;
    if (!reader.next(kHubLayout.Size, &view)) {
        messages.error(LoadFailureText(file, ReadErrorMessage(file, QStringLiteral("cut short"))));
        return;
    }
    HubRecord record;
    ReadRecord(view, kHubLayout, record);
    // IDs that are no whole positive numbers leave the hub at its default.
    if (std::isfinite(record.StationID) && record.StationID >= 1 && record.StationID < 9e15 &&
        std::floor(record.StationID) == record.StationID && record.RegionID > 0) {
        StationID = static_cast<std::int64_t>(record.StationID);
        RegionID = record.RegionID;
    }
    Kind = record.Kind;
    Source = record.Source;
}

QByteArray MarketHub::FileBytes() const {
    HubRecord record;
    // Exact for every ID Load accepts, since those stay below 2^53.
    record.StationID = static_cast<double>(StationID);
    record.RegionID = RegionID;
    record.Kind = Kind;
    record.Source = Source;
    return EncodeDouble(kVersion / 100.0) + RecordBytes(kHubLayout, record);
}

bool MarketHub::Save(const QString& root, Messages& messages) const {
    return WriteDataFile(root, DataFiles::MarketHub, FileBytes(), messages);
}
