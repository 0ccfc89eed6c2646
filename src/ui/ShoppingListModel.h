#pragma once
// One list of the shopping window as a table model: the core's shopping rows (jobs, what
// to buy, what to build), amounts and figures right-aligned and sorting by value, each row
// in the colour of its entry's item type while the settings colour the shopping list.

#include <QPalette>

#include "core/ShoppingView.h"
#include "ui/ListModel.h"

class ColorSettings;

class ShoppingListModel : public ListModel<ShoppingRow> {
    Q_OBJECT
public:
    enum class Kind { Jobs, Buy, Manufacture };

    // The colours are the settings'; the palette gives the system colour for window text.
    ShoppingListModel(Kind kind, const ColorSettings& colors, const QPalette& palette,
                      QObject* parent = nullptr);

    // The entry a row shows (an invention row's job); none outside the rows.
    ShoppingEntry* EntryAt(int row) const;

protected:
    QVariant Cell(const ShoppingRow& row, int column, int role) const override;

private:
    const ColorSettings& colors_;
    QPalette palette_;
};
