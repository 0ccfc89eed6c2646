#pragma once
// The chance of success of an invention job: the user's formula (parsed into a tree)
// or a fixed chance per invention type.

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

#include "catalogue/Vocabulary.h"
#include "formula/Formula.h"

class Messages;
class RecordView;

// The default formula, with the locale's decimal separator.
QString DefaultFormula();

// The settings file holds the formula with decimal points, so that it means the same in
// every locale. A number of a formula has no groups, so a point or a comma in it can
// only be its decimal separator: a file written by an older version in a comma locale
// (0,01) reads as well as one written with points.
QString FormulaForFile(const QString& formula);
// The stored formula with the locale's decimal separator, as the user reads and types it.
QString FormulaFromFile(const QString& stored);

class ChanceFormula {
public:
    static constexpr int kRecordSize = 288;
    static constexpr int kFormulaWidth = 255;

    // Parses the default formula; a parse message (only possible with an odd locale)
    // goes to `messages` when given.
    explicit ChanceFormula(Messages* messages = nullptr);
    ~ChanceFormula();
    ChanceFormula(const ChanceFormula&) = delete;
    ChanceFormula& operator=(const ChanceFormula&) = delete;

    // Parses text and on success puts it in force. Returns the parse message, or on
    // success an empty text (test false) or the test report (test true). *parsed, when
    // given, tells which of the two the text is.
    QString SetFormula(const QString& text, bool test, bool* parsed = nullptr);
    QString GetFormula() const { return Formula; }

    // The chance of one job; 1 at most, 0 without any parsed formula or when the value
    // is not a finite number.
    double Chance(InventionTypeCode inventionType, int encrSkill, double base, int skill1,
                  int skill2, int datacore1, int datacore2, double decryptor, double meta);

    // Exchange with the 288-byte formula section of the settings file. LoadFromRecord
    // returns false when the record is not a whole section; a stored formula that does
    // not parse is reported through `messages` and the formula in force is kept.
    bool LoadFromRecord(const RecordView& record);
    QByteArray SaveToRecord() const;

    void SetMessages(Messages* messages) { messages_ = messages; }

    QString Formula;
    bool UseFormula = true;
    bool UseDecryptorModifier = false;
    std::array<double, 3> FixedChance = {0.4, 0.2, 0.3};  // by ivNormal, ivShip, ivRig
    std::unique_ptr<TokenGroup> Root;
    FormulaTokenList Tokens;
    bool Valid = false;
    ParameterValues ParamValues{};

private:
    Messages* messages_ = nullptr;
};
