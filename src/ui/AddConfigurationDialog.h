#pragma once
// The add-configuration dialog: a new configuration of the results store from a name, a
// decryptor type, the meta level, the blueprint copy's runs, ME and PE, and an invention
// installation.

#include <QDialog>
#include <memory>

#include "platform/Platform.h"

struct InventionConfiguration;
class Vexilon;

namespace Ui {
class AddConfigurationDialog;
}

class AddConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    AddConfigurationDialog(Vexilon& core, const Platform& platform, QWidget* parent = nullptr);
    ~AddConfigurationDialog() override;

    // The configuration Create made; none before or after Cancel.
    InventionConfiguration* Created() const { return created_; }

private slots:
    void updateRunsEnabled();
    void createConfiguration();
    void showHelp();

private:
    std::unique_ptr<Ui::AddConfigurationDialog> ui;
    Vexilon& core_;
    Platform platform_;
    InventionConfiguration* created_ = nullptr;
};
