#pragma once
// The maintenance menu of the main window: its tools run against the core, and around
// the ones that replace the catalogue or the decryptors the main window first lets go of
// them and then fills its list again.

#include <QObject>
#include <functional>

class QAction;
class Vexilon;

class AdminMenu : public QObject {
    Q_OBJECT
public:
    // The menu's entries, in the order of the menu.
    struct Actions {
        QAction* Decryptors = nullptr;
        QAction* GenerateT1T2 = nullptr;
        QAction* Import = nullptr;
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

    AdminMenu(const Actions& actions, Vexilon& core, Callbacks callbacks,
              QObject* parent = nullptr);

private slots:
    void generateDecryptors();
    void generateT1T2();
    void importAllItems();
    void importInstallations();
    void importRegions();
    void listMarketGroupsWithItems();
    void listItemsWithMarketGroups();
    void exportAllItems();
    void createCategoryList();

private:
    Vexilon& core_;
    Callbacks callbacks_;
};
