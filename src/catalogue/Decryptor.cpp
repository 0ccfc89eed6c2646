/*
 * Loads res/decryptors into a catalogue that owns the families and the decryptors. The file holds
 * a count, that many 80-byte family records, then 60-byte decryptor records to the end. Each
 * decryptor is linked to its family by ID and counted under its race. SaveToBytes writes the same
 * sequence back from the lists, and a separate 16-byte layout pairs a type ID with a price.
 */
#include "catalogue/Decryptor.h"

#include <algorithm>

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

namespace {
// res/decryptors: a count of families, the families, then the decryptors to the end.
constexpr RecordField<TDecryptorType> kTypeFields[] = {
    Text<&TDecryptorType::Name>(0, 50),      Field<&TDecryptorType::ID>(52),
    Field<&TDecryptorType::Probability>(56), Field<&TDecryptorType::ME>(64),
    Field<&TDecryptorType::PE>(68),          Field<&TDecryptorType::Runs>(72),
};
constexpr RecordLayout<TDecryptorType> kTypeLayout{80, kTypeFields};
static_assert(!LayoutFault(kTypeLayout));

constexpr RecordField<TDecryptor> kDecryptorFields[] = {
    Field<&TDecryptor::TypeID, TDecryptor>(0),
    Reference<&TDecryptor::DecryptorType, &TDecryptor::DecryptorTypeID, &TDecryptorType::ID>(4),
    Text<&TDecryptor::Name, TDecryptor>(8, 50),
    Enum<&TDecryptor::Race, raNone, TDecryptor>(59),
};
constexpr RecordLayout<TDecryptor> kDecryptorLayout{60, kDecryptorFields};
static_assert(!LayoutFault(kDecryptorLayout));

constexpr RecordField<TDecryptor> kPriceFields[] = {
    Field<&TDecryptor::TypeID, TDecryptor>(0),
    Field<&TDecryptor::Price, TDecryptor>(8),
};
constexpr RecordLayout<TDecryptor> kPriceLayout{16, kPriceFields};
static_assert(!LayoutFault(kPriceLayout));
}  // namespace

constinit const RecordLayout<TDecryptor> TDecryptor::Layout = kDecryptorLayout;
constinit const RecordLayout<TDecryptor> TDecryptor::PriceLayout = kPriceLayout;

// A decryptor is an item of type itDecryptor with volume 1.0; its family ID comes from the given
// family, or is -1 without one.
TDecryptor::TDecryptor(const QString& name, std::int32_t typeId, TRace race, TDecryptorType* type)
    : TNewItem(name, typeId, itDecryptor),
      DecryptorType(type),
      DecryptorTypeID(type ? type->ID : -1) {
    Race = race;
    Volume = 1.0;
}

void TDecryptorCatalogue::Clear() {
    // One counter for each of the four race codes, indexed directly by a decryptor's Race.
    RaceCounts = {0, 0, 0, 0};
    Damaged = false;
    Decryptors.clear();
    Types.clear();
}

void TDecryptorCatalogue::Load(const QString& root, Messages& messages) {
    Clear();
    QByteArray content;
    // Damaged goes true before any reading and back to false only at the end, so every early
    // return leaves it set.
    Damaged = true;
    if (!ReadDataFile(root, DataFiles::Decryptors, messages, &content)) return;
    RecordReader reader(content);
    RecordView view;
    const QString countMessage = QStringLiteral("Error reading decryptor type count");
    if (!reader.next(4, &view)) {
        messages.error(LoadFailureText(DataFiles::Decryptors, countMessage));
        return;
    }
    const std::int32_t count = view.i32(0);
    // A count the bytes left cannot hold would read the decryptors as families.
    if (static_cast<qint64>(count) * kTypeLayout.Size > reader.remaining()) {
        messages.error(LoadFailureText(DataFiles::Decryptors, countMessage));
        return;
    }
    // The size check above guarantees that each of these reads finds its full record. Example: a
    // count of 3 needs 240 bytes after the count.
    for (std::int32_t i = 0; i < count; ++i) {
        reader.next(kTypeLayout.Size, &view);
        Types.push_back(std::make_unique<TDecryptorType>(FromRecord(view, kTypeLayout)));
    }
    while (!reader.atEnd()) {
        // A trailing partial record ends loading with an error; the decryptors read before it
        // stay, and Damaged remains set.
        if (!reader.next(kDecryptorLayout.Size, &view)) {
            messages.error(
                LoadFailureText(DataFiles::Decryptors, QStringLiteral("Error loading Decryptor")));
            return;
        }
        auto decryptor = std::make_unique<TDecryptor>();
        ReadRecord(view, kDecryptorLayout, *decryptor);
        // A decryptor with race raNone is loaded but not counted.
        if (decryptor->Race != raNone) ++RaceCounts[decryptor->Race];
        const auto family = std::find_if(Types.begin(), Types.end(), [&](const auto& t) {
            return t->ID == decryptor->DecryptorTypeID;
        });
        // A family the file does not hold is none: the decryptor changes nothing.
        if (family != Types.end())
            decryptor->DecryptorType = family->get();
        else
            decryptor->DecryptorTypeID = -1;
        Decryptors.push_back(std::move(decryptor));
    }
    Damaged = false;
}

QByteArray TDecryptorCatalogue::SaveToBytes() const {
    RecordWriter countRecord(4);
    // The count comes from the current list, so it always matches the families written after it.
    countRecord.setI32(0, static_cast<std::int32_t>(Types.size()));
    QByteArray bytes = countRecord.bytes();
    for (const auto& t : Types) bytes += RecordBytes(kTypeLayout, *t);
    for (const auto& d : Decryptors) bytes += RecordBytes(kDecryptorLayout, *d);
    return bytes;
}
