/*
 * TResults owns invention configurations and their results and loads and saves them as
 * user/InventionResults.dat. Loading reads a configuration count, that many fixed-size
 * configuration records, links their decryptor type and location by ID, and then reads result
 * records to the end of the file. Results whose item or configuration cannot be found are held in
 * keptResults_ and written back unchanged after the live results. Dates are days counted from
 * 1899-12-30, with the time of day as the fraction. Configuration IDs take the smallest free value
 * but skip any ID a kept result names, so a new configuration never claims those results.
 */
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

// AddConfiguration cuts names to this many characters so they fit the Text field at offset 0.
constexpr int kNameChars = 255;

// user/InventionResults.dat: version 0.41, the count of configurations, the
// configurations, then the results to the end.
constexpr RecordField<TConfiguration> kConfigurationFields[] = {
    Text<&TConfiguration::Name>(0, kNameChars),
    Field<&TConfiguration::ID>(256),
    Reference<&TConfiguration::DecryptorType, &TConfiguration::DecryptorTypeID,
              &TDecryptorType::ID>(260),
    Field<&TConfiguration::MetaLevel>(264),
    Field<&TConfiguration::MaxRuns>(268),
    Field<&TConfiguration::Runs>(272),
    Field<&TConfiguration::ME>(276),
    Field<&TConfiguration::PE>(280),
    Reference<&TConfiguration::Location, &TConfiguration::LocationID, &TLocation::ID>(284),
};
// Each configuration record takes 288 bytes; the static_assert stops the build when LayoutFault
// reports a fault in the layout.
constexpr RecordLayout<TConfiguration> kConfigurationLayout{288, kConfigurationFields};
static_assert(!LayoutFault(kConfigurationLayout));

constexpr RecordField<TResult> kResultFields[] = {
    Reference<&TResult::Item, &TResult::ItemTypeID, &TNewItem::TypeID>(0),
    Reference<&TResult::Configuration, &TResult::ConfigurationID, &TConfiguration::ID>(4),
    Field<&TResult::Success>(8),
    Field<&TResult::Date>(16),
};
// Each result record takes 24 bytes, with the date as a double at offset 16.
constexpr RecordLayout<TResult> kResultLayout{24, kResultFields};
static_assert(!LayoutFault(kResultLayout));

const QDate kDayZero(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;

}  // namespace

TResults::TResults(const Platform& platform, const QString& root)
    : platform_(platform), root_(root) {}

TResults::~TResults() = default;

// Example: 1900-01-01 06:00 local is 2 days after day zero plus 6/24 of a day, giving 2.25.
double TResults::DateOf(const QDateTime& local) {
    const QDateTime time = local.toLocalTime();
    return static_cast<double>(kDayZero.daysTo(time.date())) +
           time.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

// floor keeps the fraction in 0..1 even for negative dates: -0.25 gives day -1 and fraction 0.75,
// which is 1899-12-29 18:00. The fraction is rounded to the nearest millisecond.
QDateTime TResults::DateTimeOf(double date) {
    const double days = std::floor(date);
    const double fraction = date - days;
    const QDate day = kDayZero.addDays(static_cast<qint64>(days));
    const int msecs = static_cast<int>(std::lround(fraction * kMsecsPerDay));
    return QDateTime(day, QTime(0, 0)).addMSecs(msecs);
}

// The platform's clock is used when one is set; otherwise the system's local time.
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
    // Example: IDs 0, 1 and 3 are in use and a kept result names 2, so the new ID is 4.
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
    // A date of exactly 0.0 stands for now, so no result can be stored at day zero midnight; this
    // also holds for results read from the file.
    result->Date = date == 0.0 ? Now() : date;
    results_.push_back(std::move(result));
    return results_.back().get();
}

TConfiguration* TResults::GetConfiguration(int index) const {
    return (index >= 0 && index < ConfigurationCount()) ? configurations_[index].get() : nullptr;
}

// The search runs from the back, so when a file holds duplicate IDs, the last configuration loaded
// wins.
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

// Each item appears once, in the order of its first result.
TNewItemsList TResults::ItemsWithResults() const {
    TNewItemsList items;
    std::set<const TNewItem*> seen;
    for (const auto& r : results_)
        if (seen.insert(r->Item).second) items.push_back(r->Item);
    return items;
}

// Marks up to `successes` successful and `failures` failed results of the exact item and
// configuration pair, in list order, and removes them all in one pass. Negative counts act as 0.
void TResults::RemoveResults(const TNewItem* item, TConfiguration* configuration,
                             std::int32_t successes, std::int32_t failures,
                             bool removeEmptyConfiguration) {
    const std::int32_t wantS = std::max(successes, 0);
    const std::int32_t wantF = std::max(failures, 0);
    std::int32_t markedS = 0, markedF = 0;
    std::set<const TResult*> marked;
    for (const auto& r : results_) {
        // Stops scanning once both quotas are met.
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
    // The configuration is dropped only when no live result uses it and no kept result names its
    // ID.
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
    // The first record is the configuration count; the version value before it is not read here.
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
    // On a short read, the configurations read so far stay loaded and no results are read.
    for (std::int32_t i = 0; i < count; ++i) {
        if (!reader.next(kConfigurationLayout.Size, &view)) {
            messages.error(cut());
            return;
        }
        auto configuration = std::make_unique<TConfiguration>();
        ReadRecord(view, kConfigurationLayout, *configuration);
        configurations_.push_back(std::move(configuration));
    }
    // A decryptor type ID of -1 means none; the location is looked up for every ID, -1 included.
    ResolveReferences(core);
    while (!reader.atEnd()) {
        if (!reader.next(kResultLayout.Size, &view)) {
            messages.error(LoadFailureText(
                DataFiles::InventionResults,
                ReadErrorMessage(DataFiles::InventionResults, QStringLiteral("invalid result"))));
            return;
        }
        const TResult r = FromRecord(view, kResultLayout);
        TNewItem* item = core.FindItem(r.ItemTypeID);
        TConfiguration* configuration = FindConfiguration(r.ConfigurationID);
        // Unmatched results keep their raw IDs and date and are written back as read.
        if (item && configuration)
            AddResult(item, configuration, r.Date, r.Success);
        else
            keptResults_.push_back(r);
    }
}

bool TResults::KeptResultsName(std::int32_t configurationId) const {
    return std::any_of(keptResults_.begin(), keptResults_.end(),
                       [&](const TResult& r) { return r.ConfigurationID == configurationId; });
}

// The layout is the version 0.41, the count, the configurations, the live results, and then the
// kept results, so after a reload the kept results come after the live ones.
QByteArray TResults::SaveToBytes() const {
    QByteArray bytes = EncodeDouble(0.41);
    bytes.reserve(bytes.size() + 4 + kConfigurationLayout.Size * ConfigurationCount() +
                  kResultLayout.Size * (ResultCount() + static_cast<int>(keptResults_.size())));
    RecordWriter count(4);
    count.setI32(0, ConfigurationCount());
    bytes += count.bytes();
    for (const auto& c : configurations_) bytes += RecordBytes(kConfigurationLayout, *c);
    for (const auto& r : results_) bytes += RecordBytes(kResultLayout, *r);
    for (const TResult& r : keptResults_) bytes += RecordBytes(kResultLayout, r);
    return bytes;
}

bool TResults::SaveToFile() {
    return WriteDataFile(root_, DataFiles::InventionResults, SaveToBytes(), *platform_.messages);
}

void TResults::ClearAll() {
    // Results refer to configurations: they go first.
    results_.clear();
    // Configurations are cleared only after the results that point at them.
    configurations_.clear();
    keptResults_.clear();
}

// Relinks each configuration to the core's current decryptor types and locations, using the stored
// IDs.
void TResults::ResolveReferences(TVexilon& core) {
    for (const auto& c : configurations_) {
        c->DecryptorType =
            c->DecryptorTypeID == -1 ? nullptr : core.FindDecryptorType(c->DecryptorTypeID);
        c->Location = core.Locations().find(c->LocationID);
    }
}
