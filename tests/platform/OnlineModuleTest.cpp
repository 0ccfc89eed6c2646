// When the online module cannot be loaded, the web and the secret store fail with a message
// that names the module's file; nothing crashes.

#include <gtest/gtest.h>

#include <QDir>

#include "online/OnlineImpl.h"
#include "platform/Http.h"
#include "platform/OnlineModule.h"
#include "platform/SecretStore.h"
#include "support/RunJob.h"

namespace {

// Points the loader at a file that does not exist; the tests' own table afterwards.
class MissingModule {
public:
    MissingModule() { LoadOnlineModuleFrom(file); }
    ~MissingModule() {
        LoadOnlineModuleFrom(QString());
        ProvideOnlineFunctions(&OnlineImplementation());
    }
    const QString file = QDir::tempPath() + QStringLiteral("/vexilon-no-such-folder/libmissing.so");
};

}  // namespace

TEST(OnlineModule, WithoutItARequestAndASecretReadFailNamingTheModule) {
    const MissingModule missing;

    QtHttp http;
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:1/"));
    request.method = HttpMethod::Get;
    const std::unique_ptr<HttpCall> call = http.start(request);
    // Reported later, as any request's end, so that the caller can connect first.
    EXPECT_FALSE(call->isFinished());
    ASSERT_TRUE(WaitFor([&call] { return call->isFinished(); }));
    EXPECT_FALSE(call->result().ok);
    EXPECT_EQ(call->result().failure, HttpFailure::Network);
    EXPECT_TRUE(call->result().error.contains(missing.file)) << call->result().error;

    KeychainSecretStore secrets;
    QString error;
    EXPECT_EQ(secrets.read(QStringLiteral("probe"), &error), std::nullopt);
    EXPECT_TRUE(error.contains(missing.file)) << error;
}
