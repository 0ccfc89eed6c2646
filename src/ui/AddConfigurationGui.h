#pragma once
// The add-configuration dialog: a new configuration of the results store from a name, a
// decryptor type, the meta level, the blueprint copy's runs, ME and PE, and an invention
// installation.

#include <QDialog>
#include <memory>

#include "platform/Platform.h"

struct TConfiguration;
class TVexilon;

namespace Ui {
class TfrmAddConfiguration;
}

class TfrmAddConfiguration : public QDialog {
    Q_OBJECT
public:
    TfrmAddConfiguration(TVexilon& core, const Platform& platform, QWidget* parent = nullptr);
    ~TfrmAddConfiguration() override;

    // The configuration Create made; none before or after Cancel.
    TConfiguration* Created() const { return created_; }

private slots:
    void chkBPCMaxRunsClick();
    void btnCreateClick();
    void btnHelpClick();

private:
    std::unique_ptr<Ui::TfrmAddConfiguration> ui;
    TVexilon& core_;
    Platform platform_;
    TConfiguration* created_ = nullptr;
};
