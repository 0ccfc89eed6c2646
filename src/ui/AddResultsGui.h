#pragma once
// The add-result dialog: records a number of attempts of the main window's Tech 2 item
// under one configuration, the first ones as many successes as were typed.

#include <QDialog>
#include <memory>

#include "platform/Platform.h"

class ConfigurationListModel;
struct TConfiguration;
class TNewItem;
class TVexilon;

namespace Ui {
class TfrmAddResult;
}

class TfrmAddResult : public QDialog {
    Q_OBJECT
public:
    TfrmAddResult(TNewItem* item, TVexilon& core, const Platform& platform,
                  QWidget* parent = nullptr);
    ~TfrmAddResult() override;

    // Every configuration of the store by name.
    void FillConfigurations();

private slots:
    void lstConfigurationsChange();
    void lstConfigurationsDblClick();
    void btnNewConfigurationClick();
    void btnAddClick();
    void btnHelpClick();

private:
    TConfiguration* SelectedConfiguration() const;

    std::unique_ptr<Ui::TfrmAddResult> ui;
    TNewItem* item_;  // not owned
    TVexilon& core_;
    Platform platform_;
    ConfigurationListModel* configurations_;  // a child
};
