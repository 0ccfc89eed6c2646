#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "catalogue/RecordFile.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/ReadOnlyFolder.h"

TEST(WriteFileInOneStep, AReadOnlyFolderStillTakesTheNewContentOfAWritableFile) {
    TempRoot root;
    root.write(QStringLiteral("user/UserItems.dat"), "old content");
    const QString folder = QDir(root.path()).filePath(QStringLiteral("user"));
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.active()) GTEST_SKIP() << "cannot make a folder read-only here";
    TestPlatform test;
    EXPECT_TRUE(WriteFileInOneStep(folder + QStringLiteral("/UserItems.dat"), "new content",
                                   test.messages));
    EXPECT_TRUE(test.messages.boxes.empty());
    EXPECT_EQ(root.read(QStringLiteral("user/UserItems.dat")), QByteArray("new content"));
}

TEST(WriteFileInOneStep, AFailureNamesTheFileAndTheReasonAndKeepsTheOldContent) {
    TempRoot root;
    root.write(QStringLiteral("user/Settings.dat"), "old content");
    const QString folder = QDir(root.path()).filePath(QStringLiteral("user"));
    const QString path = folder + QStringLiteral("/Settings.dat");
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
