// user/AdjustedPrices.dat: the file laid out from its offset table reads into the store
// and is written back byte for byte; a missing file is no prices without a message, a
// file cut short keeps what was read and says so, and prices that are no prices are
// dropped.

#include <gtest/gtest.h>

#include "settings/AdjustedPrices.h"
#include "support/Bytes.h"
#include "support/Doubles.h"

namespace {

const QString kFile = QStringLiteral("user/AdjustedPrices.dat");

// Version 1.00; a header of 16 bytes (seconds since 1970 as a double, the count); then
// records of 16 bytes (type ID, its price at offset 8), in type ID order.
QByteArray FileBytes(double fetched, const std::vector<std::pair<int, double>>& prices,
                     int count = -1) {
    QByteArray b = VersionBytes(1.0);
    b += Bytes(16).f64(0, fetched).i32(8, count < 0 ? static_cast<int>(prices.size()) : count);
    for (const auto& [typeId, price] : prices) b += Bytes(16).i32(0, typeId).f64(8, price);
    return b;
}

TEST(AdjustedPricesFile, ReadsAndWritesTheSameBytes) {
    TempRoot root;
    // 2026-12-16 12:00 UTC = 1,797,422,400 s since 1970.
    const QByteArray bytes = FileBytes(1797422400.0, {{34, 4.52}, {11399, 8123.75}});
    root.write(kFile, bytes);
    ScriptedMessages messages;
    AdjustedPrices prices;
    prices.Load(root.path(), messages);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(prices.Count(), 2u);
    EXPECT_DOUBLE_EQ(prices.PriceOf(34), 4.52);
    EXPECT_DOUBLE_EQ(prices.PriceOf(11399), 8123.75);
    EXPECT_EQ(prices.PriceOf(35), 0.0);
    EXPECT_EQ(prices.Fetched, QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(prices.FileBytes(), bytes);
}

TEST(AdjustedPricesFile, WritesPricesInTypeIdOrder) {
    AdjustedPrices prices;
    prices.SetPrice(11399, 8000);
    prices.SetPrice(34, 4.5);
    prices.SetPrice(35, 0);  // no price
    EXPECT_EQ(prices.FileBytes(), FileBytes(0.0, {{34, 4.5}, {11399, 8000}}));
}

TEST(AdjustedPricesFile, MissingMeansNoneAndCutShortKeepsWhatWasRead) {
    TempRoot root;
    ScriptedMessages messages;
    AdjustedPrices prices;
    prices.SetPrice(34, 1.0);
    prices.Load(root.path(), messages);
    EXPECT_TRUE(prices.Empty());
    EXPECT_TRUE(messages.boxes.empty());

    root.write(kFile, FileBytes(0.0, {{34, 4.5}}, 3));
    prices.Load(root.path(), messages);
    EXPECT_EQ(prices.Count(), 1u);
    EXPECT_DOUBLE_EQ(prices.PriceOf(34), 4.5);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("AdjustedPrices.dat")))
        << messages.boxes[0].text.toStdString();
}

}  // namespace
