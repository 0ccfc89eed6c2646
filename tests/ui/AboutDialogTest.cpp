// The About window and the opening of help pages and links through the Desktop seam.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "UiHelpers.h"
#include "catalogue/Vocabulary.h"
#include "support/Doubles.h"
#include "support/TestLocale.h"
#include "ui/AboutDialog.h"
#include "ui/QtPlatform.h"

namespace {

// A missing label yields "<no name>" instead of a null dereference, so the failed expectation
// names the absent label.
QString LabelText(const AboutDialog& d, const char* name) {
    const QLabel* label = d.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// Runs the test body in another working folder.
class WorkingFolder {
public:
    // Changes the process's working folder for this object's lifetime and restores the previous
    // one on destruction, including when an assertion returns early.
    explicit WorkingFolder(const QString& path) : previous_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// The dialog is built under the case's locale, and the point locale is back before the check, so
// the label must hold the text made at construction: 0,43 under the comma locale.
TEST(AboutDialog, AboutPageShowsTheVersionWithTheLocaleSeparator) {
    struct Case {
        bool comma;
        const char* version;
    };
    const Case cases[] = {{false, "0.43"}, {true, "0,43"}};
    TestPlatform tp;
    for (const Case& c : cases) {
        if (c.comma) UseCommaLocale();
        AboutDialog d(tp.platform);
        UsePointLocale();
        EXPECT_EQ(LabelText(d, "lblVersion"), c.version);
    }
}

TEST(AboutDialog, AboutAndFutureWorkPages) {
    TestPlatform tp;
    AboutDialog d(tp.platform);
    EXPECT_EQ(d.windowTitle(), "Vexilon - Help");
    const QTabWidget* pages = d.findChild<QTabWidget*>("PageControl");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), "About");
    EXPECT_EQ(pages->tabText(1), "Future work");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(LabelText(d, "lblProductName"), "Vexilon");
    EXPECT_EQ(LabelText(d, "lblVersionCaption"), "Version:");
    EXPECT_EQ(LabelText(d, "lblAuthorCaption"), "Author:");
    EXPECT_EQ(LabelText(d, "lblAuthor"), "The Vexilon project");
    EXPECT_EQ(LabelText(d, "lblContactCaption"), "Contact:");
    const QString future = LabelText(d, "lblFutureWork");
    EXPECT_TRUE(future.contains("Export stuff"));
    EXPECT_TRUE(future.contains("Improvements to invention results"));
    const QPushButton* ok = d.findChild<QPushButton*>("btnOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
}

TEST(AboutDialog, EscapeEnterAndOkCloseIt) {
    struct Case {
        const char* name;
        Qt::Key key;  // Qt::Key_unknown: click OK
        QDialog::DialogCode result;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, QDialog::Rejected},
        {"Enter", Qt::Key_Enter, QDialog::Accepted},
        {"Return", Qt::Key_Return, QDialog::Accepted},
        {"OK", Qt::Key_unknown, QDialog::Accepted},
    };
    TestPlatform tp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AboutDialog d(tp.platform);
        // QDialog's result starts as Rejected, so without -1 the Escape case would pass even if
        // nothing closed the dialog.
        d.setResult(-1);
        d.show();
        ASSERT_TRUE(d.isVisible());
        // Key_unknown means clicking OK; keys go to the focused widget when there is one.
        if (c.key == Qt::Key_unknown)
            ClickButton(&d, "btnOK");
        else
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, c.key);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), c.result);
    }
}

// The first dialog finds no README.md in the working folder and opens the web address. Once an
// empty README.md exists, the second dialog opens the local file. Each dialog lives in its own
// block, so it is gone before the next step.
TEST(AboutDialog, ContactLinkOpensTheReadmeBesideTheProgramOrOnTheWeb) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WorkingFolder inFolder(folder.path());
    TestPlatform tp;
    {
        AboutDialog d(tp.platform);
        d.show();
        ClickLink(d.findChild<QLabel*>("lblContact2"));
    }
    QFile readme(QDir(folder.path()).filePath("README.md"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    {
        AboutDialog d(tp.platform);
        d.show();
        ClickLink(d.findChild<QLabel*>("lblContact2"));
    }
    ASSERT_EQ(tp.desktop.opened.size(), 2u);
    EXPECT_EQ(tp.desktop.opened[0], QUrl("https://github.com/vexilon/vexilon#readme"));
    EXPECT_EQ(tp.desktop.opened[1],
              QUrl::fromLocalFile(QDir(folder.path()).absoluteFilePath("README.md")));
    EXPECT_TRUE(tp.messages.boxes.empty());
}

TEST(OpenHelpPage, OpensThePageOfTheWorkingFoldersHelpFolder) {
    QTemporaryDir folder;
    WorkingFolder inFolder(folder.path());
    TestPlatform tp;
    // The test desktop records the address without checking it, so the page resolves against the
    // working folder even though help/ is absent.
    EXPECT_TRUE(OpenHelpPage(tp.platform, HelpPage::Index));
    ASSERT_EQ(tp.desktop.opened.size(), 1u);
    EXPECT_EQ(tp.desktop.opened[0],
              QUrl::fromLocalFile(QDir(folder.path()).absoluteFilePath("help/Index.html")));
    EXPECT_TRUE(tp.messages.boxes.empty());
}

TEST(OpenHelpPage, AFailureShowsTheSystemsTextInAnErrorBox) {
    struct Case {
        const char* systemText;
    };
    const Case cases[] = {{"The system cannot find the file specified."},
                          {"No application is associated with this page."}};
    for (const Case& c : cases) {
        TestPlatform tp;
        // A non-empty errorText makes the test desktop fail the open, and that text must reach a
        // single Error box unchanged.
        tp.desktop.errorText = c.systemText;
        EXPECT_FALSE(OpenHelpPage(tp.platform, HelpPage::ShoppingList));
        ASSERT_EQ(tp.messages.boxes.size(), 1u);
        EXPECT_EQ(tp.messages.boxes[0].kind, MessageKind::Error);
        EXPECT_EQ(tp.messages.boxes[0].text, c.systemText);
    }
}

TEST(OpenHelpPage, TheDesktopsTextForAMissingPageReachesTheBox) {
    QTemporaryDir folder;  // no help/ inside
    WorkingFolder inFolder(folder.path());
    TestPlatform tp;
    // The real desktop replaces the test one while messages still go to tp, so the expected text
    // is what QtDesktop reports for a file it cannot find.
    QtDesktop desktop;
    Platform platform = tp.platform;
    platform.desktop = &desktop;
    EXPECT_FALSE(OpenHelpPage(platform, HelpPage::Filter));
    EXPECT_EQ(tp.messages.texts(), QStringList{"The system cannot find the file specified."});
}

}  // namespace
