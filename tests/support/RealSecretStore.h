#pragma once
// For the tests against a real Secret Service: writes a probe into `entry` of the store and
// goes on when the store takes it. Without a reachable Secret Service the test is skipped,
// unless scripts/test started one for it (VEXILON_REQUIRE_SECRET_SERVICE): then it fails.
// A macro, because skipping and failing leave the test itself.

#include <gtest/gtest.h>

#include <QString>

#define PROBE_REAL_SECRET_STORE(secrets, entry)                                             \
    do {                                                                                    \
        QString probeError;                                                                 \
        if (!(secrets).write((entry), QStringLiteral("probe"), &probeError)) {              \
            if (qEnvironmentVariableIsSet("VEXILON_REQUIRE_SECRET_SERVICE"))                \
                FAIL() << "The Secret Service started for the tests does not answer: "      \
                       << probeError.toStdString();                                         \
            GTEST_SKIP() << "No Secret Service is reachable (" << probeError.toStdString()  \
                         << "); scripts/test runs this test against one it starts itself."; \
        }                                                                                   \
    } while (false)
