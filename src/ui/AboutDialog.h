#pragma once
// The help pages and the About window. Help pages live in help/ in the working folder
// (or, for an installed program, among the installed data) and open in the system's browser through
// the Desktop seam; a failure shows the system's text in an error box.

#include <QDialog>
#include <QString>
#include <QUrl>
#include <memory>

#include "platform/Platform.h"

namespace Ui {
class AboutDialog;
}

// Page names of help/, one per window with a Help button.
namespace HelpPage {
inline const QString Index = QStringLiteral("Index.html");
inline const QString Columns = QStringLiteral("Columns.html");
inline const QString Filter = QStringLiteral("Filter.html");
inline const QString Organize = QStringLiteral("Organize.html");
inline const QString InventionResults = QStringLiteral("InventionResults.html");
inline const QString AddResults = QStringLiteral("AddResults.html");
inline const QString AddConfiguration = QStringLiteral("AddConfiguration.html");
inline const QString EditSettings = QStringLiteral("EditSettings.html");
inline const QString EditItems = QStringLiteral("EditItems.html");
inline const QString Decryptors = QStringLiteral("Decryptors.html");
inline const QString ImportPrices = QStringLiteral("ImportPrices.html");
inline const QString ShoppingList = QStringLiteral("ShoppingList.html");
}  // namespace HelpPage

// The address of help/<page> in the working folder, else among the installed data.
QUrl HelpPageUrl(const QString& page);
// Opens help/<page> (for example HelpPage::Filter) in the browser. When the system
// cannot open it, an error box shows the system's text. Returns whether it opened.
bool OpenHelpPage(const Platform& platform, const QString& page);
// Opens a document or web address in its program, with the same error box.
bool OpenLink(const Platform& platform, const QUrl& url);

// Where the About page's link leads: README.md in the working folder (the program
// folder) when it is there, else the project's README on the web.
QUrl ReadmeUrl();
inline const QString kProjectReadmeAddress =
    QStringLiteral("https://github.com/vexilon/vexilon#readme");

// Help > About: the "About" and "Future work" pages. Modal; OK, Escape and Enter close it.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(const Platform& platform, QWidget* parent = nullptr);
    ~AboutDialog() override;

    // The About page's link: opens the README.
    void openReadme();

private:
    std::unique_ptr<Ui::AboutDialog> ui;
    Platform platform_;
};
