// Against a real Secret Service (scripts/test starts one on a private bus): the key of an
// old settings file is moved into the desktop's secret store when the file is written,
// and found there again at the next start; no file holds it.

#include <gtest/gtest.h>

#include <QUuid>

#include "platform/SecretStore.h"
#include "settings/UserSettings.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/RealSecretStore.h"

TEST(SecretService, TheApiKeyRoundTripsThroughTheRealSecretStore) {
    KeychainSecretStore secrets;
    // A user ID of its own, so that the test never meets an entry of a real account.
    const QString userId =
        QStringLiteral("vexilon-test-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString entry = UserSettings::ApiKeyEntry(userId);
    PROBE_REAL_SECRET_STORE(secrets, entry);
    QString error;

    const QString key =
        QStringLiteral("RealStoreKey-") + QUuid::createUuid().toString(QUuid::Id128);
    TestPlatform test;
    test.platform.secrets = &secrets;
    TempRoot root;
    Bytes file(UserSettings::kFileSize);
    file.f64(0, 0.43).str(8 + 152, userId).str(8 + 203, key).str(776, QStringLiteral("%Base%"));
    root.write(QStringLiteral("user/Settings.dat"), file);
    {
        UserSettings store(test.platform, root.path());
        EXPECT_EQ(store.Settings->ApiKey, key);
        // Reading moves nothing: the key goes into the store when the file is written.
        EXPECT_EQ(secrets.read(entry, &error).value_or(QString()), QStringLiteral("probe"));
        ASSERT_TRUE(store.SaveToFile());
        EXPECT_EQ(secrets.read(entry, &error).value_or(QString()), key) << error.toStdString();
    }
    EXPECT_FALSE(root.read(QStringLiteral("user/Settings.dat")).contains(key.toLatin1()));
    {
        UserSettings store(test.platform, root.path());
        EXPECT_EQ(store.Settings->ApiKey, key);
        // Clearing the key removes the entry.
        store.Settings->ApiKey.clear();
        ASSERT_TRUE(store.SaveToFile());
    }
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join('|').toStdString();
    error.clear();
    EXPECT_FALSE(secrets.read(entry, &error).has_value());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    secrets.remove(entry, &error);
}
