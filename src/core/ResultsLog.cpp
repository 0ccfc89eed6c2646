/*
 * Keeps the invention log in memory and in its binary file. Configurations and results are owned
 * here as unique pointers, so the pointers handed out stay valid until RemoveResults or ClearAll
 * drops them. LoadFromStream reads the configurations first and resolves their decryptor and
 * installation through the core. It then matches each result record to an item and a configuration
 * by ID, and sets aside the records it cannot match so SaveToBytes can write them back after the
 * listed results. AddConfiguration skips IDs that those set-aside records still name, so they
 * never attach to a new configuration on the next load.
 */
#include "core/ResultsLog.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "catalogue/DecryptorItem.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/RecordFile.h"
#include "core/Vexilon.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace {

// The name field spans offsets 0 to 255, so the configuration ID starts at 256.
constexpr int kNameChars = 255;

// user/InventionResults.dat: version 0.41, the count of configurations, the
// configurations, then the results to the end.
constexpr RecordField<InventionConfiguration> kConfigurationFields[] = {
    Text<&InventionConfiguration::Name>(0, kNameChars),
    Field<&InventionConfiguration::ID>(256),
    Reference<&InventionConfiguration::DecryptorType, &InventionConfiguration::DecryptorTypeID,
              &DecryptorFamily::ID>(260),
    Field<&InventionConfiguration::MetaLevel>(264),
    Field<&InventionConfiguration::MaxRuns>(268),
    Field<&InventionConfiguration::Runs>(272),
    Field<&InventionConfiguration::ME>(276),
    Field<&InventionConfiguration::PE>(280),
    Reference<&InventionConfiguration::Location, &InventionConfiguration::LocationID,
              &ProductionLocation::ID>(284),
};
// A configuration record is 288 bytes, the installation ID at 284 being its last field; each
// Reference entry pairs an object pointer with the ID field kept beside it.
constexpr RecordLayout<InventionConfiguration> kConfigurationLayout{288, kConfigurationFields};
// Checked at compile time, so a layout that LayoutFault reports stops the build instead of
// misreading files.
static_assert(!LayoutFault(kConfigurationLayout));

// A result record is 24 bytes: the item type ID, the configuration ID, the success flag at 8 and
// the date as a double at 16.
constexpr RecordField<InventionResult> kResultFields[] = {
    Reference<&InventionResult::Item, &InventionResult::ItemTypeID, &CatalogueItem::TypeID>(0),
    Reference<&InventionResult::Configuration, &InventionResult::ConfigurationID,
              &InventionConfiguration::ID>(4),
    Field<&InventionResult::Success>(8),
    Field<&InventionResult::Date>(16),
};
constexpr RecordLayout<InventionResult> kResultLayout{24, kResultFields};
static_assert(!LayoutFault(kResultLayout));

// Day zero of the stored dates: 31 December 1899 at 12:00 is 1 day plus 43 200 000 of 86 400 000
// ms, that is 1.5.
const QDate kDayZero(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;

}  // namespace

ResultsLog::ResultsLog(const Platform& platform, const QString& root)
    : platform_(platform), root_(root) {}

ResultsLog::~ResultsLog() = default;

double ResultsLog::DateOf(const QDateTime& local) {
    // Converted to local time first, so the day count and its fraction are those of the local
    // clock, whatever zone the argument carries.
    const QDateTime time = local.toLocalTime();
    return static_cast<double>(kDayZero.daysTo(time.date())) +
           time.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

QDateTime ResultsLog::DateTimeOf(double date) {
    // floor keeps the fraction in [0, 1) for dates before day zero too: -0.25 gives day -1 (29
    // December 1899) plus 0.75 of a day, that is 18:00.
    const double days = std::floor(date);
    const double fraction = date - days;
    const QDate day = kDayZero.addDays(static_cast<qint64>(days));
    // Rounded to whole milliseconds; a fraction close enough to 1 gives 86 400 000, which addMSecs
    // carries into the next day.
    const int msecs = static_cast<int>(std::lround(fraction * kMsecsPerDay));
    return QDateTime(day, QTime(0, 0)).addMSecs(msecs);
}

double ResultsLog::Now() const {
    // Uses the platform's clock when one is set, otherwise the system's current local time.
    const QDateTime now =
        platform_.clock ? platform_.clock->nowLocal() : QDateTime::currentDateTime();
    return DateOf(now);
}

InventionConfiguration* ResultsLog::AddConfiguration(
    const QString& name, DecryptorFamily* decryptorType, std::int32_t metaLevel, bool maxRuns,
    std::int32_t runs, std::int32_t me, std::int32_t pe, ProductionLocation* location) {
    // The smallest ID not in use, so that IDs freed by a removal are taken again.
    std::set<std::int32_t> used;
    // Negative IDs are not collected, so the search always starts from 0.
    for (const auto& c : configurations_)
        if (c->ID >= 0) used.insert(c->ID);
    // Example: with IDs 0, 1 and 3 in use and a kept result naming 2, the loop stops at 4.
    std::int32_t id = 0;
    while (used.contains(id) || KeptResultsName(id)) ++id;
    auto configuration = std::make_unique<InventionConfiguration>();
    // Cut to 255 characters so the name fits its field in the record.
    configuration->Name = name.left(kNameChars);
    configuration->ID = id;
    configuration->DecryptorType = decryptorType;
    // ResolveReferences looks the objects up again from these IDs, with -1 standing for no
    // decryptor.
    configuration->DecryptorTypeID = decryptorType ? decryptorType->ID : -1;
    configuration->MetaLevel = metaLevel;
    configuration->MaxRuns = maxRuns;
    configuration->Runs = runs;
    configuration->ME = me;
    configuration->PE = pe;
    configuration->Location = location;
    configuration->LocationID = location ? location->ID : -1;
    configurations_.push_back(std::move(configuration));
    // The pointer stays valid until RemoveResults removes the configuration or ClearAll runs.
    return configurations_.back().get();
}

InventionResult* ResultsLog::AddResult(CatalogueItem* item, InventionConfiguration* configuration,
                                       double date, bool success) {
    auto result = std::make_unique<InventionResult>();
    result->Item = item;
    result->Configuration = configuration;
    result->Success = success;
    // Only a date of exactly 0.0 is replaced by the current time; any other value, negative ones
    // included, is stored as given.
    result->Date = date == 0.0 ? Now() : date;
    results_.push_back(std::move(result));
    return results_.back().get();
}

InventionConfiguration* ResultsLog::GetConfiguration(int index) const {
    // An index out of range gives null instead of failing.
    return (index >= 0 && index < ConfigurationCount()) ? configurations_[index].get() : nullptr;
}

InventionConfiguration* ResultsLog::FindConfiguration(std::int32_t id) const {
    // Searched from the back, so when a loaded file holds duplicate IDs the later configuration
    // wins.
    for (auto it = configurations_.rbegin(); it != configurations_.rend(); ++it)
        if ((*it)->ID == id) return it->get();
    return nullptr;
}

InventionResult* ResultsLog::GetResult(int index) const {
    return (index >= 0 && index < ResultCount()) ? results_[index].get() : nullptr;
}

InventionResultList ResultsLog::ResultsOfItem(const CatalogueItem* item) const {
    InventionResultList list;
    // Matched by pointer to this exact item object; results_ holds the loaded results in file
    // order, then the added ones in order of addition.
    for (const auto& r : results_)
        if (r->Item == item) list.push_back(r.get());
    return list;
}

InventionResultList ResultsLog::ResultsOfConfiguration(
    const InventionConfiguration* configuration) const {
    InventionResultList list;
    for (const auto& r : results_)
        if (r->Configuration == configuration) list.push_back(r.get());
    return list;
}

CatalogueItemList ResultsLog::ItemsWithResults() const {
    CatalogueItemList items;
    std::set<const CatalogueItem*> seen;
    // insert reports true only the first time a pointer is seen, which keeps each item once and in
    // first-result order.
    for (const auto& r : results_)
        if (seen.insert(r->Item).second) items.push_back(r->Item);
    return items;
}

void ResultsLog::RemoveResults(const CatalogueItem* item, InventionConfiguration* configuration,
                               std::int32_t successes, std::int32_t failures,
                               bool removeEmptyConfiguration) {
    // Negative counts are treated as zero.
    const std::int32_t wantS = std::max(successes, 0);
    const std::int32_t wantF = std::max(failures, 0);
    std::int32_t markedS = 0, markedF = 0;
    std::set<const InventionResult*> marked;
    for (const auto& r : results_) {
        // Stops once both quotas are met; results are walked from the front, so the oldest matches
        // are marked. Example: 1 success and 1 failure over S, S, F marks the first S and the F.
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
    // All marked results are erased in one pass, so the remaining results keep their order.
    std::erase_if(results_, [&](const auto& r) { return marked.contains(r.get()); });
    // A null configuration is never removed.
    if (!removeEmptyConfiguration || !configuration) return;
    // Kept results count as uses too, so a configuration named only by unresolved records stays
    // and keeps its ID.
    const bool inUse =
        std::any_of(results_.begin(), results_.end(),
                    [&](const auto& r) { return r->Configuration == configuration; }) ||
        KeptResultsName(configuration->ID);
    // Erasing destroys the configuration, so pointers to it held outside the log no longer name a
    // live object.
    if (!inUse)
        std::erase_if(configurations_, [&](const auto& c) { return c.get() == configuration; });
}

void ResultsLog::LoadFromStream(RecordReader& reader, Vexilon& core) {
    // Every failure below reports through this sink and returns, keeping whatever was read before
    // it.
    Messages& messages = *platform_.messages;
    // The message names the copy the damaged file is kept in before it is written again.
    const auto cut = [] {
        return LoadFailureText(
            DataFiles::InventionResults,
            ReadErrorMessage(DataFiles::InventionResults, QStringLiteral("invalid configuration")));
    };
    RecordView view;
    // The first 4 bytes hold the configuration count.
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
        // Each configuration needs its full 288 bytes; a short read stops the load and keeps the
        // configurations read so far.
        if (!reader.next(kConfigurationLayout.Size, &view)) {
            messages.error(cut());
            return;
        }
        auto configuration = std::make_unique<InventionConfiguration>();
        ReadRecord(view, kConfigurationLayout, *configuration);
        configurations_.push_back(std::move(configuration));
    }
    // Configurations are listed and resolved before any result is read, because each result finds
    // its configuration by ID through FindConfiguration.
    ResolveReferences(core);
    while (!reader.atEnd()) {
        // Results run to the end of the stream; a trailing piece shorter than 24 bytes is reported
        // as an invalid result.
        if (!reader.next(kResultLayout.Size, &view)) {
            messages.error(LoadFailureText(
                DataFiles::InventionResults,
                ReadErrorMessage(DataFiles::InventionResults, QStringLiteral("invalid result"))));
            return;
        }
        const InventionResult r = FromRecord(view, kResultLayout);
        CatalogueItem* item = core.FindItem(r.ItemTypeID);
        InventionConfiguration* configuration = FindConfiguration(r.ConfigurationID);
        // A result is listed only when both its item and its configuration are found; otherwise
        // its record is kept unchanged, IDs included, for SaveToBytes to write back.
        if (item && configuration)
            AddResult(item, configuration, r.Date, r.Success);
        else
            keptResults_.push_back(r);
    }
}

bool ResultsLog::KeptResultsName(std::int32_t configurationId) const {
    // Linear scan of the kept results.
    return std::any_of(keptResults_.begin(), keptResults_.end(), [&](const InventionResult& r) {
        return r.ConfigurationID == configurationId;
    });
}

QByteArray ResultsLog::SaveToBytes() const {
    // The file starts with the version as an encoded double.
    QByteArray bytes = EncodeDouble(0.41);
    // Reserves the exact size: 4 count bytes, 288 per configuration and 24 per listed or kept
    // result; for example, 2 configurations and 10 results add 4 + 576 + 240 bytes.
    bytes.reserve(bytes.size() + 4 + kConfigurationLayout.Size * ConfigurationCount() +
                  kResultLayout.Size * (ResultCount() + static_cast<int>(keptResults_.size())));
    RecordWriter count(4);
    count.setI32(0, ConfigurationCount());
    bytes += count.bytes();
    for (const auto& c : configurations_) bytes += RecordBytes(kConfigurationLayout, *c);
    for (const auto& r : results_) bytes += RecordBytes(kResultLayout, *r);
    // Kept results follow the listed ones, so they survive a load and a save even while their item
    // or configuration is still missing.
    for (const InventionResult& r : keptResults_) bytes += RecordBytes(kResultLayout, r);
    return bytes;
}

bool ResultsLog::SaveToFile() {
    // Writes the whole content that SaveToBytes builds; failures are reported through the
    // platform's messages.
    return WriteDataFile(root_, DataFiles::InventionResults, SaveToBytes(), *platform_.messages);
}

void ResultsLog::ClearAll() {
    // Results refer to configurations: they go first.
    results_.clear();
    configurations_.clear();
    // Kept results are dropped too, so a save after this writes a count of 0 and no records.
    keptResults_.clear();
}

void ResultsLog::ResolveReferences(Vexilon& core) {
    for (const auto& c : configurations_) {
        c->DecryptorType =
            c->DecryptorTypeID == -1 ? nullptr : core.FindDecryptorType(c->DecryptorTypeID);
        // Unlike the decryptor, the installation is looked up for any ID, -1 included.
        c->Location = core.Locations().find(c->LocationID);
    }
}
