#include "maintenance/PriceImport.h"

#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <cmath>
#include <utility>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/PlainNumber.h"
#include "catalogue/RecordFile.h"
#include "catalogue/WebService.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Messages.h"

namespace {

struct PriceKind {
    const char* caption;
    const char* path;
};
const PriceKind kPriceKinds[kPriceKindCount] = {
    {"Minimum (sell)", "sell/min"},       {"Average (sell)", "sell/avg"},
    {"Maximum (sell)", "sell/max"},       {"Median (sell)", "sell/median"},
    {"Minimum (buy)", "buy/min"},         {"Average (buy)", "buy/avg"},
    {"Maximum (buy)", "buy/max"},         {"Median (buy)", "buy/median"},
    {"Minimum (buy && sell)", "all/min"}, {"Average (buy && sell)", "all/avg"},
    {"Maximum (buy && sell)", "all/max"}, {"Median (buy && sell)", "all/median"},
};

constexpr int kBoxesPerValue = 30;
constexpr qint64 kOneDayMs = 24LL * 60 * 60 * 1000;

const QString kRetrievedAt = QStringLiteral("retrievedat");

// The element's first child of each name along the path, null when one is missing.
QDomElement Descend(QDomElement element, const QString& path) {
    for (const QString& name : path.split(QLatin1Char('/'))) {
        if (element.isNull()) break;
        element = element.firstChildElement(name);
    }
    return element;
}

void ReadPrice(const QDomElement& element, const QString& path, TNewItem* item) {
    const QDomElement holder = Descend(element, path);
    if (holder.isNull()) return;
    if (const std::optional<double> price = ReadMarketNumber(holder.text())) item->Price = *price;
}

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

std::array<double, 3> PriceRegionsFromChecks(const std::vector<bool>& checked) {
    std::array<double, 3> sums{0.0, 0.0, 0.0};
    for (std::size_t k = 0; k < checked.size(); ++k) {
        if (!checked[k]) continue;
        const int range = std::min<int>(static_cast<int>(k) / kBoxesPerValue, 2);
        sums[range] += std::ldexp(1.0, static_cast<int>(k) - range * kBoxesPerValue);
    }
    return sums;
}

std::vector<bool> ChecksFromPriceRegions(const std::array<double, 3>& stored, int boxCount) {
    std::vector<bool> checked(std::max(boxCount, 0), false);
    for (int range = 0; range < 3; ++range) {
        const int first = range * kBoxesPerValue;
        const int last = range == 2 ? boxCount - 1 : std::min(first + kBoxesPerValue, boxCount) - 1;
        // From the highest weight down, taking each weight that still fits.
        double v = stored[range];
        for (int k = last; k >= first; --k) {
            const double w = std::ldexp(1.0, k - first);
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
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString RetrievedAtText(const QDateTime& local) {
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
    auto word = [](int n) { return n == 1 ? QStringLiteral("price") : QStringLiteral("prices"); };
    return QStringLiteral(
               "Loaded %1 %2 from cache and successfully retrieved %3 %4 from "
               "EVE-Central.")
        .arg(fromCache)
        .arg(word(fromCache))
        .arg(retrieved)
        .arg(word(retrieved));
}

TPriceImport::TPriceImport(const Platform& platform, QString root)
    : platform_(platform), root_(std::move(root)) {}

QUrl TPriceImport::Endpoint() const {
    return ServiceUrl(ServiceBaseUrl(root_, WebServices::Market),
                      QStringLiteral("/api/marketstat"));
}

void TPriceImport::Abort() {
    aborted_ = true;
    if (call_) call_->abort();
}

bool TPriceImport::Stop(TPriceImportObserver* observer) {
    if (observer) observer->ProcessEvents();
    return aborted_;
}

SPriceImportResult TPriceImport::Run(const TNewItemsList& items, int kind,
                                     const std::vector<SRegionBox>& regions,
                                     TPriceImportObserver* observer) {
    aborted_ = false;
    SPriceImportResult result;
    Messages& messages = *platform_.messages;
    const QString path = PriceKindPath(kind).isEmpty() ? PriceKindPath(7) : PriceKindPath(kind);
    auto aborted = [&] {
        result.Aborted = true;
        return result;
    };
    auto failed = [&](const QString& text) {
        messages.show(MessageKind::Error, text, {MessageButton::Ok}, MessageButton::Ok);
        result.Failed = true;
        return result;
    };

    // A first run starts the cache with an empty document.
    const QString cachePath = QDir(root_).filePath(DataFiles::PriceCache.RelativePath());
    if (!QFileInfo::exists(cachePath)) {
        QDir().mkpath(QFileInfo(cachePath).absolutePath());
        if (!WriteFileInOneStep(cachePath, EmptyCacheBytes(), messages)) {
            result.Failed = true;
            return result;
        }
    }

    auto Phase = [&](const QString& text, int total) {
        if (observer) observer->StartPhase(text, total);
    };
    auto Step = [&] {
        if (observer) observer->Advance();
        return Stop(observer);
    };

    Phase(QStringLiteral("selected items checked"), static_cast<int>(items.size()));
    QDomDocument cache;
    {
        QFile file(cachePath);
        if (!file.open(QIODevice::ReadOnly))
            return failed(WriteFailureMessage(cachePath, file.errorString()));
        QString error;
        if (!ParseXml(cache, file.readAll(), cachePath, &error)) return failed(error);
    }
    QDomElement root = cache.documentElement();
    QDomElement marketstat = root.firstChildElement();
    if (marketstat.isNull()) {
        marketstat = cache.createElement(QStringLiteral("marketstat"));
        root.appendChild(marketstat);
    }
    QHash<QString, QDomElement> cached;  // the first element of each id
    for (QDomElement e = marketstat.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString id = e.attribute(QStringLiteral("id"));
        if (!cached.contains(id)) cached.insert(id, e);
    }

    const QDateTime now = platform_.clock->nowLocal();
    HttpFields fields;
    for (TNewItem* item : items) {
        const QString id = QString::number(item->TypeID);
        const auto found = cached.constFind(id);
        bool fresh = false;
        if (found != cached.constEnd()) {
            // An entry without a readable time is as good as none: ask for it again.
            const std::optional<QDateTime> at =
                ReadRetrievedAt(found->firstChildElement(kRetrievedAt).text());
            fresh = at && at->msecsTo(now) < kOneDayMs;
        }
        if (fresh) {
            ++result.FromCache;
            ReadPrice(*found, path, item);
        } else {
            fields.push_back({QStringLiteral("typeid"), id});
        }
        if (Step()) return aborted();
    }
    const bool needsRequest = !fields.isEmpty();

    Phase(QStringLiteral("regions checked for selection"), static_cast<int>(regions.size()));
    if (Stop(observer)) return aborted();
    for (const SRegionBox& box : regions) {
        if (box.Checked)
            fields.push_back({QStringLiteral("regionlimit"), QString::number(box.RegionID)});
        if (Step()) return aborted();
    }

    if (needsRequest) {
        Phase(QStringLiteral("item lists sent to EVE-Central, waiting for response"), 1);
        if (Step()) return aborted();

        HttpRequest request;
        request.url = Endpoint();
        request.fields = fields;
        request.userAgent = MarketUserAgent();
        request.maxBytes = maxBytes_;
        request.timeoutMs = timeoutMs_;
        const std::unique_ptr<HttpCall> call = platform_.http->start(request);
        call_ = call.get();
        if (!call->isFinished()) {
            QEventLoop loop;
            QObject::connect(call.get(), &HttpCall::finished, &loop, &QEventLoop::quit);
            if (!call->isFinished()) loop.exec();
        }
        call_ = nullptr;
        const HttpResult answer = call->result();
        if (aborted_ || answer.failure == HttpFailure::Aborted) return aborted();
        if (!answer.ok) {
            messages.show(MessageKind::Error, answer.error, {MessageButton::Ok}, MessageButton::Ok);
            result.Failed = true;
            result.Summary = PriceImportSummary(result.FromCache, 0);
            return result;
        }

        Phase(QStringLiteral("responses received from EVE-Central"), 1);
        if (Step()) return aborted();
        QDomDocument document;
        QString error;
        if (!ParseXml(document, answer.body, QStringLiteral("The answer of EVE-Central"), &error))
            return failed(error);
        std::vector<QDomElement> elements;
        const QDomElement stat = document.documentElement().firstChildElement();
        for (QDomElement e = stat.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            elements.push_back(e);
        const int received = static_cast<int>(elements.size());
        Phase(QStringLiteral("item prices processed"), received);
        if (Stop(observer)) return aborted();

        const QString stamp = RetrievedAtText(platform_.clock->nowLocal());
        for (const QDomElement& answered : elements) {
            const QString id = answered.attribute(QStringLiteral("id"));
            for (QDomElement e = marketstat.firstChildElement(); !e.isNull();
                 e = e.nextSiblingElement()) {
                if (e.attribute(QStringLiteral("id")) == id) {
                    marketstat.removeChild(e);
                    break;
                }
            }
            QDomElement entry = cache.importNode(answered, true).toElement();
            // Our own stamp; one the answer may carry would make two.
            for (QDomElement old = entry.firstChildElement(kRetrievedAt); !old.isNull();
                 old = entry.firstChildElement(kRetrievedAt))
                entry.removeChild(old);
            QDomElement at = cache.createElement(kRetrievedAt);
            at.appendChild(cache.createTextNode(stamp));
            entry.appendChild(at);
            marketstat.appendChild(entry);
            for (TNewItem* item : items)
                if (QString::number(item->TypeID) == id) ReadPrice(entry, path, item);
            if (Step()) return aborted();
        }
        if (!WriteFileInOneStep(cachePath, cache.toByteArray(1), messages)) result.Failed = true;
        result.Retrieved = received;
    }
    result.Summary = PriceImportSummary(result.FromCache, result.Retrieved);
    return result;
}
