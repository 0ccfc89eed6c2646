#pragma once
// The maintenance menu of the main window: its tools run against the core, and around
// the ones that replace the catalogue or the decryptors the main window first lets go of
// them and then fills its list again.

#include <QObject>
#include <QPointer>
#include <functional>

class ImportProgressDialog;
class QAction;
class QWidget;
class SdeImport;
class SdeLatestImport;
class Vexilon;

class AdminMenu : public QObject {
    Q_OBJECT
public:
    // The menu's entries, in the order of the menu.
    struct Actions {
        QAction* Decryptors = nullptr;
        QAction* GenerateT1T2 = nullptr;
        QAction* Import = nullptr;
        QAction* ImportSde = nullptr;
        QAction* ImportSdeLatest = nullptr;
        QAction* ImportInstallations = nullptr;
        QAction* ImportRegions = nullptr;
        QAction* ListMarketgroups = nullptr;
        QAction* ListItemsMarketGroup = nullptr;
        QAction* Export = nullptr;
        QAction* CreateCategoryList = nullptr;
    };
    // What the main window does when catalogue items or decryptors are replaced: let go
    // of every reference into them, and afterwards fill its list from the new ones.
    struct Callbacks {
        std::function<void()> ReleaseCatalogue;
        std::function<void()> Refill;
    };

    // A parent that is a window owns the progress window of an import.
    AdminMenu(const Actions& actions, Vexilon& core, Callbacks callbacks,
              QObject* parent = nullptr);
    ~AdminMenu() override;

    // The import of today's static data under way, if any (for tests).
    SdeImport* RunningImport() const { return sdeImport_; }
    SdeLatestImport* RunningLatestImport() const { return latestImport_; }

private slots:
    void generateDecryptors();
    void generateT1T2();
    void importAllItems();
    void importStaticData();
    void importNewestStaticData();
    void importInstallations();
    void importRegions();
    void listMarketGroupsWithItems();
    void listItemsWithMarketGroups();
    void exportAllItems();
    void createCategoryList();

private:
    void StaticDataImported();
    void NewestStaticDataImported();

    Vexilon& core_;
    Callbacks callbacks_;
    SdeImport* sdeImport_ = nullptr;
    SdeLatestImport* latestImport_ = nullptr;
    QPointer<ImportProgressDialog> progress_;
};
