/*
 * Turns a help page name or the README into an address and opens it through the platform's
 * desktop, showing the error text in an error box on failure; the About dialog fills in its
 * version label and wires its link and OK button. Each opener returns whether the page opened.
 */
#include "ui/AboutDialog.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue/PlainNumber.h"
#include "catalogue/Vocabulary.h"
#include "core/StartFolder.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "ui_AboutDialog.h"

QUrl HelpPageUrl(const QString& page) {
    return QUrl::fromLocalFile(QDir(HelpFolder()).absoluteFilePath(page));
}

bool OpenLink(const Platform& platform, const QUrl& url) {
    // The desktop returns an error text, and an empty one means the open succeeded.
    const QString error = platform.desktop->open(url);
    if (error.isEmpty()) return true;
    platform.messages->error(error);
    return false;
}

bool OpenHelpPage(const Platform& platform, const QString& page) {
    return OpenLink(platform, HelpPageUrl(page));
}

QUrl ReadmeUrl() {
    // QDir::current() is the working folder at the time of the call, so a README beside the
    // program is found only when the program runs from there.
    const QFileInfo local(QDir::current().absoluteFilePath(QStringLiteral("README.md")));
    if (local.isFile()) return QUrl::fromLocalFile(local.absoluteFilePath());
    return QUrl(kProjectReadmeAddress);
}

AboutDialog::AboutDialog(const Platform& platform, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AboutDialog>()), platform_(platform) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->lblVersion->setText(PlainNumberText(ProgramVersion));
    // The lambda ignores the activated link's own target and always opens ReadmeUrl().
    connect(ui->lblContact2, &QLabel::linkActivated, this, [this] { openReadme(); });
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::openReadme() {
    OpenLink(platform_, ReadmeUrl());
}
