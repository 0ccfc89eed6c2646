#include "settings/UserSettings.h"

#include <algorithm>
#include <vector>

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"
#include "platform/SecretStore.h"

namespace {
// The settings section of version 0.43 ...
constexpr RecordField<TSettings> kSettingsFields043[] = {
    Field<&TSettings::UseTaxes>(0),
    Field<&TSettings::SalesTax>(8),
    Field<&TSettings::BrokersFee>(16),
    Field<&TSettings::MainLeft>(24),
    Field<&TSettings::MainTop>(28),
    Field<&TSettings::MainWidth>(32),
    Field<&TSettings::MainHeight>(36),
    Fields<&TSettings::MainColumns>(40, 11),
    Field<&TSettings::MainSortColumn>(51),
    Field<&TSettings::MainSortAscending>(52),
    Field<&TSettings::ItemsSortColumn>(56),
    Field<&TSettings::ItemsSortAscending>(60),
    Fields<&TSettings::ItemsTypeFilter>(61, 13),
    Fields<&TSettings::RaceFilter>(74, 4),
    Field<&TSettings::PriceSetting>(80),
    Field<&TSettings::ShopItemsSortColumn>(84),
    Field<&TSettings::ShopItemsSortAscending>(88),
    Field<&TSettings::ShopBuySortColumn>(92),
    Field<&TSettings::ShopBuySortAscending>(96),
    Field<&TSettings::ShopManufactureSortColumn>(100),
    Field<&TSettings::ShopManufactureSortAscending>(104),
    Field<&TSettings::SettingsPage>(108),
    Field<&TSettings::ResultsApplyFilter>(112),
    Field<&TSettings::ResultsSortColumn>(116),
    Field<&TSettings::ResultsSortAscending>(120),
    Fields<&TSettings::PriceRegions>(128, 3),
    Text<&TSettings::ApiUserID>(152, TSettings::kApiTextWidth),
    // The key field stays empty (length 0) when written: the key lives in the secret store.
    Text<&TSettings::StoredApiKey>(203, TSettings::kApiTextWidth).ReadOnly(),
};
constexpr RecordLayout<TSettings> kSettingsLayout043{TSettings::kRecordSize, kSettingsFields043};
static_assert(!LayoutFault(kSettingsLayout043));

// ... and of version 0.41: ten main columns, no price regions and no API fields.
constexpr RecordField<TSettings> kSettingsFields041[] = {
    Field<&TSettings::UseTaxes>(0),
    Field<&TSettings::SalesTax>(8),
    Field<&TSettings::BrokersFee>(16),
    Field<&TSettings::MainLeft>(24),
    Field<&TSettings::MainTop>(28),
    Field<&TSettings::MainWidth>(32),
    Field<&TSettings::MainHeight>(36),
    Fields<&TSettings::MainColumns>(40, 10),
    Field<&TSettings::MainSortColumn>(50),
    Field<&TSettings::MainSortAscending>(51),
    Field<&TSettings::ItemsSortColumn>(52),
    Field<&TSettings::ItemsSortAscending>(56),
    Fields<&TSettings::ItemsTypeFilter>(57, 13),
    Fields<&TSettings::RaceFilter>(70, 4),
    Field<&TSettings::PriceSetting>(76),
    Field<&TSettings::ShopItemsSortColumn>(80),
    Field<&TSettings::ShopItemsSortAscending>(84),
    Field<&TSettings::ShopBuySortColumn>(88),
    Field<&TSettings::ShopBuySortAscending>(92),
    Field<&TSettings::ShopManufactureSortColumn>(96),
    Field<&TSettings::ShopManufactureSortAscending>(100),
    Field<&TSettings::SettingsPage>(104),
    Field<&TSettings::ResultsApplyFilter>(108),
    Field<&TSettings::ResultsSortColumn>(112),
    Field<&TSettings::ResultsSortAscending>(116),
};
constexpr RecordLayout<TSettings> kSettingsLayout041{TSettings::kRecordSize041, kSettingsFields041};
static_assert(!LayoutFault(kSettingsLayout041));
}  // namespace

// --- TSettings -------------------------------------------------------------------------

bool TSettings::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kSettingsLayout043, *this);
    return true;
}

bool TSettings::LoadFromRecord041(const RecordView& record) {
    if (record.size() != kRecordSize041) return false;
    ReadRecord(record, kSettingsLayout041, *this);
    MainColumns[kMainColumnCount - 1] = 0;
    StoredApiKey.clear();
    return true;
}

QByteArray TSettings::SaveToRecord() const {
    return RecordBytes(kSettingsLayout043, *this);
}

// --- TDefault --------------------------------------------------------------------------

namespace {
// One group of fields for each invention type. Each meta price sits on an 8-byte
// boundary of the record, so the groups are 36 and 40 bytes apart.
constexpr RecordField<TDefault> kDefaultFields[] = {
    Fields<&TDefault::DefaultDecryptor, ivNormal>(0, 4),
    Fields<&TDefault::DefaultRuns>(16, 1, ivNormal),
    Fields<&TDefault::DefaultMaxRuns>(20, 1, ivNormal),
    Fields<&TDefault::DefaultMetaPrice>(24, 1, ivNormal),
    Fields<&TDefault::DefaultMetaLevel>(32, 1, ivNormal),
    Fields<&TDefault::DefaultDecryptor, ivShip>(36, 4),
    Fields<&TDefault::DefaultRuns>(52, 1, ivShip),
    Fields<&TDefault::DefaultMaxRuns>(56, 1, ivShip),
    Fields<&TDefault::DefaultMetaPrice>(64, 1, ivShip),
    Fields<&TDefault::DefaultMetaLevel>(72, 1, ivShip),
    Fields<&TDefault::DefaultDecryptor, ivRig>(76, 4),
    Fields<&TDefault::DefaultRuns>(92, 1, ivRig),
    Fields<&TDefault::DefaultMaxRuns>(96, 1, ivRig),
    Fields<&TDefault::DefaultMetaPrice>(104, 1, ivRig),
    Fields<&TDefault::DefaultMetaLevel>(112, 1, ivRig),
};
constexpr RecordLayout<TDefault> kDefaultLayout{TDefault::kRecordSize, kDefaultFields};
static_assert(!LayoutFault(kDefaultLayout));
}  // namespace

bool TDefault::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kDefaultLayout, *this);
    return true;
}

QByteArray TDefault::SaveToRecord() const {
    return RecordBytes(kDefaultLayout, *this);
}

// --- TColors ---------------------------------------------------------------------------

namespace {
constexpr RecordField<TColors> kColorFields[] = {
    Field<&TColors::ColorShowInfo>(0),
    Field<&TColors::ColorEditItems>(1),
    Field<&TColors::ColorShoppingList>(2),
    Fields<&TColors::TypeColor>(4, TColors::kTypeColorCount),
    Texts<&TColors::CustomColors>(56, TColors::kCustomColorCount, TColors::kCustomColorWidth),
};
constexpr RecordLayout<TColors> kColorLayout{TColors::kRecordSize, kColorFields};
static_assert(!LayoutFault(kColorLayout));
}  // namespace

TColors::TColors() {
    TypeColor.fill(clWindowText);
    CustomColors.fill(QStringLiteral("ColorA=000000"));
}

bool TColors::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kColorLayout, *this);
    return true;
}

QByteArray TColors::SaveToRecord() const {
    return RecordBytes(kColorLayout, *this);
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
// Skill slot 0 (skOther) is not stored.
constexpr RecordField<TSkills> kSkillFields[] = {
    Fields<&TSkills::SkillLevels>(0, TSkills::kSkillCount, 1),
    Fields<&TSkills::Implants>(4 * TSkills::kSkillCount, TSkills::kImplantCount),
};
constexpr RecordLayout<TSkills> kSkillLayout{TSkills::kRecordSize, kSkillFields};
static_assert(!LayoutFault(kSkillLayout));
}  // namespace

bool TSkills::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kSkillLayout, *this);
    return true;
}

QByteArray TSkills::SaveToRecord() const {
    return RecordBytes(kSkillLayout, *this);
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

namespace {
constexpr RecordField<TInstallation> kInstallationFields[] = {
    Field<&TInstallation::CopyInstallationCost>(0),
    Field<&TInstallation::CopyHourlyCost>(8),
    Field<&TInstallation::CopyTimeModifier>(16),
    Field<&TInstallation::CopyMaterialModifier>(24),
    Field<&TInstallation::InventionInstallationCost>(32),
    Field<&TInstallation::InventionHourlyCost>(40),
    Field<&TInstallation::InventionTimeModifier>(48),
    Field<&TInstallation::InventionMaterialModifier>(56),
    Field<&TInstallation::ManufactureInstallationCost>(64),
    Field<&TInstallation::ManufactureHourlyCost>(72),
    Field<&TInstallation::ManufactureTimeModifier>(80),
    Field<&TInstallation::ManufactureMaterialModifier>(88),
};
constexpr RecordLayout<TInstallation> kInstallationLayout{TInstallation::kRecordSize,
                                                          kInstallationFields};
static_assert(!LayoutFault(kInstallationLayout));
}  // namespace

bool TInstallation::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kInstallationLayout, *this);
    return true;
}

QByteArray TInstallation::SaveToRecord() const {
    return RecordBytes(kInstallationLayout, *this);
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
    if (ReadDataFile(root_, DataFiles::Settings, messages, &content)) {
        RecordReader reader(content);
        const int version = ReadVersion(reader, DataFiles::Settings, messages, {41, 43});
        if (version != 0) {
            RecordView record;
            auto section = [&](int size, const char* name, auto load) {
                if (reader.next(size, &record) && load(record)) return true;
                messages.error(LoadFailureText(
                    DataFiles::Settings,
                    ReadErrorMessage(DataFiles::Settings,
                                     QStringLiteral("invalid ") + QLatin1String(name))));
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
            if (ZeroNonFiniteValues())
                messages.error(
                    LoadFailureText(DataFiles::Settings, NonFiniteMessage(DataFiles::Settings)));
        }
    }
    LoadApiKey();
}

bool TUserSettings::ZeroNonFiniteValues() {
    TSettings& s = *Settings;
    TInstallation& i = *Installation;
    std::vector<double*> values = {&s.SalesTax,
                                   &s.BrokersFee,
                                   &i.CopyInstallationCost,
                                   &i.CopyHourlyCost,
                                   &i.CopyTimeModifier,
                                   &i.CopyMaterialModifier,
                                   &i.InventionInstallationCost,
                                   &i.InventionHourlyCost,
                                   &i.InventionTimeModifier,
                                   &i.InventionMaterialModifier,
                                   &i.ManufactureInstallationCost,
                                   &i.ManufactureHourlyCost,
                                   &i.ManufactureTimeModifier,
                                   &i.ManufactureMaterialModifier};
    for (double& v : s.PriceRegions) values.push_back(&v);
    for (double& v : Defaults->DefaultMetaPrice) values.push_back(&v);
    for (double& v : Success->FixedChance) values.push_back(&v);
    bool replaced = false;
    for (double* v : values) replaced = ZeroIfNotFinite(*v) || replaced;
    return replaced;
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
        // A file from before the key moved to the secret store. The key moves there when
        // the file is written without it (SaveToFile); a run that only reads leaves the
        // store alone.
        s.ApiKey = fileKey;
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
    return WriteDataFile(root_, DataFiles::Settings, FileBytes(), *platform_.messages);
}
