// What the desktop program keeps of a run when its folders resist: a read-only user
// folder, files that cannot be written at all.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>

#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/ItemCategory.h"
#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "support/Doubles.h"
#include "support/ReadOnlyFolder.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowFixture.h"
#include "ui/UiHelpers.h"

using namespace mainfixture;

namespace {

// Records every box like the scripted double and lets a test act when a question comes.
class HookedMessages : public ScriptedMessages {
public:
    // Gives the answer to each question box; if it is unset, questions get Discard.
    std::function<MessageButton()> onQuestion;
    // Counts question boxes. It is raised before onQuestion runs, so the hook sees 1 at the first
    // question.
    int questions = 0;
    MessageButton show(MessageKind kind, const QString& text, const QList<MessageButton>& buttons,
                       MessageButton defaultButton) override {
        ScriptedMessages::show(kind, text, buttons, defaultButton);
        // Boxes that are not questions get their default button back.
        if (kind != MessageKind::Question) return defaultButton;
        ++questions;
        return onQuestion ? onQuestion() : MessageButton::Discard;
    }
};

class MainWindowSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteProgramFolder(root);
        platform = test.platform;
        // The window's boxes then reach the hooked double, not the test platform's own.
        platform.messages = &messages;
        window = std::make_unique<MainWindow>(platform, root.path());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Types a Tech 2 price for the Light Launcher II as a user would.
    void TypePrice(const QString& text) {
        auto* list = window->findChild<QTreeView*>(QStringLiteral("ListView"));
        for (int r = 0; r < ListRowCount(list); ++r)
            if (ListText(list, r, 0) == QStringLiteral("Light Launcher I"))
                SetListCurrentRow(list, r);
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("edtItemCost"));
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // A fresh core on its own platform reads the files, so the result is what the save wrote to
    // disk, not what the window holds in memory.
    double SavedPrice() {
        TestPlatform reader;
        Vexilon core(reader.platform, root.path());
        return core.FindItem(kLightLauncherII)->Price;
    }

    QString UserFolder() const { return QDir(root.path()).filePath(QStringLiteral("user")); }

    TempRoot root;
    TestPlatform test;
    HookedMessages messages;
    Platform platform;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowSaveTest, AReadOnlyUserFolderKeepsTheChangesOfTheRun) {
    ReadOnlyFolder readOnly(UserFolder());
    if (!readOnly.active()) GTEST_SKIP() << "cannot make a folder read-only here";
    TypePrice(QStringLiteral("46,500,000"));
    // Cleared so that only boxes from closing are counted.
    messages.clear();
    // Destroying the window runs its exit save while the folder is still read-only. The price must
    // still reach the file, with no box shown.
    window.reset();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(messages.questions, 0);
    EXPECT_EQ(SavedPrice(), 46500000.0);
}

TEST_F(MainWindowSaveTest, AFileThatCannotBeWrittenAsksToRetryOrToQuitWithoutSaving) {
    TypePrice(QStringLiteral("1.5M"));
    messages.clear();
    const QString path = UserFolder() + QStringLiteral("/UserItems.dat");
    // Held through pointers so the question hook can lift both protections in the middle of the
    // save.
    auto file = std::make_unique<ReadOnlyFile>(path);
    auto folder = std::make_unique<ReadOnlyFolder>(UserFolder());
    if (!file->active() || !folder->active()) GTEST_SKIP() << "cannot make a file read-only here";
    // First answer: the user frees the file and retries; the save then goes through.
    messages.onQuestion = [&] {
        if (messages.questions == 1) {
            folder.reset();
            file.reset();
            return MessageButton::Retry;
        }
        return MessageButton::Discard;
    };
    window.reset();
    EXPECT_EQ(messages.questions, 1);
    ASSERT_FALSE(messages.boxes.empty());
    // The failed write is first reported as an error naming the file, before the question.
    EXPECT_EQ(messages.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages.boxes[0].text.contains(path)) << messages.boxes[0].text.toStdString();
    EXPECT_EQ(SavedPrice(), 1500000.0);
}

TEST_F(MainWindowSaveTest, DiscardQuitsAndLeavesTheOldFile) {
    TypePrice(QStringLiteral("2b"));
    // Read before the file is made read-only, to compare with what is left after Discard.
    const QByteArray before = root.read(QStringLiteral("user/UserItems.dat"));
    ReadOnlyFile file(UserFolder() + QStringLiteral("/UserItems.dat"));
    ReadOnlyFolder folder(UserFolder());
    if (!file.active() || !folder.active()) GTEST_SKIP() << "cannot make a file read-only here";
    int asked = 0;
    messages.onQuestion = [&] {
        // Answers Retry to the first two questions, which fail again, and Discard to the third.
        return ++asked < 3 ? MessageButton::Retry : MessageButton::Discard;
    };
    window.reset();
    EXPECT_EQ(asked, 3);  // two retries that fail again, then Discard ends it
    EXPECT_EQ(root.read(QStringLiteral("user/UserItems.dat")), before);
}

}  // namespace

TEST_F(MainWindowSaveTest, ARunWithoutTheCatalogueKeepsEveryPriceAndPlace) {
    const QByteArray items = root.read(QStringLiteral("res/NewItems.dat"));
    // The first window's exit save happens before the catalogue is removed.
    window.reset();
    QFile::remove(root.path() + QStringLiteral("/res/NewItems.dat"));
    // A start and an exit without the catalogue, then the catalogue is put back.
    window = std::make_unique<MainWindow>(platform, root.path());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->close();
    window.reset();
    root.write(QStringLiteral("res/NewItems.dat"), items);
    window = std::make_unique<MainWindow>(platform, root.path());
    Vexilon& core = window->Core();
    struct Expected {
        int typeId;
        double price;
        int category, subcategory, group;  // -1: none
    };
    // Wolf and Tritanium carry only a price, so every placement is expected as -1.
    for (const Expected& e :
         {Expected{kLightLauncher, 999, kModules, kLaunchers, kLight},
          Expected{kHeavyLauncher, 1000, kModules, kLaunchers, kHeavy},
          Expected{kRifter, 50, kShips, -1, -1}, Expected{kWolf, 20000000, -1, -1, -1},
          Expected{kTritanium, 5, -1, -1, -1}}) {
        const CatalogueItem* item = core.FindItem(e.typeId);
        ASSERT_NE(item, nullptr) << e.typeId;
        EXPECT_DOUBLE_EQ(item->Price, e.price) << e.typeId;
        EXPECT_EQ(item->Category ? item->Category->ID : -1, e.category) << e.typeId;
        EXPECT_EQ(item->Subcategory ? item->Subcategory->ID : -1, e.subcategory) << e.typeId;
        EXPECT_EQ(item->Group ? item->Group->ID : -1, e.group) << e.typeId;
    }
    EXPECT_DOUBLE_EQ(core.FindDecryptor(901)->Price, 70000);
}
