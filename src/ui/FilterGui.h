#pragma once
// The filter dialog: the four race switches and the organisation-tree nodes that decide
// which rows the main list shows. Each tick in a list replaces the matching list of the
// main window's filter at once; the race switches are stored on OK only.

#include <QDialog>
#include <array>
#include <memory>

#include "core/FilterLists.h"
#include "platform/Platform.h"
#include "ui/FilterEntriesModel.h"

class QPushButton;
class TVexilon;

namespace Ui {
class TfrmFilter;
}

class TfrmFilter : public QDialog {
    Q_OBJECT
public:
    // filter: the main window's three filter lists, changed in place. The race switches
    // are those of the core's settings (TSettings::RaceFilter).
    TfrmFilter(TItemFilter& filter, TVexilon& core, const Platform& platform,
               QWidget* parent = nullptr);
    ~TfrmFilter() override;

    // Rebuilds the three tick lists from the core's tree and the filter.
    void FillLists();

    void lstCategoriesClick();
    void lstSubcategoriesClick();
    void lstGroupsClick();
    void lblSelectAllClick();
    void lblDeselectAllClick();
    // Collects the categories once more, stores the race switches, closes with OK.
    void btnOkClick();
    void btnHelpClick();

private:
    std::array<QPushButton*, 4> RaceButtons() const;
    void SetRaceButtons(bool on);

    std::unique_ptr<Ui::TfrmFilter> ui;
    TItemFilter& filter_;
    TVexilon& core_;
    Platform platform_;
    // The three tick lists; children.
    FilterEntriesModel<TCategory>* categories_;
    FilterEntriesModel<TSubcategory>* subcategories_;
    FilterEntriesModel<TGroup>* groups_;
};
