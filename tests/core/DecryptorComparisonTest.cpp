// Which decryptor choice the comparison marks as the best.

#include <gtest/gtest.h>

#include <vector>

#include "core/DecryptorComparison.h"

namespace {

// Each case lists the rows' ProfitPerJob in order and the index BestDecryptorChoice must return:
// the highest profit even when all are losses, the lowest index among equal highs, and -1 for no
// rows.
TEST(BestDecryptorChoiceTest, TheHighestProfitPerJobAndTheFirstOfEquals) {
    const struct {
        const char* name;
        std::vector<double> profits;
        int best;
    } cases[] = {
        {"no rows", {}, -1},
        {"one row", {-5}, 0},
        {"all losses: the smallest", {-3, -1, -2}, 1},
        {"a decryptor beats none", {100, 250.5, 250}, 1},
        {"equal profits: the first", {7, 9, 9}, 1},
        {"none is best", {10, -10, 0}, 0},
    };
    for (const auto& c : cases) {
        std::vector<DecryptorChoice> rows;
        for (double profit : c.profits) {
            // Only ProfitPerJob is set and every other field keeps its default, so the rows differ
            // only in profit.
            DecryptorChoice row;
            row.ProfitPerJob = profit;
            rows.push_back(row);
        }
        EXPECT_EQ(BestDecryptorChoice(rows), c.best) << c.name;
    }
}

}  // namespace
