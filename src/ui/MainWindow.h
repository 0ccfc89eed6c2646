#pragma once
// The main window: the filtered, sorted list of Tech 1 items on the left and the detail
// panel with every invention figure of the selected item on the right. It owns the
// application core from its creation to its destruction.

#include <QMainWindow>
#include <cstdint>
#include <memory>

#include "core/ItemFilter.h"
#include "platform/Platform.h"

class AdminMenu;
class CatalogueItem;
class DetailPanel;
class InventionCalculation;
class MainListModel;
class MainListSortModel;
class Vexilon;
class WindowKeeper;

namespace Ui {
class MainWindow;
}

// Name of the application property that holds the help index page (set at start-up);
// Help > "Help" opens it, help/Index.html when it is not set.
inline constexpr char kHelpFileProperty[] = "HelpFile";

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Creates the core from the program folder root (res/, user/) and fills the list.
    explicit MainWindow(const Platform& platform, const QString& root = QStringLiteral("."),
                        QWidget* parent = nullptr);
    // Closes what is still open and saves the user files through the core.
    ~MainWindow() override;

    Vexilon& Core() { return *core_; }
    ItemFilter& Filter() { return filter_; }
    // The calculation shown in the panel; none before the first selection.
    InventionCalculation* Invention() const;
    WindowKeeper& Windows() { return *windows_; }
    int SortColumn() const { return sortColumn_; }

    void LoadFilter();
    void BuildColumns();
    void FillItemList();
    void RefillKeepingSelection();
    // Sorts the rows by sortColumn_; leaves them in core order when there is none.
    void SortItems();
    void ShowSelectedItem();
    void ShowFigures();
    // What closing saves (geometry, filter, the core's files) without closing: the
    // desktop session asks for it before it ends.
    void SaveUserFiles();
    void sortByColumn(int column);
    void chooseColumns();
    void editFilter();
    void exitProgram();
    void exportProfitsCsv();
    // Shows or folds the decryptor comparison beside the panel's figures; the window
    // grows or shrinks by its width and remembers the choice.
    void ShowComparison(bool shown);
    void openHelp();
    void showAbout();

signals:
    // The window was closed (window manager, File > Exit, Ctrl+Q, a signal).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyStoredState();
    void storeLayoutAndFilter();
    void shutDown();
    // Writes the core's files at exit; while one cannot be written, asks whether to try
    // again or to quit without the changes.
    void SaveAtExit();
    void StoreGeometry();
    // Removes every row; a shown item's panel greys as for an empty selection.
    void ClearRows();
    // Forgets the shown calculation and every reference the panel holds into the
    // catalogue or the decryptors (before those are freed and rebuilt).
    void ClearPanel();

    void showChosenItem();
    // The sorted column keeps room for its caption beside the sort arrow.
    void FitSortedCaption(int column);
    void WireWindows();
    // "Vexilon", and the name of the character whose skills are in force when one is.
    void ShowCharacterInTitle();

    CatalogueItem* SelectedItem() const;

    std::unique_ptr<Ui::MainWindow> ui;
    MainListModel* rows_ = nullptr;            // a child of this window
    MainListSortModel* sortedRows_ = nullptr;  // a child of this window; the list shows it
    Platform platform_;
    std::unique_ptr<Vexilon> core_;
    ItemFilter filter_;
    WindowKeeper* windows_ = nullptr;  // a child of this window
    AdminMenu* admin_ = nullptr;       // a child of this window
    int sortColumn_ = -1;
    bool formClosed_ = false;
    bool destroyed_ = false;
};
