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

#include "catalogue/CatalogueItem.h"
#include "platform/Platform.h"

struct DecryptorFamily;
struct ProductionLocation;
class RecordReader;
class Vexilon;

// All fields are set at creation and never change.
struct InventionConfiguration {
    QString Name;  // at most 255 characters
    std::int32_t ID = 0;
    DecryptorFamily* DecryptorType = nullptr;  // not owned; none = no decryptor
    // The decryptor type's ID, -1 for none; kept like LocationID for a family that is
    // not (or no longer) in the catalogue.
    std::int32_t DecryptorTypeID = -1;
    std::int32_t MetaLevel = 0;
    bool MaxRuns = false;
    std::int32_t Runs = 0;  // 0 when MaxRuns is set
    std::int32_t ME = 0;
    std::int32_t PE = 0;
    ProductionLocation* Location = nullptr;  // not owned; none when the file's ID is not known
    // The installation ID as the file holds it. While Location is none it is written back
    // unchanged: the file has no value for "none", and the installation may come back
    // with the next import.
    std::int32_t LocationID = -1;
};

struct InventionResult {
    CatalogueItem* Item = nullptr;                    // not owned: the Tech 2 item aimed at
    InventionConfiguration* Configuration = nullptr;  // not owned
    // The item's type ID and the configuration's ID as the file names them, for a result
    // whose item or configuration is not loaded.
    std::int32_t ItemTypeID = 0;
    std::int32_t ConfigurationID = -1;
    bool Success = false;
    // Days since 30 December 1899, the time of day (local) as the fraction.
    double Date = 0.0;
};

// References to results; the caller owns the list, not the results.
using InventionResultList = std::vector<InventionResult*>;

class ResultsLog {
public:
    // root: the program folder holding user/; the clock of the platform dates new results.
    explicit ResultsLog(const Platform& platform, const QString& root = QString());
    ~ResultsLog();
    ResultsLog(const ResultsLog&) = delete;
    ResultsLog& operator=(const ResultsLog&) = delete;

    // Appends a configuration with the smallest ID no configuration uses. The name is cut
    // to 255 characters.
    InventionConfiguration* AddConfiguration(const QString& name, DecryptorFamily* decryptorType,
                                             std::int32_t metaLevel, bool maxRuns,
                                             std::int32_t runs, std::int32_t me, std::int32_t pe,
                                             ProductionLocation* location);
    // Appends a result; a date of 0 means now.
    InventionResult* AddResult(CatalogueItem* item, InventionConfiguration* configuration,
                               double date, bool success);

    int ConfigurationCount() const { return static_cast<int>(configurations_.size()); }
    InventionConfiguration* GetConfiguration(int index) const;
    // The last configuration with that ID; none when no configuration has it.
    InventionConfiguration* FindConfiguration(std::int32_t id) const;
    int ResultCount() const { return static_cast<int>(results_.size()); }
    InventionResult* GetResult(int index) const;

    // In list order (oldest first).
    InventionResultList ResultsOfItem(const CatalogueItem* item) const;
    InventionResultList ResultsOfConfiguration(const InventionConfiguration* configuration) const;
    // Each item with a result, once, in the order of its first result.
    CatalogueItemList ItemsWithResults() const;

    // Removes the oldest `successes` successes and `failures` failures of the item under
    // the configuration (numbers of 0 or less remove none of that kind); with
    // removeEmptyConfiguration, the configuration too once no result of any item is left
    // under it.
    void RemoveResults(const CatalogueItem* item, InventionConfiguration* configuration,
                       std::int32_t successes, std::int32_t failures,
                       bool removeEmptyConfiguration);

    // Reads the file's body after the version: the configurations, then the results to
    // the end. Decryptor types, installations and items are looked up in the core. A
    // result whose item or configuration is not found (the catalogue missing, damaged or
    // without the item) is not listed but kept as read, and written back after the others.
    void LoadFromStream(RecordReader& reader, Vexilon& core);
    bool HasKeptResults() const { return !keptResults_.empty(); }
    // The whole file: version 0.41, count, configuration records, result records.
    QByteArray SaveToBytes() const;
    // Writes user/InventionResults.dat in one step; false (after the failure's message)
    // when it could not be written.
    bool SaveToFile();
    void ClearAll();
    // Looks the decryptor types and installations of every configuration up again by
    // their IDs, after the core replaced its decryptors or locations.
    void ResolveReferences(Vexilon& core);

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
    std::vector<std::unique_ptr<InventionConfiguration>> configurations_;
    std::vector<std::unique_ptr<InventionResult>> results_;
    // The results LoadFromStream could not resolve, as read.
    std::vector<InventionResult> keptResults_;
};
