/*
 * Checks how data files are written: one file at a time with WriteFileInOneStep, and several side
 * by side with WriteDataFiles. Read-only folder and file helpers force failures or show that
 * writing still works, and tests skip where the platform cannot make a folder read-only.
 * TestPlatform collects the message boxes a write raises, so tests can check their kind, text and
 * order. Every check ends by reading the file back from the TempRoot folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "catalogue/RecordFile.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/ReadOnlyFolder.h"

// The folder is read-only but the file is writable. The write must still succeed with no message,
// so it cannot depend on making a new entry in that folder.
TEST(WriteFileInOneStep, AReadOnlyFolderStillTakesTheNewContentOfAWritableFile) {
    TempRoot root;
    root.write(QStringLiteral("user/UserItems.dat"), "old content");
    const QString folder = QDir(root.path()).filePath(QStringLiteral("user"));
    ReadOnlyFolder readOnly(folder);
    // GTEST_SKIP returns from the test at once, so nothing below runs.
    if (!readOnly.active()) GTEST_SKIP() << "cannot make a folder read-only here";
    TestPlatform test;
    EXPECT_TRUE(WriteFileInOneStep(folder + QStringLiteral("/UserItems.dat"), "new content",
                                   test.messages));
    EXPECT_TRUE(test.messages.boxes.empty());
    EXPECT_EQ(root.read(QStringLiteral("user/UserItems.dat")), QByteArray("new content"));
}

// With both the file and its folder read-only, the write fails. It gives exactly one Error box,
// whose text names the absolute path and then a reason, and the old content survives.
TEST(WriteFileInOneStep, AFailureNamesTheFileAndTheReasonAndKeepsTheOldContent) {
    TempRoot root;
    root.write(QStringLiteral("user/Settings.dat"), "old content");
    const QString folder = QDir(root.path()).filePath(QStringLiteral("user"));
    const QString path = folder + QStringLiteral("/Settings.dat");
    // The file helper is made first, so it is destroyed last, after the folder's permissions are
    // restored.
    ReadOnlyFile readOnlyFile(path);
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.active() || !readOnlyFile.active())
        GTEST_SKIP() << "cannot make a folder read-only here";
    TestPlatform test;
    EXPECT_FALSE(WriteFileInOneStep(path, "new content", test.messages));
    ASSERT_EQ(test.messages.boxes.size(), 1u);
    const QString text = test.messages.boxes[0].text;
    EXPECT_EQ(test.messages.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to write the file ") +
                                QFileInfo(path).absoluteFilePath() + QStringLiteral(": ")))
        << text.toStdString();
    // The reason follows the name.
    EXPECT_GT(text.size(), (QStringLiteral("Unable to write the file ") +
                            QFileInfo(path).absoluteFilePath() + QStringLiteral(": "))
                               .size());
    EXPECT_EQ(root.read(QStringLiteral("user/Settings.dat")), QByteArray("old content"));
}

// Files written side by side: each one that cannot be written (here a folder stands where it
// goes) is reported, in the order of the files, and the others are written all the same.
TEST(WriteDataFiles, EachFailureIsReportedInOrderAndTheOtherFilesAreWritten) {
    TempRoot root;
    // Folders created at the paths of two of the files make writing those files fail.
    QDir(root.path()).mkpath(QStringLiteral("res/NewItems.dat"));
    QDir(root.path()).mkpath(QStringLiteral("user/UserItems.dat"));
    TestPlatform test;
    // Four files are given and two fail, so the call returns false with one box for each failure,
    // in list order. The other two files are still written, the decryptors under "res/decryptors".
    EXPECT_FALSE(WriteDataFiles(root.path(),
                                {{&DataFiles::NewItems, [] { return QByteArray("items"); }},
                                 {&DataFiles::Decryptors, [] { return QByteArray("decryptors"); }},
                                 {&DataFiles::UserItems, [] { return QByteArray("user items"); }},
                                 {&DataFiles::Categories, [] { return QByteArray("categories"); }}},
                                test.messages));
    ASSERT_EQ(test.messages.boxes.size(), 2u);
    EXPECT_TRUE(test.messages.boxes[0].text.contains(QStringLiteral("NewItems.dat")));
    EXPECT_TRUE(test.messages.boxes[1].text.contains(QStringLiteral("UserItems.dat")));
    EXPECT_EQ(root.read(QStringLiteral("res/decryptors")), QByteArray("decryptors"));
    EXPECT_EQ(root.read(QStringLiteral("res/Categories.dat")), QByteArray("categories"));

    // The boxes are cleared so the second call is judged only by its own messages. It then
    // overwrites the file written before.
    test.messages.clear();
    EXPECT_TRUE(WriteDataFiles(root.path(),
                               {{&DataFiles::Decryptors, [] { return QByteArray("again"); }}},
                               test.messages));
    EXPECT_TRUE(test.messages.boxes.empty());
    EXPECT_EQ(root.read(QStringLiteral("res/decryptors")), QByteArray("again"));
}
