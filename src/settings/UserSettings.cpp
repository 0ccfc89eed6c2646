#include "settings/UserSettings.h"

#include <algorithm>

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"
#include "platform/SecretStore.h"

namespace {
const QString kUser = QStringLiteral("user");
const QString kFileName = QStringLiteral("Settings.dat");

// Where the fields after MainHeight sit in the two versions of the settings section.
struct SettingsLayout {
    int size;
    int mainColumns;
    int mainColumnCount;
    int mainSortColumn;
    int mainSortAscending;
    int itemsSortColumn;
    int itemsSortAscending;
    int itemsTypeFilter;
    int raceFilter;
    int priceSetting;
    int shopItemsSortColumn;
    int shopItemsSortAscending;
    int shopBuySortColumn;
    int shopBuySortAscending;
    int shopManufactureSortColumn;
    int shopManufactureSortAscending;
    int settingsPage;
    int resultsApplyFilter;
    int resultsSortColumn;
    int resultsSortAscending;
};
constexpr SettingsLayout kLayout043 = {256, 40, 11, 51, 52,  56,  60,  61,  74,  80,
                                       84,  88, 92, 96, 100, 104, 108, 112, 116, 120};
constexpr SettingsLayout kLayout041 = {120, 40, 10, 50, 51, 52,  56,  57,  70,  76,
                                       80,  84, 88, 92, 96, 100, 104, 108, 112, 116};
constexpr int kPriceRegions = 128;
constexpr int kApiUserId = 152;
constexpr int kApiKey = 203;

void ReadCommon(TSettings& s, const RecordView& r, const SettingsLayout& l) {
    s.UseTaxes = r.boolean(0);
    s.SalesTax = r.f64(8);
    s.BrokersFee = r.f64(16);
    s.MainLeft = r.i32(24);
    s.MainTop = r.i32(28);
    s.MainWidth = r.i32(32);
    s.MainHeight = r.i32(36);
    for (int k = 0; k < TSettings::kMainColumnCount; ++k)
        s.MainColumns[k] = k < l.mainColumnCount ? r.u8(l.mainColumns + k) : 0;
    s.MainSortColumn = r.u8(l.mainSortColumn);
    s.MainSortAscending = r.boolean(l.mainSortAscending);
    s.ItemsSortColumn = r.i32(l.itemsSortColumn);
    s.ItemsSortAscending = r.boolean(l.itemsSortAscending);
    for (int k = 0; k < 13; ++k) s.ItemsTypeFilter[k] = r.boolean(l.itemsTypeFilter + k);
    for (int k = 0; k < 4; ++k) s.RaceFilter[k] = r.boolean(l.raceFilter + k);
    s.PriceSetting = r.i32(l.priceSetting);
    s.ShopItemsSortColumn = r.i32(l.shopItemsSortColumn);
    s.ShopItemsSortAscending = r.boolean(l.shopItemsSortAscending);
    s.ShopBuySortColumn = r.i32(l.shopBuySortColumn);
    s.ShopBuySortAscending = r.boolean(l.shopBuySortAscending);
    s.ShopManufactureSortColumn = r.i32(l.shopManufactureSortColumn);
    s.ShopManufactureSortAscending = r.boolean(l.shopManufactureSortAscending);
    s.SettingsPage = r.i32(l.settingsPage);
    s.ResultsApplyFilter = r.boolean(l.resultsApplyFilter);
    s.ResultsSortColumn = r.i32(l.resultsSortColumn);
    s.ResultsSortAscending = r.boolean(l.resultsSortAscending);
}
}  // namespace

// --- TSettings -------------------------------------------------------------------------

bool TSettings::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadCommon(*this, record, kLayout043);
    for (int k = 0; k < 3; ++k) PriceRegions[k] = record.f64(kPriceRegions + 8 * k);
    ApiUserID = record.shortString(kApiUserId, kApiTextWidth);
    StoredApiKey = record.shortString(kApiKey, kApiTextWidth);
    return true;
}

bool TSettings::LoadFromRecord041(const RecordView& record) {
    if (record.size() != kRecordSize041) return false;
    ReadCommon(*this, record, kLayout041);
    StoredApiKey.clear();
    return true;
}

QByteArray TSettings::SaveToRecord() const {
    const SettingsLayout& l = kLayout043;
    RecordWriter w(kRecordSize);
    w.setBool(0, UseTaxes);
    w.setF64(8, SalesTax);
    w.setF64(16, BrokersFee);
    w.setI32(24, MainLeft);
    w.setI32(28, MainTop);
    w.setI32(32, MainWidth);
    w.setI32(36, MainHeight);
    for (int k = 0; k < kMainColumnCount; ++k) w.setU8(l.mainColumns + k, MainColumns[k]);
    w.setU8(l.mainSortColumn, MainSortColumn);
    w.setBool(l.mainSortAscending, MainSortAscending);
    w.setI32(l.itemsSortColumn, ItemsSortColumn);
    w.setBool(l.itemsSortAscending, ItemsSortAscending);
    for (int k = 0; k < 13; ++k) w.setBool(l.itemsTypeFilter + k, ItemsTypeFilter[k]);
    for (int k = 0; k < 4; ++k) w.setBool(l.raceFilter + k, RaceFilter[k]);
    w.setI32(l.priceSetting, PriceSetting);
    w.setI32(l.shopItemsSortColumn, ShopItemsSortColumn);
    w.setBool(l.shopItemsSortAscending, ShopItemsSortAscending);
    w.setI32(l.shopBuySortColumn, ShopBuySortColumn);
    w.setBool(l.shopBuySortAscending, ShopBuySortAscending);
    w.setI32(l.shopManufactureSortColumn, ShopManufactureSortColumn);
    w.setBool(l.shopManufactureSortAscending, ShopManufactureSortAscending);
    w.setI32(l.settingsPage, SettingsPage);
    w.setBool(l.resultsApplyFilter, ResultsApplyFilter);
    w.setI32(l.resultsSortColumn, ResultsSortColumn);
    w.setBool(l.resultsSortAscending, ResultsSortAscending);
    for (int k = 0; k < 3; ++k) w.setF64(kPriceRegions + 8 * k, PriceRegions[k]);
    w.setShortString(kApiUserId, kApiTextWidth, ApiUserID);
    // The key field stays empty (length 0): the key lives in the secret store.
    return w.bytes();
}

// --- TDefault --------------------------------------------------------------------------

namespace {
constexpr int kDefaultGroup[3] = {0, 36, 76};
constexpr int kDefaultMetaPrice[3] = {24, 64, 104};
constexpr int kDefaultMetaLevel[3] = {32, 72, 112};
}  // namespace

bool TDefault::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    for (int t = 0; t < 3; ++t) {
        const int base = kDefaultGroup[t];
        for (int r = 0; r < 4; ++r) DefaultDecryptor[t][r] = record.i32(base + 4 * r);
        DefaultRuns[t] = record.i32(base + 16);
        DefaultMaxRuns[t] = record.boolean(base + 20);
        DefaultMetaPrice[t] = record.f64(kDefaultMetaPrice[t]);
        DefaultMetaLevel[t] = record.i32(kDefaultMetaLevel[t]);
    }
    return true;
}

QByteArray TDefault::SaveToRecord() const {
    RecordWriter w(kRecordSize);
    for (int t = 0; t < 3; ++t) {
        const int base = kDefaultGroup[t];
        for (int r = 0; r < 4; ++r) w.setI32(base + 4 * r, DefaultDecryptor[t][r]);
        w.setI32(base + 16, DefaultRuns[t]);
        w.setBool(base + 20, DefaultMaxRuns[t]);
        w.setF64(kDefaultMetaPrice[t], DefaultMetaPrice[t]);
        w.setI32(kDefaultMetaLevel[t], DefaultMetaLevel[t]);
    }
    return w.bytes();
}

// --- TColors ---------------------------------------------------------------------------

namespace {
constexpr int kTypeColorOffset = 4;
constexpr int kCustomColorOffset = 56;
}  // namespace

TColors::TColors() {
    TypeColor.fill(clWindowText);
    CustomColors.fill(QStringLiteral("ColorA=000000"));
}

bool TColors::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ColorShowInfo = record.boolean(0);
    ColorEditItems = record.boolean(1);
    ColorShoppingList = record.boolean(2);
    for (int k = 0; k < kTypeColorCount; ++k) TypeColor[k] = record.i32(kTypeColorOffset + 4 * k);
    for (int k = 0; k < kCustomColorCount; ++k)
        CustomColors[k] = record.shortString(kCustomColorOffset + 21 * k, kCustomColorWidth);
    return true;
}

QByteArray TColors::SaveToRecord() const {
    RecordWriter w(kRecordSize);
    w.setBool(0, ColorShowInfo);
    w.setBool(1, ColorEditItems);
    w.setBool(2, ColorShoppingList);
    for (int k = 0; k < kTypeColorCount; ++k) w.setI32(kTypeColorOffset + 4 * k, TypeColor[k]);
    for (int k = 0; k < kCustomColorCount; ++k)
        w.setShortString(kCustomColorOffset + 21 * k, kCustomColorWidth, CustomColors[k]);
    return w.bytes();
}

std::int32_t TColors::ItemTypeColor(int type) const {
    if (type >= itT1Item && type <= itInterface) return TypeColor[type];
    if (type == itNone) return TypeColor[12];
    return clDefault;
}

std::int32_t TColors::CustomColorValue(const QString& text) {
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) return 0;
    bool ok = false;
    const uint value = text.mid(equals + 1).trimmed().toUInt(&ok, 16);
    return ok ? static_cast<std::int32_t>(value & 0xFFFFFFu) : 0;
}

QString TColors::CustomColorText(int k, std::int32_t color) {
    return QStringLiteral("Color") + QChar(u'A' + (k & 15)) + QLatin1Char('=') +
           QStringLiteral("%1")
               .arg(static_cast<uint>(color) & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
               .toUpper();
}

// --- TSkills ---------------------------------------------------------------------------

namespace {
constexpr int kImplantOffset = 4 * TSkills::kSkillCount;
}

bool TSkills::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    for (int s = 1; s <= kSkillCount; ++s) SkillLevels[s] = record.i32(4 * (s - 1));
    for (int k = 0; k < kImplantCount; ++k) Implants[k] = record.i32(kImplantOffset + 4 * k);
    return true;
}

QByteArray TSkills::SaveToRecord() const {
    RecordWriter w(kRecordSize);
    for (int s = 1; s <= kSkillCount; ++s) w.setI32(4 * (s - 1), SkillLevels[s]);
    for (int k = 0; k < kImplantCount; ++k) w.setI32(kImplantOffset + 4 * k, Implants[k]);
    return w.bytes();
}

std::int32_t TSkills::SkillLevel(int skill) const {
    if (skill < 1 || skill > kSkillCount) return 0;
    // A damaged file must not turn into a negative waste factor or a wild chance.
    return std::clamp<std::int32_t>(SkillLevels[skill], 0, 5);
}

double TSkills::BuildTimeFactor() const {
    // F40, F50, F60: 1 %, 2 %, 4 % less manufacturing time, as the implants' texts say.
    static constexpr std::array<double, 4> kFactors = {1.0, 0.99, 0.98, 0.96};
    const std::int32_t entry = Implants[imBeancounterF];
    return entry > 0 && entry < std::ssize(kFactors) ? kFactors[entry] : 1.0;
}

double TSkills::CopyTimeFactor() const {
    // K40, K50, K60: 1 %, 3 %, 5 % faster blueprint copying.
    static constexpr std::array<double, 4> kFactors = {1.0, 0.99, 0.97, 0.95};
    const std::int32_t entry = Implants[imBeancounterK];
    return entry > 0 && entry < std::ssize(kFactors) ? kFactors[entry] : 1.0;
}

double TSkills::SkillWasteFactor() const {
    return 1.25 - 0.05 * SkillLevel(skProductionEfficiency);
}

// --- TInstallation ---------------------------------------------------------------------

bool TInstallation::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    double* fields[12] = {&CopyInstallationCost,
                          &CopyHourlyCost,
                          &CopyTimeModifier,
                          &CopyMaterialModifier,
                          &InventionInstallationCost,
                          &InventionHourlyCost,
                          &InventionTimeModifier,
                          &InventionMaterialModifier,
                          &ManufactureInstallationCost,
                          &ManufactureHourlyCost,
                          &ManufactureTimeModifier,
                          &ManufactureMaterialModifier};
    for (int k = 0; k < 12; ++k) *fields[k] = record.f64(8 * k);
    return true;
}

QByteArray TInstallation::SaveToRecord() const {
    const double fields[12] = {CopyInstallationCost,
                               CopyHourlyCost,
                               CopyTimeModifier,
                               CopyMaterialModifier,
                               InventionInstallationCost,
                               InventionHourlyCost,
                               InventionTimeModifier,
                               InventionMaterialModifier,
                               ManufactureInstallationCost,
                               ManufactureHourlyCost,
                               ManufactureTimeModifier,
                               ManufactureMaterialModifier};
    RecordWriter w(kRecordSize);
    for (int k = 0; k < 12; ++k) w.setF64(8 * k, fields[k]);
    return w.bytes();
}

// --- TUserSettings ---------------------------------------------------------------------

TUserSettings::TUserSettings(const Platform& platform)
    : Settings(std::make_unique<TSettings>()),
      Defaults(std::make_unique<TDefault>()),
      Colors(std::make_unique<TColors>()),
      Success(std::make_unique<TSuccess>(platform.messages)),
      Skills(std::make_unique<TSkills>()),
      Installation(std::make_unique<TInstallation>()),
      platform_(platform) {}

TUserSettings::TUserSettings(const Platform& platform, const QString& root)
    : TUserSettings(platform) {
    root_ = root;
    hasFile_ = true;
    LoadFromFile();
}

// The file is written by SaveToFile at exit, not here: a store made for a calculation
// or a test must not touch the disk.
TUserSettings::~TUserSettings() = default;

QString TUserSettings::ApiKeyEntry(const QString& userId) {
    return QStringLiteral("ApiKey:") + userId;
}

void TUserSettings::LoadFromFile() {
    if (!hasFile_) return;
    Messages& messages = *platform_.messages;
    QByteArray content;
    if (ReadDataFile(root_, kUser, kFileName, messages, &content)) {
        RecordReader reader(content);
        const int version = ReadVersion(reader, kFileName, messages, {41, 43});
        if (version != 0) {
            const QString prefix = QStringLiteral("Error reading Settings.dat: invalid ");
            RecordView record;
            auto section = [&](int size, const char* name, auto load) {
                if (reader.next(size, &record) && load(record)) return true;
                messages.error(prefix + QLatin1String(name));
                return false;
            };
            const bool v43 = version == 43;
            section(v43 ? TSettings::kRecordSize : TSettings::kRecordSize041, "settings",
                    [&](const RecordView& r) {
                        return v43 ? Settings->LoadFromRecord(r) : Settings->LoadFromRecord041(r);
                    }) &&
                section(TDefault::kRecordSize, "defaults",
                        [&](const RecordView& r) { return Defaults->LoadFromRecord(r); }) &&
                section(TColors::kRecordSize, "colors",
                        [&](const RecordView& r) { return Colors->LoadFromRecord(r); }) &&
                section(TSuccess::kRecordSize, "formula",
                        [&](const RecordView& r) { return Success->LoadFromRecord(r); }) &&
                section(TSkills::kRecordSize, "skills",
                        [&](const RecordView& r) { return Skills->LoadFromRecord(r); }) &&
                section(TInstallation::kRecordSize, "installations",
                        [&](const RecordView& r) { return Installation->LoadFromRecord(r); });
        }
    }
    LoadApiKey();
}

void TUserSettings::ReportSecretStoreFailure(const QString& error) {
    if (secretStoreReported_) return;
    secretStoreReported_ = true;
    platform_.messages->warning(
        QStringLiteral("The desktop's secret store (Secret Service) did not answer") +
        (error.isEmpty() ? QString() : QStringLiteral(": ") + error) +
        QStringLiteral("\n\nThe web-API key is kept in memory for this run only; it is never "
                       "written to a file. Enter it again in the settings after the next start "
                       "if the secret store is still unavailable then."));
}

void TUserSettings::LoadApiKey() {
    TSettings& s = *Settings;
    SecretStore* store = platform_.secrets;
    const QString fileKey = s.StoredApiKey;
    s.StoredApiKey.clear();
    if (!fileKey.isEmpty()) {
        // A file from before the key moved to the secret store: move it there now.
        s.ApiKey = fileKey;
        QString error;
        if (store && store->write(ApiKeyEntry(s.ApiUserID), fileKey, &error)) {
            storedKeyKnown_ = true;
            storedUserId_ = s.ApiUserID;
            storedKey_ = fileKey;
        } else {
            ReportSecretStoreFailure(store ? error : QString());
        }
        return;
    }
    // Without a user ID there is no account to look up; the store is left alone.
    if (s.ApiUserID.isEmpty()) {
        storedKeyKnown_ = true;
        storedUserId_.clear();
        storedKey_.clear();
        return;
    }
    QString error;
    const std::optional<QString> key =
        store ? store->read(ApiKeyEntry(s.ApiUserID), &error) : std::nullopt;
    if (!store || !error.isEmpty()) {
        ReportSecretStoreFailure(error);
        return;
    }
    s.ApiKey = key.value_or(QString());
    storedKeyKnown_ = true;
    storedUserId_ = s.ApiUserID;
    storedKey_ = s.ApiKey;
}

void TUserSettings::SaveApiKey() {
    const TSettings& s = *Settings;
    SecretStore* store = platform_.secrets;
    const bool unchanged =
        storedKeyKnown_ && storedUserId_ == s.ApiUserID && storedKey_ == s.ApiKey;
    if (unchanged) return;
    if (s.ApiKey.isEmpty() && !storedKeyKnown_) return;  // nothing known to clear
    if (!store) {
        ReportSecretStoreFailure(QString());
        return;
    }
    QString error;
    if (!s.ApiKey.isEmpty() && !store->write(ApiKeyEntry(s.ApiUserID), s.ApiKey, &error)) {
        ReportSecretStoreFailure(error);
        return;
    }
    // The entry of a former user ID, or a key the user has cleared, goes away.
    if (storedKeyKnown_ && !storedKey_.isEmpty() &&
        (storedUserId_ != s.ApiUserID || s.ApiKey.isEmpty())) {
        if (!store->remove(ApiKeyEntry(storedUserId_), &error)) {
            ReportSecretStoreFailure(error);
            return;
        }
    }
    storedKeyKnown_ = true;
    storedUserId_ = s.ApiUserID;
    storedKey_ = s.ApiKey;
}

QByteArray TUserSettings::FileBytes() const {
    QByteArray bytes = EncodeDouble(0.43);
    bytes.reserve(kFileSize);
    bytes += Settings->SaveToRecord();
    bytes += Defaults->SaveToRecord();
    bytes += Colors->SaveToRecord();
    bytes += Success->SaveToRecord();
    bytes += Skills->SaveToRecord();
    bytes += Installation->SaveToRecord();
    return bytes;
}

bool TUserSettings::SaveToFile() {
    if (!hasFile_) return false;
    SaveApiKey();
    return WriteDataFile(root_, kUser, kFileName, FileBytes(), *platform_.messages);
}
