#pragma once
// The remove-results dialog: how many of one item's successes and failures under one
// configuration to remove, oldest first, and whether the configuration goes when empty.

#include <QDialog>
#include <cstdint>
#include <memory>

struct TConfiguration;
class TNewItem;
class TVexilon;

namespace Ui {
class TfrmRemoveResults;
}

class TfrmRemoveResults : public QDialog {
    Q_OBJECT
public:
    TfrmRemoveResults(TNewItem* item, TConfiguration* configuration, std::int32_t successes,
                      std::int32_t failures, TVexilon& core, QWidget* parent = nullptr);
    ~TfrmRemoveResults() override;

private slots:
    void btnRemoveClick();

private:
    std::unique_ptr<Ui::TfrmRemoveResults> ui;
    TNewItem* item_;                 // not owned
    TConfiguration* configuration_;  // not owned
    std::int32_t successes_;
    std::int32_t failures_;
    TVexilon& core_;
};
