/*
 * Reads and writes res/decryptors: a four-byte family count, that many 80-byte family records,
 * then 60-byte decryptor records up to the end of the file. Load fills DecryptorSet's two owning
 * lists and points each decryptor at the family whose ID it names. SaveToBytes writes the same
 * lists back in that order, so a loaded set saves to the same sequence of records.
 */
#include "catalogue/DecryptorItem.h"

#include <algorithm>

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

namespace {
// res/decryptors: a count of families, the families, then the decryptors to the end.
constexpr RecordField<DecryptorFamily> kTypeFields[] = {
    Text<&DecryptorFamily::Name>(0, 50),      Field<&DecryptorFamily::ID>(52),
    Field<&DecryptorFamily::Probability>(56), Field<&DecryptorFamily::ME>(64),
    Field<&DecryptorFamily::PE>(68),          Field<&DecryptorFamily::Runs>(72),
};
// The build stops when LayoutFault reports a fault in this layout, and the same holds for each
// layout below.
constexpr RecordLayout<DecryptorFamily> kTypeLayout{80, kTypeFields};
static_assert(!LayoutFault(kTypeLayout));

// Offsets in the 60-byte record: TypeID at 0, the family's ID at 4, the name from 8 and the race
// at 59.
constexpr RecordField<DecryptorItem> kDecryptorFields[] = {
    Field<&DecryptorItem::TypeID, DecryptorItem>(0),
    Reference<&DecryptorItem::DecryptorType, &DecryptorItem::DecryptorTypeID, &DecryptorFamily::ID>(
        4),
    Text<&DecryptorItem::Name, DecryptorItem>(8, 50),
    Enum<&DecryptorItem::Race, raNone, DecryptorItem>(59),
};
constexpr RecordLayout<DecryptorItem> kDecryptorLayout{60, kDecryptorFields};
static_assert(!LayoutFault(kDecryptorLayout));

// Only the type ID and the price go into user/UserItems.dat, the price as the double at 8.
constexpr RecordField<DecryptorItem> kPriceFields[] = {
    Field<&DecryptorItem::TypeID, DecryptorItem>(0),
    Field<&DecryptorItem::Price, DecryptorItem>(8),
};
constexpr RecordLayout<DecryptorItem> kPriceLayout{16, kPriceFields};
static_assert(!LayoutFault(kPriceLayout));
}  // namespace

constinit const RecordLayout<DecryptorItem> DecryptorItem::Layout = kDecryptorLayout;
constinit const RecordLayout<DecryptorItem> DecryptorItem::PriceLayout = kPriceLayout;

// Every decryptor is an itDecryptor of volume 1; DecryptorTypeID follows the given family, or is
// -1 without one.
DecryptorItem::DecryptorItem(const QString& name, std::int32_t typeId, RaceCode race,
                             DecryptorFamily* type)
    : CatalogueItem(name, typeId, itDecryptor),
      DecryptorType(type),
      DecryptorTypeID(type ? type->ID : -1) {
    Race = race;
    Volume = 1.0;
}

void DecryptorSet::Clear() {
    RaceCounts = {0, 0, 0, 0};
    Damaged = false;
    // Decryptors are removed before families, so no decryptor outlives the family its raw pointer
    // refers to.
    Decryptors.clear();
    Types.clear();
}

void DecryptorSet::Load(const QString& root, Messages& messages) {
    Clear();
    QByteArray content;
    // Set before any read so that each early return below leaves the set marked damaged; only
    // reading through to the end clears it.
    Damaged = true;
    if (!ReadDataFile(root, DataFiles::Decryptors, messages, &content)) return;
    RecordReader reader(content);
    RecordView view;
    const QString countMessage = QStringLiteral("Error reading decryptor type count");
    if (!reader.next(4, &view)) {
        messages.error(LoadFailureText(DataFiles::Decryptors, countMessage));
        return;
    }
    // The count is widened before multiplying so a huge count cannot overflow: 3 families need 240
    // bytes after the count, and a negative count passes and reads none.
    const std::int32_t count = view.i32(0);
    // A count the bytes left cannot hold would read the decryptors as families.
    if (static_cast<qint64>(count) * kTypeLayout.Size > reader.remaining()) {
        messages.error(LoadFailureText(DataFiles::Decryptors, countMessage));
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // The check above leaves room for count whole records, so the result of next is not
        // tested.
        reader.next(kTypeLayout.Size, &view);
        Types.push_back(std::make_unique<DecryptorFamily>(FromRecord(view, kTypeLayout)));
    }
    while (!reader.atEnd()) {
        // A tail shorter than 60 bytes stops loading with an error; the decryptors read before it
        // stay, and Damaged stays true.
        if (!reader.next(kDecryptorLayout.Size, &view)) {
            messages.error(
                LoadFailureText(DataFiles::Decryptors, QStringLiteral("Error loading Decryptor")));
            return;
        }
        auto decryptor = std::make_unique<DecryptorItem>();
        ReadRecord(view, kDecryptorLayout, *decryptor);
        // Decryptors of race raNone are not counted.
        if (decryptor->Race != raNone) ++RaceCounts[decryptor->Race];
        // A linear search by ID; with duplicate family IDs, the first in file order wins.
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

// Writes the count, the families and the decryptors in list order, the same order Load reads them
// in.
QByteArray DecryptorSet::SaveToBytes() const {
    RecordWriter countRecord(4);
    countRecord.setI32(0, static_cast<std::int32_t>(Types.size()));
    QByteArray bytes = countRecord.bytes();
    for (const auto& t : Types) bytes += RecordBytes(kTypeLayout, *t);
    for (const auto& d : Decryptors) bytes += RecordBytes(kDecryptorLayout, *d);
    return bytes;
}
