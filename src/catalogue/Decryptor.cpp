#include "catalogue/Decryptor.h"

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

namespace {
constexpr RecordField<SDecryptorTypeRecord> kTypeFields[] = {
    Text<&SDecryptorTypeRecord::Name>(0, 50),      Field<&SDecryptorTypeRecord::ID>(52),
    Field<&SDecryptorTypeRecord::Probability>(56), Field<&SDecryptorTypeRecord::ME>(64),
    Field<&SDecryptorTypeRecord::PE>(68),          Field<&SDecryptorTypeRecord::Runs>(72),
};
constexpr RecordLayout<SDecryptorTypeRecord> kTypeLayout{SDecryptorTypeRecord::kSize, kTypeFields};
static_assert(!LayoutFault(kTypeLayout));

constexpr RecordField<SDecryptorRecord> kDecryptorFields[] = {
    Field<&SDecryptorRecord::TypeID>(0),
    Field<&SDecryptorRecord::DecryptorTypeID>(4),
    Text<&SDecryptorRecord::Name>(8, 50),
    Field<&SDecryptorRecord::Race>(59),
};
constexpr RecordLayout<SDecryptorRecord> kDecryptorLayout{SDecryptorRecord::kSize,
                                                          kDecryptorFields};
static_assert(!LayoutFault(kDecryptorLayout));
}  // namespace

SDecryptorTypeRecord SDecryptorTypeRecord::Read(const RecordView& view) {
    return FromRecord(view, kTypeLayout);
}

void SDecryptorTypeRecord::Write(RecordWriter& writer) const {
    WriteRecord(writer, kTypeLayout, *this);
}

SDecryptorRecord SDecryptorRecord::Read(const RecordView& view) {
    return FromRecord(view, kDecryptorLayout);
}

void SDecryptorRecord::Write(RecordWriter& writer) const {
    WriteRecord(writer, kDecryptorLayout, *this);
}

TDecryptor::TDecryptor(const QString& name, std::int32_t typeId, TRace race, TDecryptorType* type)
    : TNewItem(name, typeId, itDecryptor), DecryptorType(type) {
    Race = race;
    Volume = 1.0;
}

void TDecryptorCatalogue::Clear() {
    RaceCounts = {0, 0, 0, 0};
    Damaged = false;
    Decryptors.clear();
    Types.clear();
}

void TDecryptorCatalogue::Load(const QString& root, Messages& messages) {
    Clear();
    QByteArray content;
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
    if (static_cast<qint64>(count) * SDecryptorTypeRecord::kSize > reader.remaining()) {
        messages.error(LoadFailureText(DataFiles::Decryptors, countMessage));
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        reader.next(SDecryptorTypeRecord::kSize, &view);
        const SDecryptorTypeRecord r = SDecryptorTypeRecord::Read(view);
        Types.push_back(std::make_unique<TDecryptorType>(
            TDecryptorType{r.Name, r.ID, r.Probability, r.ME, r.PE, r.Runs}));
    }
    while (!reader.atEnd()) {
        if (!reader.next(SDecryptorRecord::kSize, &view)) {
            messages.error(
                LoadFailureText(DataFiles::Decryptors, QStringLiteral("Error loading Decryptor")));
            return;
        }
        const SDecryptorRecord r = SDecryptorRecord::Read(view);
        const TRace race = r.Race <= raMinmatar ? static_cast<TRace>(r.Race) : raNone;
        if (race != raNone) ++RaceCounts[race];
        TDecryptorType* type = nullptr;
        for (const auto& t : Types) {
            if (t->ID == r.DecryptorTypeID) {
                type = t.get();
                break;
            }
        }
        Decryptors.push_back(std::make_unique<TDecryptor>(r.Name, r.TypeID, race, type));
    }
    Damaged = false;
}

QByteArray TDecryptorCatalogue::SaveToBytes() const {
    RecordWriter countRecord(4);
    countRecord.setI32(0, static_cast<std::int32_t>(Types.size()));
    QByteArray bytes = countRecord.bytes();
    for (const auto& t : Types) {
        RecordWriter w(SDecryptorTypeRecord::kSize);
        SDecryptorTypeRecord{t->Name, t->ID, t->Probability, t->ME, t->PE, t->Runs}.Write(w);
        bytes += w.bytes();
    }
    for (const auto& d : Decryptors) {
        RecordWriter w(SDecryptorRecord::kSize);
        SDecryptorRecord{d->TypeID, d->DecryptorType ? d->DecryptorType->ID : -1, d->Name,
                         static_cast<std::uint8_t>(d->Race)}
            .Write(w);
        bytes += w.bytes();
    }
    return bytes;
}
