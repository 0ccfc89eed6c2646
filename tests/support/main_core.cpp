#include <gtest/gtest.h>
#include <QCoreApplication>

#include "support/TestLocale.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    UsePointLocale();
    return RUN_ALL_TESTS();
}
