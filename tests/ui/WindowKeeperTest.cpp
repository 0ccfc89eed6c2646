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
    WindowKeeper::Factory Factory(ModelessWindow kind) {
        return [this, kind] {
            ++made[static_cast<int>(kind)];
            auto* dialog = new QDialog;
            dialog->setObjectName(QString::number(static_cast<int>(kind)));
            QObject::connect(dialog, &QDialog::finished, dialog,
                             [this, dialog] { closed << dialog->objectName(); });
            return dialog;
        };
    }

    // Declared before the keeper, which closes its windows when it goes: their last
    // `finished` still finds the list.
    int made[kModelessWindowCount] = {};
    QStringList closed;
    std::unique_ptr<WindowKeeper> keeper = std::make_unique<WindowKeeper>();
};

TEST_F(WindowKeeperTest, OpensOnceAndBringsTheOpenWindowToTheFront) {
    keeper->SetFactory(ModelessWindow::Settings, Factory(ModelessWindow::Settings));
    QDialog* first = keeper->Open(ModelessWindow::Settings);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    QDialog other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    first->hide();

    EXPECT_EQ(keeper->Open(ModelessWindow::Settings), first);
    EXPECT_EQ(made[static_cast<int>(ModelessWindow::Settings)], 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
}

TEST_F(WindowKeeperTest, AKindWithoutAFactoryIsNotAvailable) {
    EXPECT_FALSE(keeper->IsAvailable(ModelessWindow::ShoppingList));
    EXPECT_EQ(keeper->Open(ModelessWindow::ShoppingList), nullptr);
    keeper->SetFactory(ModelessWindow::ShoppingList, nullptr);
    EXPECT_FALSE(keeper->IsAvailable(ModelessWindow::ShoppingList));
}

TEST_F(WindowKeeperTest, AClosedWindowIsForgottenThenRefreshedAndTheNextOpenMakesANewOne) {
    keeper->SetFactory(ModelessWindow::Organisation, Factory(ModelessWindow::Organisation));
    QStringList steps;
    keeper->SetRefresh(ModelessWindow::Organisation, [this, &steps] {
        // The window is forgotten before the refresh runs.
        steps << (keeper->Instance(ModelessWindow::Organisation) ? "still kept" : "refresh");
    });
    QDialog* first = keeper->Open(ModelessWindow::Organisation);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(steps.isEmpty());
    first->reject();
    EXPECT_EQ(steps, QStringList{"refresh"});
    EXPECT_EQ(keeper->Instance(ModelessWindow::Organisation), nullptr);

    QDialog* second = keeper->Open(ModelessWindow::Organisation);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(made[static_cast<int>(ModelessWindow::Organisation)], 2);
    second->accept();
    EXPECT_EQ(steps, (QStringList{"refresh", "refresh"}));
}

TEST_F(WindowKeeperTest, GoingClosesTheOpenWindowsInTheirOrderWithoutRefreshing) {
    const ModelessWindow openOrder[] = {ModelessWindow::AddResult, ModelessWindow::Settings,
                                        ModelessWindow::Organisation, ModelessWindow::ResultsList,
                                        ModelessWindow::ShoppingList};
    int refreshes = 0;
    for (ModelessWindow kind : openOrder) {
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
