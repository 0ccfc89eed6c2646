#pragma once
// The price import of today's game: a trade hub (station and region), the kind of price
// and the source, Import; its progress counts the items in ImportProgressDialog. The
// import runs in HubPriceImport, a job that also fetches the adjusted prices and the
// facilities' cost indices, and changes nothing unless every answer was read.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "catalogue/CatalogueItem.h"
#include "maintenance/HubPrices.h"
#include "platform/Platform.h"
#include "settings/MarketHub.h"
#include "ui/ImportProgressDialog.h"

class Vexilon;

namespace Ui {
class HubPricesDialog;
}

// Opened without a nested event loop (open(), modal to its owner): Cancel or closing
// aborts an import under way at once; finished() is Accepted after an import that
// changed prices, Rejected otherwise.
class HubPricesDialog : public QDialog {
    Q_OBJECT
public:
    HubPricesDialog(Vexilon& core, const Platform& platform, CatalogueItemList selection,
                    QWidget* parent = nullptr);
    ~HubPricesDialog() override;
    void done(int result) override;
    bool IsImporting() const { return import_.IsRunning(); }

    // Set before Import is pressed to watch the run (tests).
    std::function<void(ImportProgressDialog&)> OnProgressStep;
    // Applied to the job's web clients (tests shorten waits and limits).
    void SetTune(std::function<void(EsiClient&)> tune) { import_.Tune = std::move(tune); }

private slots:
    void importPrices();
    void ImportFinished();

private:
    // The hub as the controls show it; none (with the reason) when an ID is no ID.
    std::optional<MarketHub> ChosenHub(QString* error) const;
    void ShowHub(const MarketHub& hub);

    std::unique_ptr<Ui::HubPricesDialog> ui;
    Vexilon& core_;
    Platform platform_;
    CatalogueItemList selection_;
    HubPriceImport import_;
    QPointer<ImportProgressDialog> progress_;
    bool closing_ = false;
};
