/*
 * Reads the game's SQL dump exports row by row, turns their values into numbers and text, and
 * writes the tools' own text files back in Windows-1252. DumpSource decides which folder a dump
 * file is read from. DumpLineReader hands out lines from one buffer that grows when it must.
 * SqlDumpReader copies each VALUES line into its own string, joining the following lines when a
 * text runs past the line end and Join was asked for, and records where each value starts and how
 * long it is; Raw, Integer, Decimal and Text then read those spans. Open must come before Next,
 * and each Next replaces the previous row's values.
 */
#include "maintenance/SqlValues.h"

#include <QDir>
#include <array>
#include <charconv>
#include <cstring>

#include "catalogue/RecordFile.h"
#include "catalogue/Vocabulary.h"
#include "platform/Messages.h"

// --- DumpSource ------------------------------------------------------------------------

QString DumpSource::Path(const QString& root, const QString& fileName) const {
    // The default source resolves through the program folder's res/; a named folder ignores `root`
    // and joins the file name to the folder as it was given.
    if (IsDefault()) return DataFilePath(root, DataFolder::Res, fileName);
    return QDir(folder_).filePath(fileName);
}

QString DumpSource::Path(const QString& root, const DataFile& file) const {
    return Path(root, file.FileName());
}

QString DumpSource::MissingFileMessage(const DataFile& file) const {
    return MissingFileMessage(file.FileName());
}

QString DumpSource::MissingFileMessage(const QString& fileName) const {
    if (IsDefault()) return ::MissingFileMessage(DataFolder::Res, fileName);
    // cleanPath folds "." and ".." and doubled separators, so the message names the file the way a
    // user would look for it.
    return QStringLiteral("Unable to locate the file ") +
           QDir::cleanPath(QDir(folder_).filePath(fileName)) + QLatin1Char('.');
}

// --- DumpLineReader --------------------------------------------------------------------

namespace {
// Starting size only: Fill doubles the buffer whenever one line fills it completely.
constexpr std::size_t kBufferSize = 64 * 1024;
}

DumpLineReader::DumpLineReader(const QString& path) : file_(path) {}

bool DumpLineReader::Open() {
    // Next returns false while the buffer is empty, so a reader that was never opened yields no
    // lines.
    buffer_.resize(kBufferSize);
    begin_ = end_ = 0;
    eof_ = false;
    return file_.open(QIODevice::ReadOnly);
}

bool DumpLineReader::Fill() {
    // Moves the unread tail to the front so the read below has the most room; Next recomputes its
    // pointers from begin_ after every Fill for this reason.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // A line longer than the buffer makes it grow.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const qint64 n = file_.read(buffer_.data() + end_, static_cast<qint64>(buffer_.size() - end_));
    // A read error is treated like the end of the file: the bytes already buffered are still
    // handed out as a last line.
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
}

bool DumpLineReader::Next(std::string_view* line) {
    if (buffer_.empty()) return false;
    // Lets the search resume where the previous pass stopped, so a long line is scanned once
    // rather than again after every Fill.
    std::size_t searched = 0;  // bytes after begin_ already known to hold no LF
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        if (const void* lf = std::memchr(start + searched, '\n', available - searched)) {
            std::size_t length = static_cast<const char*>(lf) - start;
            begin_ += length + 1;
            // A CR only counts as part of the line end when it comes right before the LF; a CR
            // elsewhere stays in the line.
            if (length > 0 && start[length - 1] == '\r') --length;
            *line = std::string_view(start, length);
            return true;
        }
        if (eof_ || !Fill()) {
            // At the end of the file, text without a final LF is still returned as one last line;
            // an empty rest means no more lines.
            if (begin_ == end_) return false;
            start = buffer_.data() + begin_;
            std::size_t length = end_ - begin_;
            begin_ = end_;
            if (length > 0 && start[length - 1] == '\r') --length;
            *line = std::string_view(start, length);
            return true;
        }
        searched = available;
    }
}

// --- SqlDumpReader ---------------------------------------------------------------------

SqlDumpReader::SqlDumpReader(const QString& path, Continuation continuation)
    : lines_(path), continuation_(continuation) {
    // Room for a typical row's values, so the first rows do not reallocate.
    values_.reserve(16);
}

namespace {
// Case-insensitive prefix test at the very first byte: a line with leading spaces before VALUES is
// skipped.
bool IsValuesLine(std::string_view line) {
    static constexpr std::string_view kValues = "VALUES(";
    if (line.size() < kValues.size()) return false;
    for (std::size_t i = 0; i < kValues.size(); ++i) {
        char c = line[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kValues[i]) return false;
    }
    return true;
}
}  // namespace

bool SqlDumpReader::Next(int columns) {
    std::string_view line;
    while (lines_.Next(&line)) {
        if (!IsValuesLine(line)) continue;
        // The line is copied because the reader's view dies at its next call, and Join may append
        // further lines to the row.
        row_.assign(line);
        Split(columns);
        return true;
    }
    return false;
}

void SqlDumpReader::Split(int columns) {
    values_.clear();
    // The line starts with "VALUES(", so the find always succeeds and pos lands on the first
    // value.
    std::size_t pos = row_.find('(') + 1;
    // Example, columns 3 on VALUES(5,'a''b',3): "5" runs to the comma at index 8; the quoted text
    // starts at 10, the doubled quote at 11 is skipped, and the quote at 14 followed by "," ends
    // it as a''b; "3" ends at ")".
    for (int column = 1; column <= columns; ++column) {
        const bool last = column == columns;
        if (pos >= row_.size()) return;
        if (row_[pos] != '\'') {
            // Plain values are short: a plain loop beats a library search here.
            const char separator = last ? ')' : ',';
            std::size_t end = pos;
            while (end < row_.size() && row_[end] != separator) ++end;
            // Without its separator, this value and every one after it are absent, so Has reports
            // the row as short.
            if (end == row_.size()) return;
            values_.push_back(
                {static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(end - pos), false});
            pos = end + 1;
            continue;
        }
        const std::size_t begin = pos + 1;
        std::size_t from = begin;
        for (;;) {
            const std::size_t quote = row_.find('\'', from);
            if (quote == std::string::npos) {
                std::string_view more;
                if (continuation_ == Continuation::Join && lines_.Next(&more)) {
                    // The part searched so far holds no quote, so the next search starts at the
                    // joined part.
                    from = row_.size();
                    row_ += "\n\r";
                    row_.append(more);
                    continue;
                }
                // The text does not end on this line: it keeps what there is, and the
                // row has no further values.
                values_.push_back({static_cast<std::uint32_t>(begin),
                                   static_cast<std::uint32_t>(row_.size() - begin), true});
                return;
            }
            const char after = quote + 1 < row_.size() ? row_[quote + 1] : '\0';
            // A doubled quote stands for one quote inside the text and never ends it.
            if (after == '\'') {
                from = quote + 2;
                continue;
            }
            if (after == ',' || (last && after == ')')) {
                values_.push_back({static_cast<std::uint32_t>(begin),
                                   static_cast<std::uint32_t>(quote - begin), true});
                // Skips the closing quote and the separator that follows it.
                pos = quote + 2;
                break;
            }
            // A quote followed by anything else belongs to the text, so the search goes on after
            // it.
            from = quote + 1;
        }
    }
}

std::string_view SqlDumpReader::Raw(int column) const {
    if (!Has(column)) return {};
    const Value& v = values_[column - 1];
    return std::string_view(row_.data() + v.begin, v.length);
}

bool SqlDumpReader::Equals(int column, std::string_view text) const {
    return Has(column) && Raw(column) == text;
}

bool SqlDumpReader::Integer(int column, std::int32_t* value) const {
    return Has(column) && ReadDumpInteger(Raw(column), value);
}

bool SqlDumpReader::Decimal(int column, double* value) const {
    return Has(column) && ReadDumpDecimal(Raw(column), value);
}

QString SqlDumpReader::Text(int column) const {
    if (!Has(column)) return {};
    const std::string_view raw = Raw(column);
    if (!values_[column - 1].quoted || raw.find("''") == std::string_view::npos)
        return DecodeWindows1252(raw);
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        text.push_back(raw[i]);
        // Keeps the first quote of each pair and skips the second, so it''s becomes it's.
        if (raw[i] == '\'' && i + 1 < raw.size() && raw[i + 1] == '\'') ++i;
    }
    return DecodeWindows1252(text);
}

// --- numbers ---------------------------------------------------------------------------

bool ReadDumpInteger(std::string_view text, std::int32_t* value) {
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // After an optional "+", a second sign is refused; from_chars reads a "-" itself, and this
    // test stops "+-5" from passing as -5.
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return false;
    std::int32_t v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Out-of-range values fail here, and anything left after the digits fails too.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    *value = v;
    return true;
}

bool ReadDumpDecimal(std::string_view text, double* value) {
    // The dump writes "." as the decimal point; it stands for the locale's separator,
    // so both read as one.
    const char localeSep =
        DecimalSep.unicode() < 0x80 ? static_cast<char>(DecimalSep.unicode()) : '.';
    std::array<char, 64> buffer{};
    // The number is copied into a fixed buffer to swap its separator, so texts of 64 bytes or more
    // are refused.
    if (text.empty() || text.size() >= buffer.size()) return false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto digits = [&]() {
        const std::size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (text[i] == '+' || text[i] == '-') ++i;
    std::size_t mantissa = digits();
    std::size_t point = std::string_view::npos;
    if (i < n && (text[i] == '.' || text[i] == localeSep)) {
        point = i++;
        mantissa += digits();
    }
    // At least one digit is needed on either side of the point: "." and "-" alone fail, ".5" and
    // "5." read.
    if (mantissa == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != n) return false;
    std::memcpy(buffer.data(), text.data(), n);
    // With a "," locale, "1,5" becomes "1.5" for from_chars and reads as 1.5.
    if (point != std::string_view::npos) buffer[point] = '.';
    // from_chars accepts no leading "+", so the parse starts after it.
    const char* first = buffer.data() + (buffer[0] == '+' ? 1 : 0);
    double v = 0.0;
    const auto [end, error] = std::from_chars(first, buffer.data() + n, v);
    if (error != std::errc() || end != buffer.data() + n) return false;
    *value = v;
    return true;
}

// --- Windows-1252 ----------------------------------------------------------------------

namespace {
// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined (kept as C1 controls).
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QString DecodeWindows1252(std::string_view bytes) {
    // One byte gives one UTF-16 unit, so the string is sized once and written in place.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        // Bytes outside 0x80..0x9F keep their own value as a code point; inside it, the table is
        // used, and a zero entry keeps the byte as a control.
        if (b >= 0x80 && b < 0xA0 && kHighControls[b - 0x80] != 0) c = kHighControls[b - 0x80];
        out[i] = QChar(c);
    }
    return text;
}

QByteArray EncodeWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // These code points are single bytes of the same value in this code page.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        char b = '?';
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            // A control code point whose byte is undefined in the table goes back to its own byte;
            // any other character without a byte becomes "?".
            if (kHighControls[i] == c || (kHighControls[i] == 0 && c == 0x80 + i)) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes.append(b);
    }
    return bytes;
}

bool WriteTextLines(const QString& path, const QStringList& lines, Messages& messages) {
    QByteArray content;
    for (const QString& line : lines) {
        // Every line, the last one included, ends with CR LF.
        content += EncodeWindows1252(line);
        content += "\r\n";
    }
    return WriteFileInOneStep(path, content, messages);
}
