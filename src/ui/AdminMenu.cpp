/*
 * Connects the maintenance menu's actions to tools that run against the core. The tools that
 * replace catalogue items or decryptors are wrapped with the main window's release and refill
 * callbacks. Most tools run to the end inside their slot. The two static-data imports are instead
 * child objects with a modal progress window, at most one running at a time, and they report
 * through finished to StaticDataImported or NewestStaticDataImported. Those handlers clear the
 * running pointer, schedule deletion and refill after success; the destructor aborts any import
 * still running.
 */
#include "ui/AdminMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "platform/FileDialog.h"
#include "platform/Messages.h"
#include "ui/ImportProgressDialog.h"

#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "maintenance/MaintenanceTools.h"
#include "maintenance/SdeImport.h"
#include "maintenance/SdeLatest.h"

AdminMenu::AdminMenu(const Actions& actions, Vexilon& core, Callbacks callbacks, QObject* parent)
    : QObject(parent), core_(core), callbacks_(std::move(callbacks)) {
    // A table of action and handler pairs. An action left null in Actions is skipped, so that menu
    // entry gets no handler.
    const struct {
        QAction* action;
        void (AdminMenu::*handler)();
    } entries[] = {
        {actions.Decryptors, &AdminMenu::generateDecryptors},
        {actions.GenerateT1T2, &AdminMenu::generateT1T2},
        {actions.Import, &AdminMenu::importAllItems},
        {actions.ImportSde, &AdminMenu::importStaticData},
        {actions.ImportSdeLatest, &AdminMenu::importNewestStaticData},
        {actions.ImportInstallations, &AdminMenu::importInstallations},
        {actions.ImportRegions, &AdminMenu::importRegions},
        {actions.ListMarketgroups, &AdminMenu::listMarketGroupsWithItems},
        {actions.ListItemsMarketGroup, &AdminMenu::listItemsWithMarketGroups},
        {actions.Export, &AdminMenu::exportAllItems},
        {actions.CreateCategoryList, &AdminMenu::createCategoryList},
    };
    for (const auto& entry : entries)
        if (entry.action) connect(entry.action, &QAction::triggered, this, entry.handler);
}

void AdminMenu::generateDecryptors() {
    // When generation reports failure, nothing is released or reloaded and the old decryptors stay
    // in use.
    if (!GenerateDecryptors(core_.Root(), core_.Msg())) return;
    // The core's decryptors are replaced: nothing may keep pointing at the old ones.
    if (callbacks_.ReleaseCatalogue) callbacks_.ReleaseCatalogue();
    ReloadDecryptors(core_);
    // Refill runs only after the reload, so the list is built from the new decryptors.
    if (callbacks_.Refill) callbacks_.Refill();
}

void AdminMenu::generateT1T2() {
    GenerateT1T2(core_.Root(), core_.Msg());
}

void AdminMenu::importAllItems() {
    // The import frees the catalogue the panel and the rows point into. Nothing reads
    // through those references until the import returns (it asks its question first, so
    // that a cancel keeps the panel), and they are let go of before anything else runs.
    if (ImportAllItems(core_, core_.Msg()) == DumpImportResult::Cancelled) return;
    if (callbacks_.ReleaseCatalogue) callbacks_.ReleaseCatalogue();
    // Refill comes after the release, so the list is built only from the new catalogue.
    if (callbacks_.Refill) callbacks_.Refill();
}

AdminMenu::~AdminMenu() {
    // A window closing mid-import ends it: nothing of the folder has changed yet.
    if (sdeImport_) sdeImport_->Abort();
    // Both are checked, although each start refuses to run while either import is set.
    if (latestImport_) latestImport_->Abort();
}

void AdminMenu::importStaticData() {
    // A second import of either kind is refused while one is running; the action then does
    // nothing.
    if (sdeImport_ || latestImport_) return;
    FileDialog* files = core_.GetPlatform().fileDialog;
    // Without the platform's file dialog no source can be chosen, so nothing starts.
    if (!files) return;
    // The zip, or any .jsonl file of a folder of them: the folder is read.
    const std::optional<QString> chosen =
        files->openFileName(QStringLiteral("Import today's static data"), QDir::homePath(),
                            QStringLiteral("Static data export (*.zip *.jsonl);;All files (*)"));
    if (!chosen) return;
    const QFileInfo info(*chosen);
    // A .jsonl choice in any case, such as "types.JSONL", imports its whole containing folder.
    // Anything else, such as a .zip, is passed on as the file itself.
    const QString path = info.suffix().compare(QLatin1String("jsonl"), Qt::CaseInsensitive) == 0
                             ? info.absolutePath()
                             : info.absoluteFilePath();
    sdeImport_ = new SdeImport(core_, path, LargeDrop::Ask, this);
    // The catalogue the panel and the rows point into is freed when the import replaces it.
    connect(sdeImport_, &SdeImport::catalogueReplacing, this, [this] {
        if (callbacks_.ReleaseCatalogue) callbacks_.ReleaseCatalogue();
    });
    connect(sdeImport_, &SdeImport::finished, this, &AdminMenu::StaticDataImported);
    // The progress window gets the menu's parent only when that parent is a widget; otherwise
    // qobject_cast gives null and the window has no parent.
    progress_ = new ImportProgressDialog(*sdeImport_, path, qobject_cast<QWidget*>(parent()));
    progress_->setModal(true);
    progress_->show();
    // The import starts only after its signals are connected and the progress window is shown, so
    // its replacing and finished signals find their receivers.
    sdeImport_->Start();
}

void AdminMenu::StaticDataImported() {
    // The pointer is cleared first, so a new import may start and the destructor no longer aborts
    // this one.
    SdeImport* import = sdeImport_;
    sdeImport_ = nullptr;
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
    }
    import->deleteLater();
    // Any status other than Done gets no refill and no message here.
    if (import->Status() != SdeImportStatus::Done) return;
    if (callbacks_.Refill) callbacks_.Refill();
    core_.Msg().information(import->Message());
}

void AdminMenu::importNewestStaticData() {
    if (sdeImport_ || latestImport_) return;
    // Takes no path: unlike the file import, no source is chosen here.
    latestImport_ = new SdeLatestImport(core_, LargeDrop::Ask, this);
    connect(latestImport_, &SdeLatestImport::catalogueReplacing, this, [this] {
        if (callbacks_.ReleaseCatalogue) callbacks_.ReleaseCatalogue();
    });
    connect(latestImport_, &SdeLatestImport::finished, this, &AdminMenu::NewestStaticDataImported);
    progress_ = new ImportProgressDialog(*latestImport_, qobject_cast<QWidget*>(parent()));
    progress_->setModal(true);
    progress_->show();
    latestImport_->Start();
}

void AdminMenu::NewestStaticDataImported() {
    // The pointer is cleared first, just as for the file import, so that another import may start.
    SdeLatestImport* import = latestImport_;
    latestImport_ = nullptr;
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
    }
    import->deleteLater();
    // A failure has shown its message already.
    switch (import->Status()) {
        case SdeLatestStatus::Done:
            if (callbacks_.Refill) callbacks_.Refill();
            core_.Msg().information(import->Message());
            break;
        case SdeLatestStatus::UpToDate:
        case SdeLatestStatus::Aborted:
            core_.Msg().information(import->Message());
            break;
        // For any other status, a downloaded zip that was left behind is named with native
        // separators so it can be found.
        default:
            if (!import->KeptZip().isEmpty())
                core_.Msg().information(
                    QStringLiteral("The download is kept in %1 for the next run.")
                        .arg(QDir::toNativeSeparators(import->KeptZip())));
            break;
    }
}

void AdminMenu::importInstallations() {
    // Called without the release and refill callbacks, unlike the catalogue and decryptor tools
    // above.
    ImportInstallations(core_, core_.Msg());
}

void AdminMenu::importRegions() {
    ImportRegions(core_, core_.Msg());
}

void AdminMenu::listMarketGroupsWithItems() {
    ListMarketGroupsWithItems(core_.Root(), core_.Msg());
}

void AdminMenu::listItemsWithMarketGroups() {
    ListItemsWithMarketGroups(core_.Root(), core_.Msg());
}

void AdminMenu::exportAllItems() {
    ExportAllItems(core_.Root(), core_.Msg());
}

void AdminMenu::createCategoryList() {
    CreateCategoryList(core_, core_.Msg());
}
