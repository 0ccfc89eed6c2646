#include "core/Results.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "catalogue/Decryptor.h"
#include "catalogue/Location.h"
#include "catalogue/RecordFile.h"
#include "core/Vexilon.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace {

constexpr int kNameChars = 255;

struct SConfigurationRecord {
    static constexpr int kSize = 288;
    QString Name;
    std::int32_t ID = 0;
    std::int32_t DecryptorTypeID = -1;
    std::int32_t MetaLevel = 0;
    bool MaxRuns = false;
    std::int32_t Runs = 0;
    std::int32_t ME = 0;
    std::int32_t PE = 0;
    std::int32_t LocationID = 0;
};

struct SResultRecord {
    static constexpr int kSize = 24;
    std::int32_t TypeID = 0;
    std::int32_t ConfigurationID = 0;
    bool Success = false;
    double Date = 0.0;
};

constexpr RecordField<SConfigurationRecord> kConfigurationFields[] = {
    Text<&SConfigurationRecord::Name>(0, kNameChars),
    Field<&SConfigurationRecord::ID>(256),
    Field<&SConfigurationRecord::DecryptorTypeID>(260),
    Field<&SConfigurationRecord::MetaLevel>(264),
    Field<&SConfigurationRecord::MaxRuns>(268),
    Field<&SConfigurationRecord::Runs>(272),
    Field<&SConfigurationRecord::ME>(276),
    Field<&SConfigurationRecord::PE>(280),
    Field<&SConfigurationRecord::LocationID>(284),
};
constexpr RecordLayout<SConfigurationRecord> kConfigurationLayout{SConfigurationRecord::kSize,
                                                                  kConfigurationFields};
static_assert(!LayoutFault(kConfigurationLayout));

constexpr RecordField<SResultRecord> kResultFields[] = {
    Field<&SResultRecord::TypeID>(0),
    Field<&SResultRecord::ConfigurationID>(4),
    Field<&SResultRecord::Success>(8),
    Field<&SResultRecord::Date>(16),
};
constexpr RecordLayout<SResultRecord> kResultLayout{SResultRecord::kSize, kResultFields};
static_assert(!LayoutFault(kResultLayout));

const QDate kDayZero(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;

}  // namespace

TResults::TResults(const Platform& platform, const QString& root)
    : platform_(platform), root_(root) {}

TResults::~TResults() = default;

double TResults::DateOf(const QDateTime& local) {
    const QDateTime time = local.toLocalTime();
    return static_cast<double>(kDayZero.daysTo(time.date())) +
           time.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

QDateTime TResults::DateTimeOf(double date) {
    const double days = std::floor(date);
    const double fraction = date - days;
    const QDate day = kDayZero.addDays(static_cast<qint64>(days));
    const int msecs = static_cast<int>(std::lround(fraction * kMsecsPerDay));
    return QDateTime(day, QTime(0, 0)).addMSecs(msecs);
}

double TResults::Now() const {
    const QDateTime now =
        platform_.clock ? platform_.clock->nowLocal() : QDateTime::currentDateTime();
    return DateOf(now);
}

TConfiguration* TResults::AddConfiguration(const QString& name, TDecryptorType* decryptorType,
                                           std::int32_t metaLevel, bool maxRuns, std::int32_t runs,
                                           std::int32_t me, std::int32_t pe, TLocation* location) {
    // The smallest ID not in use, so that IDs freed by a removal are taken again.
    std::set<std::int32_t> used;
    for (const auto& c : configurations_)
        if (c->ID >= 0) used.insert(c->ID);
    std::int32_t id = 0;
    while (used.contains(id) || KeptResultsName(id)) ++id;
    auto configuration = std::make_unique<TConfiguration>();
    configuration->Name = name.left(kNameChars);
    configuration->ID = id;
    configuration->DecryptorType = decryptorType;
    configuration->DecryptorTypeID = decryptorType ? decryptorType->ID : -1;
    configuration->MetaLevel = metaLevel;
    configuration->MaxRuns = maxRuns;
    configuration->Runs = runs;
    configuration->ME = me;
    configuration->PE = pe;
    configuration->Location = location;
    configuration->LocationID = location ? location->ID : -1;
    configurations_.push_back(std::move(configuration));
    return configurations_.back().get();
}

TResult* TResults::AddResult(TNewItem* item, TConfiguration* configuration, double date,
                             bool success) {
    auto result = std::make_unique<TResult>();
    result->Item = item;
    result->Configuration = configuration;
    result->Success = success;
    result->Date = date == 0.0 ? Now() : date;
    results_.push_back(std::move(result));
    return results_.back().get();
}

TConfiguration* TResults::GetConfiguration(int index) const {
    return (index >= 0 && index < ConfigurationCount()) ? configurations_[index].get() : nullptr;
}

TConfiguration* TResults::FindConfiguration(std::int32_t id) const {
    for (auto it = configurations_.rbegin(); it != configurations_.rend(); ++it)
        if ((*it)->ID == id) return it->get();
    return nullptr;
}

TResult* TResults::GetResult(int index) const {
    return (index >= 0 && index < ResultCount()) ? results_[index].get() : nullptr;
}

TResultsList TResults::ResultsOfItem(const TNewItem* item) const {
    TResultsList list;
    for (const auto& r : results_)
        if (r->Item == item) list.push_back(r.get());
    return list;
}

TResultsList TResults::ResultsOfConfiguration(const TConfiguration* configuration) const {
    TResultsList list;
    for (const auto& r : results_)
        if (r->Configuration == configuration) list.push_back(r.get());
    return list;
}

TNewItemsList TResults::ItemsWithResults() const {
    TNewItemsList items;
    std::set<const TNewItem*> seen;
    for (const auto& r : results_)
        if (seen.insert(r->Item).second) items.push_back(r->Item);
    return items;
}

void TResults::RemoveResults(const TNewItem* item, TConfiguration* configuration,
                             std::int32_t successes, std::int32_t failures,
                             bool removeEmptyConfiguration) {
    const std::int32_t wantS = std::max(successes, 0);
    const std::int32_t wantF = std::max(failures, 0);
    std::int32_t markedS = 0, markedF = 0;
    std::set<const TResult*> marked;
    for (const auto& r : results_) {
        if (markedS >= wantS && markedF >= wantF) break;
        if (r->Item != item || r->Configuration != configuration) continue;
        if (r->Success && markedS < wantS) {
            ++markedS;
            marked.insert(r.get());
        } else if (!r->Success && markedF < wantF) {
            ++markedF;
            marked.insert(r.get());
        }
    }
    std::erase_if(results_, [&](const auto& r) { return marked.contains(r.get()); });
    if (!removeEmptyConfiguration || !configuration) return;
    const bool inUse =
        std::any_of(results_.begin(), results_.end(),
                    [&](const auto& r) { return r->Configuration == configuration; }) ||
        KeptResultsName(configuration->ID);
    if (!inUse)
        std::erase_if(configurations_, [&](const auto& c) { return c.get() == configuration; });
}

void TResults::LoadFromStream(RecordReader& reader, TVexilon& core) {
    Messages& messages = *platform_.messages;
    // The message names the copy the damaged file is kept in before it is written again.
    const auto cut = [] {
        return LoadFailureText(
            DataFiles::InventionResults,
            ReadErrorMessage(DataFiles::InventionResults, QStringLiteral("invalid configuration")));
    };
    RecordView view;
    if (!reader.next(4, &view)) {
        messages.error(cut());
        return;
    }
    const std::int32_t count = view.i32(0);
    // The count is never trusted: each record must be there before it is read, and a
    // count the file cannot hold reserves nothing.
    if (count < 0) {
        messages.error(cut());
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (!reader.next(SConfigurationRecord::kSize, &view)) {
            messages.error(cut());
            return;
        }
        const SConfigurationRecord r = FromRecord(view, kConfigurationLayout);
        auto configuration = std::make_unique<TConfiguration>();
        configuration->Name = r.Name;
        configuration->ID = r.ID;
        configuration->DecryptorTypeID = r.DecryptorTypeID;
        configuration->MetaLevel = r.MetaLevel;
        configuration->MaxRuns = r.MaxRuns;
        configuration->Runs = r.Runs;
        configuration->ME = r.ME;
        configuration->PE = r.PE;
        configuration->LocationID = r.LocationID;
        configurations_.push_back(std::move(configuration));
    }
    ResolveReferences(core);
    while (!reader.atEnd()) {
        if (!reader.next(SResultRecord::kSize, &view)) {
            messages.error(LoadFailureText(
                DataFiles::InventionResults,
                ReadErrorMessage(DataFiles::InventionResults, QStringLiteral("invalid result"))));
            return;
        }
        const SResultRecord r = FromRecord(view, kResultLayout);
        TNewItem* item = core.FindItem(r.TypeID);
        TConfiguration* configuration = FindConfiguration(r.ConfigurationID);
        if (item && configuration)
            AddResult(item, configuration, r.Date, r.Success);
        else
            keptResults_ += RecordBytes(kResultLayout, r);
    }
}

bool TResults::KeptResultsName(std::int32_t configurationId) const {
    RecordReader reader(keptResults_);
    RecordView view;
    while (reader.next(SResultRecord::kSize, &view))
        if (FromRecord(view, kResultLayout).ConfigurationID == configurationId) return true;
    return false;
}

QByteArray TResults::SaveToBytes() const {
    QByteArray bytes = EncodeDouble(0.41);
    bytes.reserve(bytes.size() + 4 + SConfigurationRecord::kSize * ConfigurationCount() +
                  SResultRecord::kSize * ResultCount());
    RecordWriter count(4);
    count.setI32(0, ConfigurationCount());
    bytes += count.bytes();
    for (const auto& c : configurations_) {
        SConfigurationRecord r;
        r.Name = c->Name;
        r.ID = c->ID;
        r.DecryptorTypeID = c->DecryptorType ? c->DecryptorType->ID : c->DecryptorTypeID;
        r.MetaLevel = c->MetaLevel;
        r.MaxRuns = c->MaxRuns;
        r.Runs = c->Runs;
        r.ME = c->ME;
        r.PE = c->PE;
        r.LocationID = c->Location ? c->Location->ID : c->LocationID;
        bytes += RecordBytes(kConfigurationLayout, r);
    }
    for (const auto& res : results_) {
        const SResultRecord r{res->Item ? res->Item->TypeID : 0,
                              res->Configuration ? res->Configuration->ID : -1, res->Success,
                              res->Date};
        bytes += RecordBytes(kResultLayout, r);
    }
    return bytes + keptResults_;
}

bool TResults::SaveToFile() {
    return WriteDataFile(root_, DataFiles::InventionResults, SaveToBytes(), *platform_.messages);
}

void TResults::ClearAll() {
    // Results refer to configurations: they go first.
    results_.clear();
    configurations_.clear();
    keptResults_.clear();
}

void TResults::ResolveReferences(TVexilon& core) {
    for (const auto& c : configurations_) {
        c->DecryptorType =
            c->DecryptorTypeID == -1 ? nullptr : core.FindDecryptorType(c->DecryptorTypeID);
        c->Location = core.Locations().find(c->LocationID);
    }
}
