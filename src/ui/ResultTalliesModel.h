#pragma once
// The results window's tallies of one item: one row per configuration with its attempts
// and success percentage, figures right-aligned and sorting by value.

#include "core/ResultsView.h"
#include "ui/ListModel.h"

class ResultTalliesModel : public ListModel<ConfigurationResultList> {
    Q_OBJECT
public:
    explicit ResultTalliesModel(QObject* parent = nullptr);
    // The configuration of a row; none outside the rows.
    InventionConfiguration* ConfigurationAt(int row) const;

protected:
    QVariant Cell(const ConfigurationResultList& tally, int column, int role) const override;
};
