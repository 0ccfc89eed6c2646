#pragma once
// The single item editor of maintenance mode: an item's attributes, each changed through
// a prompt, and its four linked lists (copy, invention and build requirements, invention
// yields), to which TfrmAddLinkedItem adds entries.

#include <QDialog>
#include <functional>
#include <memory>

#include "catalogue/Items.h"
#include "platform/Platform.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class TVexilon;

class TfrmAddLinkedItem : public QDialog {
    Q_OBJECT
public:
    TfrmAddLinkedItem(TActivity activity, const TNewItem& chosen, const TNewItem& edited,
                      QWidget* parent = nullptr);
    // The new entry once OK was accepted; empty before and after Cancel.
    std::unique_ptr<TItemAmount> Relation;
    void done(int result) override;

private:
    void btnOkClick();
    void btnCancelClick();
    std::unique_ptr<TItemAmount> relation_;
    bool confirmed_ = false;
    QLineEdit* edtAmount_;
    QLineEdit* edtDamage_;
    QCheckBox* chkWaste_;
};

class TfrmEditItem : public QDialog {
    Q_OBJECT
public:
    TfrmEditItem(TVexilon& core, const Platform& platform, TNewItem& item,
                 QWidget* parent = nullptr);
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

    TVexilon& core_;
    Platform platform_;
    TNewItem& item_;
    TLinkedView view_ = TLinkedView::Build;
    int copyCount_ = 0, inventionCount_ = 0, buildCount_ = 0;
    QList<QLabel*> values_;
    QList<QRadioButton*> selector_;
    QGroupBox* gbLinked_;
    QTreeWidget* ListView1_;
    QTreeWidget* ListView2_;
    QLineEdit* edtFilter_;
};
