#pragma once
// Decryptor prices: every decryptor race by race with its family's modifiers, the price of
// the selected one, and the market import for all of them.

#include <QDialog>
#include <memory>

#include "platform/Platform.h"

class DecryptorListModel;
class TVexilon;

namespace Ui {
class TfrmDecryptors;
}

class TfrmDecryptors : public QDialog {
    Q_OBJECT
public:
    TfrmDecryptors(TVexilon& core, const Platform& platform, QWidget* parent = nullptr);
    ~TfrmDecryptors() override;
    // Any close aborts a price import under way first.
    void done(int result) override;

private:
    void RefreshDecryptors();
    void lstDecryptorsChange();
    void edtItemPriceChange();
    void btnImportClick();

    std::unique_ptr<Ui::TfrmDecryptors> ui;
    TVexilon& core_;
    Platform platform_;
    bool refreshing_ = false;
    DecryptorListModel* rows_;  // a child; the list shows it
};
