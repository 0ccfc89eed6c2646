#include "catalogue/Decryptor.h"

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

SDecryptorTypeRecord SDecryptorTypeRecord::Read(const RecordView& v) {
    SDecryptorTypeRecord r;
    r.Name = v.shortString(0, 50);
    r.ID = v.i32(52);
    r.Probability = v.f64(56);
    r.ME = v.i32(64);
    r.PE = v.i32(68);
    r.Runs = v.i32(72);
    return r;
}

void SDecryptorTypeRecord::Write(RecordWriter& w) const {
    w.setShortString(0, 50, Name);
    w.setI32(52, ID);
    w.setF64(56, Probability);
    w.setI32(64, ME);
    w.setI32(68, PE);
    w.setI32(72, Runs);
}

SDecryptorRecord SDecryptorRecord::Read(const RecordView& v) {
    SDecryptorRecord r;
    r.TypeID = v.i32(0);
    r.DecryptorTypeID = v.i32(4);
    r.Name = v.shortString(8, 50);
    r.Race = v.u8(59);
    return r;
}

void SDecryptorRecord::Write(RecordWriter& w) const {
    w.setI32(0, TypeID);
    w.setI32(4, DecryptorTypeID);
    w.setShortString(8, 50, Name);
    w.setU8(59, Race);
}

TDecryptor::TDecryptor(const QString& name, std::int32_t typeId, TRace race, TDecryptorType* type)
    : TNewItem(name, typeId, itDecryptor), DecryptorType(type) {
    Race = race;
    Volume = 1.0;
}

void TDecryptorCatalogue::Clear() {
    RaceCounts = {0, 0, 0, 0};
    Decryptors.clear();
    Types.clear();
}

void TDecryptorCatalogue::Load(const QString& root, Messages& messages) {
    Clear();
    QByteArray content;
    if (!ReadDataFile(root, QStringLiteral("res"), QStringLiteral("decryptors"), messages,
                      &content))
        return;
    RecordReader reader(content);
    RecordView view;
    if (!reader.next(4, &view)) {
        messages.error(QStringLiteral("Error reading decryptor type count"));
        return;
    }
    const std::int32_t count = view.i32(0);
    // The count is checked against the bytes left before anything is read.
    for (std::int32_t i = 0; i < count; ++i) {
        if (!reader.next(SDecryptorTypeRecord::kSize, &view)) return;
        const SDecryptorTypeRecord r = SDecryptorTypeRecord::Read(view);
        Types.push_back(std::make_unique<TDecryptorType>(
            TDecryptorType{r.Name, r.ID, r.Probability, r.ME, r.PE, r.Runs}));
    }
    while (!reader.atEnd()) {
        if (!reader.next(SDecryptorRecord::kSize, &view)) {
            messages.error(QStringLiteral("Error loading Decryptor"));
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
