// Today's static data export: an input that starts as a zip does ("PK") is opened as one
// and every entry read line by line; any other input is read line by line as a line of
// each table, into one SdeData so that the dogma sees the types before it. Each line is
// parsed where the reader holds it, as the import parses it.
#include <string_view>

#include "FuzzFolder.h"
#include "maintenance/LineReader.h"
#include "maintenance/SdeTables.h"
#include "maintenance/ZipArchive.h"

namespace {
void ReadLines(LineReader& lines, SdeData& data) {
    std::string_view line;
    while (lines.Next(&line)) {
        for (const SdeTableFile& file : SdeTableFiles()) {
            try {
                ReadSdeLine(file.Table, line, lines.LineNumber(), data, true);
            } catch (const JsonError&) {
            }
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    folder.write("input", data, size);
    const QString path = folder.path() + "/input";
    SdeData sde;
    if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
        ZipArchive zip;
        if (!zip.Open(path)) return 0;
        for (const ZipEntry& entry : zip.Entries()) {
            LineReader lines(zip.OpenEntry(entry));
            ReadLines(lines, sde);
        }
        return 0;
    }
    LineReader lines(OpenFileSource(path));
    ReadLines(lines, sde);
    return 0;
}
