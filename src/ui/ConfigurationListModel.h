#pragma once
// The add-result dialog's list of configurations: one row per configuration, its name.

#include "core/ResultsLog.h"
#include "ui/ListModel.h"

class ConfigurationListModel : public ListModel<InventionConfiguration*> {
    Q_OBJECT
public:
    explicit ConfigurationListModel(QObject* parent = nullptr);
    // The configuration of a row; none outside the rows.
    InventionConfiguration* ConfigurationAt(int row) const;

protected:
    QVariant Cell(InventionConfiguration* const& configuration, int column,
                  int role) const override;
};
