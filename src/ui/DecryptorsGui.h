#pragma once
// Decryptor prices: every decryptor race by race with its family's modifiers, the price of
// the selected one, and the market import for all of them.

#include <QDialog>

#include "platform/Platform.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class TVexilon;

class TfrmDecryptors : public QDialog {
    Q_OBJECT
public:
    TfrmDecryptors(TVexilon& core, const Platform& platform, QWidget* parent = nullptr);
    // Any close aborts a price import under way first.
    void done(int result) override;

private:
    void RefreshDecryptors();
    void lstDecryptorsChange();
    void edtItemPriceChange();
    void btnImportClick();

    TVexilon& core_;
    Platform platform_;
    bool refreshing_ = false;
    QTreeWidget* lstDecryptors_;
    QLabel* lblItemName_;
    QLineEdit* edtItemPrice_;
};
