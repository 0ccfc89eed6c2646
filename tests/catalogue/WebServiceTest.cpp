// Where the web services are reached: environment variable, then user/Services.ini, then
// the built-in host; and paths below a base that has a prefix of its own.

#include <gtest/gtest.h>

#include "catalogue/WebService.h"
#include "platform/Messages.h"
#include "support/Bytes.h"

namespace {

// Sets or unsets one environment variable for the life of the object and restores its earlier
// state on destruction. A null QByteArray means unset, while an empty non-null one is set to
// empty. Only the name pointer is kept, so the string must outlive the object.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const QByteArray& value) : name_(name) {
        // Presence is recorded on its own, because qgetenv returns an empty array both for an
        // unset variable and for an empty one.
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentScope() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

}  // namespace

TEST(WebService, BaseComesFromTheEnvironmentThenTheFileThenTheDefault) {
    struct Case {
        const char* environment;  // null: unset
        const char* file;         // null: no file
        const char* expected;
        bool ignoredSomething;
    } cases[] = {
        {nullptr, nullptr, "https://api.eve-central.com", false},
        {"http://127.0.0.1:8080", "market=https://mirror.example", "http://127.0.0.1:8080", false},
        {nullptr, "# mirror\napi=https://other.example\n market = https://mirror.example/ec \n",
         "https://mirror.example/ec", false},
        {"not a url", "market=https://mirror.example", "https://mirror.example", true},
        {"ftp://files.example", nullptr, "https://api.eve-central.com", true},
        {nullptr, "market=file:///etc/passwd", "https://api.eve-central.com", true},
    };
    for (const Case& c : cases) {
        TempRoot root;
        if (c.file) root.write("user/Services.ini", c.file);
        // The environment scope is made after the root and ends first, at the end of each
        // iteration, so no case leaks its variable into the next.
        EnvironmentScope env(WebServices::Market.EnvironmentVariable,
                             c.environment ? QByteArray(c.environment) : QByteArray());
        QString ignored;
        EXPECT_EQ(ServiceBaseUrl(root.path(), WebServices::Market, &ignored),
                  QUrl(QString::fromLatin1(c.expected)))
            << (c.environment ? c.environment : "-") << " / " << (c.file ? c.file : "-");
        // The ignored text is non-empty exactly when some environment or file value was rejected.
        EXPECT_EQ(!ignored.isEmpty(), c.ignoredSomething) << ignored;
    }
}

// The path is added below the base's own path, so a base ending in "/mirror/" keeps that prefix
// without doubling the slash.
TEST(WebService, PathsGoBelowTheBasePrefix) {
    EXPECT_EQ(ServiceUrl(QUrl("https://api.eve-central.com"), "/api/marketstat"),
              QUrl("https://api.eve-central.com/api/marketstat"));
    EXPECT_EQ(ServiceUrl(QUrl("http://127.0.0.1:8080/mirror/"), "/account/Characters.xml.aspx"),
              QUrl("http://127.0.0.1:8080/mirror/account/Characters.xml.aspx"));
}

// Setting a key rewrites its line as key=value without spaces and keeps the other lines verbatim.
// An empty QString removes the line, and a folder without the file gets a new file holding just
// that line.
TEST(WebService, ASettingIsSetOrRemovedKeepingEveryOtherLine) {
    TempRoot root;
    root.write("user/Services.ini", "# mirrors\nesi=http://127.0.0.1:9\n client_id = old \n");
    CapturedMessages messages;
    EXPECT_EQ(ServiceSetting(root.path(), "client_id"), QStringLiteral("old"));
    ASSERT_TRUE(SetServiceSetting(root.path(), "client_id", "abc123", messages));
    EXPECT_EQ(root.read("user/Services.ini"),
              "# mirrors\nesi=http://127.0.0.1:9\nclient_id=abc123\n");
    ASSERT_TRUE(SetServiceSetting(root.path(), "client_id", QString(), messages));
    EXPECT_EQ(root.read("user/Services.ini"), "# mirrors\nesi=http://127.0.0.1:9\n");
    // A folder without the file gets one with the line alone.
    TempRoot fresh;
    ASSERT_TRUE(SetServiceSetting(fresh.path(), "callback_port", "8700", messages));
    EXPECT_EQ(fresh.read("user/Services.ini"), "callback_port=8700\n");
    // An empty last message shows that none of the three writes raised one.
    EXPECT_EQ(messages.last, QString());
}
