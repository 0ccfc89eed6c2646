#pragma once
// The tables of the game's static data export (JSON Lines) that an import of today's
// catalogue needs, read line by line into the few fields it uses with simdjson's on-demand
// parser, which builds no document: the export is hundreds of megabytes, of which an
// import needs a few fields. Unknown fields and languages are skipped; names are the
// English ones.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What is wrong with a line, and where: "column 17: ',' or '}' expected" or, for a value
// of the wrong kind, "groupID: a number was expected".
struct JsonError {
    std::string Text;
};

struct SdeType {
    std::string Name;
    std::int32_t GroupID = 0;
    std::int32_t MarketGroupID = 0;  // 0: none
    std::int32_t MetaGroupID = 0;
    std::int32_t PortionSize = 1;
    double Volume = 0.0;
    bool Published = false;
};

struct SdeGroup {
    std::string Name;
    std::int32_t CategoryID = 0;
};

struct SdeMarketGroup {
    std::string Name;
    std::int32_t ParentID = 0;  // 0: a root
};

// A material, product or skill of an activity (Quantity is a skill's level).
struct SdeQuantity {
    std::int32_t TypeID = 0;
    std::int32_t Quantity = 0;
    double Probability = 0.0;  // invention products only
};

struct SdeActivity {
    bool Present = false;
    std::int32_t Time = 0;
    std::vector<SdeQuantity> Materials;
    std::vector<SdeQuantity> Products;
    std::vector<SdeQuantity> Skills;
};

struct SdeBlueprint {
    std::int32_t TypeID = 0;
    std::int32_t MaxProductionLimit = 0;
    std::int64_t Line = 0;  // of blueprints.jsonl, for messages
    SdeActivity Copying;
    SdeActivity Invention;
    SdeActivity Manufacturing;
};

// A decryptor's dogma attributes 1112, 1113, 1114 and 1124.
struct SdeDecryptorAttributes {
    double Chance = 1.0;
    double ME = 0.0;
    double TE = 0.0;
    double Runs = 0.0;
};

// A solar system: its English name and security status (0 when the line gives none).
struct SdeSolarSystem {
    std::string Name;
    double Security = 0.0;
};

inline constexpr std::int32_t kSdeDecryptorGroup = 1304;

struct SdeData {
    std::int32_t BuildNumber = 0;
    std::string ReleaseDate;
    std::unordered_map<std::int32_t, std::string> Categories;
    std::unordered_map<std::int32_t, SdeGroup> Groups;
    std::unordered_map<std::int32_t, SdeMarketGroup> MarketGroups;
    std::unordered_map<std::int32_t, SdeType> Types;
    std::deque<SdeBlueprint> Blueprints;  // a deque: never moved as it grows
    std::unordered_map<std::int32_t, SdeDecryptorAttributes> Decryptors;
    std::map<std::int32_t, SdeSolarSystem> SolarSystems;  // by ID
    // The types read before, when this holds a later part of the export (the dogma of
    // the decryptors needs their groups): looked up after Types.
    const SdeData* Earlier = nullptr;

    const SdeType* FindType(std::int32_t typeId) const {
        const auto it = Types.find(typeId);
        if (it != Types.end()) return &it->second;
        return Earlier ? Earlier->FindType(typeId) : nullptr;
    }
};

enum class SdeTable {
    Build,
    Categories,
    Groups,
    MarketGroups,
    Types,
    Blueprints,
    TypeDogma,
    SolarSystems
};

struct SdeTableFile {
    SdeTable Table;
    const char* FileName;
    // An export without the file still imports (here: without solar systems).
    bool Optional = false;
};

// The files an import reads, in the order it reads them: the dogma of the decryptors
// needs the types' groups.
const std::array<SdeTableFile, 8>& SdeTableFiles();

// The bytes past its end that the parser may read of a line (their values do not matter).
inline constexpr std::size_t kSdeLinePadding = 64;

// Takes one line of the table into `data`; `line` numbers it for messages. A line of
// spaces is skipped. Throws JsonError when the line is not a JSON object or a field used
// has the wrong kind of value; numbers such as 2050.0 are taken where a whole number
// belongs. Within the values it skips, only the nesting and the texts are checked.
// readablePast: the text is followed in memory by at least kSdeLinePadding bytes that may
// be read, so that it is parsed where it lies; else it is copied first.
void ReadSdeLine(SdeTable table, std::string_view text, std::int64_t line, SdeData& data,
                 bool readablePast = false);
