#pragma once
// The settings store: six objects holding everything the user sets or the windows
// remember between runs, and the file user/Settings.dat in which they persist. The web-API
// key is kept in the desktop's secret store, never in the file.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "catalogue/Vocabulary.h"
#include "formula/ChanceFormula.h"
#include "platform/Platform.h"

class RecordView;

// --- general settings ---------------------------------------------------------------
class GeneralSettings {
public:
    static constexpr int kRecordSize = 256;     // version 0.43
    static constexpr int kRecordSize041 = 120;  // version 0.41
    static constexpr int kMainColumnCount = 11;
    static constexpr int kApiTextWidth = 50;

    bool LoadFromRecord(const RecordView& record);     // 256-byte section
    bool LoadFromRecord041(const RecordView& record);  // 120-byte section
    // The API key field is always written empty.
    QByteArray SaveToRecord() const;
    // The API key field of the record last loaded (only files from before the key moved
    // to the secret store have one).
    QString StoredApiKey;

    // ItemsTypeFilter is indexed -1..11; slot index + 1 holds index.
    bool& ItemTypeFilter(int index) { return ItemsTypeFilter[index + 1]; }
    bool ItemTypeFilter(int index) const { return ItemsTypeFilter[index + 1]; }

    bool UseTaxes = true;
    double SalesTax = 0.01;
    double BrokersFee = 0.01;
    std::int32_t MainLeft = 100;
    std::int32_t MainTop = 100;
    std::int32_t MainWidth = 813;
    std::int32_t MainHeight = 671;
    std::array<std::uint8_t, kMainColumnCount> MainColumns = {2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::uint8_t MainSortColumn = 2;
    bool MainSortAscending = true;
    std::int32_t ItemsSortColumn = 1;
    bool ItemsSortAscending = true;
    std::array<bool, 13> ItemsTypeFilter = {true, true, true, true, true, true, true,
                                            true, true, true, true, true, true};
    std::array<bool, 4> RaceFilter = {true, true, true, true};  // by RaceCode
    std::int32_t PriceSetting = 7;
    std::int32_t ShopItemsSortColumn = 1;
    bool ShopItemsSortAscending = true;
    std::int32_t ShopBuySortColumn = 1;
    bool ShopBuySortAscending = true;
    std::int32_t ShopManufactureSortColumn = 1;
    bool ShopManufactureSortAscending = true;
    std::int32_t SettingsPage = 0;
    bool ResultsApplyFilter = false;
    std::int32_t ResultsSortColumn = 0;
    bool ResultsSortAscending = true;
    std::array<double, 3> PriceRegions = {0.0, 0.0, 0.0};
    QString ApiUserID;
    QString ApiKey;  // in memory only; persisted in the secret store
};

// --- default inputs of a new invention calculation, by invention type ------------------
class InventionDefaults {
public:
    static constexpr int kRecordSize = 120;

    bool LoadFromRecord(const RecordView& record);
    QByteArray SaveToRecord() const;

    // [invention type ivNormal..ivRig][race raAmarr..raMinmatar]; -1 = no decryptor
    std::array<std::array<std::int32_t, 4>, 3> DefaultDecryptor = {
        {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}};
    std::array<std::int32_t, 3> DefaultRuns = {300, 1, 1000};
    std::array<bool, 3> DefaultMaxRuns = {true, false, true};
    std::array<double, 3> DefaultMetaPrice = {0.0, 0.0, 0.0};
    std::array<std::int32_t, 3> DefaultMetaLevel = {0, 0, 0};
};

// --- item-type colours -----------------------------------------------------------------
// A colour is a 32-bit value: top byte 0 means red, green, blue in the low three bytes
// (red lowest); two special values stand for system colours.
constexpr std::int32_t clWindowText = static_cast<std::int32_t>(0xFF000008u);
constexpr std::int32_t clDefault = 0x20000000;

class ColorSettings {
public:
    static constexpr int kRecordSize = 392;
    static constexpr int kTypeColorCount = 13;
    static constexpr int kCustomColorCount = 16;
    static constexpr int kCustomColorWidth = 20;

    ColorSettings();
    bool LoadFromRecord(const RecordView& record);
    QByteArray SaveToRecord() const;

    // Slot 0..11 for the item types, slot 12 for itNone; clDefault for decryptors and
    // anything else.
    std::int32_t ItemTypeColor(int type) const;

    // The colour of a custom colour text ("ColorA=0000FF" is red: the hex digits are the
    // colour value), 0 when the text has no readable colour.
    static std::int32_t CustomColorValue(const QString& text);
    // The text form of custom colour k (0..15): "Color" + letter A..P + "=" + 6 hex digits.
    static QString CustomColorText(int k, std::int32_t color);

    bool ColorShowInfo = true;
    bool ColorEditItems = true;
    bool ColorShoppingList = true;
    std::array<std::int32_t, kTypeColorCount> TypeColor;
    std::array<QString, kCustomColorCount> CustomColors;
};

// --- skills and implants ---------------------------------------------------------------
// Indexes of SkillSettings::Implants.
enum ImplantSlot {
    imBeancounterF,
    imBeancounterG,
    imBeancounterK,
    imBeancounterCI,
    imShaman,
    imCleric,
    imDraftsman
};

class SkillSettings {
public:
    static constexpr int kRecordSize = 124;
    static constexpr int kSkillCount = 24;
    static constexpr int kImplantCount = 7;

    bool LoadFromRecord(const RecordView& record);
    QByteArray SaveToRecord() const;

    // The level of SkillCode 1..24, kept within 0..5; 0 for skOther and anything else.
    std::int32_t SkillLevel(int skill) const;
    // Manufacturing-time factor of the F-series implant: 0.99, 0.98, 0.96 or 1.0.
    double BuildTimeFactor() const;
    // Copy-time factor of the K-series implant: 0.99, 0.97, 0.95 or 1.0.
    double CopyTimeFactor() const;
    // 1.25 - 0.05 x Production Efficiency.
    double SkillWasteFactor() const;

    // Indexed by SkillCode; slot 0 (skOther) is unused and never stored.
    std::array<std::int32_t, kSkillCount + 1> SkillLevels{};
    std::array<std::int32_t, kImplantCount> Implants{};  // by ImplantSlot; 0 = none
};

// --- installation costs and modifiers ----------------------------------------------------
class InstallationCosts {
public:
    static constexpr int kRecordSize = 96;

    bool LoadFromRecord(const RecordView& record);
    QByteArray SaveToRecord() const;

    double CopyInstallationCost = 1000;
    double CopyHourlyCost = 333;
    double CopyTimeModifier = 1.0;
    double CopyMaterialModifier = 1.0;
    double InventionInstallationCost = 1000;
    double InventionHourlyCost = 333;
    double InventionTimeModifier = 1.0;
    double InventionMaterialModifier = 1.0;
    double ManufactureInstallationCost = 1000;
    double ManufactureHourlyCost = 333;
    double ManufactureTimeModifier = 1.0;
    double ManufactureMaterialModifier = 1.0;
};

// --- the store ---------------------------------------------------------------------------
class UserSettings {
public:
    static constexpr int kFileSize = 1284;     // version 0.43
    static constexpr int kFileSize041 = 1148;  // version 0.41

    // Creates the six objects with their defaults and loads root/user/Settings.dat.
    // Messages and the secret store come from the platform (not owned).
    UserSettings(const Platform& platform, const QString& root);
    // Defaults only, no file and no secret store (for calculations and tests).
    explicit UserSettings(const Platform& platform);
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    void LoadFromFile();
    // Writes root/user/Settings.dat in one step and the API key to the secret store.
    // Returns false when the file could not be written (the message has been shown).
    bool SaveToFile();
    // The whole file as SaveToFile writes it.
    QByteArray FileBytes() const;

    // The secret store's entry name of the API key for a user ID.
    static QString ApiKeyEntry(const QString& userId);

    std::unique_ptr<GeneralSettings> Settings;
    std::unique_ptr<InventionDefaults> Defaults;
    std::unique_ptr<ColorSettings> Colors;
    std::unique_ptr<ChanceFormula> Success;
    std::unique_ptr<SkillSettings> Skills;
    std::unique_ptr<InstallationCosts> Installation;

private:
    // Sets every Double read from the file that is NaN or infinite to 0; true when any was.
    bool ZeroNonFiniteValues();
    void LoadApiKey();
    void SaveApiKey();
    void ReportSecretStoreFailure(const QString& error);

    Platform platform_;
    QString root_;
    bool hasFile_ = false;
    // What the secret store held at load; nothing when it could not be read.
    bool storedKeyKnown_ = false;
    QString storedUserId_;
    QString storedKey_;
    bool secretStoreReported_ = false;
};
