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
class Vexilon;

namespace Ui {
class FilterDialog;
}

class FilterDialog : public QDialog {
    Q_OBJECT
public:
    // filter: the main window's three filter lists, changed in place. The race switches
    // are those of the core's settings (GeneralSettings::RaceFilter).
    FilterDialog(ItemFilter& filter, Vexilon& core, const Platform& platform,
                 QWidget* parent = nullptr);
    ~FilterDialog() override;

    // Rebuilds the three tick lists from the core's tree and the filter.
    void FillLists();

    void takeCategoryTicks();
    void takeSubcategoryTicks();
    void takeGroupTicks();
    void selectEverything();
    void deselectEverything();
    // Collects the categories once more, stores the race switches, closes with OK.
    void storeFilter();
    void showHelp();

private:
    std::array<QPushButton*, 4> RaceButtons() const;
    void SetRaceButtons(bool on);

    std::unique_ptr<Ui::FilterDialog> ui;
    ItemFilter& filter_;
    Vexilon& core_;
    Platform platform_;
    // The three tick lists; children.
    FilterEntriesModel<ItemCategory>* categories_;
    FilterEntriesModel<ItemSubcategory>* subcategories_;
    FilterEntriesModel<ItemGroup>* groups_;
};
