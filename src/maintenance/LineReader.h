#pragma once
// The lines of a byte source, one at a time, through one buffer: a file of any size is
// read without holding more than its longest line and a chunk.

#include <QString>
#include <memory>
#include <string_view>

#include "maintenance/ZipArchive.h"

// The memory a LineReader reads into. One kept from reader to reader is grown and touched
// only once, instead of once for each source.
struct LineBuffer {
    // Not value-initialised: most of it is overwritten before it is read.
    std::unique_ptr<char[]> Data;
    std::size_t Size = 0;  // what is read into; LineReader::kReadablePast more are allocated
};

class LineReader {
public:
    // Each line returned is followed in memory by at least this many bytes that may be
    // read (of any value): a parser that reads a little past a line's end may take the
    // line where it lies.
    static constexpr std::size_t kReadablePast = 64;

    // Reads into `buffer` when given (which must outlive the reader), else into its own.
    explicit LineReader(std::unique_ptr<ByteSource> source, LineBuffer* buffer = nullptr);
    // The next line without its line end; false at the end or on a fault (Error() then
    // says which). The view holds until the next call.
    bool Next(std::string_view* line);
    // The number of the line last returned, from 1.
    qint64 LineNumber() const { return lineNumber_; }
    // The bytes of the source taken so far, and in all, for progress.
    qint64 BytesRead() const { return consumed_; }
    qint64 TotalSize() const { return source_->TotalSize(); }
    QString Error() const { return error_; }

private:
    bool Fill();

    std::unique_ptr<ByteSource> source_;
    LineBuffer own_;
    LineBuffer& buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    qint64 lineNumber_ = 0;
    qint64 consumed_ = 0;
    QString error_;
};
