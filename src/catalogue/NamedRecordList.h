#pragma once
// A list of named records kept in one versioned file of fixed-size records: the
// installation locations and the market regions. The element type describes its file
// once (T::Format); loading, saving, finding by ID and sorting by name are the same for
// every such list.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/RecordFile.h"

class Messages;

// What a file of named records is: where it lies, its version (× 100), the record layout
// bound to the element's members, which member is the ID, and the word its read error
// uses ("Error reading Locations.dat: invalid location").
template <typename T>
struct NamedRecordFormat {
    const DataFile& File;
    int Version = 0;
    RecordLayout<T> Layout;
    std::int32_t T::*Id = nullptr;
    const char* RecordName = "";
};

template <typename T>
class NamedRecordList {
public:
    int count() const { return static_cast<int>(items_.size()); }
    // None when the index is outside the list.
    T* value(int index) const {
        return (index >= 0 && index < count()) ? items_[index].get() : nullptr;
    }
    // The last record with the ID; none when no record has it.
    T* find(std::int32_t id) const {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if ((**it).*(T::Format.Id) == id) return it->get();
        return nullptr;
    }
    void append(std::unique_ptr<T> record) { items_.push_back(std::move(record)); }
    void clear() { items_.clear(); }

    // Appends the records of root/res/... and sorts the list by name (ignoring case,
    // records of equal names in file order). A missing or damaged file shows its message
    // and keeps what was read.
    void load(const QString& root, Messages& messages) {
        const NamedRecordFormat<T>& format = T::Format;
        QByteArray content;
        if (ReadDataFile(root, format.File, messages, &content)) {
            RecordReader reader(content);
            if (ReadVersion(reader, format.File, messages, {format.Version}) == format.Version) {
                ReadRecordsToEnd(
                    reader, format.Layout.Size, format.File,
                    ReadErrorMessage(format.File, QString::fromLatin1(format.RecordName)), messages,
                    [&](const RecordView& view) {
                        auto record = std::make_unique<T>();
                        ReadRecord(view, format.Layout, *record);
                        items_.push_back(std::move(record));
                    });
            }
        }
        std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
            return QString::compare(a->Name, b->Name, Qt::CaseInsensitive) < 0;
        });
    }

    // The whole file: the version, then the records in list order.
    QByteArray fileBytes() const {
        const NamedRecordFormat<T>& format = T::Format;
        QByteArray bytes = EncodeDouble(format.Version / 100.0);
        bytes.reserve(bytes.size() + format.Layout.Size * count());
        for (const auto& record : items_) bytes += RecordBytes(format.Layout, *record);
        return bytes;
    }

    bool save(const QString& root, Messages& messages) const {
        return WriteDataFile(root, T::Format.File, fileBytes(), messages);
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};
