// Against a real Secret Service (scripts/test starts one on a private bus): a sign-in keeps
// the character's refresh token there, a refresh replaces it with the new one, and logout
// removes it; no file of the folder holds it.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRandomGenerator>
#include <QTcpServer>

#include "maintenance/CharacterSkills.h"
#include "maintenance/SsoClient.h"
#include "platform/SecretStore.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/RealSecretStore.h"
#include "support/RunJob.h"
#include "support/StandInSso.h"

TEST(SecretService, ACharactersRefreshTokenRoundTripsThroughTheRealSecretStore) {
    KeychainSecretStore secrets;
    // A character of its own, so that the test never meets an entry of a real one.
    const std::int64_t id = 2000000000 + QRandomGenerator::global()->bounded(100000000);
    const QString entry = RefreshTokenEntry(id);
    PROBE_REAL_SECRET_STORE(secrets, entry);
    QString error;
    // Starts from no entry for this character, so the later reads can only see what this run
    // stored.
    ASSERT_TRUE(secrets.remove(entry, &error)) << error.toStdString();

    TestPlatform test;
    QtHttp http;
    test.platform.http = &http;
    test.platform.secrets = &secrets;
    const QString client = QStringLiteral("secret-service-test");
    StandInSso sso(client, test.clock);
    TempRoot root;
    // Listening on port zero lets the system pick a free loopback port; the probe is closed again
    // so the sign-in's own listener can take it as callback_port.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    root.write(QStringLiteral("user/Services.ini"),
               ("sso=" + sso.base() + "\nesi=" + sso.base() + "\nclient_id=" + client +
                "\ncallback_port=" + QString::number(port) + "\n")
                   .toUtf8());
    const StandInSso::Character character{id, QStringLiteral("Keyring Test"), {}};

    QtHttp browserHttp;
    std::unique_ptr<HttpCall> page;
    SsoSignIn signIn(test.platform, root.path());
    QObject::connect(&signIn, &SsoSignIn::authorizeAddress, [&](const QUrl& address) {
        HttpRequest request;
        request.url = sso.Authorize(address, character);
        request.method = HttpMethod::Get;
        request.userAgent = QStringLiteral("Browser");
        page = browserHttp.start(request);
    });
    RunJobToEnd(signIn, [&signIn] { signIn.Start(); });
    ASSERT_TRUE(signIn.Outcome().Ok) << signIn.Outcome().Message.toStdString();
    ASSERT_EQ(sso.liveRefreshTokens.size(), 1u);
    const QString first = sso.liveRefreshTokens.begin()->first;
    EXPECT_EQ(secrets.read(entry, &error).value_or(QString()), first) << error.toStdString();

    CharacterSkillsRetrieval skills(test.platform, root.path(), {id, character.Name});
    RunJobToEnd(skills, [&skills] { skills.Start(); });
    ASSERT_TRUE(skills.Outcome().Ok) << skills.Outcome().Message.toStdString();
    ASSERT_EQ(sso.liveRefreshTokens.size(), 1u);
    const QString second = sso.liveRefreshTokens.begin()->first;
    EXPECT_NE(second, first);
    EXPECT_EQ(secrets.read(entry, &error).value_or(QString()), second) << error.toStdString();

    QDirIterator files(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains(first.toUtf8()) || bytes.contains(second.toUtf8()))
            << file.fileName().toStdString();
    }

    SsoLogout logout(test.platform, root.path(), id);
    RunJobToEnd(logout, [&logout] { logout.Start(); });
    ASSERT_TRUE(logout.Outcome().Ok) << logout.Outcome().Message.toStdString();
    error.clear();
    // An absent entry reads as no value with the error left empty, not as a failure.
    EXPECT_FALSE(secrets.read(entry, &error).has_value());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Cleanup; its result is not checked.
    secrets.remove(entry, &error);
}
