// The keeper of the modeless windows, with stand-in dialogs: one instance per kind, the
// open one brought to the front, the refresh after a window closes, and the closing order
// when the main window goes.

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <memory>

#include "ui/WindowKeeper.h"

namespace {

class WindowKeeperTest : public ::testing::Test {
protected:
    // A factory that counts the windows it made and names them after their kind.
    TWindowKeeper::Factory Factory(TModelessWindow kind) {
        return [this, kind] {
            ++made[static_cast<int>(kind)];
            auto* dialog = new QDialog;
            dialog->setObjectName(QString::number(static_cast<int>(kind)));
            QObject::connect(dialog, &QDialog::finished, dialog,
                             [this, dialog] { closed << dialog->objectName(); });
            return dialog;
        };
    }

    std::unique_ptr<TWindowKeeper> keeper = std::make_unique<TWindowKeeper>();
    int made[kModelessWindowCount] = {};
    QStringList closed;
};

TEST_F(WindowKeeperTest, OpensOnceAndBringsTheOpenWindowToTheFront) {
    keeper->SetFactory(TModelessWindow::Settings, Factory(TModelessWindow::Settings));
    QDialog* first = keeper->Open(TModelessWindow::Settings);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    QDialog other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    first->hide();

    EXPECT_EQ(keeper->Open(TModelessWindow::Settings), first);
    EXPECT_EQ(made[static_cast<int>(TModelessWindow::Settings)], 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
}

TEST_F(WindowKeeperTest, AKindWithoutAFactoryIsNotAvailable) {
    EXPECT_FALSE(keeper->IsAvailable(TModelessWindow::ShoppingList));
    EXPECT_EQ(keeper->Open(TModelessWindow::ShoppingList), nullptr);
    keeper->SetFactory(TModelessWindow::ShoppingList, nullptr);
    EXPECT_FALSE(keeper->IsAvailable(TModelessWindow::ShoppingList));
}

TEST_F(WindowKeeperTest, AClosedWindowIsForgottenThenRefreshedAndTheNextOpenMakesANewOne) {
    keeper->SetFactory(TModelessWindow::Organisation, Factory(TModelessWindow::Organisation));
    QStringList steps;
    keeper->SetRefresh(TModelessWindow::Organisation, [this, &steps] {
        // The window is forgotten before the refresh runs.
        steps << (keeper->Instance(TModelessWindow::Organisation) ? "still kept" : "refresh");
    });
    QDialog* first = keeper->Open(TModelessWindow::Organisation);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(steps.isEmpty());
    first->reject();
    EXPECT_EQ(steps, QStringList{"refresh"});
    EXPECT_EQ(keeper->Instance(TModelessWindow::Organisation), nullptr);

    QDialog* second = keeper->Open(TModelessWindow::Organisation);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(made[static_cast<int>(TModelessWindow::Organisation)], 2);
    second->accept();
    EXPECT_EQ(steps, (QStringList{"refresh", "refresh"}));
}

TEST_F(WindowKeeperTest, GoingClosesTheOpenWindowsInTheirOrderWithoutRefreshing) {
    const TModelessWindow openOrder[] = {
        TModelessWindow::AddResult, TModelessWindow::Settings, TModelessWindow::Organisation,
        TModelessWindow::ResultsList, TModelessWindow::ShoppingList};
    int refreshes = 0;
    for (TModelessWindow kind : openOrder) {
        keeper->SetFactory(kind, Factory(kind));
        keeper->SetRefresh(kind, [&refreshes] { ++refreshes; });
        ASSERT_NE(keeper->Open(kind), nullptr);
    }
    keeper.reset();
    // Organisation, shopping list, (items editor not open), settings, results list, add
    // result.
    EXPECT_EQ(closed, (QStringList{"0", "1", "3", "4", "5"}));
    EXPECT_EQ(refreshes, 0);
}

}  // namespace
