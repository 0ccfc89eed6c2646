#include "ui/AdminMenu.h"

#include <QAction>

#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "maintenance/MaintenanceTools.h"

AdminMenu::AdminMenu(const Actions& actions, Vexilon& core, Callbacks callbacks, QObject* parent)
    : QObject(parent), core_(core), callbacks_(std::move(callbacks)) {
    const struct {
        QAction* action;
        void (AdminMenu::*handler)();
    } entries[] = {
        {actions.Decryptors, &AdminMenu::generateDecryptors},
        {actions.GenerateT1T2, &AdminMenu::generateT1T2},
        {actions.Import, &AdminMenu::importAllItems},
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
    if (!GenerateDecryptors(core_.Root(), core_.Msg())) return;
    // The core's decryptors are replaced: nothing may keep pointing at the old ones.
    if (callbacks_.ReleaseCatalogue) callbacks_.ReleaseCatalogue();
    ReloadDecryptors(core_);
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
    if (callbacks_.Refill) callbacks_.Refill();
}

void AdminMenu::importInstallations() {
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
