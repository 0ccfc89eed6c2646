/*
 * Prices a selection of catalogue items from a one-day XML cache and, for the items the cache
 * lacks, from one HTTP request to the market-statistics service. Start creates or reads the cache,
 * sorts the items into fresh cached prices and type IDs to request, adds the checked regions as
 * limits and sends the request. Answered and TakeAnswer then merge the answer into the cache
 * document, stamp each entry and write the file. Phase and Step emit progress and return true once
 * an abort has ended the run, and their callers return at once. Found prices wait in cached_ and
 * retrieved_ until Finish, which Succeed, Fail and an abort all reach.
 */
#include "maintenance/PriceImport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <cmath>
#include <utility>

#include "catalogue/PlainNumber.h"
#include "catalogue/RecordFile.h"
#include "catalogue/Vocabulary.h"
#include "catalogue/WebService.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Messages.h"

namespace {

// One entry per price kind: the caption for the list and the element path below a type's answer
// element.
struct PriceKind {
    const char* caption;
    const char* path;
};
// The kind index selects the entry, so the order matters; Start falls back to index 7,
// "buy/median", for a kind out of range.
const PriceKind kPriceKinds[kPriceKindCount] = {
    {"Minimum (sell)", "sell/min"},       {"Average (sell)", "sell/avg"},
    {"Maximum (sell)", "sell/max"},       {"Median (sell)", "sell/median"},
    {"Minimum (buy)", "buy/min"},         {"Average (buy)", "buy/avg"},
    {"Maximum (buy)", "buy/max"},         {"Median (buy)", "buy/median"},
    {"Minimum (buy && sell)", "all/min"}, {"Average (buy && sell)", "all/avg"},
    {"Maximum (buy && sell)", "all/max"}, {"Median (buy && sell)", "all/median"},
};

// Each stored value sums one power of two per box, 30 boxes to a value; the third value takes
// every box from 60 on.
constexpr int kBoxesPerValue = 30;
// Cache entries younger than this count as fresh.
constexpr qint64 kOneDayMs = 24LL * 60 * 60 * 1000;

const QString kRetrievedAt = QStringLiteral("retrievedat");

// The element's first child of each name along the path, null when one is missing.
QDomElement Descend(QDomElement element, const QString& path) {
    for (const QString& name : path.split(QLatin1Char('/'))) {
        // Once one name is missing, the null element is returned as it is.
        if (element.isNull()) break;
        element = element.firstChildElement(name);
    }
    return element;
}

// The price the element holds at the path; none when it is missing or no number.
std::optional<double> ReadPrice(const QDomElement& element, const QString& path) {
    const QDomElement holder = Descend(element, path);
    if (holder.isNull()) return std::nullopt;
    return ReadMarketNumber(holder.text());
}

// The same shape as an answer: an evec_api root holding an empty marketstat. Start writes it on a
// first run so that ReadCache finds a file it can parse.
QByteArray EmptyCacheBytes() {
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("evec_api"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    root.setAttribute(QStringLiteral("method"), QStringLiteral("marketstat_xml"));
    root.appendChild(document.createElement(QStringLiteral("marketstat")));
    document.appendChild(root);
    return document.toByteArray(1);
}

// Parses the text; on failure "what: message (line 3, column 7)" in *error.
bool ParseXml(QDomDocument& document, const QByteArray& text, const QString& what, QString* error) {
    QString message;
    int line = 0;
    int column = 0;
    // message, line and column are filled in only when parsing fails.
    if (document.setContent(text, &message, &line, &column)) return true;
    *error = QStringLiteral("%1: %2 (line %3, column %4)").arg(what, message).arg(line).arg(column);
    return false;
}

}  // namespace

QString PriceKindCaption(int kind) {
    if (kind < 0 || kind >= kPriceKindCount) return QString();
    return QString::fromLatin1(kPriceKinds[kind].caption);
}

QString PriceKindPath(int kind) {
    if (kind < 0 || kind >= kPriceKindCount) return QString();
    return QString::fromLatin1(kPriceKinds[kind].path);
}

// Example: boxes 0, 2 and 31 checked give sums 1+4 = 5, 2^(31-30) = 2 and 0. Box 65 goes to the
// third sum with weight 2^5 = 32.
std::array<double, 3> PriceRegionsFromChecks(const std::vector<bool>& checked) {
    std::array<double, 3> sums{0.0, 0.0, 0.0};
    for (std::size_t k = 0; k < checked.size(); ++k) {
        if (!checked[k]) continue;
        // The cap sends every box from 60 on to the third sum, whose exponents keep rising past
        // 29.
        const int range = std::min<int>(static_cast<int>(k) / kBoxesPerValue, 2);
        sums[range] += std::ldexp(1.0, static_cast<int>(k) - range * kBoxesPerValue);
    }
    return sums;
}

// Reverses PriceRegionsFromChecks. Example: stored {5, 2, 0} with 40 boxes checks box 2 (weight
// 4), box 0 (weight 1) and box 31. A negative boxCount gives an empty vector.
std::vector<bool> ChecksFromPriceRegions(const std::array<double, 3>& stored, int boxCount) {
    std::vector<bool> checked(std::max(boxCount, 0), false);
    for (int range = 0; range < 3; ++range) {
        const int first = range * kBoxesPerValue;
        // The third range runs to the last box. With 60 boxes or fewer, last falls below first and
        // the third loop does nothing.
        const int last = range == 2 ? boxCount - 1 : std::min(first + kBoxesPerValue, boxCount) - 1;
        // From the highest weight down, taking each weight that still fits.
        double v = stored[range];
        for (int k = last; k >= first; --k) {
            const double w = std::ldexp(1.0, k - first);
            // The weights are distinct powers of two, so this greedy choice restores each bit. Any
            // remainder beyond the highest box's weight is dropped.
            if (v - w >= 0) {
                checked[k] = true;
                v -= w;
            }
        }
    }
    return checked;
}

QString MarketUserAgent() {
    return QStringLiteral("Vexilon v") + PlainNumberText(ProgramVersion) +
           QStringLiteral(" - Tool to calculate profit from inventing T2 items");
}

std::optional<double> ReadMarketNumber(const QString& text) {
    // The service writes a point whatever the user's locale; read it as such.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text such as "inf" or "nan" is refused like empty or non-numeric text.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString RetrievedAtText(const QDateTime& local) {
    // Converting to a fixed offset equal to the local one keeps the instant, and the ISO text then
    // carries that offset.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

std::optional<QDateTime> ReadRetrievedAt(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    if (iso.isValid()) return iso;
    // Older caches hold the locale's short date and long time, local time.
    for (const QLocale& locale : {LocaleFormat, QLocale::system()}) {
        const QString date = locale.dateFormat(QLocale::ShortFormat);
        QStringList formats = {date + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat),
                               date + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat),
                               locale.dateTimeFormat(QLocale::ShortFormat)};
        // The long time may end in a zone name that does not read back.
        QString longTime = locale.timeFormat(QLocale::LongFormat);
        // " t" is the zone token; the format without it still reads the remaining date and time.
        if (longTime.endsWith(QLatin1String(" t"))) {
            longTime.chop(2);
            formats.push_back(date + QLatin1Char(' ') + longTime);
        }
        for (const QString& format : formats) {
            QDateTime read = locale.toDateTime(trimmed, format);
            if (!read.isValid()) continue;
            // Two-digit years read as 19xx.
            if (read.date().year() < 1970) read = read.addYears(100);
            return read;
        }
    }
    return std::nullopt;
}

QString PriceImportSummary(int fromCache, int retrieved) {
    // The singular applies to exactly 1 only; 0 reads "prices".
    auto word = [](int n) { return n == 1 ? QStringLiteral("price") : QStringLiteral("prices"); };
    return QStringLiteral(
               "Loaded %1 %2 from cache and successfully retrieved %3 %4 from "
               "EVE-Central.")
        .arg(fromCache)
        .arg(word(fromCache))
        .arg(retrieved)
        .arg(word(retrieved));
}

PriceImport::PriceImport(const Platform& platform, QString root, QObject* parent)
    : QObject(parent), platform_(platform), root_(std::move(root)) {}

PriceImport::~PriceImport() = default;

QUrl PriceImport::Endpoint() const {
    return ServiceUrl(ServiceBaseUrl(root_, WebServices::Market),
                      QStringLiteral("/api/marketstat"));
}

void PriceImport::Start(const CatalogueItemList& items, int kind,
                        const std::vector<RegionBox>& regions) {
    // A Start while a run is under way is ignored and emits nothing.
    if (running_) return;
    running_ = true;
    finished_ = false;
    aborted_ = false;
    result_ = PriceImportResult();
    items_ = items;
    cached_.clear();
    retrieved_.clear();
    // An out-of-range kind gives an empty path, so kind 7 is used.
    path_ = PriceKindPath(kind).isEmpty() ? PriceKindPath(7) : PriceKindPath(kind);
    cachePath_ = QDir(root_).filePath(DataFiles::PriceCache.RelativePath());

    // A first run starts the cache with an empty document.
    if (!QFileInfo::exists(cachePath_)) {
        // Creates res/EVE-Central when it is missing; a failure here shows up as a failed write
        // below.
        QDir().mkpath(QFileInfo(cachePath_).absolutePath());
        CapturedMessages messages;
        if (!WriteFileInOneStep(cachePath_, EmptyCacheBytes(), messages))
            return Fail(messages.last);
    }

    // One step per item.
    if (Phase(QStringLiteral("selected items checked"), static_cast<int>(items_.size()))) return;
    if (!ReadCache()) return;
    // Keyed by the id attribute's text; a later element with the same id is ignored.
    QHash<QString, QDomElement> cached;  // the first element of each id
    // ReadCache made sure the root has a first child.
    const QDomElement marketstat = cache_.documentElement().firstChildElement();
    for (QDomElement e = marketstat.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString id = e.attribute(QStringLiteral("id"));
        if (!cached.contains(id)) cached.insert(id, e);
    }
    const QDateTime now = platform_.clock->nowLocal();
    HttpFields fields;
    for (CatalogueItem* item : items_) {
        const QString id = QString::number(item->TypeID);
        const auto found = cached.constFind(id);
        bool fresh = false;
        if (found != cached.constEnd()) {
            // An entry without a readable time is as good as none: ask for it again.
            const std::optional<QDateTime> at =
                ReadRetrievedAt(found->firstChildElement(kRetrievedAt).text());
            // Fresh means less than one day old. A stamp later than now gives a negative
            // difference and also counts as fresh.
            fresh = at && at->msecsTo(now) < kOneDayMs;
        }
        if (fresh) {
            // Counted even when the entry lacks the kind's price; that item's price then stays as
            // it was.
            ++result_.FromCache;
            if (const std::optional<double> price = ReadPrice(*found, path_))
                cached_.push_back({item, *price});
        } else {
            fields.push_back({QStringLiteral("typeid"), id});
        }
        if (Step()) return;
    }
    // Taken before the region fields are added: regions alone never call for a request.
    const bool needsRequest = !fields.isEmpty();

    if (Phase(QStringLiteral("regions checked for selection"), static_cast<int>(regions.size())))
        return;
    for (const RegionBox& box : regions) {
        if (box.Checked)
            fields.push_back({QStringLiteral("regionlimit"), QString::number(box.RegionID)});
        if (Step()) return;
    }
    // Every item was fresh, so the run succeeds with Retrieved 0.
    if (!needsRequest) return Succeed();

    if (Phase(QStringLiteral("item lists sent to EVE-Central, waiting for response"), 1) || Step())
        return;
    if (!platform_.http) return Fail(QStringLiteral("No connection to the web is available."));
    HttpRequest request;
    request.url = Endpoint();
    request.fields = fields;
    request.userAgent = MarketUserAgent();
    request.maxBytes = maxBytes_;
    request.timeoutMs = timeoutMs_;
    call_ = platform_.http->start(request);
    // The call may already be finished when start returns; its answer is then taken at once,
    // because a connection made now would never fire.
    if (call_->isFinished()) return Answered();
    // Queued: the answer is taken from the event loop, not from within the network
    // code's own signal.
    connect(call_.get(), &HttpCall::finished, this, &PriceImport::Answered, Qt::QueuedConnection);
}

void PriceImport::Abort() {
    if (!running_) return;
    aborted_ = true;
    // Within Start or while the answer is read, the next phase or step ends the run.
    if (!call_) return;
    // Deleting the call ends the request; nothing of it reaches this job any more.
    call_->disconnect(this);
    call_.reset();
    // The run is not finished yet, so this marks it Aborted and calls Finish before Abort returns.
    Stopped();
}

bool PriceImport::Phase(const QString& text, int total) {
    emit phaseStarted(text, total);
    return Stopped();
}

bool PriceImport::Step() {
    emit advanced();
    return Stopped();
}

bool PriceImport::Stopped() {
    // Reports the flag unchanged when no abort happened, or when the run already finished, so
    // Finish runs only once.
    if (!aborted_ || finished_) return aborted_;
    result_.Aborted = true;
    Finish();
    return true;
}

bool PriceImport::ReadCache() {
    QFile file(cachePath_);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(WriteFailureMessage(cachePath_, file.errorString()));
        return false;
    }
    QString error;
    cache_ = QDomDocument();
    if (!ParseXml(cache_, file.readAll(), cachePath_, &error)) {
        Fail(error);
        return false;
    }
    QDomElement root = cache_.documentElement();
    // A root without children gets an empty marketstat, so Start and TakeAnswer find the element
    // they read and append to.
    if (root.firstChildElement().isNull())
        root.appendChild(cache_.createElement(QStringLiteral("marketstat")));
    return true;
}

void PriceImport::Answered() {
    // A second call, or one after Abort dropped the call, does nothing.
    if (!call_) return;
    // Called from the event loop (or from Start), never from within the call's own
    // signal, so the call can go at once.
    const std::unique_ptr<HttpCall> call = std::move(call_);
    const HttpResult answer = call->result();
    // An aborted request ends like Abort: the result is Aborted and no price changes.
    if (answer.failure == HttpFailure::Aborted) {
        result_.Aborted = true;
        return Finish();
    }
    if (!answer.ok) return Fail(answer.error);
    TakeAnswer(answer.body);
}

void PriceImport::TakeAnswer(const QByteArray& body) {
    if (Phase(QStringLiteral("responses received from EVE-Central"), 1) || Step()) return;
    QDomDocument document;
    QString error;
    if (!ParseXml(document, body, QStringLiteral("The answer of EVE-Central"), &error))
        return Fail(error);
    std::vector<QDomElement> elements;
    const QDomElement stat = document.documentElement().firstChildElement();
    for (QDomElement e = stat.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        elements.push_back(e);
    const int received = static_cast<int>(elements.size());
    if (Phase(QStringLiteral("item prices processed"), received)) return;

    QDomElement marketstat = cache_.documentElement().firstChildElement();
    const QString stamp = RetrievedAtText(platform_.clock->nowLocal());
    for (const QDomElement& answered : elements) {
        const QString id = answered.attribute(QStringLiteral("id"));
        // Only the first cached element with this id is removed; the new entry is then appended at
        // the end.
        for (QDomElement e = marketstat.firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            if (e.attribute(QStringLiteral("id")) == id) {
                marketstat.removeChild(e);
                break;
            }
        }
        // A deep copy of the answer element owned by the cache document.
        QDomElement entry = cache_.importNode(answered, true).toElement();
        // Our own stamp; one the answer may carry would make two.
        for (QDomElement old = entry.firstChildElement(kRetrievedAt); !old.isNull();
             old = entry.firstChildElement(kRetrievedAt))
            entry.removeChild(old);
        QDomElement at = cache_.createElement(kRetrievedAt);
        at.appendChild(cache_.createTextNode(stamp));
        entry.appendChild(at);
        marketstat.appendChild(entry);
        // Each selected item with this type ID gets the price, so repeated items are all priced.
        for (CatalogueItem* item : items_)
            if (QString::number(item->TypeID) == id)
                if (const std::optional<double> price = ReadPrice(entry, path_))
                    retrieved_.push_back({item, *price});
        if (Step()) return;
    }
    CapturedMessages messages;
    // The file is written before any price reaches an item. If the write fails, the answer's
    // prices are dropped, while the cached ones are still applied.
    if (!WriteFileInOneStep(cachePath_, cache_.toByteArray(1), messages)) {
        retrieved_.clear();
        return Fail(messages.last);
    }
    // Counts the answer's elements, not the items priced.
    result_.Retrieved = received;
    Succeed();
}

void PriceImport::Succeed() {
    result_.Summary = PriceImportSummary(result_.FromCache, result_.Retrieved);
    Finish();
}

// The run is not aborted, so Finish still applies the prices in cached_.
void PriceImport::Fail(const QString& error) {
    result_.Failed = true;
    result_.Error = error;
    result_.Retrieved = 0;
    retrieved_.clear();
    Finish();
}

// Prices in retrieved_ come after those in cached_, so an item in both ends with the answer's
// price. finished_ is set before the signal, so Stopped never calls Finish a second time.
void PriceImport::Finish() {
    // Prices change only now, in one go: an aborted run leaves every item as it was.
    if (!result_.Aborted) {
        for (const PendingPrice& p : cached_) p.item->Price = p.price;
        for (const PendingPrice& p : retrieved_) p.item->Price = p.price;
    }
    cached_.clear();
    retrieved_.clear();
    items_.clear();
    cache_ = QDomDocument();
    running_ = false;
    finished_ = true;
    emit finished();
}
