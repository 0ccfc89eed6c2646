/*
 * Reads one JSON text through a single cursor, p_, that each call moves forward. Next only peeks
 * at the kind of the coming value, and each reader (Number, String, Boolean and so on) checks that
 * kind and then consumes the value. Fields and Elements walk objects and arrays through Key and
 * NextMember, and Skip passes over any value the caller does not want. Every fault goes through
 * Fail or WrongKind, which throw JsonError. The message names the column of p_, or, once a field
 * key has been read, that key.
 */
#include "maintenance/JsonScanner.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Deeper nesting than any export has is refused rather than followed down the stack.
constexpr int kMaxDepth = 64;

// ASCII digits only, independent of the locale.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Encodes one code point as UTF-8 in one to four bytes; for example 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
}  // namespace

// The column is p_'s 1-based offset, so a caller that wants the error at a value's start moves p_
// back before calling this; p_ at the first byte gives column 1.
void JsonScanner::Fail(const std::string& what) const {
    throw JsonError{"column " + std::to_string(p_ - begin_ + 1) + ": " + what};
}

// Once Fields has set key_, a value of the wrong kind is reported by its field name instead of its
// column.
void JsonScanner::WrongKind(const char* expected) const {
    // Outside any field (the line itself) the place is the column.
    if (key_.empty()) Fail(std::string(expected) + " was expected");
    throw JsonError{std::string(key_) + ": " + expected + " was expected"};
}

// Peeks without consuming. Booleans and null are told apart by their first letter only;
// SkipLiteral checks the rest of the word.
JsonScanner::Kind JsonScanner::Next() {
    SkipSpace();
    if (p_ == end_) Fail("the text ends where a value was expected");
    switch (*p_) {
        case '{':
            return Kind::Object;
        case '[':
            return Kind::Array;
        case '"':
            return Kind::String;
        case 't':
        case 'f':
            return Kind::Boolean;
        case 'n':
            return Kind::Null;
        default:
            if (*p_ == '-' || IsDigit(*p_)) return Kind::Number;
            Fail(std::string("unexpected character '") + *p_ + "'");
    }
}

// The bracket is consumed only after its kind is checked, so a wrong kind leaves p_ at the value
// for the error column.
void JsonScanner::OpenObject() {
    if (Next() != Kind::Object) WrongKind("an object");
    ++p_;
}

void JsonScanner::OpenArray() {
    if (Next() != Kind::Array) WrongKind("a list");
    ++p_;
}

// Used right after an opening bracket, so that empty containers end without a member being read.
bool JsonScanner::TryClose(char close) {
    SkipSpace();
    if (p_ < end_ && *p_ == close) {
        ++p_;
        return true;
    }
    return false;
}

// A ',' means another member follows. A trailing comma is refused by the next Key or Next, because
// they find the closing bracket where a name or value must stand.
bool JsonScanner::NextMember(char close) {
    SkipSpace();
    if (p_ == end_) Fail(std::string("the text ends before '") + close + "'");
    if (*p_ == ',') {
        ++p_;
        return true;
    }
    if (*p_ == close) {
        ++p_;
        return false;
    }
    Fail(std::string("',' or '") + close + "' expected");
}

// Returns a view into the text itself when the name has no escapes. Otherwise the name is decoded
// into keyBuffer_, so that view holds only until the next escaped name.
std::string_view JsonScanner::Key() {
    SkipSpace();
    if (p_ == end_ || *p_ != '"') Fail("a field name was expected");
    const char* start = p_ + 1;
    SkipString();
    // p_ is now just past the closing quote, so the length leaves out both quotes.
    std::string_view key(start, static_cast<std::size_t>(p_ - 1 - start));
    if (key.find('\\') != std::string_view::npos) {
        const char* after = p_;
        // Rewinds to the opening quote for decoding, then returns to where SkipString ended.
        p_ = start - 1;
        keyBuffer_.clear();
        ReadEscapedString(keyBuffer_);
        p_ = after;
        key = keyBuffer_;
    }
    SkipSpace();
    if (p_ == end_ || *p_ != ':') Fail("':' expected after a field name");
    ++p_;
    return key;
}

// Finds each quote with memchr and counts the backslashes right before it: `\"` (one) is escaped
// and the search goes on, while `\\"` (two) closes the text.
void JsonScanner::SkipString() {
    // At the opening quote. The closing quote is the first one after an even number of
    // backslashes; escapes of a skipped text are not decoded.
    const char* open = p_;
    ++p_;
    for (;;) {
        const auto* quote =
            static_cast<const char*>(std::memchr(p_, '"', static_cast<std::size_t>(end_ - p_)));
        if (!quote) {
            // Puts the error column at the text's opening quote.
            p_ = open;
            Fail("a text is not closed");
        }
        const char* b = quote;
        while (b > p_ && b[-1] == '\\') --b;
        p_ = quote + 1;
        if ((quote - b) % 2 == 0) return;
    }
}

// Checks JSON number syntax: an optional minus, then either a single 0 or a run of digits, an
// optional fraction and an optional exponent. In "012" it stops after the 0, and the 1 is then
// refused by whoever reads next. `start` receives the first digit's position after spaces.
void JsonScanner::SkipNumber(const char** start) {
    SkipSpace();
    if (start) *start = p_;
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ == end_ || !IsDigit(*p_)) Fail("a number was expected");
    if (*p_ == '0') {
        ++p_;
    } else {
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && *p_ == '.') {
        ++p_;
        if (p_ == end_ || !IsDigit(*p_)) Fail("a digit must follow the decimal point");
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) Fail("a digit must follow the exponent");
        while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
}

// The whole word must be present, so "tru" at the end of the text or "trux" fails.
void JsonScanner::SkipLiteral(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word)
        Fail(std::string("unexpected character '") + *p_ + "'");
    p_ += word.size();
}

// The container's depth is followed through a 64-bit stack, one bit per open level (1 for an
// object), so at most kMaxDepth levels fit. For example, "{[" leaves objects = 0b10, and a ']'
// must then meet a 0 bit. Texts are skipped whole, so brackets inside them are not counted.
void JsonScanner::SkipContainer() {
    // Most of an export's bytes lie in values an import skips (descriptions in every
    // language, dogma lists): they are passed over by their brackets and texts alone,
    // without reading every number and comma. One bit a level says which bracket closes it.
    const char* start = p_;
    int depth = 0;
    std::uint64_t objects = 0;
    while (p_ < end_) {
        const char c = *p_;
        if (c == '"') {
            SkipString();
            continue;
        }
        if (c == '{' || c == '[') {
            // Checking the depth before the shift keeps the 64-bit stack from losing its oldest
            // bit.
            if (++depth > kMaxDepth) Fail("the values are nested too deeply");
            objects = (objects << 1) | (c == '{' ? 1u : 0u);
        } else if (c == '}' || c == ']') {
            if ((objects & 1u) != (c == '}' ? 1u : 0u))
                Fail(std::string("'") + c + "' where " +
                     ((objects & 1u) ? "an object needs '}'" : "a list needs ']'"));
            objects >>= 1;
            if (--depth == 0) {
                ++p_;
                return;
            }
        }
        ++p_;
    }
    // Puts the error column at the container's opening bracket.
    p_ = start;
    Fail(std::string("the ") + (*start == '{' ? "object" : "list") + " is not closed");
}

void JsonScanner::Skip() {
    switch (Next()) {
        case Kind::Object:
        case Kind::Array:
            SkipContainer();
            return;
        case Kind::String:
            SkipString();
            return;
        case Kind::Number:
            SkipNumber();
            return;
        case Kind::Boolean:
            SkipLiteral(*p_ == 't' ? "true" : "false");
            return;
        case Kind::Null:
            SkipLiteral("null");
            return;
    }
}

// from_chars parses only the span SkipNumber has checked, and it reads in every locale. A value
// that does not fit a double, such as 1e400, is refused with the column at its first character.
double JsonScanner::Number() {
    if (Next() != Kind::Number) WrongKind("a number");
    const char* start = nullptr;
    SkipNumber(&start);
    double value = 0.0;
    const auto result = std::from_chars(start, p_, value);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        p_ = start;
        Fail("the number is out of range");
    }
    return value;
}

std::int64_t JsonScanner::Integer() {
    const double value = Number();
    // 9e15 stays below 2^53, under which every whole number is exact in a double; 2050.0 passes
    // and 2050.5 does not.
    if (value != std::floor(value) || std::fabs(value) > 9.0e15) WrongKind("a whole number");
    return static_cast<std::int64_t>(value);
}

std::int32_t JsonScanner::Integer32() {
    const std::int64_t value = Integer();
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        WrongKind("a number of at most 10 digits");
    return static_cast<std::int32_t>(value);
}

bool JsonScanner::Boolean() {
    if (Next() != Kind::Boolean) WrongKind("true or false");
    // Next has already shown the value starts with 't' or 'f', so the first letter decides which
    // word must follow.
    const bool value = *p_ == 't';
    SkipLiteral(value ? "true" : "false");
    return value;
}

void JsonScanner::ReadEscapedString(std::string& out) {
    ++p_;  // the opening quote
    for (;;) {
        const char* run = p_;
        // Copies each run without quotes, backslashes or control characters in one append, and
        // stops at the first of these.
        while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20)
            ++p_;
        out.append(run, static_cast<std::size_t>(p_ - run));
        if (p_ == end_) Fail("a text is not closed");
        if (*p_ == '"') {
            ++p_;
            return;
        }
        if (*p_ != '\\') Fail("a control character inside a text");
        ++p_;
        if (p_ == end_) Fail("a text is not closed");
        const char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                // Refuses the escape if fewer than four bytes remain or if any of the four is not
                // a hex digit.
                auto hex4 = [this]() {
                    if (end_ - p_ < 4) Fail("\\u needs four hex digits");
                    std::uint32_t v = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = *p_++;
                        v <<= 4;
                        if (IsDigit(h))
                            v |= static_cast<std::uint32_t>(h - '0');
                        else if (h >= 'a' && h <= 'f')
                            v |= static_cast<std::uint32_t>(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F')
                            v |= static_cast<std::uint32_t>(h - 'A' + 10);
                        else
                            Fail("\\u needs four hex digits");
                    }
                    return v;
                };
                std::uint32_t code = hex4();
                if (code >= 0xD800 && code < 0xDC00 && end_ - p_ >= 6 && p_[0] == '\\' &&
                    p_[1] == 'u') {
                    p_ += 2;
                    const std::uint32_t low = hex4();
                    if (low >= 0xDC00 && low < 0xE000)
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    else
                        code = 0xFFFD;
                } else if (code >= 0xD800 && code < 0xE000) {
                    code = 0xFFFD;
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                // Moves back to the escape letter so the error column points at it.
                --p_;
                Fail("an unknown escape in a text");
        }
    }
}

std::string JsonScanner::String() {
    if (Next() != Kind::String) WrongKind("a text");
    std::string out;
    ReadEscapedString(out);
    return out;
}

// A plain string is taken as it is. In an object, only "en" is read and the other languages are
// skipped, and the result is empty when "en" is missing.
std::string JsonScanner::EnglishText() {
    const Kind kind = Next();
    if (kind == Kind::String) return String();
    if (kind != Kind::Object) WrongKind("a text or an object of texts by language");
    const std::string_view outer = key_;
    std::string english;
    Fields([&](std::string_view language) {
        if (language == "en")
            english = String();
        else
            Skip();
    });
    // Fields overwrote key_ with the language names; putting back the outer key lets later errors
    // name the field itself.
    key_ = outer;
    return english;
}

void JsonScanner::End() {
    SkipSpace();
    // Only whitespace may remain; a second value on the same line is refused.
    if (p_ != end_) Fail("more follows the end of the value");
}
