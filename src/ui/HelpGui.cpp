/*
 * Opens help pages and links through the platform's desktop service and reports any failure in an
 * error box. TfrmHelp shows the program version and opens the readme from its contact link.
 */
#include "ui/HelpGui.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/PlainNumber.h"
#include "core/StartFolder.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "ui_HelpGui.h"

QUrl HelpPageUrl(const QString& page) {
    // A page name such as "filter.html" resolves against HelpFolder into an absolute file URL.
    return QUrl::fromLocalFile(QDir(HelpFolder()).absoluteFilePath(page));
}

bool OpenLink(const Platform& platform, const QUrl& url) {
    const QString error = platform.desktop->open(url);
    // An empty error text means the desktop opened the link.
    if (error.isEmpty()) return true;
    platform.messages->error(error);
    return false;
}

bool OpenHelpPage(const Platform& platform, const QString& page) {
    return OpenLink(platform, HelpPageUrl(page));
}

QUrl ReadmeUrl() {
    // A README.md in the current working directory is preferred; otherwise the project's readme
    // address is opened.
    const QFileInfo local(QDir::current().absoluteFilePath(QStringLiteral("README.md")));
    if (local.isFile()) return QUrl::fromLocalFile(local.absoluteFilePath());
    return QUrl(kProjectReadmeAddress);
}

TfrmHelp::TfrmHelp(const Platform& platform, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmHelp>()), platform_(platform) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->lblVersion->setText(PlainNumberText(ProgramVersion));
    connect(ui->lblContact2, &QLabel::linkActivated, this, [this] { lblContact2Click(); });
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmHelp::~TfrmHelp() = default;

void TfrmHelp::lblContact2Click() {
    OpenLink(platform_, ReadmeUrl());
}
