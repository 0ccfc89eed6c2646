#include "ui/UserSettingsGui.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Vexilon.h"
#include "settings/UserSettings.h"
#include "ui/HelpGui.h"
#include "ui/SettingsPages.h"

TfrmUserSettings::TfrmUserSettings(TVexilon& core, const Platform& platform, QWidget* parent)
    : QDialog(parent), core_(core), platform_(platform) {
    setObjectName(QStringLiteral("frmUserSettings"));
    setWindowTitle(QStringLiteral("Vexilon - User settings"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    resize(600, 595);

    pageControl_ = new QTabWidget;
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    pages_ = {new TSettingsSalesPage(core, platform, this),
              new TSettingsDefaultsPage(core, platform, this),
              new TSettingsColorsPage(core, platform, this),
              new TSettingsFormulaPage(core, platform, this),
              new TSettingsSkillsPage(core, platform, this),
              new TSettingsInstallationsPage(core, platform, this)};
    static const char* const names[kPageCount] = {"tsSettings", "tsDefaults", "tsColors",
                                                  "tsSuccess",  "tsSkills",   "tsInstallations"};
    static const char* const captions[kPageCount] = {
        "Settings",          "Default values",     "Colors",
        "Invention formula", "Skills && implants", "Installations"};
    for (int i = 0; i < kPageCount; ++i) {
        pages_[i]->setObjectName(QLatin1String(names[i]));
        pageControl_->addTab(pages_[i], QLatin1String(captions[i]));
    }

    auto* help = new QPushButton(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("btnHelp"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageControl_);
    layout->addLayout(bottom);

    connect(ok, &QPushButton::clicked, this, &TfrmUserSettings::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmUserSettings::btnCancelClick);
    connect(help, &QPushButton::clicked, this, &TfrmUserSettings::btnHelpClick);

    for (TSettingsPage* page : pages_) page->Fill();
    const int shown = core_.Settings().Settings->SettingsPage;
    pageControl_->setCurrentIndex(shown >= 0 && shown < kPageCount ? shown : 0);
}

TfrmUserSettings::~TfrmUserSettings() {
    core_.Settings().Settings->SettingsPage = pageControl_->currentIndex();
}

void TfrmUserSettings::btnOkClick() {
    for (int i = 0; i < kPageCount; ++i) {
        if (!pages_[i]->Check()) {
            pageControl_->setCurrentIndex(i);
            return;
        }
    }
    for (TSettingsPage* page : pages_) page->Store();
    accept();
}

void TfrmUserSettings::btnCancelClick() {
    reject();
}

void TfrmUserSettings::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::EditSettings);
}
