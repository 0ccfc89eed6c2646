/*
 * Reads the answers of the game's web API and of the aggregates service into orders, hub prices,
 * adjusted prices and cost indices, and runs one import on top of EsiClient. Start queues every
 * request on one or two clients and records in pending_ what each (client, id) pair answers.
 * Answered parses each answer into the run's own state (prices_, adjusted_, systems_) and leaves
 * the work's items, adjusted prices and facilities alone. Once pending_ is empty, Apply commits
 * the clients' caches and only then writes prices, adjusted prices and indices and builds the
 * summary. A failed answer or parse goes through Fail, and every ending of a run goes through
 * Finish, which emits finished().
 */
#include "maintenance/HubPrices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "catalogue/WebService.h"
#include "maintenance/EsiClient.h"
#include "platform/Clock.h"
#include "settings/AdjustedPrices.h"
#include "settings/TodaySettings.h"

namespace {

// The aggregates service takes this many types in one request.
constexpr std::size_t kAggregatesBatch = 200;
// The share of one side's volume that HubPrice averages over for the 5 % kinds.
constexpr double kPercentile = 0.05;

// Rejects NaN, the infinities and negatives; 0 passes.
bool Sane(double value) {
    return std::isfinite(value) && value >= 0;
}

// A whole number field; none when absent or not a whole number.
std::optional<std::int64_t> WholeField(const QJsonObject& object, const char* name) {
    // A string, null or absent field is not a double and gives none. The 9e15 bound keeps the
    // value where a double still holds every whole number exactly, so the cast is exact: 60003760
    // passes, while 1.5 and "5" give none.
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number || std::abs(number) > 9e15)
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// Renders a JSON value for a message, cut to 30 characters. Strings are quoted and an absent value
// reads "nothing". Any other value is wrapped in an array, because QJsonDocument serialises only
// arrays and objects, and the brackets are then cut off: 3 becomes "[3]" and then "3", and null
// becomes "null".
QString Shown(const QJsonValue& value) {
    if (value.isString()) return QLatin1Char('"') + value.toString().left(30) + QLatin1Char('"');
    if (value.isUndefined()) return QStringLiteral("nothing");
    QJsonArray wrap{value};
    QString text = QString::fromUtf8(QJsonDocument(wrap).toJson(QJsonDocument::Compact));
    return text.mid(1, text.size() - 2).left(30);
}

// A number of the aggregates service: text ("3.324") or a number (the zeros of a type
// without orders).
std::optional<double> AggregateNumber(const QJsonValue& value) {
    // A number is taken only when Sane. A string is trimmed and parsed, so " 3.324 " gives 3.324,
    // while "abc" or "-1" give none. Booleans, null, arrays and objects give none.
    if (value.isDouble())
        return Sane(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
    if (!value.isString()) return std::nullopt;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !Sane(number)) return std::nullopt;
    return number;
}

// "Name (TypeID)", used in the list of items without orders.
QString ItemText(const CatalogueItem& item) {
    return QStringLiteral("%1 (%2)").arg(item.Name).arg(item.TypeID);
}

}  // namespace

// Appends to *orders without clearing it, so Answered can gather every page of one answer into one
// vector. On a fault, the orders appended before it stay in the vector, and the caller drops the
// whole vector.
std::optional<QString> ReadOrders(const QByteArray& page, std::int32_t typeId,
                                  const QString& typeName, std::vector<MarketOrder>* orders) {
    const QJsonDocument document = QJsonDocument::fromJson(page);
    if (!document.isArray())
        return QStringLiteral("The orders of %1 are not a list of orders.").arg(typeName);
    for (const QJsonValue& entry : document.array()) {
        const QJsonObject order = entry.toObject();
        const std::optional<std::int64_t> type = WholeField(order, "type_id");
        // A missing or non-whole type_id gives none, which never equals typeId, so it is refused
        // like an order of another type. An entry that is not an object reads as an empty object
        // and is refused the same way.
        if (type != typeId)
            return QStringLiteral("The orders of %1 (%2) hold an order of another type (%3).")
                .arg(typeName)
                .arg(typeId)
                .arg(Shown(order.value(QStringLiteral("type_id"))));
        const QJsonValue price = order.value(QStringLiteral("price"));
        const QJsonValue volume = order.value(QStringLiteral("volume_remain"));
        if (!price.isDouble() || !Sane(price.toDouble()))
            return QStringLiteral(
                       "An order of %1 has a price that is not a number of 0 or "
                       "more: %2.")
                .arg(typeName, Shown(price));
        if (!volume.isDouble() || !Sane(volume.toDouble()))
            return QStringLiteral(
                       "An order of %1 has a volume that is not a number of 0 or "
                       "more: %2.")
                .arg(typeName, Shown(volume));
        // An order without a whole location_id gets 0, and toBool makes a missing is_buy_order a
        // sell order.
        MarketOrder read;
        read.LocationID = WholeField(order, "location_id").value_or(0);
        read.IsBuy = order.value(QStringLiteral("is_buy_order")).toBool();
        read.Price = price.toDouble();
        read.Volume = volume.toDouble();
        orders->push_back(read);
    }
    return std::nullopt;
}

// Keeps only the orders at stationId on the kind's side and sorts them best first. The Sell and
// Buy kinds take the best price. The 5 % kinds average over the first 5 % of the side's volume.
// Example: sells of 3 at 10 and 97 at 12 give a total of 100, so 5 is wanted: 3 are taken at 10
// and 2 at 12, and (30 + 24) / 5 = 10.8.
std::optional<double> HubPrice(const std::vector<MarketOrder>& orders, std::int64_t stationId,
                               HubPriceKind kind) {
    const bool buy = kind == HubPriceKind::Buy || kind == HubPriceKind::Buy5;
    std::vector<MarketOrder> side;
    for (const MarketOrder& order : orders)
        if (order.LocationID == stationId && order.IsBuy == buy) side.push_back(order);
    if (side.empty()) return std::nullopt;
    // Best first: the cheapest sell, the dearest buy.
    std::sort(side.begin(), side.end(), [buy](const MarketOrder& a, const MarketOrder& b) {
        return buy ? a.Price > b.Price : a.Price < b.Price;
    });
    if (kind == HubPriceKind::Sell || kind == HubPriceKind::Buy) return side.front().Price;
    double total = 0;
    for (const MarketOrder& order : side) total += order.Volume;
    // When every order's volume is 0 there is nothing to weight by, and the best price is
    // returned.
    if (total <= 0) return side.front().Price;
    const double wanted = total * kPercentile;
    double counted = 0, sum = 0;
    for (const MarketOrder& order : side) {
        // take is the whole order or the rest still wanted, whichever is less, so the last order
        // counted is counted in part. The loop stops at the first take of 0 or less.
        const double take = std::min(order.Volume, wanted - counted);
        if (take <= 0) break;
        sum += take * order.Price;
        counted += take;
    }
    return sum / counted;
}

// Clears *prices and fills it with exactly one entry per typeId, in the order of typeIds. A type
// missing from the answer, or whose side is not an object, reads as an empty side and gets none.
bool ReadAggregates(const QByteArray& body, const std::vector<std::int32_t>& typeIds,
                    HubPriceKind kind, std::vector<std::optional<double>>* prices, QString* error) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        *error = QStringLiteral("The aggregates answer is not an object by type ID.");
        return false;
    }
    const bool buy = kind == HubPriceKind::Buy || kind == HubPriceKind::Buy5;
    // Sell reads "min" of the sell side and Buy reads "max" of the buy side. Every other kind
    // reads "percentile" of its side.
    const QString field = kind == HubPriceKind::Sell  ? QStringLiteral("min")
                          : kind == HubPriceKind::Buy ? QStringLiteral("max")
                                                      : QStringLiteral("percentile");
    const QJsonObject all = document.object();
    prices->clear();
    for (std::int32_t typeId : typeIds) {
        const QJsonObject side = all.value(QString::number(typeId))
                                     .toObject()
                                     .value(buy ? QStringLiteral("buy") : QStringLiteral("sell"))
                                     .toObject();
        const std::optional<double> count =
            AggregateNumber(side.value(QStringLiteral("orderCount")));
        // Only a readable orderCount of 0 skips a type. An absent or unreadable orderCount still
        // requires the field to be read.
        if (side.isEmpty() || (count && *count == 0)) {
            prices->push_back(std::nullopt);
            continue;
        }
        const QJsonValue value = side.value(field);
        const std::optional<double> price = AggregateNumber(value);
        if (!price) {
            *error = QStringLiteral(
                         "The aggregates of type %1 hold a %2 that is not a number of 0 "
                         "or more: %3.")
                         .arg(typeId)
                         .arg(field, Shown(value));
            return false;
        }
        // A price of 0 counts as no price.
        prices->push_back(*price > 0 ? std::optional(*price) : std::nullopt);
    }
    return true;
}

// Appends to *prices. Every entry needs a whole type_id from 1 to the largest int32, even one that
// carries no adjusted_price and is then skipped. On a failure, the entries appended before it
// remain.
bool ReadAdjustedPrices(const QByteArray& body,
                        std::vector<std::pair<std::int32_t, double>>* prices, QString* error) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray()) {
        *error = QStringLiteral("The market prices are not a list of prices.");
        return false;
    }
    for (const QJsonValue& entry : document.array()) {
        const QJsonObject object = entry.toObject();
        const std::optional<std::int64_t> type = WholeField(object, "type_id");
        if (!type || *type <= 0 || *type > std::numeric_limits<std::int32_t>::max()) {
            *error = QStringLiteral("A market price names no type: %1.")
                         .arg(Shown(object.value(QStringLiteral("type_id"))));
            return false;
        }
        const QJsonValue price = object.value(QStringLiteral("adjusted_price"));
        if (price.isUndefined()) continue;
        if (!price.isDouble() || !Sane(price.toDouble())) {
            *error = QStringLiteral(
                         "The adjusted price of type %1 is not a number of 0 or more: "
                         "%2.")
                         .arg(*type)
                         .arg(Shown(price));
            return false;
        }
        prices->emplace_back(static_cast<std::int32_t>(*type), price.toDouble());
    }
    return true;
}

// Each system needs a whole solar_system_id. Without cost_indices, the system is kept with all
// three indices none.
bool ReadCostIndices(const QByteArray& body, std::vector<SystemCostIndices>* systems,
                     QString* error) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray()) {
        *error = QStringLiteral("The industry systems are not a list of systems.");
        return false;
    }
    for (const QJsonValue& entry : document.array()) {
        const QJsonObject object = entry.toObject();
        const std::optional<std::int64_t> id = WholeField(object, "solar_system_id");
        if (!id) {
            *error = QStringLiteral("An industry system names no solar system: %1.")
                         .arg(Shown(object.value(QStringLiteral("solar_system_id"))));
            return false;
        }
        SystemCostIndices system;
        system.SolarSystemID = static_cast<std::int32_t>(*id);
        for (const QJsonValue& indexEntry :
             object.value(QStringLiteral("cost_indices")).toArray()) {
            const QJsonObject index = indexEntry.toObject();
            const QString activity = index.value(QStringLiteral("activity")).toString();
            const QJsonValue value = index.value(QStringLiteral("cost_index"));
            // Every index entry must hold a sane number, even one of an activity that is not kept.
            if (!value.isDouble() || !Sane(value.toDouble())) {
                *error = QStringLiteral(
                             "The %1 cost index of solar system %2 is not a number of "
                             "0 or more: %3.")
                             .arg(activity)
                             .arg(*id)
                             .arg(Shown(value));
                return false;
            }
            // An activity other than these three is checked but not kept, and a repeated activity
            // keeps its last value.
            if (activity == QLatin1String("manufacturing"))
                system.Manufacturing = value.toDouble();
            else if (activity == QLatin1String("invention"))
                system.Invention = value.toDouble();
            else if (activity == QLatin1String("copying"))
                system.Copying = value.toDouble();
        }
        systems->push_back(system);
    }
    return true;
}

HubPriceImport::HubPriceImport(const Platform& platform, QString root, QObject* parent)
    : QObject(parent), platform_(platform), root_(std::move(root)) {}

HubPriceImport::~HubPriceImport() = default;

// Each kind has one slot. A client already in it is aborted, so it emits no more answers. It is
// released to deleteLater rather than deleted, which defers its destruction to the event loop, so
// a client whose signal is being handled further up the stack is not destroyed under that handler.
EsiClient* HubPriceImport::NewClient(bool aggregates) {
    std::unique_ptr<EsiClient>& slot = aggregates ? aggregates_ : esi_;
    if (slot) {
        slot->Abort();
        slot.release()->deleteLater();
    }
    // The aggregates client reads the Aggregates service's base address and keeps its cache under
    // res/Aggregates; the other client uses the default service and folder.
    slot = aggregates ? std::make_unique<EsiClient>(platform_, root_, WebServices::Aggregates,
                                                    QStringLiteral("Aggregates"))
                      : std::make_unique<EsiClient>(platform_, root_);
    if (Tune) Tune(*slot);
    // Each client numbers its own requests, so IDs of the two can repeat. This index becomes the
    // first half of the pending_ key and keeps them apart.
    const int index = aggregates ? 1 : 0;
    connect(slot.get(), &EsiClient::answered, this,
            [this, index](int id, const EsiAnswer& answer) { Answered(index, id, answer); });
    connect(slot.get(), &EsiClient::waiting, this, &HubPriceImport::waiting);
    return slot.get();
}

void HubPriceImport::Start(const Work& work) {
    // A Start during a run is ignored. Otherwise all run state is reset below.
    if (running_) return;
    work_ = work;
    running_ = true;
    finished_ = false;
    done_ = 0;
    result_ = HubImportResult();
    pending_.clear();
    prices_.assign(work_.Items.size(), std::nullopt);
    adjusted_.clear();
    adjustedRead_ = false;
    systems_.clear();
    systemsRead_ = false;

    // A leftover aggregates client from an earlier run is dropped, so Apply's aggregates_ checks
    // and Sent count see this run only. The ESI client is always made anew, so esi_ is set
    // whenever Apply runs.
    if (aggregates_) {
        aggregates_->Abort();
        aggregates_.release()->deleteLater();
    }
    EsiClient* esi = NewClient(false);
    const MarketHub& hub = work_.Hub;
    // With ESI, each item gets one all-pages request of its region's orders. Otherwise items go in
    // batches of kAggregatesBatch: 450 items give batches at 0 (200), 200 (200) and 400 (50).
    if (hub.Source == PriceSource::Esi) {
        for (std::size_t i = 0; i < work_.Items.size(); ++i) {
            const int id = esi->Get(QStringLiteral("/markets/%1/orders?order_type=all&type_id=%2")
                                        .arg(hub.RegionID)
                                        .arg(work_.Items[i]->TypeID),
                                    true);
            pending_[{0, id}] = {Pending::Orders, i, 1};
        }
    } else if (!work_.Items.empty()) {
        EsiClient* aggregates = NewClient(true);
        for (std::size_t first = 0; first < work_.Items.size(); first += kAggregatesBatch) {
            const std::size_t count = std::min(kAggregatesBatch, work_.Items.size() - first);
            QStringList types;
            for (std::size_t i = first; i < first + count; ++i)
                types << QString::number(work_.Items[i]->TypeID);
            const int id = aggregates->Get(QStringLiteral("/aggregates/?station=%1&types=%2")
                                               .arg(hub.StationID)
                                               .arg(types.join(QLatin1Char(','))));
            pending_[{1, id}] = {Pending::Aggregates, first, count};
        }
    }
    if (work_.Adjusted)
        pending_[{0, esi->Get(QStringLiteral("/markets/prices"))}] = {Pending::Adjusted};
    // The industry systems are asked only when at least one facility names a solar system.
    bool systemChosen = false;
    if (work_.Facilities)
        for (const Facility& facility : work_.Facilities->Facilities)
            systemChosen = systemChosen || facility.SolarSystemID != 0;
    if (systemChosen)
        pending_[{0, esi->Get(QStringLiteral("/industry/systems"))}] = {Pending::Systems};
    // This progress(0, total) is emitted within Start.
    emit progress(0, static_cast<int>(work_.Items.size()));
    // The queued Apply checks running_, so a run aborted before the event loop reaches it does not
    // apply.
    if (pending_.empty()) {
        // Nothing to ask: the run ends from the event loop, as every run does.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (running_) Apply();
            },
            Qt::QueuedConnection);
    }
}

void HubPriceImport::Answered(int client, int id, const EsiAnswer& answer) {
    // Answers after the run has ended, and answers to keys not in pending_, are ignored. The entry
    // is erased before handling so that it counts as answered even when handling fails.
    if (!running_) return;
    const auto it = pending_.find({client, id});
    if (it == pending_.end()) return;
    const Pending pending = it->second;
    pending_.erase(it);
    if (!answer.ok) return Fail(answer.error);
    QString error;
    switch (pending.kind) {
        case Pending::Orders: {
            const CatalogueItem& item = *work_.Items[pending.first];
            std::vector<MarketOrder> orders;
            // All pages of one item's answer go into one vector, and one bad page fails the whole
            // run.
            for (const QByteArray& page : answer.pages)
                if (const std::optional<QString> fault =
                        ReadOrders(page, item.TypeID, item.Name, &orders))
                    return Fail(*fault);
            prices_[pending.first] = HubPrice(orders, work_.Hub.StationID, work_.Hub.Kind);
            break;
        }
        case Pending::Aggregates: {
            std::vector<std::int32_t> types;
            for (std::size_t i = pending.first; i < pending.first + pending.count; ++i)
                types.push_back(work_.Items[i]->TypeID);
            std::vector<std::optional<double>> prices;
            // Aggregates, adjusted prices and systems are asked without allPages, so their answer
            // is read from the first page.
            if (!ReadAggregates(answer.pages.front(), types, work_.Hub.Kind, &prices, &error))
                return Fail(error);
            // The batch's prices fill the slots from pending.first on, one per item of the batch.
            std::copy(prices.begin(), prices.end(), prices_.begin() + pending.first);
            break;
        }
        case Pending::Adjusted:
            if (!ReadAdjustedPrices(answer.pages.front(), &adjusted_, &error)) return Fail(error);
            adjustedRead_ = true;
            break;
        case Pending::Systems:
            if (!ReadCostIndices(answer.pages.front(), &systems_, &error)) return Fail(error);
            systemsRead_ = true;
            break;
    }
    // Only item requests count toward progress: 1 for an item's orders and the batch size for
    // aggregates.
    if (pending.kind == Pending::Orders || pending.kind == Pending::Aggregates) {
        done_ += static_cast<int>(pending.count);
        emit progress(done_, static_cast<int>(work_.Items.size()));
        // A slot connected to progress may call Abort, which ends the run, and Apply must not
        // follow.
        if (!running_) return;  // aborted from the progress signal
    }
    if (pending_.empty()) Apply();
}

void HubPriceImport::Apply() {
    QString error;
    // The caches are committed first, and a write failure fails the run before any item, adjusted
    // price or index is changed.
    if (!esi_->CommitCache(&error) || (aggregates_ && !aggregates_->CommitCache(&error)))
        return Fail(error);
    // True only when neither client sent a single request.
    result_.FromCacheOnly = esi_->Sent() + (aggregates_ ? aggregates_->Sent() : 0) == 0;
    // An item without a price keeps its Price and is listed in WithoutOrders.
    for (std::size_t i = 0; i < work_.Items.size(); ++i) {
        if (prices_[i]) {
            work_.Items[i]->Price = *prices_[i];
            ++result_.Priced;
        } else {
            result_.WithoutOrders.push_back(work_.Items[i]);
        }
    }
    // The adjusted prices are replaced as a whole. Fetched comes from the platform clock when one
    // is set, and otherwise from the system's UTC time. AdjustedCount stays -1 unless this block
    // runs, and that leaves the summary's adjusted sentence out.
    if (work_.Adjusted) {
        work_.Adjusted->Clear();
        for (const auto& [typeId, price] : adjusted_) work_.Adjusted->SetPrice(typeId, price);
        work_.Adjusted->Fetched =
            platform_.clock ? platform_.clock->nowUtc() : QDateTime::currentDateTimeUtc();
        result_.AdjustedCount = static_cast<int>(work_.Adjusted->Count());
    }
    // For each of the three activities, a facility with no solar system is skipped. A found index
    // is set and listed in IndexSet. A system absent from the answer, or one lacking that
    // activity's index, is listed in SystemMissing, and its index stays as it was.
    if (work_.Facilities && systemsRead_) {
        for (ActivityCode activity : {acManufacturing, acInvention, acCopying}) {
            Facility& facility = work_.Facilities->FacilityOf(activity);
            if (facility.SolarSystemID == 0) continue;
            const auto system =
                std::find_if(systems_.begin(), systems_.end(), [&](const SystemCostIndices& s) {
                    return s.SolarSystemID == facility.SolarSystemID;
                });
            const std::optional<double> index = system == systems_.end() ? std::nullopt
                                                : activity == acManufacturing
                                                    ? system->Manufacturing
                                                : activity == acInvention ? system->Invention
                                                                          : system->Copying;
            if (index) {
                facility.CostIndex = *index;
                result_.IndexSet.push_back(activity);
            } else {
                result_.SystemMissing.push_back(activity);
            }
        }
    }

    QStringList parts;
    if (!work_.Items.empty()) {
        parts << QStringLiteral("Imported %1 of %2 prices (%3, station %4 in region %5, from %6).")
                     .arg(result_.Priced)
                     .arg(work_.Items.size())
                     .arg(HubPriceKindKeyword(work_.Hub.Kind))
                     .arg(work_.Hub.StationID)
                     .arg(work_.Hub.RegionID)
                     .arg(work_.Hub.Source == PriceSource::Esi ? QStringLiteral("the game's market")
                                                               : QStringLiteral("the aggregates"));
        if (!result_.WithoutOrders.empty()) {
            QStringList names;
            // At most ten names are listed: with 13 items without orders, ten names are followed
            // by "3 more".
            for (std::size_t i = 0; i < result_.WithoutOrders.size() && i < 10; ++i)
                names << ItemText(*result_.WithoutOrders[i]);
            if (result_.WithoutOrders.size() > 10)
                names << QStringLiteral("%1 more").arg(result_.WithoutOrders.size() - 10);
            parts << QStringLiteral("Without orders there, these keep their price: %1.")
                         .arg(names.join(QStringLiteral(", ")));
        }
    }
    if (result_.AdjustedCount >= 0)
        parts << QStringLiteral("Adjusted prices of %1 types.").arg(result_.AdjustedCount);
    for (ActivityCode activity : result_.IndexSet)
        parts << QStringLiteral("The %1 cost index is now %2.")
                     .arg(FacilityActivityKeyword(activity))
                     .arg(work_.Facilities->FacilityOf(activity).CostIndex);
    for (ActivityCode activity : result_.SystemMissing)
        parts << QStringLiteral(
                     "The %1 facility's solar system %2 has no %1 cost index in the "
                     "answer; its index stays %3.")
                     .arg(FacilityActivityKeyword(activity))
                     .arg(work_.Facilities->FacilityOf(activity).SolarSystemID)
                     .arg(work_.Facilities->FacilityOf(activity).CostIndex);
    // The cache note is added only when there is something else to say.
    if (result_.FromCacheOnly && !parts.isEmpty())
        parts << QStringLiteral("(All answers came from the cache; nothing was asked.)");
    result_.Summary = parts.join(QLatin1Char(' '));
    Finish();
}

// Ignored once the run has ended. Both clients are aborted so no further answered() arrives, and
// the state read so far is left for the next Start to reset.
void HubPriceImport::Fail(const QString& error) {
    if (!running_) return;
    if (esi_) esi_->Abort();
    if (aggregates_) aggregates_->Abort();
    result_.Failed = true;
    result_.Error = error + QStringLiteral(" No price was changed.");
    Finish();
}

// Like Fail, but it marks the result as Aborted, and finished() is emitted before Abort returns.
void HubPriceImport::Abort() {
    if (!running_) return;
    if (esi_) esi_->Abort();
    if (aggregates_) aggregates_->Abort();
    result_.Aborted = true;
    result_.Error = QStringLiteral("The import was cancelled; no price was changed.");
    Finish();
}

void HubPriceImport::Finish() {
    // running_ is cleared before finished() is emitted, so a slot handling finished() can Start a
    // new run.
    running_ = false;
    finished_ = true;
    emit finished();
}
