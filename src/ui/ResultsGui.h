#pragma once
// The results list window: the Tech 2 items with recorded invention results, the tallies
// of the selected item per configuration, and a summary of one configuration with the
// chance the formula expects for it. Saves the results file when it closes.

#include <QDialog>
#include <memory>
#include <vector>

#include "core/ResultsView.h"
#include "platform/Platform.h"

class QSortFilterProxyModel;
class ResultItemsModel;
class ResultTalliesModel;
class TItemFilter;
class TNewItem;
class TVexilon;

namespace Ui {
class TfrmResults;
}

class TfrmResults : public QDialog {
    Q_OBJECT
public:
    // filter: the main window's filter, which "Apply filter" applies.
    TfrmResults(TVexilon& core, const TItemFilter& filter, const Platform& platform,
                QWidget* parent = nullptr);
    ~TfrmResults() override;

    void FillItems();
    void ShowConfigurations();
    void SortConfigurations();

public slots:
    // Every way of closing ends here: the store is saved.
    void done(int result) override;

private slots:
    void lstItemsChange();
    void lstConfigurationsChange();
    void lstConfigurationsDblClick();
    void lstConfigurationsColumnClick(int column);
    void btnAddConfigurationClick();
    void btnRemoveResultClick();
    void btnHelpClick();
    void btnCloseClick();

private:
    TNewItem* SelectedItem() const;
    TConfiguration* SelectedConfiguration() const;
    void ShowSummary();

    std::unique_ptr<Ui::TfrmResults> ui;
    TVexilon& core_;
    const TItemFilter& filter_;
    Platform platform_;
    ResultItemsModel* items_;               // a child of this window
    ResultTalliesModel* tallies_;           // a child of this window
    QSortFilterProxyModel* sortedTallies_;  // a child of this window; the list shows it
    int sortColumn_ = 0;
    bool sortAscending_ = true;
};
