#pragma once
// The add-result dialog's list of configurations: one row per configuration, its name.

#include "core/Results.h"
#include "ui/ListModel.h"

class ConfigurationListModel : public ListModel<TConfiguration*> {
    Q_OBJECT
public:
    explicit ConfigurationListModel(QObject* parent = nullptr);
    // The configuration of a row; none outside the rows.
    TConfiguration* ConfigurationAt(int row) const;

protected:
    QVariant Cell(TConfiguration* const& configuration, int column, int role) const override;
};
