// The web-API key lives in the secret store: moved there from old files, never written to
// a file, and kept in memory for the run when the store does not answer.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "catalogue/RecordFile.h"
#include "core/Vexilon.h"
#include "settings/UserSettings.h"
#include "support/Bytes.h"
#include "support/Doubles.h"

namespace {

const QString kSettingsFile = QStringLiteral("user/Settings.dat");
const QString kUserId = QStringLiteral("1234567");
const QString kKey = QStringLiteral("Zq7PxKey0123456789abcdefKEY");
constexpr int kKeyField = 8 + 203;

// A version 0.43 file whose settings section holds the user ID and, as files from before
// the key moved to the secret store do, the key.
QByteArray SettingsFile(const QString& userId, const QString& key) {
    Bytes b(UserSettings::kFileSize);
    b.f64(0, 0.43);
    b.i32(8 + 32, 813).i32(8 + 36, 671);
    b.str(8 + 152, userId);
    if (!key.isEmpty()) b.str(kKeyField, key);
    b.str(776, QStringLiteral("%Base%"));
    return b;
}

// Every file under the folder whose bytes hold the text in any of the encodings a
// careless writer would use.
QStringList FilesHolding(const QString& folder, const QString& text) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        if (bytes.contains(text.toLatin1()) || bytes.contains(utf16)) found << path;
    }
    return found;
}

class ApiKeyTest : public ::testing::Test {
protected:
    std::unique_ptr<UserSettings> Load() {
        return std::make_unique<UserSettings>(test.platform, root.path());
    }
    QString Entry() const { return UserSettings::ApiKeyEntry(kUserId); }

    TestPlatform test;
    TempRoot root;
};

}  // namespace

TEST_F(ApiKeyTest, AKeyInAnOldFileMovesToTheSecretStore) {
    root.write(kSettingsFile, SettingsFile(kUserId, kKey));
    {
        auto store = Load();
        EXPECT_TRUE(test.messages.boxes.empty());
        EXPECT_EQ(store->Settings->ApiKey, kKey);
        // Reading moves nothing: a command that only reads never writes to the store.
        EXPECT_TRUE(test.secrets.secrets.empty());
        ASSERT_TRUE(store->SaveToFile());
        EXPECT_EQ(test.secrets.secrets[Entry()], kKey);
    }
    const QByteArray saved = root.read(kSettingsFile);
    EXPECT_EQ(saved[kKeyField], '\0');
    EXPECT_EQ(FilesHolding(root.path(), kKey), QStringList());

    // The following start finds the key in the store.
    auto again = Load();
    EXPECT_EQ(again->Settings->ApiKey, kKey);
    EXPECT_TRUE(test.messages.boxes.empty());
}

TEST_F(ApiKeyTest, EntryNameIsFixed) {
    EXPECT_EQ(UserSettings::ApiKeyEntry(QStringLiteral("42")), QStringLiteral("ApiKey:42"));
}

TEST_F(ApiKeyTest, ChangesReachTheStoreAtExit) {
    root.write(kSettingsFile, SettingsFile(kUserId, {}));
    test.secrets.secrets[Entry()] = kKey;
    auto store = Load();
    EXPECT_EQ(store->Settings->ApiKey, kKey);

    store->Settings->ApiKey = QStringLiteral("newkey");
    ASSERT_TRUE(store->SaveToFile());
    EXPECT_EQ(test.secrets.secrets[Entry()], QStringLiteral("newkey"));

    // Another account: the former account's entry goes.
    store->Settings->ApiUserID = QStringLiteral("99");
    ASSERT_TRUE(store->SaveToFile());
    EXPECT_EQ(test.secrets.secrets.count(Entry()), 0u);
    EXPECT_EQ(test.secrets.secrets[QStringLiteral("ApiKey:99")], QStringLiteral("newkey"));

    // A cleared key is removed from the store.
    store->Settings->ApiKey.clear();
    ASSERT_TRUE(store->SaveToFile());
    EXPECT_TRUE(test.secrets.secrets.empty());
    EXPECT_TRUE(test.messages.boxes.empty());
}

TEST_F(ApiKeyTest, WithoutAUserIdTheStoreIsNotAsked) {
    root.write(kSettingsFile, SettingsFile({}, {}));
    test.secrets.unavailable = QStringLiteral("no bus");
    auto store = Load();
    ASSERT_TRUE(store->SaveToFile());
    EXPECT_TRUE(test.messages.boxes.empty());
}

TEST_F(ApiKeyTest, AnUnreachableStoreIsReportedOnceAndTheKeyIsKeptInMemoryOnly) {
    struct Case {
        const char* name;
        QString fileKey;
        QString typedKey;  // set by the user during the run
    } cases[] = {
        {"key from an old file", kKey, {}},
        {"key typed during the run", {}, kKey},
    };
    for (const Case& c : cases) {
        TestPlatform fresh;
        TempRoot freshRoot;
        fresh.secrets.unavailable =
            QStringLiteral("The name org.freedesktop.secrets was not provided");
        freshRoot.write(kSettingsFile, SettingsFile(kUserId, c.fileKey));
        auto store = std::make_unique<UserSettings>(fresh.platform, freshRoot.path());
        if (!c.typedKey.isEmpty()) store->Settings->ApiKey = c.typedKey;
        EXPECT_EQ(store->Settings->ApiKey, kKey) << c.name;
        ASSERT_TRUE(store->SaveToFile());
        ASSERT_TRUE(store->SaveToFile());
        ASSERT_EQ(fresh.messages.boxes.size(), 1u) << c.name;
        EXPECT_EQ(fresh.messages.boxes[0].kind, MessageKind::Warning);
        EXPECT_TRUE(fresh.messages.boxes[0].text.contains(fresh.secrets.unavailable)) << c.name;
        EXPECT_TRUE(fresh.messages.boxes[0].text.contains(QStringLiteral("for this run only")));
        EXPECT_EQ(FilesHolding(freshRoot.path(), kKey), QStringList()) << c.name;
        EXPECT_EQ(freshRoot.read(kSettingsFile)[kKeyField], '\0');
    }
}

TEST_F(ApiKeyTest, AnUnreachableStoreAtStartDoesNotLoseTheStoredKeyAtExit) {
    root.write(kSettingsFile, SettingsFile(kUserId, {}));
    test.secrets.secrets[Entry()] = kKey;
    test.secrets.unavailable = QStringLiteral("timeout");
    auto store = Load();
    EXPECT_TRUE(store->Settings->ApiKey.isEmpty());
    test.secrets.unavailable.clear();  // back by exit time
    ASSERT_TRUE(store->SaveToFile());
    EXPECT_EQ(test.secrets.secrets[Entry()], kKey);
}

TEST_F(ApiKeyTest, AfterExitNoFileUnderTheProgramFolderHoldsTheKey) {
    root.write(kSettingsFile, SettingsFile(kUserId, kKey));
    {
        Vexilon core(test.platform, root.path());
        EXPECT_EQ(core.Settings().Settings->ApiKey, kKey);
        core.Settings().Settings->ApiKey = kKey + QStringLiteral("2");
        core.Save();
    }
    ASSERT_TRUE(root.exists(kSettingsFile));
    EXPECT_EQ(root.read(kSettingsFile).size(), UserSettings::kFileSize);
    EXPECT_EQ(FilesHolding(root.path(), kKey), QStringList());
    EXPECT_EQ(test.secrets.secrets[Entry()], kKey + QStringLiteral("2"));
}
