#pragma once
// The game's adjusted price of each item, which the estimated item value of a job is
// made of: type ID → price, with the time they were fetched from the game's web API.
// user/AdjustedPrices.dat holds them; a folder without the file has none, and job costs
// count as 0 until it has.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <unordered_map>

class Messages;

class AdjustedPrices {
public:
    static constexpr int kVersion = 100;  // version × 100

    // Replaces the content with root/user/AdjustedPrices.dat; a missing file leaves none
    // without a message, a damaged one shows its message and keeps what was read.
    void Load(const QString& root, Messages& messages);
    QByteArray FileBytes() const;
    bool Save(const QString& root, Messages& messages) const;
    void Clear();

    bool Empty() const { return prices_.empty(); }
    std::size_t Count() const { return prices_.size(); }
    // 0 for an item without an adjusted price.
    double PriceOf(std::int32_t typeId) const;
    // A price that is not a finite number above 0 removes the item's.
    void SetPrice(std::int32_t typeId, double price);

    QDateTime Fetched;  // UTC; invalid when never fetched

private:
    std::unordered_map<std::int32_t, double> prices_;
};
