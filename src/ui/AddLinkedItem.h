#pragma once
// The single item editor's question for a new linked entry: its amount, damage and waste.

#include <QDialog>
#include <memory>

#include "catalogue/Items.h"

namespace Ui {
class TfrmAddLinkedItem;
}

class TfrmAddLinkedItem : public QDialog {
    Q_OBJECT
public:
    TfrmAddLinkedItem(TActivity activity, const TNewItem& chosen, const TNewItem& edited,
                      QWidget* parent = nullptr);
    ~TfrmAddLinkedItem() override;
    // The new entry once OK was accepted; empty before and after Cancel.
    std::unique_ptr<TItemAmount> Relation;
    void done(int result) override;

private:
    void btnOkClick();
    void btnCancelClick();
    std::unique_ptr<Ui::TfrmAddLinkedItem> ui;
    std::unique_ptr<TItemAmount> relation_;
    bool confirmed_ = false;
};
