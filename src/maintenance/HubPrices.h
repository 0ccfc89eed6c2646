#pragma once
// Today's price import: the prices of a trade hub from the game's web API (every order
// of the hub's region for each item, the orders at the hub's station kept) or from the
// community aggregates, together with the adjusted prices job costs are made of and the
// cost index of each facility's solar system. One job reads everything first and changes
// nothing until every answer has been read: a failed or cancelled import changes no
// price, no adjusted price, no index and no cache file.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/CatalogueItem.h"
#include "platform/Platform.h"
#include "settings/MarketHub.h"

class AdjustedPrices;
class EsiClient;
class TodaySettings;
struct EsiAnswer;

struct MarketOrder {
    std::int64_t LocationID = 0;
    bool IsBuy = false;
    double Price = 0.0;
    double Volume = 0.0;  // volume_remain
};

// The orders of one type in the pages of a region's orders answer; an order of another
// type, or a price or volume that is no finite number of 0 or more, refuses the answer
// with a message (a fault of the server, not of one order). `typeName` names the item.
std::optional<QString> ReadOrders(const QByteArray& page, std::int32_t typeId,
                                  const QString& typeName, std::vector<MarketOrder>* orders);

// The hub's price of the kind from the orders at `stationId`; none without an order of
// that side there. The 5 % kinds: the volume-weighted mean price of the best orders that
// make up 5 % of that side's volume (the last one counted in part).
std::optional<double> HubPrice(const std::vector<MarketOrder>& orders, std::int64_t stationId,
                               HubPriceKind kind);

// The prices of one aggregates answer by type ID: none for a type without orders of the
// kind's side (or absent); false with a message when the answer cannot be read.
bool ReadAggregates(const QByteArray& body, const std::vector<std::int32_t>& typeIds,
                    HubPriceKind kind, std::vector<std::optional<double>>* prices, QString* error);

// The adjusted prices of the market prices answer (a type without one is left out).
bool ReadAdjustedPrices(const QByteArray& body,
                        std::vector<std::pair<std::int32_t, double>>* prices, QString* error);

// The cost index of each activity of a solar system in the industry systems answer.
struct SystemCostIndices {
    std::int32_t SolarSystemID = 0;
    std::optional<double> Manufacturing, Invention, Copying;
};
bool ReadCostIndices(const QByteArray& body, std::vector<SystemCostIndices>* systems,
                     QString* error);

struct HubImportResult {
    bool Aborted = false;
    bool Failed = false;
    QString Error;
    int Priced = 0;
    CatalogueItemList WithoutOrders;  // priced nothing: no order of the kind at the hub
    int AdjustedCount = -1;           // -1 when not fetched
    // Facilities whose index was set, and those whose system the answer did not list.
    std::vector<ActivityCode> IndexSet, SystemMissing;
    bool FromCacheOnly = false;  // nothing was sent
    QString Summary;             // a sentence or two for the window and the command
};

class HubPriceImport : public QObject {
    Q_OBJECT
public:
    HubPriceImport(const Platform& platform, QString root, QObject* parent = nullptr);
    ~HubPriceImport() override;

    struct Work {
        CatalogueItemList Items;  // priced in their order; they must outlive the run
        MarketHub Hub;
        AdjustedPrices* Adjusted = nullptr;   // fetched into when set
        TodaySettings* Facilities = nullptr;  // indices of their systems set when set
    };
    // Starts the run; finished() follows once, never within Start.
    void Start(const Work& work);
    // Ends the run at once: nothing changes; finished() follows before Abort returns.
    void Abort();
    bool IsRunning() const { return running_; }
    bool IsFinished() const { return finished_; }
    const HubImportResult& Result() const { return result_; }

    // Applied to each client before the run (tests shorten waits and limits).
    std::function<void(EsiClient&)> Tune;

signals:
    // `done` of `total` items have their answer.
    void progress(int done, int total);
    void waiting(int seconds);
    void finished();

private:
    void Answered(int client, int id, const EsiAnswer& answer);
    void Apply();
    void Fail(const QString& error);
    void Finish();
    EsiClient* NewClient(bool aggregates);

    Platform platform_;
    QString root_;
    Work work_;
    std::unique_ptr<EsiClient> esi_, aggregates_;
    bool running_ = false;
    bool finished_ = false;
    int done_ = 0;
    // What each request answers: an item's orders, a batch of aggregates, the adjusted
    // prices or the industry systems.
    struct Pending {
        enum Kind { Orders, Aggregates, Adjusted, Systems } kind;
        std::size_t first = 0, count = 1;  // items
    };
    std::map<std::pair<int, int>, Pending> pending_;  // (client, id)
    std::vector<std::optional<double>> prices_;
    std::vector<std::pair<std::int32_t, double>> adjusted_;
    bool adjustedRead_ = false;
    std::vector<SystemCostIndices> systems_;
    bool systemsRead_ = false;
    int sent_ = 0;
    HubImportResult result_;
};
