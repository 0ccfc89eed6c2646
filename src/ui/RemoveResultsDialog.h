#pragma once
// The remove-results dialog: how many of one item's successes and failures under one
// configuration to remove, oldest first, and whether the configuration goes when empty.

#include <QDialog>
#include <cstdint>
#include <memory>

class CatalogueItem;
struct InventionConfiguration;
class Vexilon;

namespace Ui {
class RemoveResultsDialog;
}

class RemoveResultsDialog : public QDialog {
    Q_OBJECT
public:
    RemoveResultsDialog(CatalogueItem* item, InventionConfiguration* configuration,
                        std::int32_t successes, std::int32_t failures, Vexilon& core,
                        QWidget* parent = nullptr);
    ~RemoveResultsDialog() override;

private slots:
    void removeResults();

private:
    std::unique_ptr<Ui::RemoveResultsDialog> ui;
    CatalogueItem* item_;                    // not owned
    InventionConfiguration* configuration_;  // not owned
    std::int32_t successes_;
    std::int32_t failures_;
    Vexilon& core_;
};
