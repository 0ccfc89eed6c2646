#pragma once
// The log of the user's own invention jobs: configurations (the inputs jobs were run
// under, independent of the item) and one result per attempt, kept in
// user/InventionResults.dat.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/Items.h"
#include "platform/Platform.h"

class RecordReader;
class TVexilon;
struct TDecryptorType;
struct TLocation;

// All fields are set at creation and never change.
struct TConfiguration {
    QString Name;  // at most 255 characters
    std::int32_t ID = 0;
    TDecryptorType* DecryptorType = nullptr;  // not owned; none = no decryptor
    // The decryptor type's ID, -1 for none; kept like LocationID for a family that is
    // not (or no longer) in the catalogue.
    std::int32_t DecryptorTypeID = -1;
    std::int32_t MetaLevel = 0;
    bool MaxRuns = false;
    std::int32_t Runs = 0;  // 0 when MaxRuns is set
    std::int32_t ME = 0;
    std::int32_t PE = 0;
    TLocation* Location = nullptr;  // not owned; none when the file's ID is not known
    // The installation ID as the file holds it. While Location is none it is written back
    // unchanged: the file has no value for "none", and the installation may come back
    // with the next import.
    std::int32_t LocationID = -1;
};

struct TResult {
    TNewItem* Item = nullptr;                 // not owned: the Tech 2 item aimed at
    TConfiguration* Configuration = nullptr;  // not owned
    // The item's type ID and the configuration's ID as the file names them, for a result
    // whose item or configuration is not loaded.
    std::int32_t ItemTypeID = 0;
    std::int32_t ConfigurationID = -1;
    bool Success = false;
    // Days since 30 December 1899, the time of day (local) as the fraction.
    double Date = 0.0;
};

// References to results; the caller owns the list, not the results.
using TResultsList = std::vector<TResult*>;

class TResults {
public:
    // root: the program folder holding user/; the clock of the platform dates new results.
    explicit TResults(const Platform& platform, const QString& root = QString());
    ~TResults();
    TResults(const TResults&) = delete;
    TResults& operator=(const TResults&) = delete;

    // Appends a configuration with the smallest ID no configuration uses. The name is cut
    // to 255 characters.
    TConfiguration* AddConfiguration(const QString& name, TDecryptorType* decryptorType,
                                     std::int32_t metaLevel, bool maxRuns, std::int32_t runs,
                                     std::int32_t me, std::int32_t pe, TLocation* location);
    // Appends a result; a date of 0 means now.
    TResult* AddResult(TNewItem* item, TConfiguration* configuration, double date, bool success);

    int ConfigurationCount() const { return static_cast<int>(configurations_.size()); }
    TConfiguration* GetConfiguration(int index) const;
    // The last configuration with that ID; none when no configuration has it.
    TConfiguration* FindConfiguration(std::int32_t id) const;
    int ResultCount() const { return static_cast<int>(results_.size()); }
    TResult* GetResult(int index) const;

    // In list order (oldest first).
    TResultsList ResultsOfItem(const TNewItem* item) const;
    TResultsList ResultsOfConfiguration(const TConfiguration* configuration) const;
    // Each item with a result, once, in the order of its first result.
    TNewItemsList ItemsWithResults() const;

    // Removes the oldest `successes` successes and `failures` failures of the item under
    // the configuration (numbers of 0 or less remove none of that kind); with
    // removeEmptyConfiguration, the configuration too once no result of any item is left
    // under it.
    void RemoveResults(const TNewItem* item, TConfiguration* configuration, std::int32_t successes,
                       std::int32_t failures, bool removeEmptyConfiguration);

    // Reads the file's body after the version: the configurations, then the results to
    // the end. Decryptor types, installations and items are looked up in the core. A
    // result whose item or configuration is not found (the catalogue missing, damaged or
    // without the item) is not listed but kept as read, and written back after the others.
    void LoadFromStream(RecordReader& reader, TVexilon& core);
    bool HasKeptResults() const { return !keptResults_.empty(); }
    // The whole file: version 0.41, count, configuration records, result records.
    QByteArray SaveToBytes() const;
    // Writes user/InventionResults.dat in one step; false (after the failure's message)
    // when it could not be written.
    bool SaveToFile();
    void ClearAll();
    // Looks the decryptor types and installations of every configuration up again by
    // their IDs, after the core replaced its decryptors or locations.
    void ResolveReferences(TVexilon& core);

    // The day count of a local date and time, and back.
    static double DateOf(const QDateTime& local);
    static QDateTime DateTimeOf(double date);

private:
    double Now() const;
    // Whether a kept result names the configuration ID: its configuration is not removed,
    // nor its ID given to a new one.
    bool KeptResultsName(std::int32_t configurationId) const;

    Platform platform_;
    QString root_;
    std::vector<std::unique_ptr<TConfiguration>> configurations_;
    std::vector<std::unique_ptr<TResult>> results_;
    // The results LoadFromStream could not resolve, as read.
    std::vector<TResult> keptResults_;
};
