#pragma once
// Decryptor families and decryptors, and the layout of res/decryptors.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/CatalogueItem.h"

class Messages;

// A family of decryptors: the factor and modifiers its members give an invention job.
struct DecryptorFamily {
    QString Name;
    std::int32_t ID = 0;
    double Probability = 1.0;
    std::int32_t ME = 0;
    std::int32_t PE = 0;
    std::int32_t Runs = 0;
};

class DecryptorItem : public CatalogueItem {
public:
    explicit DecryptorItem(const QString& name = QString(), std::int32_t typeId = 0,
                           RaceCode race = raNone, DecryptorFamily* type = nullptr);
    // A decryptor without a family changes nothing: factor 1, modifiers 0.
    double Probability() const { return DecryptorType ? DecryptorType->Probability : 1.0; }
    std::int32_t ME() const { return DecryptorType ? DecryptorType->ME : 0; }
    std::int32_t PE() const { return DecryptorType ? DecryptorType->PE : 0; }
    std::int32_t Runs() const { return DecryptorType ? DecryptorType->Runs : 0; }

    // res/decryptors: records of 60 bytes after the families.
    static const RecordLayout<DecryptorItem> Layout;
    // user/UserItems.dat: the price of each decryptor, records of 16 bytes before the items.
    static const RecordLayout<DecryptorItem> PriceLayout;

    DecryptorFamily* DecryptorType;  // not owned
    // The family's ID, -1 for none. Loading looks the family up by it; a family the file
    // does not hold leaves none.
    std::int32_t DecryptorTypeID = -1;
};

// What res/decryptors holds.
struct DecryptorSet {
    std::array<std::int32_t, 4> RaceCounts{0, 0, 0, 0};
    std::vector<std::unique_ptr<DecryptorFamily>> Types;
    std::vector<std::unique_ptr<DecryptorItem>> Decryptors;
    // The file was missing or could not be read whole: the decryptors listed may be fewer
    // than those whose prices user/UserItems.dat holds.
    bool Damaged = false;

    // Loads root/res/decryptors, replacing the content.
    void Load(const QString& root, Messages& messages);
    // The file's bytes for the given families and decryptors.
    QByteArray SaveToBytes() const;
    void Clear();
};
