#pragma once
// Market prices from the market-statistics service: the price kinds, the stored region
// selection, the one-day cache in res/EVE-Central/AllItems.xml and the import run that
// prices a selection of items from the cache and, for what the cache lacks, from one
// request. The dialog and `vexilon-cli prices` both run it.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/DataFiles.h"
#include "catalogue/Items.h"
#include "platform/Platform.h"

class HttpCall;
class TRegions;

namespace DataFiles {
// The market answers of the last day, one element per type ID.
inline constexpr TDataFile PriceCache{TDataFolder::Res, "EVE-Central/AllItems.xml"};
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

// The stages of one run, for a progress window. StartPhase starts a phase of `total`
// steps; Advance is one step done. Each is followed by a chance to handle window events.
class TPriceImportObserver {
public:
    virtual ~TPriceImportObserver() = default;
    virtual void StartPhase(const QString& text, int total) = 0;
    virtual void Advance() = 0;
    // Lets pending events run (repaint, the Abort button).
    virtual void ProcessEvents() {}
};

struct SRegionBox {
    std::int32_t RegionID = 0;
    bool Checked = false;
};

struct SPriceImportResult {
    int FromCache = 0;
    int Retrieved = 0;
    bool Aborted = false;
    // The request failed or an answer or the cache could not be read; its message has
    // been shown.
    bool Failed = false;
    // "Loaded 2 prices from cache and ..."; empty when aborted.
    QString Summary;
};

// "Loaded <n> price(s) from cache and successfully retrieved <r> price(s) from EVE-Central."
QString PriceImportSummary(int fromCache, int retrieved);

class TPriceImport {
public:
    // root: the program folder holding res/. Messages, HTTP and the clock come from the
    // platform.
    TPriceImport(const Platform& platform, QString root);
    TPriceImport(const TPriceImport&) = delete;
    TPriceImport& operator=(const TPriceImport&) = delete;

    // Prices the items in their order with the given kind. One step per region box; the
    // checked ones limit the request. Error boxes go to the platform's messages; the
    // summary is the caller's to show.
    SPriceImportResult Run(const TNewItemsList& items, int kind,
                           const std::vector<SRegionBox>& regions,
                           TPriceImportObserver* observer = nullptr);
    // Ends a run at its next step; a request under way is aborted at once.
    void Abort();
    bool Aborted() const { return aborted_; }

    // The answer's size limit and the request's time limit (64 MiB and 120 s unless set).
    void SetLimits(qint64 maxBytes, int timeoutMs) {
        maxBytes_ = maxBytes;
        timeoutMs_ = timeoutMs;
    }

    // The service's URL of this folder (environment, user/Services.ini, default).
    QUrl Endpoint() const;

private:
    bool Stop(TPriceImportObserver* observer);

    Platform platform_;
    QString root_;
    bool aborted_ = false;
    HttpCall* call_ = nullptr;
    qint64 maxBytes_ = 64 * 1024 * 1024;
    int timeoutMs_ = 120 * 1000;
};
