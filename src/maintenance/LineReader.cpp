/*
 * Splits a ByteSource into lines. Next looks for a newline in the buffered bytes and calls Fill
 * when there is none. Fill moves the unread tail to the front, grows the buffer when less than a
 * chunk is free, and reads one more chunk. A returned line is a view into the buffer, so it is
 * valid only until the next call, which may move or reallocate that memory.
 */
#include "maintenance/LineReader.h"

#include <cstring>

namespace {
// Each read asks the source for 256 KiB.
constexpr std::size_t kChunk = 256 << 10;
// A line longer than this is not one of the export's: refused rather than buffered.
constexpr std::size_t kMaxLine = 256u << 20;
}  // namespace

LineReader::LineReader(std::unique_ptr<ByteSource> source, LineBuffer* buffer)
    : source_(std::move(source)), buffer_(buffer ? *buffer : own_) {
    // A shared buffer that is already large enough is kept as it is, and its old bytes are
    // overwritten. A smaller one is replaced by a buffer of two chunks plus kReadablePast.
    if (buffer_.Size < 2 * kChunk) {
        buffer_.Data.reset(new char[2 * kChunk + kReadablePast]);
        buffer_.Size = 2 * kChunk;
    }
}

bool LineReader::Fill() {
    // Moves what is left to the front and reads behind it, growing for a long line.
    if (begin_ > 0) {
        std::memmove(buffer_.Data.get(), buffer_.Data.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // The size doubles from 512 KiB while less than one chunk is free. When it has reached
    // kMaxLine, the line is refused instead.
    if (buffer_.Size - end_ < kChunk) {
        if (buffer_.Size >= kMaxLine) {
            error_ = QStringLiteral("line %1 is longer than %2 MB")
                         .arg(lineNumber_ + 1)
                         .arg(kMaxLine >> 20);
            return false;
        }
        std::unique_ptr<char[]> larger(new char[buffer_.Size * 2 + kReadablePast]);
        std::memcpy(larger.get(), buffer_.Data.get(), end_);
        buffer_.Data = std::move(larger);
        buffer_.Size *= 2;
    }
    const qint64 n = source_->Read(buffer_.Data.get() + end_, static_cast<qint64>(kChunk));
    if (n < 0) {
        error_ = source_->Error();
        return false;
    }
    // A read of zero bytes marks the end; Next then returns what is left, even without a newline.
    if (n == 0) atEnd_ = true;
    end_ += static_cast<std::size_t>(n);
    return true;
}

bool LineReader::Next(std::string_view* line) {
    // Tracks how far the search has already gone, so that after a Fill only the new bytes are
    // searched. Fill moves begin_ to 0, so the resumed position is `pending`.
    std::size_t searched = begin_;
    for (;;) {
        const auto* newline = static_cast<const char*>(
            std::memchr(buffer_.Data.get() + searched, '\n', end_ - searched));
        if (newline) {
            const std::size_t at = static_cast<std::size_t>(newline - buffer_.Data.get());
            std::size_t length = at - begin_;
            // A CRLF line end loses its CR as well, so "abc\r\n" gives "abc".
            if (length > 0 && buffer_.Data[begin_ + length - 1] == '\r') --length;
            *line = std::string_view(buffer_.Data.get() + begin_, length);
            consumed_ += static_cast<qint64>(at + 1 - begin_);
            begin_ = at + 1;
            ++lineNumber_;
            return true;
        }
        if (atEnd_) {
            // False at the end only when no bytes are left, so a file that ends with a newline
            // yields no empty last line.
            if (begin_ == end_) return false;
            // The last line without a line end.
            *line = std::string_view(buffer_.Data.get() + begin_, end_ - begin_);
            consumed_ += static_cast<qint64>(end_ - begin_);
            begin_ = end_;
            ++lineNumber_;
            return true;
        }
        const std::size_t pending = end_ - begin_;
        if (!Fill()) return false;
        searched = begin_ + pending;
    }
}
