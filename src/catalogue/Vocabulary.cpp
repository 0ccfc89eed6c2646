/*
 * Maps the program's one-byte enumerations to display texts and back, holds the process-wide
 * locale, version and maintenance globals, and formats durations, times, number shorthands, label
 * texts and money. Display texts come from fixed tables through textAt, which sends any
 * out-of-range ordinal to the table's last entry. The parsers compare text against keywords and
 * return the enumeration's none value when nothing matches. The locale globals start from the
 * system locale at static initialisation and are set again by InitGlobals, or by InitLocaleGlobals
 * alone. MoneyText, MoneyShownValue and ExpandNumberShorthand read these globals, so a locale
 * switch changes their output from the next call.
 */
#include "catalogue/Vocabulary.h"

#include "catalogue/NumberText.h"
#include "catalogue/PlainNumber.h"

#include <QDateTime>
#include <QTime>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

// These are filled during static initialisation, so code that runs before InitGlobals still sees a
// locale; InitGlobals and InitLocaleGlobals overwrite them later.
QLocale LocaleFormat = QLocale::system();
QChar DecimalSep = QLocale::system().decimalPoint().front();
QChar ThousandSep = QLocale::system().groupSeparator().front();
double ProgramVersion = QByteArrayLiteral(VEXILON_VERSION).toDouble();
bool MaintenanceMode = false;

namespace {

// Gives the fallback for an empty string, so a locale with no decimal point or group separator
// text still yields a character.
QChar firstChar(const QString& s, QChar fallback) {
    return s.isEmpty() ? fallback : s.front();
}

// Any ordinal outside 0..N-1, negative or too large, falls back to the last entry, which is "n/a"
// or "None" in every table passed here: ItemTypeName(20) and ItemTypeName(itNone) both give "n/a".
template <std::size_t N>
QString textAt(const std::array<const char*, N>& table, int ordinal) {
    if (ordinal < 0 || ordinal >= static_cast<int>(N)) ordinal = N - 1;
    return QString::fromLatin1(table[ordinal]);
}

constexpr std::array<const char*, 14> kItemTypeNames = {"Tech 1",
                                                        "Tech 2",
                                                        "Advanced material",
                                                        "Component",
                                                        "R.A.M.",
                                                        "Trade goods",
                                                        "Datacore",
                                                        "Mineral",
                                                        "Capital component",
                                                        "Capital T2 component",
                                                        "Salvage",
                                                        "Interface",
                                                        "Decryptor",
                                                        "n/a"};
constexpr std::array<const char*, 14> kItemTypeShortNames = {
    "Tech 1",    "Tech 2",  "Adv. material", "Component",    "R.A.M.",  "Trade goods",
    "Datacore",  "Mineral", "Capital comp.", "Cap T2 comp.", "Salvage", "Interface",
    "Decryptor", "n/a"};
// Thirteen keywords, one for each ItemTypeCode before itNone, so the index where a match is found
// is the code itself.
constexpr std::array<const char*, 13> kItemTypeKeywords = {
    "TECH 1",  "TECH 2",       "ADVMAT",         "COMPONENT", "RAM",       "TRADEGOODS", "DATACORE",
    "MINERAL", "CAPCOMPONENT", "CAPT2COMPONENT", "SALVAGE",   "INTERFACE", "DECRYPTOR"};
constexpr std::array<const char*, 5> kRaceNames = {
    "Amarr (Occult)", "Caldari (Esoteric)", "Gallente (Incognito)", "Minmatar (Cryptic)", "n/a"};
constexpr std::array<const char*, 4> kInventionTypeNames = {
    "Normal (Data interface)", "Ship (Ship Data interface)", "Rig (Tuner Data interface)", "n/a"};
constexpr std::array<const char*, 4> kInventionTypeShortNames = {"Normal", "Ship", "Rig", "n/a"};
constexpr std::array<const char*, 4> kActivityNames = {"Manufacturing", "Copying", "Invention",
                                                       "None"};
// Indexed by SkillCode: entry 0 is skOther, and entries 1..24 are the skills of SkillTypeTable in
// the same order.
constexpr std::array<const char*, 25> kSkillNames = {"Other",
                                                     "Amarr Encryption Methods",
                                                     "Caldari Encryption Methods",
                                                     "Gallente Encryption Methods",
                                                     "Minmatar Encryption Methods",
                                                     "Amarrian Starship Engineering",
                                                     "Caldari Starship Engineering",
                                                     "Electromagnetic Physics",
                                                     "Electronic Engineering",
                                                     "Gallentean Starship Engineering",
                                                     "Graviton Physics",
                                                     "High Energy Physics",
                                                     "Hydromagnetic Physics",
                                                     "Laser Physics",
                                                     "Mechanical Engineering",
                                                     "Minmatar Starship Engineering",
                                                     "Molecular Engineering",
                                                     "Nanite Engineering",
                                                     "Nuclear Physics",
                                                     "Plasma Physics",
                                                     "Quantum Physics",
                                                     "Rocket Science",
                                                     "Science",
                                                     "Industry",
                                                     "Production Efficiency"};

}  // namespace

// When a locale's separator text is empty, DecimalSep falls back to '.' and ThousandSep to ','.
void InitLocaleGlobals(const QLocale& locale) {
    LocaleFormat = locale;
    DecimalSep = firstChar(locale.decimalPoint(), QLatin1Char('.'));
    ThousandSep = firstChar(locale.groupSeparator(), QLatin1Char(','));
}

// A whole parameter is matched against /DEVTOOLS in any letter case, and one match among the
// parameters is enough.
bool IsMaintenanceSwitch(const QStringList& parameters) {
    for (const QString& p : parameters) {
        if (p.toUpper() == QLatin1String("/DEVTOOLS")) return true;
    }
    return false;
}

void InitGlobals(const QStringList& parameters) {
    InitLocaleGlobals(QLocale::system());
    ProgramVersion = QByteArrayLiteral(VEXILON_VERSION).toDouble();
    MaintenanceMode = IsMaintenanceSwitch(parameters);
}

QString ItemTypeName(int type) {
    return textAt(kItemTypeNames, type);
}
QString ItemTypeShortName(int type) {
    return textAt(kItemTypeShortNames, type);
}
QString RaceName(int race) {
    return textAt(kRaceNames, race);
}
QString InventionTypeName(int type) {
    return textAt(kInventionTypeNames, type);
}
QString InventionTypeShortName(int type) {
    return textAt(kInventionTypeShortNames, type);
}
QString ActivityName(int activity) {
    return textAt(kActivityNames, activity);
}
// Any value outside 1..24, including 0, gives "Other". This differs from the textAt tables, whose
// fallback is their last entry.
QString SkillName(int skill) {
    // Made once: the datacore detection asks for every skill name per requirement.
    static const std::array<QString, 25> names = [] {
        std::array<QString, 25> n;
        for (std::size_t i = 0; i < n.size(); ++i) n[i] = QString::fromLatin1(kSkillNames[i]);
        return n;
    }();
    if (skill < 1 || skill > 24) return names[0];
    return names[skill];
}

int ItemTypeIndex(int type) {
    return (type >= 0 && type <= itInterface) ? type : -1;
}

// Case-insensitive, so "tech 1" gives itT1Item and "advmat" gives itAdvancedMaterial; the display
// names such as "Advanced material" are not keywords and give itNone.
ItemTypeCode ParseItemType(const QString& text) {
    const QString upper = text.toUpper();
    for (std::size_t i = 0; i < kItemTypeKeywords.size(); ++i) {
        if (upper == QLatin1String(kItemTypeKeywords[i])) return static_cast<ItemTypeCode>(i);
    }
    return itNone;
}

// Race names match in any letter case, but the one-letter and digit forms match only exactly, so
// "A" gives raNone while "a" and "amarr" give raAmarr.
RaceCode ParseRace(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == QLatin1String("AMARR") || text == QLatin1String("a") || text == QLatin1String("4"))
        return raAmarr;
    if (upper == QLatin1String("CALDARI") || text == QLatin1String("c") ||
        text == QLatin1String("1"))
        return raCaldari;
    if (upper == QLatin1String("GALLENTE") || text == QLatin1String("g") ||
        text == QLatin1String("8"))
        return raGallente;
    if (upper == QLatin1String("MINMATAR") || text == QLatin1String("m") ||
        text == QLatin1String("2"))
        return raMinmatar;
    return raNone;
}

// Case-insensitive; the longer display texts such as "Normal (Data interface)" give ivNone.
InventionTypeCode ParseInventionType(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == QLatin1String("NORMAL")) return ivNormal;
    if (upper == QLatin1String("SHIP")) return ivShip;
    if (upper == QLatin1String("RIG")) return ivRig;
    return ivNone;
}

// Unlike the other parsers, this one compares with exact case, so "manufacturing" gives acNone.
ActivityCode ParseActivity(const QString& text) {
    if (text == QLatin1String("Manufacturing") || text == QLatin1String("1"))
        return acManufacturing;
    if (text == QLatin1String("Copying") || text == QLatin1String("5")) return acCopying;
    if (text == QLatin1String("Invention") || text == QLatin1String("8")) return acInvention;
    return acNone;
}

// A match at position i gives ordinal i + 1, so the 13 IDs map to 1..13 and 0 stays free for
// rfNone; the match is on the exact text, so surrounding blanks give rfNone.
RegionFaction ParseFactionId(const QString& text) {
    static const std::array<const char*, 13> ids = {
        "500003", "500001", "500004", "500002", "500007", "500015", "500011",
        "500010", "500005", "500019", "500009", "500008", "500014"};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (text == QLatin1String(ids[i])) return static_cast<RegionFaction>(i + 1);
    }
    return rfNone;
}

// Both ranges are inclusive at each end; every ID not listed gives itNone.
ItemTypeCode MarketGroupItemType(std::int64_t id) {
    if (id == 18) return itMineral;
    if (id == 20) return itTradegoods;
    if (id == 398) return itRAM;
    if (id == 499) return itAdvancedMaterial;
    if (id == 781) return itCapComponent;
    if (id >= 802 && id <= 805) return itComponent;
    if (id == 942) return itSalvage;
    if (id == 966) return itDatacore;
    if (id == 980) return itInterface;
    if (id >= 1099 && id <= 1102) return itCapT2Component;
    return itNone;
}

// Splits the seconds greedily into weeks, days, hours, minutes and seconds, leaving out units
// whose count is zero. For 90061: 0 weeks, then 1 day leaves 3661, 1 hour leaves 61, then 1 minute
// and 1 second, giving "1 day 1 hour 1 minute 1 second". 7200 gives "2 hours".
QString SecondsToText(std::int64_t seconds) {
    if (seconds <= 0) return QStringLiteral("n/a");
    struct Unit {
        std::int64_t size;
        const char* plural;
        const char* singular;
    };
    static const Unit units[] = {{604800, " weeks", " week"},
                                 {86400, " days", " day"},
                                 {3600, " hours", " hour"},
                                 {60, " minutes", " minute"},
                                 {1, " seconds", " second"}};
    QString text;
    for (const Unit& u : units) {
        const std::int64_t count = seconds / u.size;
        seconds %= u.size;
        if (count == 0) continue;
        text += QLatin1Char(' ') + QString::number(count) +
                QLatin1String(count == 1 ? u.singular : u.plural);
    }
    // Each part starts with a blank, so the first character is dropped; seconds is at least 1
    // here, so at least one part exists.
    return text.mid(1);
}

// The parts are found by the first two dashes and the first blank after them, so "2020-1-5 7:30"
// is read too, with the H:m form taking the seconds as zero. Any text that does not split this
// way, or whose date or time is not valid, counts as not past.
bool IsPastUtcTime(const QString& text, const QDateTime& nowUtc) {
    const int firstDash = text.indexOf(QLatin1Char('-'));
    if (firstDash < 0) return false;
    const int secondDash = text.indexOf(QLatin1Char('-'), firstDash + 1);
    if (secondDash < 0) return false;
    const int blank = text.indexOf(QLatin1Char(' '), secondDash + 1);
    if (blank < 0) return false;
    bool okYear = false, okMonth = false, okDay = false;
    const int year = text.left(firstDash).toInt(&okYear);
    const int month = text.mid(firstDash + 1, secondDash - firstDash - 1).toInt(&okMonth);
    const int day = text.mid(secondDash + 1, blank - secondDash - 1).toInt(&okDay);
    if (!okYear || !okMonth || !okDay) return false;
    const QString timeText = text.mid(blank + 1).trimmed();
    QTime time = QTime::fromString(timeText, QStringLiteral("H:m:s"));
    if (!time.isValid()) time = QTime::fromString(timeText, QStringLiteral("H:m"));
    const QDate date(year, month, day);
    if (!time.isValid() || !date.isValid()) return false;
    // Both sides are compared in UTC, so nowUtc may be given in any time spec.
    const QDateTime given(date, time, Qt::UTC);
    return given < nowUtc.toUTC();
}

// Only the last character is examined, so the expansion follows the user's typing one key at a
// time; an empty text is returned as it is.
QString ExpandNumberShorthand(const QString& text) {
    if (text.isEmpty()) return text;
    const QChar c = text.back();
    // A point typed where the locale writes a comma becomes the comma, unless it may be
    // the locale's group separator: "12." may go on to "12.500" in a German locale, while
    // "1234." cannot.
    if (c == QLatin1Char('.') && DecimalSep != QLatin1Char('.')) {
        // Appending "000" tests whether the text would still read as a number with the point taken
        // as a group separator; only then is the point kept.
        const bool mayBeGroup = ThousandSep == QLatin1Char('.') &&
                                ReadLocaleNumberText(text + QStringLiteral("000")).has_value();
        if (!mayBeGroup) return text.left(text.size() - 1) + DecimalSep;
    }
    // A trailing k, M or B multiplies: "1.5M" is 1500000, "5k" 5000.
    if (QStringLiteral("kKmMbB").contains(c)) {
        // A text that does not read as a number is returned unchanged.
        if (const std::optional<double> value = ReadNumberText(text))
            return PlainNumberText(*value);
    }
    return text;
}

// Characters are removed from the end one at a time, and width is called again after each removal.
// The 155 limit applies to the text without the appended "...", and a text cut down to nothing
// gives "..." alone.
QString FitLabelText(const QString& text, const std::function<int(const QString&)>& width) {
    QString result = text;
    bool cut = false;
    while (!result.isEmpty() && width(result) > 155) {
        result.chop(1);
        cut = true;
    }
    return cut ? result + QStringLiteral("...") : result;
}

namespace {
// A finite value of at most 11 integer digits rounded as the money text shows it: to 11
// significant digits, and to two decimals at most. None beyond 11 digits (the text then
// switches to exponent notation).
std::optional<double> RoundedMoney(double value) {
    // A magnitude below 1 counts as one integer digit, since log10 would give zero or less. For
    // 1234.567, floor(log10) is 3, so there are 4 digits and min(2, 7) = 2 decimals, giving
    // 1234.57. For 9999999999.999 (10 digits) only one decimal fits, giving 10000000000.0, which
    // is still below 1e11.
    const double magnitude = std::fabs(value);
    int integerDigits =
        magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    if (integerDigits > 11) return std::nullopt;
    const int decimals = std::min(2, 11 - integerDigits);
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    // 99,999,999,999.5 rounds up to twelve digits: exponent notation as well.
    if (std::fabs(rounded) >= 1e11) return std::nullopt;
    return rounded;
}
}  // namespace

QString MoneyText(double value) {
    // Infinity and NaN go straight to the locale's own text, since the digit count in RoundedMoney
    // needs a finite value.
    if (!std::isfinite(value)) return LocaleFormat.toString(value);
    const std::optional<double> rounded = RoundedMoney(value);
    // 'E' with 10 decimals shows eleven significant digits, the same limit as the fixed form.
    if (!rounded) return LocaleFormat.toString(value, 'E', 10);
    // A copy of the locale with other options costs an allocation per cell of a list.
    if (!(LocaleFormat.numberOptions() & QLocale::OmitGroupSeparator))
        return LocaleFormat.toString(*rounded, 'f', 2);
    // The locale omits group separators, so a copy with that option cleared makes the text grouped
    // anyway and leaves LocaleFormat untouched.
    QLocale locale = LocaleFormat;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(*rounded, 'f', 2);
}

// A value that fits the fixed form is given as its rounded number. For exponent notation the text
// is read back, and the value itself is used when ReadMoneyText gives none.
double MoneyShownValue(double value) {
    if (!std::isfinite(value)) return value;
    if (const std::optional<double> rounded = RoundedMoney(value)) return *rounded;
    // Exponent notation: the value of its ten decimals of mantissa.
    return ReadMoneyText(MoneyText(value)).value_or(value);
}

// Built once on first call. Entry i holds SkillCode i + 1, so walking the table follows the
// settings order; skOther has no entry.
const std::array<SkillTypeEntry, 24>& SkillTypeTable() {
    static const std::array<SkillTypeEntry, 24> table = {{
        {23087, skAmarrEncryptionMethods},
        {21790, skCaldariEncryptionMethods},
        {23121, skGallenteEncryptionMethods},
        {21791, skMinmatarEncryptionMethods},
        {11444, skAmarrianStarshipEngineering},
        {11454, skCaldariStarshipEngineering},
        {11448, skElectromagneticPhysics},
        {11453, skElectronicEngineering},
        {11450, skGallenteanStarshipEngineering},
        {11446, skGravitonPhysics},
        {11433, skHighEnergyPhysics},
        {11443, skHydromagneticPhysics},
        {11447, skLaserPhysics},
        {11452, skMechanicalEngineering},
        {11445, skMinmatarStarshipEngineering},
        {11529, skMolecularEngineering},
        {11442, skNaniteEngineering},
        {11451, skNuclearPhysics},
        {11441, skPlasmaPhysics},
        {11455, skQuantumPhysics},
        {11449, skRocketScience},
        {3402, skScience},
        {3380, skIndustry},
        {3388, skProductionEfficiency},
    }};
    return table;
}

// A linear walk over the 24 entries; skOther and any code not in the table give 0.
std::int32_t SkillTypeID(SkillCode skill) {
    for (const SkillTypeEntry& entry : SkillTypeTable())
        if (entry.Skill == skill) return entry.TypeID;
    return 0;
}
