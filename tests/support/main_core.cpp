#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/TestLocale.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    UsePointLocale();
    return RUN_ALL_TESTS();
}
