#pragma once
// A scanner over one JSON text (a line of a JSON Lines file). It reads the values its
// caller asks for, checking their syntax, and skips the rest without building a document:
// the static data export is hundreds of megabytes, of which an import needs a few fields.
// Inside a list or object it skips, only the nesting and the texts are checked. Every
// fault throws JsonError.

#include <cstdint>
#include <string>
#include <string_view>

// What is wrong, and where: "column 17: a string was expected" or, for a value of the
// wrong kind, "groupID: a number was expected".
struct JsonError {
    std::string Text;
};

class JsonScanner {
public:
    explicit JsonScanner(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    // Calls onField(key) for each field of the object that comes next; onField must read
    // or skip the field's value.
    template <typename OnField>
    void Fields(OnField&& onField) {
        OpenObject();
        if (TryClose('}')) return;
        do {
            key_ = Key();
            onField(key_);
        } while (NextMember('}'));
    }
    // Calls onElement() for each element of the array that comes next; onElement must
    // read or skip it.
    template <typename OnElement>
    void Elements(OnElement&& onElement) {
        OpenArray();
        if (TryClose(']')) return;
        do onElement();
        while (NextMember(']'));
    }

    enum class Kind { Object, Array, String, Number, Boolean, Null };
    Kind Next();

    double Number();
    // A number without a fraction: 2050 and 2050.0 alike.
    std::int64_t Integer();
    std::int32_t Integer32();
    bool Boolean();
    std::string String();
    // A localized text: the English one of {"en": ..., "de": ...}, or a plain string.
    // Empty when English is missing.
    std::string EnglishText();
    void Skip();
    // Nothing but spaces may follow the value read.
    void End();

private:
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void WrongKind(const char* expected) const;
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')) ++p_;
    }
    void OpenObject();
    void OpenArray();
    bool TryClose(char close);
    bool NextMember(char close);
    std::string_view Key();
    void SkipString();
    void SkipNumber(const char** start = nullptr);
    void SkipLiteral(std::string_view word);
    void SkipContainer();
    void ReadEscapedString(std::string& out);

    const char* begin_;
    const char* p_;
    const char* end_;
    std::string_view key_;
    std::string keyBuffer_;
};
