/*
 * Does as the core test runner does, but with a widget application.
 */
#include <gtest/gtest.h>
#include <QApplication>

#include "online/OnlineImpl.h"
#include "support/TestLocale.h"

int main(int argc, char** argv) {
    // Keeps any platform already chosen and otherwise uses offscreen, so no display is needed; it
    // must be set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    UsePointLocale();
    ProvideOnlineFunctions(&OnlineImplementation());
    return RUN_ALL_TESTS();
}
