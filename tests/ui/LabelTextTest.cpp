/*
 * Checks that FitLabelText measures with the label's own font: a long name is cut to a prefix plus
 * "..." that fits 155 pixels, and a short one stays whole.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "ui/LabelText.h"

TEST(FitLabelText, MeasuresWithTheLabelsFont) {
    QLabel label;
    const QString longName = "Capital Armor Plates Blueprint Copy With A Very Long Name Indeed";
    const QString fitted = FitLabelText(longName, label);
    ASSERT_TRUE(fitted.endsWith("..."));
    const QString kept = fitted.chopped(3);
    EXPECT_TRUE(longName.startsWith(kept));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(kept), 155);
    // The prefix is the longest that fits: one more character would pass 155.
    EXPECT_GT(label.fontMetrics().horizontalAdvance(longName.left(kept.size() + 1)), 155);
    EXPECT_EQ(FitLabelText("Tritanium", label), "Tritanium");
}
