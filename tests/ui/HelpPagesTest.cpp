// The help pages delivered with the program: every window's page exists, the index
// reaches all of them and no page links to a file that is not there.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "ui/AboutDialog.h"

namespace {

// VEXILON_SOURCE_DIR is a compile definition pasted in by literal concatenation, so the pages are
// read from the source folder.
const QString kHelpDir = QStringLiteral(VEXILON_SOURCE_DIR "/help");

// The help pages that the program's windows name; the first test requires each one to exist.
const QStringList kPages = {
    HelpPage::Index,
    HelpPage::Columns,
    HelpPage::Filter,
    HelpPage::Organize,
    HelpPage::InventionResults,
    HelpPage::AddResults,
    HelpPage::AddConfiguration,
    HelpPage::EditSettings,
    HelpPage::EditItems,
    HelpPage::Decryptors,
    HelpPage::ImportPrices,
    HelpPage::ShoppingList,
};

QString ReadPage(const QString& page) {
    QFile file(QDir(kHelpDir).filePath(page));
    // An unreadable file gives an empty string, which the callers treat as a missing page; an
    // existing but empty file looks the same.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Targets of href and src attributes that stay inside the help folder.
QStringList LocalLinks(const QString& html) {
    // The pattern is static so it compiles only once, and it matches double-quoted attributes
    // only.
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    QStringList targets;
    for (const QRegularExpressionMatch& m : link.globalMatch(html)) {
        const QUrl url(m.captured(1));
        // An empty scheme leaves out http and mailto links. An empty path leaves out "#anchor"
        // links, because QUrl puts the anchor in the fragment. Only the path is kept, so
        // "Filter.html#races" yields "Filter.html".
        if (url.scheme().isEmpty() && !url.path().isEmpty()) targets << url.path();
    }
    return targets;
}

TEST(HelpPages, EveryPageExistsWithATitleAndTheIndexLinksToAllOthers) {
    const QString index = ReadPage(HelpPage::Index);
    ASSERT_FALSE(index.isEmpty()) << "missing " << kHelpDir.toStdString() << "/Index.html";
    const QStringList fromIndex = LocalLinks(index);
    for (const QString& page : kPages) {
        SCOPED_TRACE(page.toStdString());
        const QString html = ReadPage(page);
        ASSERT_FALSE(html.isEmpty());
        EXPECT_TRUE(html.contains(QRegularExpression("<title>Vexilon - [^<]+</title>")));
        EXPECT_TRUE(html.contains("<h1>"));
        if (page != HelpPage::Index) {
            // The links are compared as raw paths, so the index must spell each file name exactly
            // as HelpPage gives it.
            EXPECT_TRUE(fromIndex.contains(page));
        }
    }
}

TEST(HelpPages, EveryLocalLinkResolves) {
    // The glob takes every html file in the folder, including pages outside kPages, so their links
    // are checked too.
    const QStringList files = QDir(kHelpDir).entryList({"*.html"}, QDir::Files);
    ASSERT_GE(files.size(), kPages.size());
    for (const QString& page : files) {
        for (const QString& target : LocalLinks(ReadPage(page)))
            EXPECT_TRUE(QFileInfo::exists(QDir(kHelpDir).filePath(target)))
                << page.toStdString() << " links to " << target.toStdString();
    }
}

}  // namespace
