#pragma once
// Reading the game's database dumps and the maintenance tools' text files.
//
// A dump is an SQL export with one row per "VALUES(...)" line; every other line is
// skipped. Text values are SQL literals in single quotes with the quote doubled inside,
// and a text holding line breaks continues on the following lines. Files are Windows-1252
// with CR LF line ends and are read line by line through a fixed buffer, never whole.

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DataFiles.h"

class Messages;

// Where the tools find the game's dump files (the SQL exports and decryptors.xml): res/
// of the program folder unless another folder is named. The files the tools make
// themselves (T1-T2.txt, MarketgroupsWithItems.txt) always live in res/.
class DumpSource {
public:
    DumpSource() = default;
    explicit DumpSource(const QString& folder) : folder_(folder) {}

    bool IsDefault() const { return folder_.isEmpty(); }
    // The path of a dump file for the program folder `root`.
    QString Path(const QString& root, const QString& fileName) const;
    QString Path(const QString& root, const DataFile& file) const;
    // "Unable to locate the file <program folder>/res/<name>." for the default folder;
    // a named folder is named as it was given.
    QString MissingFileMessage(const QString& fileName) const;
    QString MissingFileMessage(const DataFile& file) const;

private:
    QString folder_;
};

// Lines of a file without their line end (LF or CR LF). The view returned stays valid
// until the next call.
class DumpLineReader {
public:
    explicit DumpLineReader(const QString& path);
    bool Open();
    bool Next(std::string_view* line);

private:
    bool Fill();

    QFile file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
};

// The rows of one dump file. Next(columns) moves to the next line that begins with
// "VALUES(" (in any letter case) and splits it into at most `columns` values, starting
// after its first "(":
// - a plain value runs to the next "," (the last one to the first ")");
// - a quoted value is a text literal: a doubled quote is one quote and never ends it;
//   it ends at a quote followed by "," (by ")" for the last value). A quote followed by
//   anything else belongs to the text. When the line ends inside the literal, the next
//   line is appended after LF CR (Join), or the value keeps what the line holds and the
//   row has no further values (FirstLineOnly).
// A value whose separator is missing is absent, like every value after it. Values are
// never trimmed.
class SqlDumpReader {
public:
    enum class Continuation { Join, FirstLineOnly };

    SqlDumpReader(const QString& path, Continuation continuation);
    bool Open() { return lines_.Open(); }
    bool Next(int columns);

    // Columns count from 1, as in the dump's column lists.
    int ValueCount() const { return static_cast<int>(values_.size()); }
    bool Has(int column) const { return column >= 1 && column <= ValueCount(); }
    // The value as it stands in the file (quotes removed, doubled quotes kept).
    std::string_view Raw(int column) const;
    bool Equals(int column, std::string_view text) const;
    bool Integer(int column, std::int32_t* value) const;
    bool Decimal(int column, double* value) const;
    // The value as text: doubled quotes undone, decoded from Windows-1252.
    QString Text(int column) const;

private:
    struct Value {
        std::uint32_t begin = 0;
        std::uint32_t length = 0;
        bool quoted = false;
    };
    void Split(int columns);

    DumpLineReader lines_;
    Continuation continuation_;
    std::string row_;
    std::vector<Value> values_;
};

// An integer as the dump writes it: an optional sign and decimal digits, nothing else,
// within 32 bits.
bool ReadDumpInteger(std::string_view text, std::int32_t* value);
// A decimal as the dump writes it, with its "." taken as the locale's decimal separator
// (`DecimalSep`); an exponent is allowed, nothing around the number.
bool ReadDumpDecimal(std::string_view text, double* value);

QString DecodeWindows1252(std::string_view bytes);
QByteArray EncodeWindows1252(const QString& text);

// Writes the lines with CR LF line ends in Windows-1252, replacing the file in one step.
// A failure shows its own text and returns false.
bool WriteTextLines(const QString& path, const QStringList& lines, Messages& messages);
