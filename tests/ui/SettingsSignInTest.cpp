// The settings' skills page of a today's folder against a stand-in sign-on and skills route
// on loopback: without a client ID, one message says how to register an application; with
// one, "Sign in with EVE Online…" opens the browser (played by the test) and lists the
// character; "Retrieve skills" fills the levels, and OK puts them and the character in
// force, which the main window's title names.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTcpServer>
#include <QTreeView>
#include <QUrlQuery>

#include "core/Vexilon.h"
#include "platform/Desktop.h"
#include "settings/TodaySettings.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/RunJob.h"
#include "support/StandInSso.h"
#include "support/TodayFolder.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"
#include "ui/UiHelpers.h"

using namespace todayfolder;

namespace {

const QString kClient = QStringLiteral("ui-test-client");

class SettingsSignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(WriteTodayFolder(root.path()), QString());
        root.write(QStringLiteral("user/Services.ini"),
                   ("sso=" + sso.base() + "\nesi=" + sso.base() +
                    "\ncallback_port=" + QString::number(FreeLoopbackPort()) + "\n")
                       .toUtf8());
        tp.platform.http = &http;
        tp.platform.desktop = &browser;
        core = std::make_unique<Vexilon>(tp.platform, root.path());
        core->Settings().Settings->SettingsPage = 4;
        dialog = std::make_unique<SettingsDialog>(*core, tp.platform);
        dialog->show();
    }
    template <typename W = QWidget>
    W* Find(const char* name) {
        return FindNamed<W>(dialog.get(), name);
    }
    bool Working() { return Find("skl_pbWorking")->isVisible(); }
    void SignInAs(const StandInSso::Character& character) {
        browser.character = character;
        ClickButton(dialog.get(), "skl_btnSignIn");
        ASSERT_TRUE(WaitFor([this] { return !Working(); }));
    }

    TestPlatform tp;
    TempRoot root;
    QtHttp http;
    StandInSso sso{kClient, tp.clock};
    FollowingBrowser browser{sso};
    std::unique_ptr<Vexilon> core;
    std::unique_ptr<SettingsDialog> dialog;
};

}  // namespace

TEST_F(SettingsSignInTest, SignInRetrieveSkillsAndOkPutsTheCharacterInForce) {
    // No client ID yet: one message tells how to get one, and nothing is asked.
    ClickButton(dialog.get(), "skl_btnSignIn");
    ASSERT_EQ(tp.messages.boxes.size(), 1u);
    EXPECT_EQ(tp.messages.boxes[0].kind, MessageKind::Information);
    EXPECT_TRUE(tp.messages.boxes[0].text.contains("https://developers.eveonline.com"));
    EXPECT_TRUE(tp.messages.boxes[0].text.contains("esi-skills.read_skills.v1"));
    EXPECT_TRUE(sso.requests.empty());
    EXPECT_TRUE(browser.calls.empty());
    tp.messages.clear();

    Find<QLineEdit>("skl_edtClientID")->setText(kClient);
    // Brin, the first signed in, is in force until OK names another.
    SignInAs({90000002, QStringLiteral("Brin Other"), {{kIndustry, 5}}});
    SignInAs({90000001,
              QStringLiteral("Aura Example"),
              {{kElectronicEngineering, 5}, {kRocketScience, 5}, {kCaldariEncryption, 5}}});
    EXPECT_TRUE(tp.messages.boxes.empty()) << tp.messages.texts().join('|').toStdString();
    EXPECT_TRUE(
        root.read(QStringLiteral("user/Services.ini")).contains("client_id=" + kClient.toUtf8()));
    auto* characters = Find<QComboBox>("skl_cbCharacter");
    ASSERT_EQ(characters->count(), 2);
    EXPECT_EQ(characters->itemText(0), QStringLiteral("Brin Other"));
    // The new sign-in is the one chosen.
    EXPECT_EQ(characters->currentText(), QStringLiteral("Aura Example"));
    EXPECT_TRUE(root.read(QStringLiteral("user/Characters.txt")).contains("in-force=90000002"));

    ClickButton(dialog.get(), "skl_btnRetrieveSkills");
    ASSERT_TRUE(WaitFor([this] { return !Working(); }));
    ASSERT_EQ(tp.messages.boxes.size(), 1u);
    EXPECT_TRUE(tp.messages.boxes[0].text.contains("Aura Example"))
        << tp.messages.boxes[0].text.toStdString();
    auto* skills = Find<QTreeView>("skl_lstSkills");
    EXPECT_EQ(ListText(skills, ListRowOf(skills, QStringLiteral("Electronic Engineering")), 1),
              QStringLiteral("5"));
    EXPECT_EQ(ListText(skills, ListRowOf(skills, QStringLiteral("Industry")), 1),
              QStringLiteral("0"));
    // Nothing is in force before OK.
    EXPECT_EQ(core->TodayUserSettings().SkillLevel(kElectronicEngineering), 0);

    ClickButton(dialog.get(), "btnOk");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(core->TodayUserSettings().SkillLevel(kElectronicEngineering), 5);
    EXPECT_EQ(core->TodayUserSettings().SkillLevel(kCaldariEncryption), 5);
    ASSERT_TRUE(core->SaveSettings());
    EXPECT_TRUE(root.read(QStringLiteral("user/Characters.txt")).contains("in-force=90000001"));

    MainWindow window(tp.platform, root.path());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vexilon - Aura Example"));
}
