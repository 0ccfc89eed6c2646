/*
 * Keeps the program's user settings as six sections: general settings, invention defaults, colors,
 * the chance formula, skills and installation costs. Each is read from and written to one
 * fixed-size record of the settings file, in that order. The file is version 0.41 or 0.43 when
 * read and always 0.43 when written, and only the general section differs between the two. The
 * web-API key stays out of the file: LoadApiKey reads it from the secret store under an entry per
 * user ID, and SaveApiKey writes it back only when the ID or key changed, with the stored* fields
 * remembering what the store is known to hold.
 */
#include "settings/UserSettings.h"

#include <algorithm>
#include <vector>

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"
#include "platform/SecretStore.h"

namespace {
// The settings section of version 0.43 ...
constexpr RecordField<GeneralSettings> kSettingsFields043[] = {
    Field<&GeneralSettings::UseTaxes>(0),
    Field<&GeneralSettings::SalesTax>(8),
    Field<&GeneralSettings::BrokersFee>(16),
    Field<&GeneralSettings::MainLeft>(24),
    Field<&GeneralSettings::MainTop>(28),
    Field<&GeneralSettings::MainWidth>(32),
    Field<&GeneralSettings::MainHeight>(36),
    Fields<&GeneralSettings::MainColumns>(40, 11),
    Field<&GeneralSettings::MainSortColumn>(51),
    Field<&GeneralSettings::MainSortAscending>(52),
    Field<&GeneralSettings::ItemsSortColumn>(56),
    Field<&GeneralSettings::ItemsSortAscending>(60),
    Fields<&GeneralSettings::ItemsTypeFilter>(61, 13),
    Fields<&GeneralSettings::RaceFilter>(74, 4),
    Field<&GeneralSettings::PriceSetting>(80),
    Field<&GeneralSettings::ShopItemsSortColumn>(84),
    Field<&GeneralSettings::ShopItemsSortAscending>(88),
    Field<&GeneralSettings::ShopBuySortColumn>(92),
    Field<&GeneralSettings::ShopBuySortAscending>(96),
    Field<&GeneralSettings::ShopManufactureSortColumn>(100),
    Field<&GeneralSettings::ShopManufactureSortAscending>(104),
    Field<&GeneralSettings::SettingsPage>(108),
    Field<&GeneralSettings::ResultsApplyFilter>(112),
    Field<&GeneralSettings::ResultsSortColumn>(116),
    Field<&GeneralSettings::ResultsSortAscending>(120),
    Fields<&GeneralSettings::PriceRegions>(128, 3),
    Text<&GeneralSettings::ApiUserID>(152, GeneralSettings::kApiTextWidth),
    // The key field stays empty (length 0) when written: the key lives in the secret store.
    Text<&GeneralSettings::StoredApiKey>(203, GeneralSettings::kApiTextWidth).ReadOnly(),
};
constexpr RecordLayout<GeneralSettings> kSettingsLayout043{GeneralSettings::kRecordSize,
                                                           kSettingsFields043};
static_assert(!LayoutFault(kSettingsLayout043));

// ... and of version 0.41: ten main columns, no price regions and no API fields.
constexpr RecordField<GeneralSettings> kSettingsFields041[] = {
    Field<&GeneralSettings::UseTaxes>(0),
    Field<&GeneralSettings::SalesTax>(8),
    Field<&GeneralSettings::BrokersFee>(16),
    Field<&GeneralSettings::MainLeft>(24),
    Field<&GeneralSettings::MainTop>(28),
    Field<&GeneralSettings::MainWidth>(32),
    Field<&GeneralSettings::MainHeight>(36),
    Fields<&GeneralSettings::MainColumns>(40, 10),
    Field<&GeneralSettings::MainSortColumn>(50),
    Field<&GeneralSettings::MainSortAscending>(51),
    Field<&GeneralSettings::ItemsSortColumn>(52),
    Field<&GeneralSettings::ItemsSortAscending>(56),
    Fields<&GeneralSettings::ItemsTypeFilter>(57, 13),
    Fields<&GeneralSettings::RaceFilter>(70, 4),
    Field<&GeneralSettings::PriceSetting>(76),
    Field<&GeneralSettings::ShopItemsSortColumn>(80),
    Field<&GeneralSettings::ShopItemsSortAscending>(84),
    Field<&GeneralSettings::ShopBuySortColumn>(88),
    Field<&GeneralSettings::ShopBuySortAscending>(92),
    Field<&GeneralSettings::ShopManufactureSortColumn>(96),
    Field<&GeneralSettings::ShopManufactureSortAscending>(100),
    Field<&GeneralSettings::SettingsPage>(104),
    Field<&GeneralSettings::ResultsApplyFilter>(108),
    Field<&GeneralSettings::ResultsSortColumn>(112),
    Field<&GeneralSettings::ResultsSortAscending>(116),
};
// Against 0.43, the missing eleventh column moves MainSortColumn and MainSortAscending 1 byte
// earlier, and every field from ItemsSortColumn on 4 bytes earlier.
constexpr RecordLayout<GeneralSettings> kSettingsLayout041{GeneralSettings::kRecordSize041,
                                                           kSettingsFields041};
static_assert(!LayoutFault(kSettingsLayout041));
}  // namespace

// --- GeneralSettings -------------------------------------------------------------------------

bool GeneralSettings::LoadFromRecord(const RecordView& record) {
    // A record of another size is refused before any field is touched, and LoadFromFile then
    // reports the settings section as invalid.
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kSettingsLayout043, *this);
    return true;
}

bool GeneralSettings::LoadFromRecord041(const RecordView& record) {
    if (record.size() != kRecordSize041) return false;
    ReadRecord(record, kSettingsLayout041, *this);
    // The 0.41 record holds only ten columns, so the eleventh is set to 0 explicitly.
    MainColumns[kMainColumnCount - 1] = 0;
    // 0.41 has no API fields, so no key from such a file reaches LoadApiKey.
    StoredApiKey.clear();
    return true;
}

QByteArray GeneralSettings::SaveToRecord() const {
    // Always the 0.43 layout, whichever version was read.
    return RecordBytes(kSettingsLayout043, *this);
}

// --- InventionDefaults --------------------------------------------------------------------------

namespace {
// One group of fields for each invention type. Each meta price sits on an 8-byte
// boundary of the record, so the groups are 36 and 40 bytes apart.
constexpr RecordField<InventionDefaults> kDefaultFields[] = {
    Fields<&InventionDefaults::DefaultDecryptor, ivNormal>(0, 4),
    Fields<&InventionDefaults::DefaultRuns>(16, 1, ivNormal),
    Fields<&InventionDefaults::DefaultMaxRuns>(20, 1, ivNormal),
    Fields<&InventionDefaults::DefaultMetaPrice>(24, 1, ivNormal),
    Fields<&InventionDefaults::DefaultMetaLevel>(32, 1, ivNormal),
    Fields<&InventionDefaults::DefaultDecryptor, ivShip>(36, 4),
    Fields<&InventionDefaults::DefaultRuns>(52, 1, ivShip),
    Fields<&InventionDefaults::DefaultMaxRuns>(56, 1, ivShip),
    Fields<&InventionDefaults::DefaultMetaPrice>(64, 1, ivShip),
    Fields<&InventionDefaults::DefaultMetaLevel>(72, 1, ivShip),
    Fields<&InventionDefaults::DefaultDecryptor, ivRig>(76, 4),
    Fields<&InventionDefaults::DefaultRuns>(92, 1, ivRig),
    Fields<&InventionDefaults::DefaultMaxRuns>(96, 1, ivRig),
    Fields<&InventionDefaults::DefaultMetaPrice>(104, 1, ivRig),
    Fields<&InventionDefaults::DefaultMetaLevel>(112, 1, ivRig),
};
// The ship group's meta price sits at 64 instead of 60, and the rig group's at 104 instead of 100,
// each after 4 unused bytes, to reach an 8-byte boundary.
constexpr RecordLayout<InventionDefaults> kDefaultLayout{InventionDefaults::kRecordSize,
                                                         kDefaultFields};
static_assert(!LayoutFault(kDefaultLayout));
}  // namespace

bool InventionDefaults::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kDefaultLayout, *this);
    return true;
}

QByteArray InventionDefaults::SaveToRecord() const {
    return RecordBytes(kDefaultLayout, *this);
}

// --- ColorSettings ---------------------------------------------------------------------------

namespace {
constexpr RecordField<ColorSettings> kColorFields[] = {
    Field<&ColorSettings::ColorShowInfo>(0),
    Field<&ColorSettings::ColorEditItems>(1),
    Field<&ColorSettings::ColorShoppingList>(2),
    Fields<&ColorSettings::TypeColor>(4, ColorSettings::kTypeColorCount),
    Texts<&ColorSettings::CustomColors>(56, ColorSettings::kCustomColorCount,
                                        ColorSettings::kCustomColorWidth),
};
// Three one-byte fields at 0 to 2, the type colors from 4, and the custom color texts from 56.
constexpr RecordLayout<ColorSettings> kColorLayout{ColorSettings::kRecordSize, kColorFields};
static_assert(!LayoutFault(kColorLayout));
}  // namespace

ColorSettings::ColorSettings() {
    // These stay when the color section is not read: every TypeColor entry is clWindowText, and
    // every custom color text gives 0 through CustomColorValue.
    TypeColor.fill(clWindowText);
    CustomColors.fill(QStringLiteral("ColorA=000000"));
}

bool ColorSettings::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kColorLayout, *this);
    return true;
}

QByteArray ColorSettings::SaveToRecord() const {
    return RecordBytes(kColorLayout, *this);
}

std::int32_t ColorSettings::ItemTypeColor(int type) const {
    // Types from itT1Item to itInterface index TypeColor directly; itNone uses entry 12, and any
    // other value gets clDefault.
    if (type >= itT1Item && type <= itInterface) return TypeColor[type];
    if (type == itNone) return TypeColor[12];
    return clDefault;
}

std::int32_t ColorSettings::CustomColorValue(const QString& text) {
    // Example: "ColorA=FF8000" gives 0xFF8000, and "ColorB=1FF8000" gives the same because the
    // mask keeps the low 24 bits. Text without '=', or without a hex number after it, gives 0.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) return 0;
    bool ok = false;
    const uint value = text.mid(equals + 1).trimmed().toUInt(&ok, 16);
    return ok ? static_cast<std::int32_t>(value & 0xFFFFFFu) : 0;
}

QString ColorSettings::CustomColorText(int k, std::int32_t color) {
    // k & 15 keeps the letter within A to P. Example: k = 2 and color 0xff give "ColorC=0000FF",
    // padded to six digits, with only the digits upper-cased.
    return QStringLiteral("Color") + QChar(u'A' + (k & 15)) + QLatin1Char('=') +
           QStringLiteral("%1")
               .arg(static_cast<uint>(color) & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
               .toUpper();
}

// --- SkillSettings ---------------------------------------------------------------------------

namespace {
// Skill slot 0 (skOther) is not stored.
constexpr RecordField<SkillSettings> kSkillFields[] = {
    Fields<&SkillSettings::SkillLevels>(0, SkillSettings::kSkillCount, 1),
    Fields<&SkillSettings::Implants>(4 * SkillSettings::kSkillCount, SkillSettings::kImplantCount),
};
// The skill levels take 4 bytes each from offset 0, and the implants follow at 4 × kSkillCount.
constexpr RecordLayout<SkillSettings> kSkillLayout{SkillSettings::kRecordSize, kSkillFields};
static_assert(!LayoutFault(kSkillLayout));
}  // namespace

bool SkillSettings::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kSkillLayout, *this);
    return true;
}

QByteArray SkillSettings::SaveToRecord() const {
    return RecordBytes(kSkillLayout, *this);
}

std::int32_t SkillSettings::SkillLevel(int skill) const {
    // Slot 0 and anything above kSkillCount answer 0. Example: a stored 9 reads as 5, and a stored
    // -2 as 0.
    if (skill < 1 || skill > kSkillCount) return 0;
    // A damaged file must not turn into a negative waste factor or a wild chance.
    return std::clamp<std::int32_t>(SkillLevels[skill], 0, 5);
}

double SkillSettings::BuildTimeFactor() const {
    // F40, F50, F60: 1 %, 2 %, 4 % less manufacturing time, as the implants' texts say.
    static constexpr std::array<double, 4> kFactors = {1.0, 0.99, 0.98, 0.96};
    const std::int32_t entry = Implants[imBeancounterF];
    // The implant entry indexes the table. Example: 3 gives 0.96, while 0, a negative entry, or 4
    // and above give 1.0.
    return entry > 0 && entry < std::ssize(kFactors) ? kFactors[entry] : 1.0;
}

double SkillSettings::CopyTimeFactor() const {
    // K40, K50, K60: 1 %, 3 %, 5 % faster blueprint copying.
    static constexpr std::array<double, 4> kFactors = {1.0, 0.99, 0.97, 0.95};
    const std::int32_t entry = Implants[imBeancounterK];
    // Example: entry 2 gives 0.97; entries outside 1 to 3 give 1.0.
    return entry > 0 && entry < std::ssize(kFactors) ? kFactors[entry] : 1.0;
}

double SkillSettings::SkillWasteFactor() const {
    // Level 0 gives 1.25 and level 5 gives 1.0; SkillLevel's clamp keeps the factor within that
    // range.
    return 1.25 - 0.05 * SkillLevel(skProductionEfficiency);
}

// --- InstallationCosts ---------------------------------------------------------------------

namespace {
constexpr RecordField<InstallationCosts> kInstallationFields[] = {
    Field<&InstallationCosts::CopyInstallationCost>(0),
    Field<&InstallationCosts::CopyHourlyCost>(8),
    Field<&InstallationCosts::CopyTimeModifier>(16),
    Field<&InstallationCosts::CopyMaterialModifier>(24),
    Field<&InstallationCosts::InventionInstallationCost>(32),
    Field<&InstallationCosts::InventionHourlyCost>(40),
    Field<&InstallationCosts::InventionTimeModifier>(48),
    Field<&InstallationCosts::InventionMaterialModifier>(56),
    Field<&InstallationCosts::ManufactureInstallationCost>(64),
    Field<&InstallationCosts::ManufactureHourlyCost>(72),
    Field<&InstallationCosts::ManufactureTimeModifier>(80),
    Field<&InstallationCosts::ManufactureMaterialModifier>(88),
};
// Twelve doubles 8 bytes apart: copy, invention and manufacture, each with an installation cost,
// an hourly cost, a time modifier and a material modifier.
constexpr RecordLayout<InstallationCosts> kInstallationLayout{InstallationCosts::kRecordSize,
                                                              kInstallationFields};
static_assert(!LayoutFault(kInstallationLayout));
}  // namespace

bool InstallationCosts::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    ReadRecord(record, kInstallationLayout, *this);
    return true;
}

QByteArray InstallationCosts::SaveToRecord() const {
    return RecordBytes(kInstallationLayout, *this);
}

// --- UserSettings ---------------------------------------------------------------------

UserSettings::UserSettings(const Platform& platform)
    : Settings(std::make_unique<GeneralSettings>()),
      Defaults(std::make_unique<InventionDefaults>()),
      Colors(std::make_unique<ColorSettings>()),
      Success(std::make_unique<ChanceFormula>(platform.messages)),
      Skills(std::make_unique<SkillSettings>()),
      Installation(std::make_unique<InstallationCosts>()),
      platform_(platform) {}

// The delegated constructor allocates every section first, so the loaders can fill them. Setting
// hasFile_ is what lets LoadFromFile and SaveToFile act; a store made without a root stays in
// memory only.
UserSettings::UserSettings(const Platform& platform, const QString& root) : UserSettings(platform) {
    root_ = root;
    hasFile_ = true;
    LoadFromFile();
}

// The file is written by SaveToFile at exit, not here: a store made for a calculation
// or a test must not touch the disk.
UserSettings::~UserSettings() = default;

QString UserSettings::ApiKeyEntry(const QString& userId) {
    // One entry per user ID: ID 12345 is kept under "ApiKey:12345", so changing the ID looks up a
    // different entry.
    return QStringLiteral("ApiKey:") + userId;
}

void UserSettings::LoadFromFile() {
    if (!hasFile_) return;
    Messages& messages = *platform_.messages;
    QByteArray content;
    // When the file is not read, the sections keep their defaults, but the key is still loaded
    // below.
    if (ReadDataFile(root_, DataFiles::Settings, messages, &content)) {
        RecordReader reader(content);
        // A result of 0 means nothing of the file is used.
        const int version = ReadVersion(reader, DataFiles::Settings, messages, {41, 43});
        if (version != 0) {
            RecordView record;
            auto section = [&](int size, const char* name, auto load) {
                // A short read and a record of the wrong size both end here as "invalid <name>",
                // for example "invalid colors".
                if (reader.next(size, &record) && load(record)) return true;
                messages.error(LoadFailureText(
                    DataFiles::Settings,
                    ReadErrorMessage(DataFiles::Settings,
                                     QStringLiteral("invalid ") + QLatin1String(name))));
                return false;
            };
            const bool v43 = version == 43;
            // The && chain stops at the first failed section, so later sections keep their
            // defaults and only one section message is shown.
            section(v43 ? GeneralSettings::kRecordSize : GeneralSettings::kRecordSize041,
                    "settings",
                    [&](const RecordView& r) {
                        // A version-43 file reads the general section with the 0.43 layout, and
                        // any other accepted version with the 0.41 one; the five sections after it
                        // have the same size in both.
                        return v43 ? Settings->LoadFromRecord(r) : Settings->LoadFromRecord041(r);
                    }) &&
                section(InventionDefaults::kRecordSize, "defaults",
                        [&](const RecordView& r) { return Defaults->LoadFromRecord(r); }) &&
                section(ColorSettings::kRecordSize, "colors",
                        [&](const RecordView& r) { return Colors->LoadFromRecord(r); }) &&
                section(ChanceFormula::kRecordSize, "formula",
                        [&](const RecordView& r) { return Success->LoadFromRecord(r); }) &&
                section(SkillSettings::kRecordSize, "skills",
                        [&](const RecordView& r) { return Skills->LoadFromRecord(r); }) &&
                section(InstallationCosts::kRecordSize, "installations",
                        [&](const RecordView& r) { return Installation->LoadFromRecord(r); });
            // Runs on whatever sections were read, even after a failed one; any replacement brings
            // the non-finite message.
            if (ZeroNonFiniteValues())
                messages.error(
                    LoadFailureText(DataFiles::Settings, NonFiniteMessage(DataFiles::Settings)));
        }
    }
    // Runs whether or not the file was read, so the key state is set up for SaveApiKey either way.
    LoadApiKey();
}

bool UserSettings::ZeroNonFiniteValues() {
    GeneralSettings& s = *Settings;
    InstallationCosts& i = *Installation;
    // Covers the taxes, every installation cost and modifier, the price regions, each default meta
    // price and each fixed chance; the integer fields cannot hold non-finite values.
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
    // ZeroIfNotFinite comes first in the ||, so it runs for every value, even after an earlier one
    // was replaced.
    for (double* v : values) replaced = ZeroIfNotFinite(*v) || replaced;
    return replaced;
}

void UserSettings::ReportSecretStoreFailure(const QString& error) {
    // Only this object's first failure is shown; later ones in the same run stay silent.
    if (secretStoreReported_) return;
    secretStoreReported_ = true;
    platform_.messages->warning(
        QStringLiteral("The desktop's secret store (Secret Service) did not answer") +
        (error.isEmpty() ? QString() : QStringLiteral(": ") + error) +
        QStringLiteral("\n\nThe web-API key is kept in memory for this run only; it is never "
                       "written to a file. Enter it again in the settings after the next start "
                       "if the secret store is still unavailable then."));
}

void UserSettings::LoadApiKey() {
    GeneralSettings& s = *Settings;
    SecretStore* store = platform_.secrets;
    const QString fileKey = s.StoredApiKey;
    // Cleared at once, so a key from an old file leaves only through SaveApiKey and never goes
    // back into the file.
    s.StoredApiKey.clear();
    if (!fileKey.isEmpty()) {
        // A file from before the key moved to the secret store. The key moves there when
        // the file is written without it (SaveToFile); a run that only reads leaves the
        // store alone.
        s.ApiKey = fileKey;
        // storedKeyKnown_ stays false, so the next SaveApiKey sees a change and writes this key to
        // the store.
        return;
    }
    // Without a user ID there is no account to look up; the store is left alone.
    if (s.ApiUserID.isEmpty()) {
        // The store is known to hold nothing here: a key entered later with an ID gets written,
        // and nothing old is removed.
        storedKeyKnown_ = true;
        storedUserId_.clear();
        storedKey_.clear();
        return;
    }
    QString error;
    const std::optional<QString> key =
        store ? store->read(ApiKeyEntry(s.ApiUserID), &error) : std::nullopt;
    // An unreachable store leaves storedKeyKnown_ false, so SaveApiKey will not try to remove an
    // entry it never learned about.
    if (!store || !error.isEmpty()) {
        ReportSecretStoreFailure(error);
        return;
    }
    // When no entry is stored, the key is empty, and that still counts as known.
    s.ApiKey = key.value_or(QString());
    storedKeyKnown_ = true;
    storedUserId_ = s.ApiUserID;
    storedKey_ = s.ApiKey;
}

void UserSettings::SaveApiKey() {
    const GeneralSettings& s = *Settings;
    SecretStore* store = platform_.secrets;
    const bool unchanged =
        storedKeyKnown_ && storedUserId_ == s.ApiUserID && storedKey_ == s.ApiKey;
    if (unchanged) return;
    // Nothing is written or removed when no key is set and what the store holds was never learned.
    if (s.ApiKey.isEmpty() && !storedKeyKnown_) return;  // nothing known to clear
    if (!store) {
        ReportSecretStoreFailure(QString());
        return;
    }
    QString error;
    // Write comes before remove: a failed write returns with the old entry and the remembered
    // state untouched, so the next save tries again.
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
    // Updated only after every store call succeeded, so the remembered state never runs ahead of
    // the store.
    storedKeyKnown_ = true;
    storedUserId_ = s.ApiUserID;
    storedKey_ = s.ApiKey;
}

QByteArray UserSettings::FileBytes() const {
    // Always written as 0.43, so a 0.41 file is rewritten in the 0.43 layout at the next save; the
    // sections go in the order LoadFromFile reads them.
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

bool UserSettings::SaveToFile() {
    // A store made without a root folder writes nothing and returns false.
    if (!hasFile_) return false;
    // The key goes to the store first. The file is then written, and its result returned, whatever
    // the store did.
    SaveApiKey();
    return WriteDataFile(root_, DataFiles::Settings, FileBytes(), *platform_.messages);
}
