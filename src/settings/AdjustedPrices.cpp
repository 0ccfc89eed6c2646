/*
 * Keeps the adjusted price per type ID in memory and reads and writes it as a record file. Load
 * clears everything, reads the version-checked header and then the counted price records, and
 * passes each through SetPrice, so only finite prices above 0 survive. FileBytes writes the same
 * shape back with the prices sorted by type ID. PriceOf answers 0 for any type without a price.
 */
#include "settings/AdjustedPrices.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "catalogue/DataFiles.h"
#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

// The file: the version, a header record (the time fetched as seconds since 1970 UTC, 0
// for never; the count of prices), then one record per price in type ID order.
namespace {
struct Header {
    double FetchedSeconds = 0.0;
    std::int32_t Count = 0;
};
constexpr RecordField<Header> kHeaderFields[] = {
    Field<&Header::FetchedSeconds>(0),
    Field<&Header::Count>(8),
};
// 16 bytes: the double at 0, the count at 8, and the last 4 bytes unused.
constexpr RecordLayout<Header> kHeaderLayout{16, kHeaderFields};
static_assert(!LayoutFault(kHeaderLayout));

struct PriceRecord {
    std::int32_t TypeID = 0;
    double Price = 0.0;
};
constexpr RecordField<PriceRecord> kPriceFields[] = {
    Field<&PriceRecord::TypeID>(0),
    Field<&PriceRecord::Price>(8),
};
// 16 bytes: the 4-byte type ID at 0, then a gap, so the price starts on an 8-byte boundary at 8.
constexpr RecordLayout<PriceRecord> kPriceLayout{16, kPriceFields};
static_assert(!LayoutFault(kPriceLayout));
}  // namespace

void AdjustedPrices::Clear() {
    prices_.clear();
    Fetched = QDateTime();
}

double AdjustedPrices::PriceOf(std::int32_t typeId) const {
    const auto it = prices_.find(typeId);
    return it == prices_.end() ? 0.0 : it->second;
}

void AdjustedPrices::SetPrice(std::int32_t typeId, double price) {
    if (std::isfinite(price) && price > 0)
        prices_[typeId] = price;
    else
        prices_.erase(typeId);
}

void AdjustedPrices::Load(const QString& root, Messages& messages) {
    Clear();
    const DataFile& file = DataFiles::AdjustedPrices;
    std::optional<RecordReader> opened = OpenOptionalRecordFile(root, file, messages, kVersion);
    if (!opened) return;
    RecordReader& reader = *opened;
    const QString cut = LoadFailureText(file, ReadErrorMessage(file, QStringLiteral("cut short")));
    RecordView view;
    // A file that ends before its header is damaged, and the prices stay empty.
    if (!reader.next(kHeaderLayout.Size, &view)) {
        messages.error(cut);
        return;
    }
    const Header header = FromRecord(view, kHeaderLayout);
    // A value of 0 (never) or NaN leaves Fetched invalid; the cast drops fractional seconds, so
    // 12.9 becomes 12.
    if (std::isfinite(header.FetchedSeconds) && header.FetchedSeconds > 0)
        Fetched =
            QDateTime::fromSecsSinceEpoch(static_cast<qint64>(header.FetchedSeconds), Qt::UTC);
    const bool whole =
        ReadCountedRecords(reader, kPriceLayout.Size, header.Count, [&](const RecordView& v) {
            const PriceRecord record = FromRecord(v, kPriceLayout);
            // Records whose price is 0, negative or not finite are dropped here, so Count can end
            // below the header's count.
            SetPrice(record.TypeID, record.Price);
        });
    if (!whole) messages.error(cut);
}

QByteArray AdjustedPrices::FileBytes() const {
    std::vector<PriceRecord> records;
    records.reserve(prices_.size());
    for (const auto& [typeId, price] : prices_) records.push_back({typeId, price});
    // The map has no order of its own; sorting gives the file's type ID order and the same bytes
    // for the same prices.
    std::sort(records.begin(), records.end(),
              [](const PriceRecord& a, const PriceRecord& b) { return a.TypeID < b.TypeID; });
    // kVersion 100 is written as the double 1.0.
    QByteArray bytes = EncodeDouble(kVersion / 100.0);
    const double fetched =
        Fetched.isValid() ? static_cast<double>(Fetched.toSecsSinceEpoch()) : 0.0;
    bytes += RecordBytes(kHeaderLayout, Header{fetched, static_cast<std::int32_t>(records.size())});
    for (const PriceRecord& r : records) bytes += RecordBytes(kPriceLayout, r);
    return bytes;
}

bool AdjustedPrices::Save(const QString& root, Messages& messages) const {
    return WriteDataFile(root, DataFiles::AdjustedPrices, FileBytes(), messages);
}
