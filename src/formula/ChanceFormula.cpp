/*
 * Works out the chance of success of an invention job, either from a parsed user formula or from a
 * fixed chance per invention type, and exchanges those settings with a fixed-size record.
 * SetFormula is the only way a formula comes into force: it scans the text, builds a tree with the
 * Formula.cpp functions, and keeps the old text and tree when parsing fails. Chance fills
 * ParamValues and evaluates Root, and only does so once Valid is set. LoadFromRecord reads every
 * field, then passes the stored text through SetFormula so that it is checked before it replaces
 * the formula in force.
 */
#include "formula/ChanceFormula.h"

#include <cmath>
#include <utility>

#include "catalogue/RecordFile.h"
#include "platform/Messages.h"

namespace {
// The parameter values the Test button evaluates with, by parameter code.
constexpr ParameterValues kTestValues = {0.0, 0.4, 4, 4, 4, 2, 2, 1.0, 1};

const QString kLineBreak = QStringLiteral("\n\r");

// Caps only the upper end. A NaN or an infinity becomes 0 and anything from 1 up becomes 1. Every
// other value, negatives included, passes through unchanged.
double Clamp(double v) {
    if (!std::isfinite(v)) return 0.0;
    return v >= 1.0 ? 1.0 : v;
}

// Keeps `digits` significant digits. For 0.4567891, log10 gives -0.34 and its floor is -1, so
// magnitude is 0 and scale is 10^5. The result is round(45678.91) / 10^5 = 0.45679.
double RoundSignificant(double value, int digits) {
    // Far below the four decimals shown; the scale would overflow.
    if (std::fabs(value) < 1e-100 || !std::isfinite(value)) return value;
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const double scale = std::pow(10.0, digits - magnitude);
    return std::round(value * scale) / scale;
}
}  // namespace

// Assembled with DecimalSep so that the formula reads as a valid constant in ConvertConstant,
// which accepts only the locale's separator.
QString DefaultFormula() {
    return QStringLiteral("%Base% * (1+(0") + DecimalSep +
           QStringLiteral("01*%EncrSkill%)) * (1+((%Skill1% + %Skill2%) * (0") + DecimalSep +
           QStringLiteral("1 / (5 - %Meta%)))) * %Decryptor%");
}

// Formula already holds the default text, so a failed SetFormula restores that text. Root then
// stays empty and Valid false, and Chance gives 0.
ChanceFormula::ChanceFormula(Messages* messages) : Formula(DefaultFormula()), messages_(messages) {
    const QString message = SetFormula(DefaultFormula(), false);
    if (!message.isEmpty() && messages_)
        messages_->error(message + QStringLiteral("\n\r\n\r") +
                         QStringLiteral("The invention formula was reset to the default formula."));
}

ChanceFormula::~ChanceFormula() = default;

// A failure restores the previous text and clears Tokens. Root and Valid are left as they were, so
// the tree already in force keeps working.
QString ChanceFormula::SetFormula(const QString& text, bool test, bool* parsed) {
    if (parsed) *parsed = false;
    const QString previous = Formula;
    Formula = text.left(kFormulaWidth);
    Tokens.clear();

    QString message = ScanFormula(text, Tokens);
    std::unique_ptr<TokenGroup> root;
    // The tree is built only when the scan reported nothing. A null root means one of the two
    // steps set `message`.
    if (message.isEmpty()) root = BuildFormulaTree(Tokens, &message);
    if (!root) {
        Formula = previous;
        Tokens.clear();
        return message;
    }
    Root = std::move(root);
    Valid = true;
    if (parsed) *parsed = true;
    if (!test) return {};

    // The test overwrites ParamValues. With the default formula the evaluation runs left to right:
    // 0.01*4 = 0.04, so Base gives 0.4*1.04 = 0.416. Next, 0.1/(5-1) = 0.025 and (4+4)*0.025 =
    // 0.2, so 0.416*1.2 = 0.4992. Multiplying by Decryptor 1.0 leaves 0.4992, which is reported as
    // 0.4992.
    ParamValues = kTestValues;
    const double chance = Clamp(EvaluateGroup(*Root, ParamValues));
    return QStringLiteral("Testing formula with the following parameters: ") + kLineBreak +
           QStringLiteral("Base: 0.40") + kLineBreak + QStringLiteral("EncrSkill: 4") + kLineBreak +
           QStringLiteral("Skill1: 4") + kLineBreak + QStringLiteral("Skill2: 4") + kLineBreak +
           QStringLiteral("Datacore1: 2") + kLineBreak + QStringLiteral("Datacore2: 2") +
           kLineBreak + QStringLiteral("Decryptor: 1.0") + kLineBreak + QStringLiteral("Meta: 1") +
           kLineBreak + QStringLiteral("Chance for success: ") +
           LocaleFormat.toString(RoundSignificant(chance, 5), 'f', 4);
}

double ChanceFormula::Chance(InventionTypeCode inventionType, int encrSkill, double base,
                             int skill1, int skill2, int datacore1, int datacore2, double decryptor,
                             double meta) {
    if (!Valid) return 0.0;
    double v = 0.0;
    if (UseFormula) {
        // Slot order follows the parameter codes (pcBase = 1 … pcMeta = 8). Slot 0 is unused.
        ParamValues = {0.0,
                       base,
                       double(encrSkill),
                       double(skill1),
                       double(skill2),
                       double(datacore1),
                       double(datacore2),
                       decryptor,
                       meta};
        v = EvaluateGroup(*Root, ParamValues);
    } else {
        // FixedChance is indexed by invention type, so a type past ivRig gets 0. The decryptor
        // modifier applies only on this path; on the formula path the decryptor is a parameter.
        v = inventionType <= ivRig ? FixedChance[inventionType] : 0.0;
        if (UseDecryptorModifier) v *= decryptor;
    }
    return Clamp(v);
}

// In a comma locale, "0,01*%Skill1%" is stored as "0.01*%Skill1%".
QString FormulaForFile(const QString& formula) {
    QString stored = formula;
    stored.replace(DecimalSep, QLatin1Char('.'));
    return stored;
}

QString FormulaFromFile(const QString& stored) {
    QString formula = stored;
    // Both a point and a comma become DecimalSep, so files written with either separator load the
    // same way.
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')})
        formula.replace(separator, DecimalSep);
    return formula;
}

namespace {
// The formula field holds the formula with decimal points, whatever the locale.
constexpr RecordField<ChanceFormula> FormulaField() {
    // The plain text field is kept for its offset and width, but Load and Store are replaced so
    // that the separator conversion happens on every read and write.
    RecordField<ChanceFormula> field =
        Text<&ChanceFormula::Formula>(0, ChanceFormula::kFormulaWidth);
    field.Load = [](const RecordView& view, const RecordField<ChanceFormula>& f,
                    ChanceFormula& success) {
        success.Formula = FormulaFromFile(view.shortString(f.Offset, f.Chars));
    };
    field.Store = [](RecordWriter& writer, const RecordField<ChanceFormula>& f,
                     const ChanceFormula& success) {
        writer.setShortString(f.Offset, f.Chars, FormulaForFile(success.Formula));
    };
    return field;
}

constexpr RecordField<ChanceFormula> kSuccessFields[] = {
    FormulaField(),
    Field<&ChanceFormula::UseFormula>(256),
    Field<&ChanceFormula::UseDecryptorModifier>(257),
    Fields<&ChanceFormula::FixedChance>(264, 3),
};
constexpr RecordLayout<ChanceFormula> kSuccessLayout{ChanceFormula::kRecordSize, kSuccessFields};
static_assert(!LayoutFault(kSuccessLayout));
}  // namespace

// Every field of kSuccessLayout is read, so UseFormula, UseDecryptorModifier and FixedChance take
// the stored values directly.
bool ChanceFormula::LoadFromRecord(const RecordView& record) {
    if (record.size() != kRecordSize) return false;
    // The stored formula is put in force only when it parses; until then the formula in
    // force stays.
    const QString inForce = Formula;
    ReadRecord(record, kSuccessLayout, *this);
    // The stored text is moved aside and Formula is put back. SetFormula then finds the text in
    // force as its "previous" and restores it if the stored text fails to parse.
    const QString stored = std::exchange(Formula, inForce);
    const QString message = SetFormula(stored, false);
    if (!message.isEmpty() && messages_)
        messages_->error(message + QStringLiteral("\n\r\n\r") +
                         QStringLiteral("The invention formula was reset to the default formula."));
    return true;
}

QByteArray ChanceFormula::SaveToRecord() const {
    return RecordBytes(kSuccessLayout, *this);
}
