#pragma once
// The single item editor of maintenance mode: an item's attributes, each changed through
// a prompt, and its four linked lists (copy, invention and build requirements, invention
// yields), to which TfrmAddLinkedItem adds entries.

#include <QDialog>
#include <functional>
#include <memory>

#include "catalogue/Items.h"
#include "platform/Platform.h"
#include "ui/AddLinkedItem.h"

class QLabel;
class QRadioButton;
class LinkedItemsModel;
class TVexilon;

namespace Ui {
class TfrmEditItem;
}

class TfrmEditItem : public QDialog {
    Q_OBJECT
public:
    TfrmEditItem(TVexilon& core, const Platform& platform, TNewItem& item,
                 QWidget* parent = nullptr);
    ~TfrmEditItem() override;
    // How the add dialog is shown; exec() unless a test drives it.
    std::function<int(QDialog&)> RunModal = [](QDialog& dialog) { return dialog.exec(); };

    // The linked lists, in selector order.
    enum class TLinkedView { Copy, Invention, Yields, Build };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowItemData();
    void ShowLinkedCounts();
    void ShowLinkedItems();
    void ShowAllItems();
    void SelectView(int index);
    void ChangeAttribute(QLabel* label);
    void btnAddClick();
    void btnRemoveClick();
    TActivity ViewActivity() const;
    int* ViewCount();

    std::unique_ptr<Ui::TfrmEditItem> ui;
    TVexilon& core_;
    Platform platform_;
    TNewItem& item_;
    TLinkedView view_ = TLinkedView::Build;
    int copyCount_ = 0, inventionCount_ = 0, buildCount_ = 0;
    QList<QLabel*> values_;
    QList<QRadioButton*> selector_;
    LinkedItemsModel* linked_;
    LinkedItemsModel* all_;
};
