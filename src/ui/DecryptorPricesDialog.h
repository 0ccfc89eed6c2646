#pragma once
// Decryptor prices: every decryptor race by race with its family's modifiers, the price of
// the selected one, and the market import for all of them.

#include <QDialog>
#include <memory>

#include "platform/Platform.h"

class DecryptorListModel;
class Vexilon;

namespace Ui {
class DecryptorPricesDialog;
}

class DecryptorPricesDialog : public QDialog {
    Q_OBJECT
public:
    DecryptorPricesDialog(Vexilon& core, const Platform& platform, QWidget* parent = nullptr);
    ~DecryptorPricesDialog() override;
    // Any close aborts a price import under way first.
    void done(int result) override;

private:
    void RefreshDecryptors();
    void showChosenDecryptor();
    void storeTypedPrice();
    void importPrices();

    std::unique_ptr<Ui::DecryptorPricesDialog> ui;
    Vexilon& core_;
    Platform platform_;
    bool refreshing_ = false;
    DecryptorListModel* rows_;  // a child; the list shows it
};
