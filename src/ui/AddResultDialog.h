#pragma once
// The add-result dialog: records a number of attempts of the main window's Tech 2 item
// under one configuration, the first ones as many successes as were typed.

#include <QDialog>
#include <memory>

#include "platform/Platform.h"

class CatalogueItem;
class ConfigurationListModel;
struct InventionConfiguration;
class Vexilon;

namespace Ui {
class AddResultDialog;
}

class AddResultDialog : public QDialog {
    Q_OBJECT
public:
    AddResultDialog(CatalogueItem* item, Vexilon& core, const Platform& platform,
                    QWidget* parent = nullptr);
    ~AddResultDialog() override;

    // Every configuration of the store by name.
    void FillConfigurations();

private slots:
    void showChosenConfiguration();
    void showConfigurationDetails();
    void addConfiguration();
    void addResults();
    void showHelp();

private:
    InventionConfiguration* SelectedConfiguration() const;

    std::unique_ptr<Ui::AddResultDialog> ui;
    CatalogueItem* item_;  // not owned
    Vexilon& core_;
    Platform platform_;
    ConfigurationListModel* configurations_;  // a child
};
