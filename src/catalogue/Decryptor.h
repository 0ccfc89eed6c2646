#pragma once
// Decryptor families and decryptors, and the layout of res/decryptors.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/Items.h"

class Messages;
class RecordView;
class RecordWriter;

struct SDecryptorTypeRecord {
    static constexpr int kSize = 80;
    QString Name;
    std::int32_t ID = 0;
    double Probability = 1.0;
    std::int32_t ME = 0;
    std::int32_t PE = 0;
    std::int32_t Runs = 0;
    static SDecryptorTypeRecord Read(const RecordView& view);
    void Write(RecordWriter& writer) const;
};

struct SDecryptorRecord {
    static constexpr int kSize = 60;
    std::int32_t TypeID = 0;
    std::int32_t DecryptorTypeID = 0;
    QString Name;
    std::uint8_t Race = raNone;
    static SDecryptorRecord Read(const RecordView& view);
    void Write(RecordWriter& writer) const;
};

struct TDecryptorType {
    QString Name;
    std::int32_t ID = 0;
    double Probability = 1.0;
    std::int32_t ME = 0;
    std::int32_t PE = 0;
    std::int32_t Runs = 0;
};

class TDecryptor : public TNewItem {
public:
    TDecryptor(const QString& name, std::int32_t typeId, TRace race, TDecryptorType* type);
    // A decryptor without a family changes nothing: factor 1, modifiers 0.
    double Probability() const { return DecryptorType ? DecryptorType->Probability : 1.0; }
    std::int32_t ME() const { return DecryptorType ? DecryptorType->ME : 0; }
    std::int32_t PE() const { return DecryptorType ? DecryptorType->PE : 0; }
    std::int32_t Runs() const { return DecryptorType ? DecryptorType->Runs : 0; }

    TDecryptorType* DecryptorType;  // not owned
};

// What res/decryptors holds.
struct TDecryptorCatalogue {
    std::array<std::int32_t, 4> RaceCounts{0, 0, 0, 0};
    std::vector<std::unique_ptr<TDecryptorType>> Types;
    std::vector<std::unique_ptr<TDecryptor>> Decryptors;
    // The file was missing or could not be read whole: the decryptors listed may be fewer
    // than those whose prices user/UserItems.dat holds.
    bool Damaged = false;

    // Loads root/res/decryptors, replacing the content.
    void Load(const QString& root, Messages& messages);
    // The file's bytes for the given families and decryptors.
    QByteArray SaveToBytes() const;
    void Clear();
};
