#pragma once
// The single item editor's question for a new linked entry: its amount, damage and waste.

#include <QDialog>
#include <memory>

#include "catalogue/CatalogueItem.h"

namespace Ui {
class AddLinkedItemDialog;
}

class AddLinkedItemDialog : public QDialog {
    Q_OBJECT
public:
    AddLinkedItemDialog(ActivityCode activity, const CatalogueItem& chosen,
                        const CatalogueItem& edited, QWidget* parent = nullptr);
    ~AddLinkedItemDialog() override;
    // The new entry once OK was accepted; empty before and after Cancel.
    std::unique_ptr<ItemAmount> Relation;
    void done(int result) override;

private:
    void storeRelation();
    void discardRelation();
    std::unique_ptr<Ui::AddLinkedItemDialog> ui;
    std::unique_ptr<ItemAmount> relation_;
    bool confirmed_ = false;
};
