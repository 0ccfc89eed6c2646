#pragma once
// Market prices from the market-statistics service: the price kinds, the stored region
// selection, the one-day cache in res/EVE-Central/AllItems.xml and the import run that
// prices a selection of items from the cache and, for what the cache lacks, from one
// request. The dialog and `vexilon-cli prices` both run it.

#include <QDateTime>
#include <QDomDocument>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/CatalogueItem.h"
#include "catalogue/DataFiles.h"
#include "platform/Platform.h"

class HttpCall;

namespace DataFiles {
// The market answers of the last day, one element per type ID.
inline constexpr DataFile PriceCache{DataFolder::Res, "EVE-Central/AllItems.xml"};
}  // namespace DataFiles

inline constexpr int kPriceKindCount = 12;
// "Median (buy)", shown with a doubled ampersand for "buy && sell" as the toolkit wants.
QString PriceKindCaption(int kind);
// "buy/median": the element below one type's answer element that holds the price.
QString PriceKindPath(int kind);

// The region boxes are stored as three sums of powers of two: boxes 0-29, 30-59, 60 on.
std::array<double, 3> PriceRegionsFromChecks(const std::vector<bool>& checked);
std::vector<bool> ChecksFromPriceRegions(const std::array<double, 3>& stored, int boxCount);

// "Vexilon v0.43 - Tool ..." with the version's decimal separator of the locale.
QString MarketUserAgent();

// A price text of the service ("1234.56", always a point) as a number; none when empty
// or not a number.
std::optional<double> ReadMarketNumber(const QString& text);

// When an answer was received, as the cache writes it: ISO 8601 with the UTC offset.
QString RetrievedAtText(const QDateTime& local);
// Reads that form, and the locale's date-and-time text that older caches hold.
std::optional<QDateTime> ReadRetrievedAt(const QString& text);

struct RegionBox {
    std::int32_t RegionID = 0;
    bool Checked = false;
};

struct PriceImportResult {
    int FromCache = 0;
    int Retrieved = 0;
    // Ended by Abort: no price and no file was changed.
    bool Aborted = false;
    // The request failed, or an answer or the cache could not be read or written; Error
    // says why. The prices the cache held are still taken, none from the answer.
    bool Failed = false;
    QString Error;
    // "Loaded 2 prices from cache and ..." when the run succeeded, else empty.
    QString Summary;
};

// "Loaded <n> price(s) from cache and successfully retrieved <r> price(s) from EVE-Central."
QString PriceImportSummary(int fromCache, int retrieved);

// One import run as a job: Start prices the selection from the cache and sends one request
// for what the cache lacks; the answer is taken when it arrives, so a window stays
// responsive meanwhile. phaseStarted and advanced report the progress in the phases of the
// progress window; finished() ends every run exactly once. The prices go into the items
// only when the run ends without Abort, all at once.
class PriceImport : public QObject {
    Q_OBJECT
public:
    // root: the program folder holding res/. HTTP and the clock come from the platform.
    PriceImport(const Platform& platform, QString root, QObject* parent = nullptr);
    // Destroying a running job aborts it (without finished()).
    ~PriceImport() override;

    // Prices the items in their order with the given kind; the items must outlive the run.
    // One step per region box; the checked ones limit the request. finished() comes
    // already within Start when no request is needed or the cache cannot be read.
    void Start(const CatalogueItemList& items, int kind, const std::vector<RegionBox>& regions);
    // Ends the run at once: the request under way is aborted, and no price and no file
    // changes. finished() follows before Abort returns (at the next step when called from
    // a progress signal within Start).
    void Abort();
    bool IsRunning() const { return running_; }
    bool IsFinished() const { return finished_; }
    const PriceImportResult& Result() const { return result_; }

    // The answer's size limit and the request's time limit (64 MiB and 120 s unless set).
    void SetLimits(qint64 maxBytes, int timeoutMs) {
        maxBytes_ = maxBytes;
        timeoutMs_ = timeoutMs;
    }

    // The service's URL of this folder (environment, user/Services.ini, default).
    QUrl Endpoint() const;

signals:
    // A phase of `total` steps begins ("selected items checked", ...).
    void phaseStarted(const QString& text, int total);
    // One step of the current phase is done.
    void advanced();
    void finished();

private:
    struct PendingPrice {
        CatalogueItem* item;
        double price;
    };
    // Each reports the progress and says whether the run was aborted meanwhile (it has
    // then finished).
    bool Phase(const QString& text, int total);
    bool Step();
    bool Stopped();
    bool ReadCache();
    void Answered();
    void TakeAnswer(const QByteArray& body);
    void Succeed();
    void Fail(const QString& error);
    void Finish();

    Platform platform_;
    QString root_;
    qint64 maxBytes_ = 64 * 1024 * 1024;
    int timeoutMs_ = 120 * 1000;

    // The run under way.
    bool running_ = false;
    bool finished_ = false;
    bool aborted_ = false;
    CatalogueItemList items_;
    QString path_;  // the price kind's element below an answer
    QString cachePath_;
    QDomDocument cache_;
    std::vector<PendingPrice> cached_;     // prices the cache gave
    std::vector<PendingPrice> retrieved_;  // prices the answer gave
    std::unique_ptr<HttpCall> call_;
    PriceImportResult result_;
};
