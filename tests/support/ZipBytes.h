#pragma once
// Zip files for tests, laid out by hand from the format's offset tables (local headers,
// central directory, end record), so that a reader's fault cannot hide behind a writer
// of the same code; the deflating is zlib's.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct ZipFixtureEntry {
    QString name;
    QByteArray content;
    bool deflate = true;
    std::uint16_t flags = 0;     // bit 0: encrypted
    std::uint16_t method = 0;    // 0: stored or deflated as `deflate` says; else written as is
    std::int64_t sizeDelta = 0;  // added to the size the directory gives
};

QByteArray ZipBytes(const std::vector<ZipFixtureEntry>& entries);

// A zip of every .jsonl file of the folder, deflated.
QByteArray ZipOfFolder(const QString& folder);
