#include "ui/AdminMenu.h"

#include <QAction>

#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "maintenance/MaintenanceTools.h"

TAdminMenu::TAdminMenu(const Actions& actions, TVexilon& core, Callbacks callbacks, QObject* parent)
    : QObject(parent), core_(core), callbacks_(std::move(callbacks)) {
    const struct {
        QAction* action;
        void (TAdminMenu::*handler)();
    } entries[] = {
        {actions.Decryptors, &TAdminMenu::mnAdminDecryptorsClick},
        {actions.GenerateT1T2, &TAdminMenu::mnAdminGenerateT1T2Click},
        {actions.Import, &TAdminMenu::mnAdminImportClick},
        {actions.ImportInstallations, &TAdminMenu::mnAdminImportInstallationsClick},
        {actions.ImportRegions, &TAdminMenu::mnAdminImportRegionsClick},
        {actions.ListMarketgroups, &TAdminMenu::mnAdminListMarketgroupsClick},
        {actions.ListItemsMarketGroup, &TAdminMenu::mnAdminListItemsMarketGroupClick},
        {actions.Export, &TAdminMenu::mnAdminExportClick},
        {actions.CreateCategoryList, &TAdminMenu::mnAdminCreateCategoryListClick},
    };
    for (const auto& entry : entries)
        if (entry.action) connect(entry.action, &QAction::triggered, this, entry.handler);
}

void TAdminMenu::mnAdminDecryptorsClick() {
    if (!GenerateDecryptors(core_.Root(), core_.Msg())) return;
    // The core's decryptors are replaced: nothing may keep pointing at the old ones.
    if (callbacks_.ReleaseCatalogue) callbacks_.ReleaseCatalogue();
    ReloadDecryptors(core_);
    if (callbacks_.Refill) callbacks_.Refill();
}

void TAdminMenu::mnAdminGenerateT1T2Click() {
    GenerateT1T2(core_.Root(), core_.Msg());
}

void TAdminMenu::mnAdminImportClick() {
    // The import frees the catalogue the panel and the rows point into. Nothing reads
    // through those references until the import returns (it asks its question first, so
    // that a cancel keeps the panel), and they are let go of before anything else runs.
    if (ImportAllItems(core_, core_.Msg()) == DumpImportResult::Cancelled) return;
    if (callbacks_.ReleaseCatalogue) callbacks_.ReleaseCatalogue();
    if (callbacks_.Refill) callbacks_.Refill();
}

void TAdminMenu::mnAdminImportInstallationsClick() {
    ImportInstallations(core_, core_.Msg());
}

void TAdminMenu::mnAdminImportRegionsClick() {
    ImportRegions(core_, core_.Msg());
}

void TAdminMenu::mnAdminListMarketgroupsClick() {
    ListMarketGroupsWithItems(core_.Root(), core_.Msg());
}

void TAdminMenu::mnAdminListItemsMarketGroupClick() {
    ListItemsWithMarketGroups(core_.Root(), core_.Msg());
}

void TAdminMenu::mnAdminExportClick() {
    ExportAllItems(core_.Root(), core_.Msg());
}

void TAdminMenu::mnAdminCreateCategoryListClick() {
    CreateCategoryList(core_, core_.Msg());
}
