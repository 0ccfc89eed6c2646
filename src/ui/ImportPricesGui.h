#pragma once
// The market price import dialog (regions, price kind, Import) and its progress window
// with Abort. The import itself runs in TPriceImport; this window feeds it the chosen
// regions and kind and shows its phases and summary.

#include <QDialog>
#include <vector>

#include "catalogue/Items.h"
#include "maintenance/PriceImport.h"
#include "platform/Platform.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TVexilon;

class TfrmImportProgress : public QDialog, public TPriceImportObserver {
    Q_OBJECT
public:
    TfrmImportProgress(TPriceImport& import, int total, const QString& phase, QWidget* parent);
    void StartPhase(const QString& text, int total) override;
    void Advance() override;
    void ProcessEvents() override;
    // Called at every phase start and step, for tests that press Abort at a given moment.
    std::function<void(TfrmImportProgress&)> OnStep;

private:
    void btnAbortClick();
    TPriceImport& import_;
    QLabel* lblAmount_;
    QLabel* lblTotal_;
    QProgressBar* ProgressBar_;
};

class TfrmImportPrices : public QDialog {
    Q_OBJECT
public:
    // The selection is priced in its order; the items must outlive the dialog.
    TfrmImportPrices(TVexilon& core, const Platform& platform, TNewItemsList selection,
                     QWidget* parent = nullptr);
    void done(int result) override;

    // Set before Import is pressed to watch or abort the run (tests).
    std::function<void(TfrmImportProgress&)> OnProgressStep;
    // Limits of the request (tests shorten the time limit).
    void SetLimits(qint64 maxBytes, int timeoutMs) { import_.SetLimits(maxBytes, timeoutMs); }

private:
    void btnImportClick();
    void SelectRegions(const std::function<bool(int faction)>& pick);
    int CheckedKind() const;

    TVexilon& core_;
    Platform platform_;
    TNewItemsList selection_;
    TPriceImport import_;
    std::vector<QCheckBox*> regionBoxes_;
    std::vector<QRadioButton*> kinds_;
    QPushButton* btnImport_;
};
