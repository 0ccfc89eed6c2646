#pragma once
// The single item editor of maintenance mode: an item's attributes, each changed through
// a prompt, and its four linked lists (copy, invention and build requirements, invention
// yields), to which AddLinkedItemDialog adds entries.

#include <QDialog>
#include <functional>
#include <memory>

#include "catalogue/CatalogueItem.h"
#include "platform/Platform.h"
#include "ui/AddLinkedItemDialog.h"

class LinkedItemsModel;
class QLabel;
class QRadioButton;
class Vexilon;

namespace Ui {
class EditItemDialog;
}

class EditItemDialog : public QDialog {
    Q_OBJECT
public:
    EditItemDialog(Vexilon& core, const Platform& platform, CatalogueItem& item,
                   QWidget* parent = nullptr);
    ~EditItemDialog() override;
    // How the add dialog is shown; exec() unless a test drives it.
    std::function<int(QDialog&)> RunModal = [](QDialog& dialog) { return dialog.exec(); };

    // The linked lists, in selector order.
    enum class LinkedView { Copy, Invention, Yields, Build };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowItemData();
    void ShowLinkedCounts();
    void ShowLinkedItems();
    void ShowAllItems();
    void SelectView(int index);
    void ChangeAttribute(QLabel* label);
    void addLinkedItem();
    void removeLinkedItem();
    ActivityCode ViewActivity() const;
    int* ViewCount();

    std::unique_ptr<Ui::EditItemDialog> ui;
    Vexilon& core_;
    Platform platform_;
    CatalogueItem& item_;
    LinkedView view_ = LinkedView::Build;
    int copyCount_ = 0, inventionCount_ = 0, buildCount_ = 0;
    QList<QLabel*> values_;
    QList<QRadioButton*> selector_;
    LinkedItemsModel* linked_;
    LinkedItemsModel* all_;
};
