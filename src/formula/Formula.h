#pragma once
// The chance formula's tokens, its scanner, the tree of groups built from the tokens,
// and the left-to-right evaluation of a group.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Parameter codes; 0 is no parameter.
enum : std::uint8_t {
    pcNone = 0,
    pcBase = 1,
    pcEncrSkill = 2,
    pcSkill1 = 3,
    pcSkill2 = 4,
    pcDatacore1 = 5,
    pcDatacore2 = 6,
    pcDecryptor = 7,
    pcMeta = 8
};
constexpr int kParameterCount = 8;

// Operator codes; 0 is no operator.
enum : std::uint8_t {
    opNone = 0,
    opAdd = 1,
    opSubtract = 2,
    opMultiply = 3,
    opDivide = 4,
    opPower = 5
};

// The inputs of one evaluation, indexed by parameter code (slot 0 unused).
using ParameterValues = std::array<double, kParameterCount + 1>;

class FormulaToken {
public:
    virtual ~FormulaToken() = default;
    // The value as an operand; tokens that are no operand give 0.
    virtual double Evaluate(const ParameterValues&) const { return 0.0; }
};

class ParameterToken : public FormulaToken {
public:
    explicit ParameterToken(std::uint8_t parameter) : Parameter(parameter) {}
    double Evaluate(const ParameterValues& values) const override {
        return Parameter <= kParameterCount ? values[Parameter] : 0.0;
    }
    std::uint8_t Parameter;
};

class ConstantToken : public FormulaToken {
public:
    explicit ConstantToken(double value) : Value(value) {}
    double Evaluate(const ParameterValues&) const override { return Value; }
    double Value;
};

class OperatorToken : public FormulaToken {
public:
    explicit OperatorToken(std::uint8_t operation) : Operation(operation) {}
    std::uint8_t Operation;
};

class OpenGroupToken : public FormulaToken {};
class CloseGroupToken : public FormulaToken {};

// A group: the whole formula or one pair of parentheses. Owns its operands (nested
// groups among them) and its operators.
class TokenGroup : public FormulaToken {
public:
    explicit TokenGroup(TokenGroup* parent = nullptr) : Parent(parent) {}
    double Evaluate(const ParameterValues& values) const override;
    std::vector<std::unique_ptr<FormulaToken>> Operands;
    std::vector<std::unique_ptr<OperatorToken>> Operators;
    TokenGroup* Parent;  // not owned; none for the root
};

using FormulaTokenList = std::vector<std::unique_ptr<FormulaToken>>;

// 1..8 for the parameter names (any letter case), else 0.
std::uint8_t ParameterCode(const QString& name);
// The operator code of + - * / ^, else 0.
std::uint8_t OperatorCode(QChar ch);

// Scans text into tokens (in text order). Returns the parse message, empty on success;
// on failure `tokens` holds what was scanned up to the error.
QString ScanFormula(const QString& text, FormulaTokenList& tokens);

// Builds the tree from scanned tokens, taking the operand and operator tokens and
// dropping the parenthesis tokens. Returns nullptr and sets *message when the tokens do
// not form a tree of non-empty groups.
std::unique_ptr<TokenGroup> BuildFormulaTree(FormulaTokenList& tokens, QString* message);

// Evaluates a group strictly from left to right. Products are rounded to four
// decimals, a division by exactly 0 gives 0.
double EvaluateGroup(const TokenGroup& group, const ParameterValues& values);
