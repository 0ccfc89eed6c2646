#pragma once
// The item information window: an item's attributes, what copying, inventing and
// building it require for a number of runs (and an ME for building), and what inventing
// and building it yield. It changes nothing in the catalogue.

#include <QDialog>
#include <QList>
#include <cstdint>
#include <memory>

#include "core/ItemInfo.h"
#include "platform/Platform.h"

class QGroupBox;
class QLabel;
class QToolButton;
class Vexilon;

namespace Ui {
class ShowInfoDialog;
}

class ShowInfoDialog : public QDialog {
    Q_OBJECT

public:
    // The page shown first; any other value shows the attributes.
    static constexpr int pgManufacture = 0;
    static constexpr int pgCopy = 1;
    static constexpr int pgInvention = 2;
    static constexpr int pgAttributes = 3;

    // The item is not owned and must outlive the window. Runs are kept within 1..32767.
    ShowInfoDialog(Vexilon& core, const Platform& platform, const CatalogueItem* item,
                   int page = pgAttributes, int me = 0, std::int64_t runs = 1,
                   QWidget* parent = nullptr);
    ~ShowInfoDialog() override;

    std::int64_t Runs() const { return info_.Runs(); }
    int ME() const { return info_.ME(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lines of one requirement group: the first holds the placeholder, one line for each
    // further entry below it, 16 pixels apart; the group grows with them.
    QList<QLabel*> BuildRequirementLines(QGroupBox* group, const QString& placeholder, int count,
                                         const QString& namePrefix);
    void ShowRequirementLines(QGroupBox* group, const QList<QLabel*>& lines, ActivityCode activity,
                              bool nonEmpty);
    void ShowAllRequirements();
    void BuildAttributes();
    void BuildYieldLines();
    void FitWidths();
    void FitPages();
    void ColorLabel(QLabel* label, int itemType);
    void SetRuns(std::int64_t runs);

    void applyRuns();
    void askBuildME();
    void StepRuns(int step);

    std::unique_ptr<Ui::ShowInfoDialog> ui_;
    Vexilon& core_;
    Platform platform_;
    ItemInfo info_;
    bool copyNonEmpty_ = false;
    bool inventionNonEmpty_ = false;
    bool buildNonEmpty_ = false;
    bool updating_ = true;
    QList<QLabel*> copyLines_;
    QList<QLabel*> inventionLines_;
    QList<QLabel*> buildLines_;
    QList<QLabel*> yieldLines_;
    QToolButton* btnRunsUp_ = nullptr;
    QToolButton* btnRunsDown_ = nullptr;
};
