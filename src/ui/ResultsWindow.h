#pragma once
// The results list window: the Tech 2 items with recorded invention results, the tallies
// of the selected item per configuration, and a summary of one configuration with the
// chance the formula expects for it. Saves the results file when it closes.

#include <QDialog>
#include <memory>
#include <vector>

#include "core/ResultsView.h"
#include "platform/Platform.h"

class CatalogueItem;
class ItemFilter;
class QSortFilterProxyModel;
class ResultItemsModel;
class ResultTalliesModel;
class Vexilon;

namespace Ui {
class ResultsWindow;
}

class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    // filter: the main window's filter, which "Apply filter" applies.
    ResultsWindow(Vexilon& core, const ItemFilter& filter, const Platform& platform,
                  QWidget* parent = nullptr);
    ~ResultsWindow() override;

    void FillItems();
    void ShowConfigurations();
    void SortConfigurations();

public slots:
    // Every way of closing ends here: the store is saved.
    void done(int result) override;

private slots:
    void showItemConfigurations();
    void showConfigurationSummary();
    void showConfigurationDetails();
    void sortByColumn(int column);
    void addConfiguration();
    void removeResults();
    void showHelp();
    void storeFilterChoiceAndClose();

private:
    CatalogueItem* SelectedItem() const;
    InventionConfiguration* SelectedConfiguration() const;
    void ShowSummary();

    std::unique_ptr<Ui::ResultsWindow> ui;
    Vexilon& core_;
    const ItemFilter& filter_;
    Platform platform_;
    ResultItemsModel* items_;               // a child of this window
    ResultTalliesModel* tallies_;           // a child of this window
    QSortFilterProxyModel* sortedTallies_;  // a child of this window; the list shows it
    int sortColumn_ = 0;
    bool sortAscending_ = true;
};
