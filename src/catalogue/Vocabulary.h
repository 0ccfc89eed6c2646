#pragma once
// The shared vocabulary of the program: the one-byte enumerations with their display
// texts and parsers, the process-wide globals set at start-up, and small text helpers.

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include <functional>

class QDateTime;

enum ItemTypeCode : std::uint8_t {
    itT1Item,
    itT2Item,
    itAdvancedMaterial,
    itComponent,
    itRAM,
    itTradegoods,
    itDatacore,
    itMineral,
    itCapComponent,
    itCapT2Component,
    itSalvage,
    itInterface,
    itDecryptor,
    itNone
};

enum RaceCode : std::uint8_t { raAmarr, raCaldari, raGallente, raMinmatar, raNone };

enum InventionTypeCode : std::uint8_t { ivNormal, ivShip, ivRig, ivNone };

enum ActivityCode : std::uint8_t { acManufacturing, acCopying, acInvention, acNone };

enum SkillCode : std::uint8_t {
    skOther,
    skAmarrEncryptionMethods,
    skCaldariEncryptionMethods,
    skGallenteEncryptionMethods,
    skMinmatarEncryptionMethods,
    skAmarrianStarshipEngineering,
    skCaldariStarshipEngineering,
    skElectromagneticPhysics,
    skElectronicEngineering,
    skGallenteanStarshipEngineering,
    skGravitonPhysics,
    skHighEnergyPhysics,
    skHydromagneticPhysics,
    skLaserPhysics,
    skMechanicalEngineering,
    skMinmatarStarshipEngineering,
    skMolecularEngineering,
    skNaniteEngineering,
    skNuclearPhysics,
    skPlasmaPhysics,
    skQuantumPhysics,
    skRocketScience,
    skScience,
    skIndustry,
    skProductionEfficiency
};

// Region factions 0..13; 0 means none. The ordinals follow the faction ID table of
// the game's region dump (see ParseFactionId).
using RegionFaction = std::uint8_t;
constexpr RegionFaction rfNone = 0;

// --- process-wide globals, set once at start-up -------------------------------------
extern QLocale LocaleFormat;
extern QChar DecimalSep;
extern QChar ThousandSep;
extern double ProgramVersion;
extern bool MaintenanceMode;

// Sets LocaleFormat, DecimalSep and ThousandSep from a locale. Start-up passes the
// system locale; tests switch between a point and a comma locale with it.
void InitLocaleGlobals(const QLocale& locale);
// Start-up initialisation of all five globals from the command-line parameters
// (without the program name).
void InitGlobals(const QStringList& parameters);
bool IsMaintenanceSwitch(const QStringList& parameters);

// --- display texts -------------------------------------------------------------------
QString ItemTypeName(int type);
QString ItemTypeShortName(int type);
QString RaceName(int race);
QString InventionTypeName(int type);
QString InventionTypeShortName(int type);
QString ActivityName(int activity);
QString SkillName(int skill);

// A skill of the settings and the game's type ID for it.
struct SkillTypeEntry {
    std::int32_t TypeID;
    SkillCode Skill;
};
// The 24 skills of the settings, in SkillCode order.
const std::array<SkillTypeEntry, 24>& SkillTypeTable();
// The game's type ID of a skill of the settings; 0 for skOther.
std::int32_t SkillTypeID(SkillCode skill);
// The ordinal for 0..11, -1 for decryptors, none and anything above.
int ItemTypeIndex(int type);

// --- parsers (never fail: no match gives the "none" ordinal) --------------------------
ItemTypeCode ParseItemType(const QString& text);
RaceCode ParseRace(const QString& text);
InventionTypeCode ParseInventionType(const QString& text);
ActivityCode ParseActivity(const QString& text);
RegionFaction ParseFactionId(const QString& text);
ItemTypeCode MarketGroupItemType(std::int64_t marketGroupId);

// --- text helpers --------------------------------------------------------------------
QString SecondsToText(std::int64_t seconds);
// True when the UTC time "YYYY-MM-DD hh:mm:ss" lies strictly before nowUtc.
bool IsPastUtcTime(const QString& text, const QDateTime& nowUtc);
QString ExpandNumberShorthand(const QString& text);
// Shortens text until its width (in pixels, as the label's font measures it) is at most
// 155, appending "..." when anything was cut.
QString FitLabelText(const QString& text, const std::function<int(const QString&)>& width);

// Money text: grouped, exactly two decimals, at most 11 significant digits (exponent
// notation beyond that), in the locale of LocaleFormat.
QString MoneyText(double value);
// The value MoneyText shows, as a number: two finite values give equal numbers exactly
// when their money texts are equal, and otherwise numbers in the order of the values.
double MoneyShownValue(double value);
