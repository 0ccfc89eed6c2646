/*
 * Reads one line of a table of the export into SdeData. ReadSdeLine skips blank lines and, in the
 * dogma table, the lines whose leading key names a type outside the decryptor group. It then wraps
 * the text in a Line, which runs simdjson's on-demand parser over it, and hands it to the reader
 * of its table, which walks the object's fields and keeps the ones it knows. Every fault is thrown
 * as JsonError: when simdjson refuses a line, GrammarCheck scans the text again to name the first
 * grammar fault and its column, and only when the grammar holds is simdjson's own error described.
 * Keyed tables are maps filled by _key, so a later line with the same key replaces an earlier one;
 * blueprints are appended in line order. Dogma lines look their types up in the data or its
 * Earlier part, so the types must be read first.
 */
#include "maintenance/SdeTables.h"

#include <simdjson.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
namespace od = simdjson::ondemand;

// Callers promise kSdeLinePadding readable bytes past a line, and simdjson may read up to its own
// padding past the end; the build stops if the library ever needs more than is promised.
static_assert(kSdeLinePadding >= simdjson::SIMDJSON_PADDING);

// The dogma attribute IDs that ReadDogma keeps, one for each field of SdeDecryptorAttributes; any
// other attribute of a decryptor is ignored.
constexpr std::int32_t kChanceAttribute = 1112;
constexpr std::int32_t kMEAttribute = 1113;
constexpr std::int32_t kTEAttribute = 1114;
constexpr std::int32_t kRunsAttribute = 1124;

// Where and how a line that simdjson refused breaks JSON's grammar: the first fault, as
// "column 24: ',' or '}' expected", or nothing when the grammar holds (the fault is then
// one simdjson alone sees, such as text that is not UTF-8). Only faulty lines come here.
class GrammarCheck {
public:
    // Holds only a view: the text must outlive the check.
    explicit GrammarCheck(std::string_view text) : text_(text) {}

    // Each helper moves p_ forward and throws at the first fault it meets, which is caught here
    // and returned as text. Example: for {"a":1 "b":2}, after the 1 the scan stands at index 7 on
    // '"', which is neither ',' nor '}', so the result is "column 8: ',' or '}' expected".
    std::string Fault() {
        try {
            Space();
            // Only an object is accepted at the top, as Root demands, so a line such as [1] fails
            // at column 1.
            if (Peek() != '{') Fail("an object was expected");
            Value(0);
            Space();
            if (p_ < text_.size()) Fail("more follows the end of the value");
        } catch (const JsonError& e) {
            return e.Text;
        }
        return {};
    }

private:
    // The depth is counted per container, with the line's own object at depth 1, so the 65th
    // container nested inside it is refused.
    static constexpr int kMaxDepth = 64;

    // Columns are 1-based byte offsets, not characters, so a multi-byte UTF-8 character before the
    // fault counts as several columns.
    [[noreturn]] void Fail(const std::string& what) const {
        throw JsonError{"column " + std::to_string(p_ + 1) + ": " + what};
    }
    bool AtEnd() const { return p_ >= text_.size(); }
    // Returns '\0' at the end, so every test against a given character simply fails there instead
    // of reading past the view.
    char Peek() const { return AtEnd() ? '\0' : text_[p_]; }
    void Space() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
            ++p_;
    }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    void Value(int depth) {
        if (AtEnd()) Fail("the text ends where a value was expected");
        const char c = Peek();
        if (c == '{' || c == '[') return Container(c, depth + 1);
        if (c == '"') return Text();
        if (c == '-' || Digit(c)) return Number();
        // Literals are matched by their prefix alone: in [trueX] the true is taken, and the X is
        // then reported by Container as "',' or ']' expected".
        for (std::string_view word : {"true", "false", "null"})
            if (text_.substr(p_, word.size()) == word) {
                p_ += word.size();
                return;
            }
        Fail(std::string("unexpected character '") + c + "'");
    }
    void Container(char open, int depth) {
        if (depth > kMaxDepth) Fail("the values are nested too deeply");
        const char close = open == '{' ? '}' : ']';
        // The opening bracket is remembered, so an unclosed container is reported where it opens.
        // Example: {"a":[1,2 gives "column 6: the list is not closed".
        const std::size_t start = p_++;
        Space();
        // Only a container that is empty right after its bracket is closed here; a close after a
        // comma, as in [1,], reaches Value and fails as an unexpected character.
        if (Peek() == close) {
            ++p_;
            return;
        }
        for (;;) {
            Space();
            if (open == '{') {
                if (Peek() != '"') Fail("a field name was expected");
                Text();
                Space();
                if (Peek() != ':') Fail("':' expected after a field name");
                ++p_;
                Space();
            }
            Value(depth);
            Space();
            if (AtEnd()) {
                p_ = start;
                Fail(std::string("the ") + (open == '{' ? "object" : "list") + " is not closed");
            }
            if (Peek() == ',') {
                ++p_;
                continue;
            }
            if (Peek() == close) {
                ++p_;
                return;
            }
            // A closer of the other kind gets its own message, so that [1} reads "'}' where a list
            // needs ']'".
            if (Peek() == '}' || Peek() == ']')
                Fail(std::string("'") + Peek() + "' where " +
                     (open == '{' ? "an object needs '}'" : "a list needs ']'"));
            Fail(std::string("',' or '") + close + "' expected");
        }
    }
    void Text() {
        // The opening quote is remembered, so an unclosed text is reported where it starts.
        const std::size_t open = p_++;
        for (;;) {
            if (AtEnd()) {
                p_ = open;
                Fail("a text is not closed");
            }
            const char c = text_[p_++];
            if (c == '"') return;
            if (static_cast<unsigned char>(c) < 0x20) {
                // Steps back onto the raw control character, so that the column names the
                // character itself.
                --p_;
                Fail("a control character inside a text");
            }
            if (c != '\\') continue;
            const char e = Peek();
            // p_ stands on the 'u', so the four digits are at p_+1 to p_+4, and a position past
            // the end counts as a non-hex 'x'. Skipping 5 passes the 'u' and its digits; surrogate
            // pairs are not checked.
            if (e == 'u') {
                for (int i = 1; i <= 4; ++i)
                    if (!std::isxdigit(static_cast<unsigned char>(
                            p_ + i < text_.size() ? text_[p_ + i] : 'x')))
                        Fail("\\u needs four hex digits");
                p_ += 5;
            } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos && e) {
                ++p_;
            } else {
                Fail("an unknown escape in a text");
            }
        }
    }
    void Number() {
        if (Peek() == '-') ++p_;
        if (!Digit(Peek())) Fail("a number was expected");
        // A leading zero ends the integer part, so in {"a":01} the 0 is taken and the 1 is
        // reported by the caller as "',' or '}' expected".
        if (Peek() == '0')
            ++p_;
        else
            while (Digit(Peek())) ++p_;
        if (Peek() == '.') {
            ++p_;
            if (!Digit(Peek())) Fail("a digit must follow the decimal point");
            while (Digit(Peek())) ++p_;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++p_;
            if (Peek() == '+' || Peek() == '-') ++p_;
            if (!Digit(Peek())) Fail("a digit must follow the exponent");
            while (Digit(Peek())) ++p_;
        }
    }

    std::string_view text_;
    std::size_t p_ = 0;
};

// One line under simdjson's on-demand parser: the values asked for are read, checked
// and named in faults; the rest is skipped.
class Line {
public:
    // The buffer only ever grows, and its whole size is given as the capacity. The bytes after the
    // copied text are left over from earlier lines, which is allowed because the values of the
    // padding do not matter.
    Line(od::parser& parser, std::string& buffer, std::string_view text, bool readablePast)
        : text_(text), begin_(text.data()) {
        // simdjson reads a little past the end: a line not followed by enough readable
        // bytes goes to a padded buffer that is kept from line to line.
        std::size_t capacity = text.size() + kSdeLinePadding;
        if (!readablePast) {
            if (buffer.size() < capacity) buffer.resize(capacity);
            std::copy(text.begin(), text.end(), buffer.begin());
            begin_ = buffer.data();
            capacity = buffer.size();
        }
        // When iterate itself fails, doc_ holds no position. iterated_ tells Syntax not to ask it
        // for one, so the fault falls back to GrammarCheck or to the end of the line.
        if (const auto e = parser.iterate(begin_, text.size(), capacity).get(doc_)) {
            iterated_ = false;
            Syntax(e, nullptr);
        }
    }

    // Calls onField(key, value) for each field of the line's object.
    template <typename OnField>
    void Root(OnField&& onField) {
        od::object object;
        // A root of another kind is named "an object was expected", unless GrammarCheck first
        // finds a fault in the text.
        if (const auto e = doc_.get_object().get(object))
            Syntax(e, e == simdjson::INCORRECT_TYPE ? "an object was expected" : nullptr);
        Fields(object, onField);
        // Nothing but spaces may follow the object.
        const char* at = nullptr;
        // Once the fields are walked, the parser's location shows where the object ended; a
        // location short of the text's end means that something other than spaces follows. When no
        // location can be had, nothing is reported.
        if (!doc_.current_location().get(at) && at < begin_ + text_.size())
            Fail(at, "more follows the end of the value");
    }

    // Calls onField(key, value) for each field of the object `value`, named `key`.
    template <typename OnField>
    void Fields(od::value value, std::string_view key, OnField&& onField) {
        od::object object;
        // A wrong kind here reads "activities: an object was expected", named by the key that the
        // caller passes.
        if (const auto e = value.get_object().get(object)) Wrong(e, key, "an object");
        Fields(object, onField);
    }

    // Calls onElement(value) for each element of the list `value`, named `key`.
    template <typename OnElement>
    void Elements(od::value value, std::string_view key, OnElement&& onElement) {
        od::array array;
        if (const auto e = value.get_array().get(array)) Wrong(e, key, "a list");
        for (auto element : array) {
            od::value v;
            // An element that cannot be had means that the list's structure broke after the
            // previous element.
            if (const auto e = std::move(element).get(v)) Syntax(e, "',' or ']' expected");
            onElement(v);
        }
    }

    double Number(od::value value, std::string_view key) {
        double number = 0.0;
        // get_double also takes numbers written without a fraction, such as 5.
        if (const auto e = value.get_double().get(number)) Wrong(e, key, "a number");
        return number;
    }
    // A number without a fraction: 2050 and 2050.0 alike.
    std::int32_t Integer32(od::value value, std::string_view key) {
        // Reading through a double is what lets 2050.0 stand for 2050. For example, 2050.5 gives
        // "key: a whole number was expected", and 3e9 gives "key: a number of at most 10 digits
        // was expected".
        const double number = Number(value, key);
        if (number != std::floor(number)) Wrong(simdjson::INCORRECT_TYPE, key, "a whole number");
        // The bound is symmetric, so -2147483648 is refused as well, although it fits in int32_t.
        if (std::fabs(number) > std::numeric_limits<std::int32_t>::max())
            Wrong(simdjson::INCORRECT_TYPE, key, "a number of at most 10 digits");
        return static_cast<std::int32_t>(number);
    }
    bool Boolean(od::value value, std::string_view key) {
        bool flag = false;
        if (const auto e = value.get_bool().get(flag)) Wrong(e, key, "true or false");
        return flag;
    }
    std::string String(od::value value, std::string_view key) {
        std::string_view text;
        if (const auto e = value.get_string().get(text)) Wrong(e, key, "a text");
        return std::string(text);
    }
    // A localized text: the English one of {"en": ..., "de": ...}, or a plain string.
    // Empty when English is missing.
    std::string EnglishText(od::value value, std::string_view key) {
        od::json_type type;
        // A plain string is taken whatever its language. In an object, only the value of "en" is
        // kept, and a repeated "en" lets the last one win. An "en" that is not a string fails as
        // "en: a text was expected".
        if (const auto e = value.type().get(type)) Syntax(e, nullptr);
        if (type == od::json_type::string) return String(value, key);
        if (type != od::json_type::object)
            Wrong(simdjson::INCORRECT_TYPE, key, "a text or an object of texts by language");
        std::string english;
        Fields(value, key, [&](std::string_view language, od::value text) {
            if (language == "en") english = String(text, language);
        });
        return english;
    }

private:
    template <typename OnField>
    void Fields(od::object& object, OnField& onField) {
        for (auto member : object) {
            od::field field;
            if (const auto e = std::move(member).get(field)) Syntax(e, "',' or '}' expected");
            std::string_view key;
            if (const auto e = field.unescaped_key().get(key))
                Syntax(e, "a field name was expected");
            // The key lives in the parser's buffer of texts, which the value's own texts
            // follow: it stays valid while the field is read.
            onField(key, field.value());
        }
    }

    [[noreturn]] void Fail(const char* at, const char* what) const {
        // A location that is null or lies before the text, and one past its end, both become the
        // end of the text: for a 12-byte line that is column 13.
        const std::size_t offset =
            at && at >= begin_
                ? std::min<std::size_t>(static_cast<std::size_t>(at - begin_), text_.size())
                : text_.size();
        throw JsonError{"column " + std::to_string(offset + 1) + ": " + what};
    }
    // A fault of the text itself, where the parser stands; `expected` says what the
    // reader looked for when simdjson found the structure broken there.
    [[noreturn]] void Syntax(simdjson::error_code e, const char* expected) {
        // GrammarCheck goes first, so a broken line is named by its first grammar fault and not by
        // the later point where simdjson noticed it. Only when the grammar holds, as with text
        // that is not UTF-8, is simdjson's code described at the parser's position.
        const std::string fault = GrammarCheck(text_).Fault();
        if (!fault.empty()) throw JsonError{fault};
        const char* at = nullptr;
        // Without an iterated document, or when the location cannot be had, the fault is placed at
        // the end of the line.
        if (!iterated_ || doc_.current_location().get(at)) at = nullptr;
        Fail(at, Describe(e, expected));
    }
    // A value of the wrong kind, named by its field; other faults are the text's.
    [[noreturn]] void Wrong(simdjson::error_code e, std::string_view key, const char* expected) {
        // Only INCORRECT_TYPE can mean a value of the wrong kind; every other code is a fault of
        // the text.
        if (e != simdjson::INCORRECT_TYPE) Syntax(e, nullptr);
        // simdjson takes a broken value for one of another kind.
        const std::string fault = GrammarCheck(text_).Fault();
        if (!fault.empty()) throw JsonError{fault};
        throw JsonError{std::string(key) + ": " + expected + " was expected"};
    }
    // Codes that are not listed take the caller's expectation, else simdjson's own message.
    static const char* Describe(simdjson::error_code e, const char* expected) {
        switch (e) {
            case simdjson::UNCLOSED_STRING:
                return "a text is not closed";
            case simdjson::STRING_ERROR:
                return "a text holds a bad escape or control character";
            case simdjson::UTF8_ERROR:
                return "the text is not UTF-8";
            case simdjson::NUMBER_ERROR:
            case simdjson::NUMBER_OUT_OF_RANGE:
                return "a number is malformed or out of range";
            case simdjson::T_ATOM_ERROR:
            case simdjson::F_ATOM_ERROR:
            case simdjson::N_ATOM_ERROR:
                return "a value is malformed";
            case simdjson::DEPTH_ERROR:
                return "the values are nested too deeply";
            case simdjson::EMPTY:
                return "the line holds no value";
            case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
                return "an object or list is not closed";
            default:
                return expected ? expected : simdjson::error_message(e);
        }
    }

    std::string_view text_;
    const char* begin_ = nullptr;
    bool iterated_ = true;
    od::document doc_;
};

// Returns the key so that a reader can index its map in one expression; the blueprint and dogma
// readers call it only for its throw. The throw comes after the whole object is walked, so a field
// of the wrong kind is reported before a missing key.
std::int32_t RequireKey(bool found, std::int32_t key) {
    if (!found) throw JsonError{"the record has no _key"};
    return key;
}

// This table needs no _key, and a field that is absent keeps its default.
void ReadBuild(Line& json, SdeData& data) {
    json.Root([&](std::string_view key, od::value value) {
        if (key == "buildNumber")
            data.BuildNumber = json.Integer32(value, key);
        else if (key == "releaseDate")
            data.ReleaseDate = json.String(value, key);
    });
}

void ReadCategory(Line& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    std::string name;
    json.Root([&](std::string_view key, od::value value) {
        if (key == "_key") {
            id = json.Integer32(value, key);
            hasKey = true;
        } else if (key == "name") {
            name = json.EnglishText(value, key);
        }
    });
    // operator[] lets a later line with the same key replace the earlier one; a line without a
    // name stores an empty one.
    data.Categories[RequireKey(hasKey, id)] = std::move(name);
}

void ReadGroup(Line& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    SdeGroup group;
    json.Root([&](std::string_view key, od::value value) {
        if (key == "_key") {
            id = json.Integer32(value, key);
            hasKey = true;
        } else if (key == "name") {
            group.Name = json.EnglishText(value, key);
        } else if (key == "categoryID") {
            group.CategoryID = json.Integer32(value, key);
        }
    });
    data.Groups[RequireKey(hasKey, id)] = std::move(group);
}

void ReadMarketGroup(Line& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    SdeMarketGroup group;
    json.Root([&](std::string_view key, od::value value) {
        if (key == "_key") {
            id = json.Integer32(value, key);
            hasKey = true;
        } else if (key == "name") {
            group.Name = json.EnglishText(value, key);
        } else if (key == "parentGroupID") {
            group.ParentID = json.Integer32(value, key);
        }
    });
    data.MarketGroups[RequireKey(hasKey, id)] = std::move(group);
}

// Absent fields keep SdeType's defaults, such as a PortionSize of 1 and a MarketGroupID of 0 for
// none.
void ReadType(Line& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    SdeType type;
    json.Root([&](std::string_view key, od::value value) {
        if (key == "_key") {
            id = json.Integer32(value, key);
            hasKey = true;
        } else if (key == "name") {
            type.Name = json.EnglishText(value, key);
        } else if (key == "groupID") {
            type.GroupID = json.Integer32(value, key);
        } else if (key == "marketGroupID") {
            type.MarketGroupID = json.Integer32(value, key);
        } else if (key == "metaGroupID") {
            type.MetaGroupID = json.Integer32(value, key);
        } else if (key == "portionSize") {
            type.PortionSize = json.Integer32(value, key);
        } else if (key == "volume") {
            type.Volume = json.Number(value, key);
        } else if (key == "published") {
            type.Published = json.Boolean(value, key);
        }
    });
    data.Types[RequireKey(hasKey, id)] = std::move(type);
}

// amountField is "quantity" for materials and products and "level" for skills; a probability is
// taken in any of the lists. An entry without an amount keeps Quantity 0, but an entry without a
// typeID throws.
std::vector<SdeQuantity> ReadQuantities(Line& json, od::value list, std::string_view listKey,
                                        std::string_view amountField) {
    std::vector<SdeQuantity> quantities;
    json.Elements(list, listKey, [&](od::value element) {
        SdeQuantity q;
        bool hasType = false;
        json.Fields(element, listKey, [&](std::string_view key, od::value value) {
            if (key == "typeID") {
                q.TypeID = json.Integer32(value, key);
                hasType = true;
            } else if (key == amountField) {
                q.Quantity = json.Integer32(value, key);
            } else if (key == "probability") {
                q.Probability = json.Number(value, key);
            }
        });
        if (!hasType) throw JsonError{std::string("an entry of the activity has no typeID")};
        quantities.push_back(q);
    });
    return quantities;
}

SdeActivity ReadActivity(Line& json, od::value value, std::string_view name) {
    SdeActivity activity;
    // Present marks that the activity appears in the line, even as an empty object; activities
    // that are not in the line keep Present false.
    activity.Present = true;
    json.Fields(value, name, [&](std::string_view key, od::value field) {
        if (key == "time")
            activity.Time = json.Integer32(field, key);
        else if (key == "materials")
            activity.Materials = ReadQuantities(json, field, key, "quantity");
        else if (key == "products")
            activity.Products = ReadQuantities(json, field, key, "quantity");
        else if (key == "skills")
            activity.Skills = ReadQuantities(json, field, key, "level");
    });
    return activity;
}

void ReadBlueprint(Line& json, std::int64_t line, SdeData& data) {
    SdeBlueprint blueprint;
    bool hasKey = false;
    blueprint.Line = line;
    json.Root([&](std::string_view key, od::value value) {
        if (key == "_key") {
            blueprint.TypeID = json.Integer32(value, key);
            hasKey = true;
        } else if (key == "maxProductionLimit") {
            blueprint.MaxProductionLimit = json.Integer32(value, key);
        } else if (key == "activities") {
            // Only copying, invention and manufacturing are read; every other activity is skipped
            // unread.
            json.Fields(value, key, [&](std::string_view activity, od::value field) {
                if (activity == "copying")
                    blueprint.Copying = ReadActivity(json, field, activity);
                else if (activity == "invention")
                    blueprint.Invention = ReadActivity(json, field, activity);
                else if (activity == "manufacturing")
                    blueprint.Manufacturing = ReadActivity(json, field, activity);
            });
        }
    });
    RequireKey(hasKey, 0);
    // The deque keeps every earlier blueprint at its address as more are appended.
    data.Blueprints.push_back(std::move(blueprint));
}

void ReadDogma(Line& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    bool read = false;
    SdeDecryptorAttributes attributes;
    // Looks the type up through FindType, and so also in the Earlier data; an unknown type counts
    // as no decryptor.
    auto isDecryptor = [&] {
        const SdeType* type = data.FindType(id);
        return type && type->GroupID == kSdeDecryptorGroup;
    };
    json.Root([&](std::string_view key, od::value value) {
        if (key == "_key") {
            id = json.Integer32(value, key);
            hasKey = true;
        } else if (key == "dogmaAttributes" && (!hasKey || isDecryptor())) {
            read = true;
            json.Elements(value, key, [&](od::value element) {
                std::int32_t attribute = 0;
                double number = 0.0;
                json.Fields(element, key, [&](std::string_view field, od::value v) {
                    if (field == "attributeID")
                        attribute = json.Integer32(v, field);
                    else if (field == "value")
                        number = json.Number(v, field);
                });
                // An element without attributeID keeps attribute 0 and is dropped. A decryptor
                // that lacks an attribute keeps the default, with Chance 1.0 and the others 0.
                if (attribute == kChanceAttribute)
                    attributes.Chance = number;
                else if (attribute == kMEAttribute)
                    attributes.ME = number;
                else if (attribute == kTEAttribute)
                    attributes.TE = number;
                else if (attribute == kRunsAttribute)
                    attributes.Runs = number;
            });
        }
    });
    RequireKey(hasKey, id);
    // Only a decryptor whose line has dogmaAttributes gets an entry.
    if (read && isDecryptor()) data.Decryptors[id] = attributes;
}

void ReadSolarSystem(Line& json, SdeData& data) {
    std::int32_t id = 0;
    bool hasKey = false;
    SdeSolarSystem system;
    json.Root([&](std::string_view key, od::value value) {
        if (key == "_key") {
            id = json.Integer32(value, key);
            hasKey = true;
        } else if (key == "name") {
            system.Name = json.EnglishText(value, key);
        } else if (key == "securityStatus") {
            system.Security = json.Number(value, key);
        }
    });
    // SolarSystems is an ordered map, so the systems come out by ID whatever the order of the
    // lines.
    data.SolarSystems[RequireKey(hasKey, id)] = std::move(system);
}
}  // namespace

const std::array<SdeTableFile, 8>& SdeTableFiles() {
    // A function-local static is built once, even when several threads call it first. Types come
    // before typeDogma, whose reader needs them, and mapSolarSystems is the only optional file.
    static const std::array<SdeTableFile, 8> files = {{
        {SdeTable::Build, "_sde.jsonl"},
        {SdeTable::Categories, "categories.jsonl"},
        {SdeTable::Groups, "groups.jsonl"},
        {SdeTable::MarketGroups, "marketGroups.jsonl"},
        {SdeTable::Types, "types.jsonl"},
        {SdeTable::Blueprints, "blueprints.jsonl"},
        {SdeTable::TypeDogma, "typeDogma.jsonl"},
        {SdeTable::SolarSystems, "mapSolarSystems.jsonl", true},
    }};
    return files;
}

// The dogma of a type that is no decryptor is not read at all: nearly every line of that
// table is such, and the export writes the key first.
bool IsOtherTypesDogma(std::string_view text, const SdeData& data) {
    // Only this exact spelling, with no spaces, qualifies; any other start returns false and is
    // left to the full parser.
    constexpr std::string_view kLead = "{\"_key\":";
    if (text.substr(0, kLead.size()) != kLead) return false;
    std::int32_t id = 0;
    const char* begin = text.data() + kLead.size();
    // Example: for {"_key":34,"dogmaAttributes":...}, from_chars reads 34 and stops on the ',',
    // and type 34 is looked up. A key such as 34.0, or one that overflows int32_t, returns false.
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), id);
    if (error != std::errc() || end == begin || (*end != ',' && *end != '}')) return false;
    const SdeType* type = data.FindType(id);
    // Unknown types are skipped as well, matching ReadDogma, which never takes a type it cannot
    // find for a decryptor.
    return !type || type->GroupID != kSdeDecryptorGroup;
}

void ReadSdeLine(SdeTable table, std::string_view text, std::int64_t line, SdeData& data,
                 bool readablePast) {
    // A line of only spaces, tabs and carriage returns is skipped, and so is an empty one; the
    // '\r' covers files with CRLF line ends.
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) return;
    // The filter runs before any parsing, so the skipped dogma lines are not checked for grammar
    // at all.
    if (table == SdeTable::TypeDogma && IsOtherTypesDogma(text, data)) return;
    // One parser and buffer per thread, kept between lines: simdjson reuses their memory.
    thread_local od::parser parser;
    thread_local std::string buffer;
    Line json(parser, buffer, text, readablePast);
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
        case SdeTable::SolarSystems:
            ReadSolarSystem(json, data);
            break;
    }
}
