/*
 * Sets up the Qt core application, the point locale and the real online functions, then runs every
 * test.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>

#include "online/OnlineImpl.h"
#include "support/TestLocale.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    UsePointLocale();
    ProvideOnlineFunctions(&OnlineImplementation());
    return RUN_ALL_TESTS();
}
