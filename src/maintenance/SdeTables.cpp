#include "maintenance/SdeTables.h"

#include <charconv>

#include "maintenance/JsonScanner.h"

namespace {
constexpr std::int32_t kChanceAttribute = 1112;
constexpr std::int32_t kMEAttribute = 1113;
constexpr std::int32_t kTEAttribute = 1114;
constexpr std::int32_t kRunsAttribute = 1124;

std::int32_t RequireKey(bool found, std::int32_t key) {
    if (!found) throw JsonError{"the record has no _key"};
    return key;
}

void ReadBuild(JsonScanner& json, SdeData& data) {
    json.Fields([&](std::string_view key) {
        if (key == "buildNumber")
            data.BuildNumber = json.Integer32();
        else if (key == "releaseDate")
            data.ReleaseDate = json.String();
        else
            json.Skip();
    });
}

void ReadCategory(JsonScanner& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    std::string name;
    json.Fields([&](std::string_view key) {
        if (key == "_key") {
            id = json.Integer32();
            hasKey = true;
        } else if (key == "name") {
            name = json.EnglishText();
        } else {
            json.Skip();
        }
    });
    data.Categories[RequireKey(hasKey, id)] = std::move(name);
}

void ReadGroup(JsonScanner& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    SdeGroup group;
    json.Fields([&](std::string_view key) {
        if (key == "_key") {
            id = json.Integer32();
            hasKey = true;
        } else if (key == "name") {
            group.Name = json.EnglishText();
        } else if (key == "categoryID") {
            group.CategoryID = json.Integer32();
        } else {
            json.Skip();
        }
    });
    data.Groups[RequireKey(hasKey, id)] = std::move(group);
}

void ReadMarketGroup(JsonScanner& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    SdeMarketGroup group;
    json.Fields([&](std::string_view key) {
        if (key == "_key") {
            id = json.Integer32();
            hasKey = true;
        } else if (key == "name") {
            group.Name = json.EnglishText();
        } else if (key == "parentGroupID") {
            group.ParentID = json.Integer32();
        } else {
            json.Skip();
        }
    });
    data.MarketGroups[RequireKey(hasKey, id)] = std::move(group);
}

void ReadType(JsonScanner& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    SdeType type;
    json.Fields([&](std::string_view key) {
        if (key == "_key") {
            id = json.Integer32();
            hasKey = true;
        } else if (key == "name") {
            type.Name = json.EnglishText();
        } else if (key == "groupID") {
            type.GroupID = json.Integer32();
        } else if (key == "marketGroupID") {
            type.MarketGroupID = json.Integer32();
        } else if (key == "metaGroupID") {
            type.MetaGroupID = json.Integer32();
        } else if (key == "portionSize") {
            type.PortionSize = json.Integer32();
        } else if (key == "volume") {
            type.Volume = json.Number();
        } else if (key == "published") {
            type.Published = json.Boolean();
        } else {
            json.Skip();
        }
    });
    data.Types[RequireKey(hasKey, id)] = std::move(type);
}

std::vector<SdeQuantity> ReadQuantities(JsonScanner& json, const char* amountField) {
    std::vector<SdeQuantity> list;
    json.Elements([&] {
        SdeQuantity q;
        bool hasType = false;
        json.Fields([&](std::string_view key) {
            if (key == "typeID") {
                q.TypeID = json.Integer32();
                hasType = true;
            } else if (key == amountField) {
                q.Quantity = json.Integer32();
            } else if (key == "probability") {
                q.Probability = json.Number();
            } else {
                json.Skip();
            }
        });
        if (!hasType) throw JsonError{std::string("an entry of the activity has no typeID")};
        list.push_back(q);
    });
    return list;
}

SdeActivity ReadActivity(JsonScanner& json) {
    SdeActivity activity;
    activity.Present = true;
    json.Fields([&](std::string_view key) {
        if (key == "time")
            activity.Time = json.Integer32();
        else if (key == "materials")
            activity.Materials = ReadQuantities(json, "quantity");
        else if (key == "products")
            activity.Products = ReadQuantities(json, "quantity");
        else if (key == "skills")
            activity.Skills = ReadQuantities(json, "level");
        else
            json.Skip();
    });
    return activity;
}

void ReadBlueprint(JsonScanner& json, std::int64_t line, SdeData& data) {
    SdeBlueprint blueprint;
    bool hasKey = false;
    blueprint.Line = line;
    json.Fields([&](std::string_view key) {
        if (key == "_key") {
            blueprint.TypeID = json.Integer32();
            hasKey = true;
        } else if (key == "maxProductionLimit") {
            blueprint.MaxProductionLimit = json.Integer32();
        } else if (key == "activities") {
            json.Fields([&](std::string_view activity) {
                if (activity == "copying")
                    blueprint.Copying = ReadActivity(json);
                else if (activity == "invention")
                    blueprint.Invention = ReadActivity(json);
                else if (activity == "manufacturing")
                    blueprint.Manufacturing = ReadActivity(json);
                else
                    json.Skip();
            });
        } else {
            json.Skip();
        }
    });
    RequireKey(hasKey, 0);
    data.Blueprints.push_back(std::move(blueprint));
}

void ReadDogma(JsonScanner& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    bool read = false;
    SdeDecryptorAttributes attributes;
    auto isDecryptor = [&] {
        const SdeType* type = data.FindType(id);
        return type && type->GroupID == kSdeDecryptorGroup;
    };
    json.Fields([&](std::string_view key) {
        if (key == "_key") {
            id = json.Integer32();
            hasKey = true;
        } else if (key == "dogmaAttributes" && (!hasKey || isDecryptor())) {
            read = true;
            json.Elements([&] {
                std::int32_t attribute = 0;
                double value = 0.0;
                json.Fields([&](std::string_view field) {
                    if (field == "attributeID")
                        attribute = json.Integer32();
                    else if (field == "value")
                        value = json.Number();
                    else
                        json.Skip();
                });
                if (attribute == kChanceAttribute)
                    attributes.Chance = value;
                else if (attribute == kMEAttribute)
                    attributes.ME = value;
                else if (attribute == kTEAttribute)
                    attributes.TE = value;
                else if (attribute == kRunsAttribute)
                    attributes.Runs = value;
            });
        } else {
            json.Skip();
        }
    });
    RequireKey(hasKey, id);
    if (read && isDecryptor()) data.Decryptors[id] = attributes;
}
}  // namespace

const std::array<SdeTableFile, 7>& SdeTableFiles() {
    static const std::array<SdeTableFile, 7> files = {{
        {SdeTable::Build, "_sde.jsonl"},
        {SdeTable::Categories, "categories.jsonl"},
        {SdeTable::Groups, "groups.jsonl"},
        {SdeTable::MarketGroups, "marketGroups.jsonl"},
        {SdeTable::Types, "types.jsonl"},
        {SdeTable::Blueprints, "blueprints.jsonl"},
        {SdeTable::TypeDogma, "typeDogma.jsonl"},
    }};
    return files;
}

// The dogma of a type that is no decryptor is not read at all: nearly every line of that
// table is such, and the export writes the key first.
bool IsOtherTypesDogma(std::string_view text, const SdeData& data) {
    constexpr std::string_view kLead = "{\"_key\":";
    if (text.substr(0, kLead.size()) != kLead) return false;
    std::int32_t id = 0;
    const char* begin = text.data() + kLead.size();
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), id);
    if (error != std::errc() || end == begin || (*end != ',' && *end != '}')) return false;
    const SdeType* type = data.FindType(id);
    return !type || type->GroupID != kSdeDecryptorGroup;
}

void ReadSdeLine(SdeTable table, std::string_view text, std::int64_t line, SdeData& data) {
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) return;
    if (table == SdeTable::TypeDogma && IsOtherTypesDogma(text, data)) return;
    JsonScanner json(text);
    switch (table) {
        case SdeTable::Build:
            ReadBuild(json, data);
            break;
        case SdeTable::Categories:
            ReadCategory(json, data);
            break;
        case SdeTable::Groups:
            ReadGroup(json, data);
            break;
        case SdeTable::MarketGroups:
            ReadMarketGroup(json, data);
            break;
        case SdeTable::Types:
            ReadType(json, data);
            break;
        case SdeTable::Blueprints:
            ReadBlueprint(json, line, data);
            break;
        case SdeTable::TypeDogma:
            ReadDogma(json, data);
            break;
    }
    json.End();
}
