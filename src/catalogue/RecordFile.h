#pragma once
// Byte-level reading and writing of the fixed-layout record files: little-endian
// numbers and short strings at explicit offsets, record layouts declared once as tables
// of fields, the versioned framing (a Double version, then records to the end of the
// file) and writing a file in one step.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/DataFiles.h"

class Messages;

// A read-only view of one whole record.
class RecordView {
public:
    RecordView() = default;
    explicit RecordView(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // The bytes of a record inside a larger buffer, which must outlive the view.
    static RecordView Within(const QByteArray& buffer, qsizetype pos, qsizetype size) {
        return RecordView(QByteArray::fromRawData(buffer.constData() + pos, size));
    }
    std::int32_t i32(int offset) const;
    double f64(int offset) const;
    std::uint8_t u8(int offset) const;
    bool boolean(int offset) const { return u8(offset) != 0; }
    // A short string of `width` characters at offset: a length byte (clamped to the
    // width) then Latin-1 characters.
    QString shortString(int offset, int width) const;
    qsizetype size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
};

// A cursor over a whole file's content. The records it hands out are views into it: they
// hold while the reader does.
class RecordReader {
public:
    explicit RecordReader(QByteArray data = {}) : data_(std::move(data)) {}
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    // Takes the next `size` bytes as one record. Returns false, and leaves the position,
    // when fewer bytes are left.
    bool next(qsizetype size, RecordView* record);

private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

// Hands every record of `size` bytes from the reader's position to the end of the data
// to `onRecord`. When the data ends inside a record, shows `cutMessage` (as a load failure
// of `file`) and returns false; the records before it have been handed on.
bool ReadRecordsToEnd(RecordReader& reader, int size, const DataFile& file,
                      const QString& cutMessage, Messages& messages,
                      const std::function<void(const RecordView&)>& onRecord);

// Hands the next `count` records of `size` bytes to `onRecord` (none when count is not
// positive). False when the data ends first; the records before it have been handed on.
bool ReadCountedRecords(RecordReader& reader, int size, std::int64_t count,
                        const std::function<void(const RecordView&)>& onRecord);

// Builds one record of a fixed size; bytes not set (padding, filler) stay zero.
class RecordWriter {
public:
    explicit RecordWriter(int size) : own_(size, '\0'), data_(own_.data()) {}
    // Writes into a record's bytes held elsewhere, zeroed; bytes() is then empty.
    explicit RecordWriter(char* record) : data_(record) {}
    void setI32(int offset, std::int32_t value);
    void setF64(int offset, double value);
    void setU8(int offset, std::uint8_t value);
    void setBool(int offset, bool value) { setU8(offset, value ? 1 : 0); }
    // Cut to `width` characters; characters outside Latin-1 become '?'. A name is checked
    // with ShortStringRefusal where it is typed, so that none reaches a file as '?'.
    void setShortString(int offset, int width, const QString& text);
    const QByteArray& bytes() const { return own_; }

private:
    QByteArray own_;
    char* data_;
};

QByteArray EncodeDouble(double value);

// The characters of `text` outside Latin-1, which a short string cannot hold: each once,
// in the order they first appear; empty when the text can be stored as it is.
QString CharactersOutsideLatin1(const QString& text);
// Empty when a short string of `file` holds the name as it is; else the message that
// refuses it, naming the characters the file cannot hold:
// The name "Ракеты" cannot be saved: res/Categories.dat holds only Latin-1 characters
// (the letters of Western European languages), not these: Р а к е т ы
QString ShortStringRefusal(const QString& name, const DataFile& file);

// A Double read from a file that is NaN or infinite becomes 0, so that it reaches no figure;
// true when it did. The loader then reports NonFiniteMessage.
bool ZeroIfNotFinite(double& value);
// "Error reading Settings.dat: a value that is not a finite number was read as 0."
QString NonFiniteMessage(const DataFile& file);

// --- record layouts ----------------------------------------------------------------------
// A layout is one table of fields: where each field sits, what it is and which member of
// the object holds it. The same table reads a record into an object and writes the
// object back, so a field's offset is written once.

enum class FieldKind { I32, F64, U8, Bool, ShortString };

template <typename T>
struct RecordField {
    int Offset = 0;
    FieldKind Kind = FieldKind::I32;
    int Chars = 0;   // characters of a short string
    int Count = 1;   // elements of an array member, at Offset, Offset + Stride, ...
    int Stride = 0;  // bytes from one element to the next
    int First = 0;   // the array index stored first
    // None for a field that is written but not read back into the object.
    void (*Load)(const RecordView& view, const RecordField& field, T& object) = nullptr;
    // None for a field that is read but always written empty.
    void (*Store)(RecordWriter& writer, const RecordField& field, const T& object) = nullptr;

    constexpr int ElementSize() const {
        switch (Kind) {
            case FieldKind::I32:
                return 4;
            case FieldKind::F64:
                return 8;
            case FieldKind::U8:
            case FieldKind::Bool:
                return 1;
            case FieldKind::ShortString:
                return Chars + 1;
        }
        return 0;
    }
    constexpr int ElementOffset(int k) const { return Offset + k * Stride; }
    // The field as read, but written as zero bytes.
    constexpr RecordField ReadOnly() const {
        RecordField field = *this;
        field.Store = nullptr;
        return field;
    }
};

template <typename T>
struct RecordLayout {
    int Size = 0;
    std::span<const RecordField<T>> Fields;
};

template <typename T>
void ReadRecord(const RecordView& view, const RecordLayout<T>& layout, T& object) {
    for (const RecordField<T>& field : layout.Fields)
        if (field.Load) field.Load(view, field, object);
}

template <typename T>
void WriteRecord(RecordWriter& writer, const RecordLayout<T>& layout, const T& object) {
    for (const RecordField<T>& field : layout.Fields)
        if (field.Store) field.Store(writer, field, object);
}

template <typename T>
T FromRecord(const RecordView& view, const RecordLayout<T>& layout) {
    T object;
    ReadRecord(view, layout, object);
    return object;
}

// The object's record added to the end of `bytes`, written in place.
template <typename T>
void AppendRecord(QByteArray& bytes, const RecordLayout<T>& layout, const T& object) {
    const qsizetype at = bytes.size();
    bytes.resize(at + layout.Size);
    char* record = bytes.data() + at;
    std::memset(record, 0, static_cast<std::size_t>(layout.Size));
    RecordWriter writer(record);
    WriteRecord(writer, layout, object);
}

template <typename T>
QByteArray RecordBytes(const RecordLayout<T>& layout, const T& object) {
    QByteArray bytes;
    AppendRecord(bytes, layout, object);
    return bytes;
}

// What is wrong with a layout: a field outside the record, two fields sharing a byte, an
// array without elements or a text without width; nullptr when it is sound. Each table is checked
// by static_assert where it is declared.
template <typename T>
constexpr const char* LayoutFault(const RecordLayout<T>& layout) {
    const auto& fields = layout.Fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const RecordField<T>& a = fields[i];
        if (a.Count < 1) return "an array has no elements";
        if ((a.Kind == FieldKind::ShortString) != (a.Chars > 0))
            return "a text has no width, or a number has one";
        if (a.Count > 1 && a.Stride < a.ElementSize()) return "array elements overlap";
        for (int k = 0; k < a.Count; ++k) {
            const int begin = a.ElementOffset(k);
            const int end = begin + a.ElementSize();
            if (begin < 0 || end > layout.Size) return "a field runs outside the record";
            for (std::size_t j = i + 1; j < fields.size(); ++j) {
                const RecordField<T>& b = fields[j];
                for (int m = 0; m < b.Count; ++m) {
                    const int otherBegin = b.ElementOffset(m);
                    if (begin < otherBegin + b.ElementSize() && otherBegin < end)
                        return "two fields overlap";
                }
            }
        }
    }
    return nullptr;
}

namespace record_field {

template <typename M>
struct MemberOf;
template <typename C, typename V>
struct MemberOf<V C::*> {
    using Class = C;
};

template <typename V>
struct IsArray : std::false_type {};
template <typename E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {};

// Element k of the member (k is ignored for a single value); Outer >= 0 picks one inner
// array of an array of arrays.
template <auto Member, int Outer, typename Object>
constexpr auto& Element(Object& object, int k) {
    auto& member = object.*Member;
    if constexpr (Outer >= 0)
        return member[Outer][k];
    else if constexpr (IsArray<std::remove_cvref_t<decltype(member)>>::value)
        return member[k];
    else
        return member;
}

template <typename V>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<V, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<V, std::uint8_t>)
        return FieldKind::U8;
    else if constexpr (std::is_same_v<V, std::int32_t>)
        return FieldKind::I32;
    else if constexpr (std::is_same_v<V, double>)
        return FieldKind::F64;
    else {
        static_assert(std::is_same_v<V, QString>, "a record field holds a number, bool or text");
        return FieldKind::ShortString;
    }
}

inline void Get(const RecordView& v, int at, int, std::int32_t& value) {
    value = v.i32(at);
}
inline void Get(const RecordView& v, int at, int, double& value) {
    value = v.f64(at);
}
inline void Get(const RecordView& v, int at, int, std::uint8_t& value) {
    value = v.u8(at);
}
inline void Get(const RecordView& v, int at, int, bool& value) {
    value = v.boolean(at);
}
inline void Get(const RecordView& v, int at, int chars, QString& value) {
    value = v.shortString(at, chars);
}
inline void Put(RecordWriter& w, int at, int, std::int32_t value) {
    w.setI32(at, value);
}
inline void Put(RecordWriter& w, int at, int, double value) {
    w.setF64(at, value);
}
inline void Put(RecordWriter& w, int at, int, std::uint8_t value) {
    w.setU8(at, value);
}
inline void Put(RecordWriter& w, int at, int, bool value) {
    w.setBool(at, value);
}
inline void Put(RecordWriter& w, int at, int chars, const QString& value) {
    w.setShortString(at, chars, value);
}

template <typename T, auto Member, int Outer>
void Load(const RecordView& view, const RecordField<T>& field, T& object) {
    for (int k = 0; k < field.Count; ++k)
        Get(view, field.ElementOffset(k), field.Chars,
            Element<Member, Outer>(object, field.First + k));
}

template <typename T, auto Member, int Outer>
void Store(RecordWriter& writer, const RecordField<T>& field, const T& object) {
    for (int k = 0; k < field.Count; ++k)
        Put(writer, field.ElementOffset(k), field.Chars,
            Element<Member, Outer>(object, field.First + k));
}

template <auto Member>
using ClassOf = typename MemberOf<decltype(Member)>::Class;

template <auto Member, int Outer, typename T>
constexpr auto Make(int offset, int count, int first, int chars) {
    using V = std::remove_cvref_t<decltype(Element<Member, Outer>(std::declval<T&>(), 0))>;
    RecordField<T> field;
    field.Offset = offset;
    field.Kind = KindOf<V>();
    field.Chars = chars;
    field.Count = count;
    field.First = first;
    field.Stride = field.ElementSize();
    field.Load = &Load<T, Member, Outer>;
    field.Store = &Store<T, Member, Outer>;
    return field;
}

template <typename T, auto Member, auto None>
void LoadEnum(const RecordView& view, const RecordField<T>& field, T& object) {
    const std::uint8_t value = view.u8(field.Offset);
    object.*Member = value <= static_cast<std::uint8_t>(None)
                         ? static_cast<std::remove_cvref_t<decltype(None)>>(value)
                         : None;
}

template <typename T, auto Member, auto None>
void StoreEnum(RecordWriter& writer, const RecordField<T>& field, const T& object) {
    writer.setU8(field.Offset, static_cast<std::uint8_t>(object.*Member));
}

template <typename T, auto Pointer, auto Id, auto TargetId>
void StoreReference(RecordWriter& writer, const RecordField<T>& field, const T& object) {
    const auto* target = object.*Pointer;
    writer.setI32(field.Offset, target ? target->*TargetId : object.*Id);
}

}  // namespace record_field

// Each field binds a member of T, the class whose layout it belongs to; a layout of a
// derived class names it for the members it inherits (Field<&DecryptorItem::Name, DecryptorItem>).

// A number or bool member at offset.
template <auto Member, typename T = record_field::ClassOf<Member>>
constexpr auto Field(int offset) {
    return record_field::Make<Member, -1, T>(offset, 1, 0, 0);
}

// A text member as a short string of `chars` characters at offset.
template <auto Member, typename T = record_field::ClassOf<Member>>
constexpr auto Text(int offset, int chars) {
    return record_field::Make<Member, -1, T>(offset, 1, 0, chars);
}

// Elements first .. first + count - 1 of an array member, one after the other from
// offset; with Outer, of the inner array Outer of an array of arrays.
template <auto Member, int Outer = -1, typename T = record_field::ClassOf<Member>>
constexpr auto Fields(int offset, int count, int first = 0) {
    return record_field::Make<Member, Outer, T>(offset, count, first, 0);
}

// The texts of an array member as short strings of `chars` characters, one after the
// other from offset.
template <auto Member, typename T = record_field::ClassOf<Member>>
constexpr auto Texts(int offset, int count, int chars) {
    return record_field::Make<Member, -1, T>(offset, count, 0, chars);
}

// A one-byte enumeration member at offset; a byte above None (a damaged file, a value of
// a later version) reads as None.
template <auto Member, auto None, typename T = record_field::ClassOf<Member>>
constexpr auto Enum(int offset) {
    static_assert(std::is_same_v<std::underlying_type_t<decltype(None)>, std::uint8_t>,
                  "an enumeration field is one byte");
    RecordField<T> field;
    field.Offset = offset;
    field.Kind = FieldKind::U8;
    field.Stride = 1;
    field.Load = &record_field::LoadEnum<T, Member, None>;
    field.Store = &record_field::StoreEnum<T, Member, None>;
    return field;
}

// A reference to another object by its ID, at offset as a 4-byte number. Reading sets
// the ID member (the pointer is resolved after loading); writing takes the ID of the
// object pointed to, or the ID as read while the pointer is none (an object not, or no
// longer, loaded keeps its place in the file).
template <auto Pointer, auto Id, auto TargetId, typename T = record_field::ClassOf<Id>>
constexpr auto Reference(int offset) {
    RecordField<T> field = Field<Id, T>(offset);
    field.Store = &record_field::StoreReference<T, Pointer, Id, TargetId>;
    return field;
}

// A field read and written by the caller's functions, for a value that is not one plain
// member (a count of the entries that follow, a list the record belongs to).
template <typename T>
constexpr RecordField<T> Custom(int offset, FieldKind kind,
                                void (*load)(const RecordView&, const RecordField<T>&, T&),
                                void (*store)(RecordWriter&, const RecordField<T>&, const T&)) {
    RecordField<T> field;
    field.Offset = offset;
    field.Kind = kind;
    field.Stride = field.ElementSize();
    field.Load = load;
    field.Store = store;
    return field;
}

// --- data files ----------------------------------------------------------------------------

// The program folder that messages name, without a trailing separator: the one chosen
// at start-up (SetProgramFolder), else the folder of the executable.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// "Unable to locate the file <program folder>/res/NewItems.dat."
QString MissingFileMessage(const DataFile& file);
// The same for a file of a data folder that the table does not name.
QString MissingFileMessage(DataFolder folder, const QString& fileName);

// "Error reading NewItems.dat: <detail>"
QString ReadErrorMessage(const DataFile& file, const QString& detail);

QString DataFilePath(const QString& root, const DataFile& file);
QString DataFilePath(const QString& root, DataFolder folder, const QString& fileName);

// Reads root/res/... whole. When the file is missing, shows the missing-file message and
// returns false.
bool ReadDataFile(const QString& root, const DataFile& file, Messages& messages,
                  QByteArray* content);

// Notes the bytes of a data file read without ReadDataFile, for LoadFailureText.
void RememberFileRead(const QString& root, const DataFile& file, const QByteArray& content);

// A load message about the file last read by ReadDataFile: the message, and when the
// program may write the file back, a note on the copy of its bytes as read. That copy is
// made before the file is first written over, so what a damaged file still held is not
// lost with it.
QString LoadFailureText(const DataFile& file, const QString& message);
// Where a file whose load gave a message keeps its bytes: "<path>.damaged", or with a
// number when an earlier copy holds other bytes; an earlier copy of the same bytes is used.
QString DamagedCopyPath(const QString& path, const QByteArray& bytes);

// A user file whose entries could not all be matched to what they refer to (an item, a
// decryptor, a tree node or configuration that was not loaded) keeps those entries and
// writes them back after the others; nothing is replaced by less. So that a run that
// changes nothing leaves the file byte for byte as it was (the kept entries in their old
// places), its loader names what the store makes of the file right after loading: while
// the store would write just that, the file is written back as it was read. A file whose
// load gave a message (LoadFailureText) is written as read into the store instead, after
// its copy.
void KeepAsReadWhileUnchanged(const QString& root, const DataFile& file, const QByteArray& loaded);

// Reads the 8-byte version and checks it against the accepted versions (version × 100,
// rounded). Shows the version messages for the file and returns 0 on failure.
int ReadVersion(RecordReader& reader, const DataFile& file, Messages& messages,
                std::initializer_list<int> accepted);

// A file the folder may lack, read past its version: none when it is absent (nothing is
// said), cannot be read or holds another version (said through `messages`).
std::optional<RecordReader> OpenOptionalRecordFile(const QString& root, const DataFile& file,
                                                   Messages& messages, int version);

// Writes the content in one step, replacing the file and making its folder when needed;
// where the folder takes no new file but the file is writable, the file is written in
// place instead. A failure shows WriteFailureMessage in an error box and returns false
// (the old file stays intact when it was written in one step).
bool WriteDataFile(const QString& root, const DataFile& file, const QByteArray& content,
                   Messages& messages);

// One of several data files written at once: its content is made on the thread that
// writes it, so it must only read what stays unchanged meanwhile.
struct DataFileContent {
    const DataFile* File;
    std::function<QByteArray()> Content;
};
// Writes each file as WriteDataFile does, all side by side (most of a write is the wait for
// the disk). A file that fails does not stop the others; each failure is shown, in the
// order of the files. True when every file was written.
bool WriteDataFiles(const QString& root, const std::vector<DataFileContent>& files,
                    Messages& messages);

// "Unable to write the file <absolute path>: <reason>"
QString WriteFailureMessage(const QString& path, const QString& reason);

// The same for a file named by its path; its folder must exist.
bool WriteFileInOneStep(const QString& path, const QByteArray& content, Messages& messages);
