/*
 * Turns a formula text into a tree and evaluates it. ScanFormula walks the text once with a small
 * state machine and emits parameter, constant, operator and parenthesis tokens, reporting the
 * first error with its 1-based position. BuildFormulaTree then consumes that list: each
 * parenthesis pair becomes a nested TokenGroup linked to its parent, operands and operators are
 * moved into the group that is current, and the parenthesis tokens are dropped. EvaluateGroup
 * computes a group strictly from left to right with no operator precedence, evaluating nested
 * groups through their virtual Evaluate.
 */
#include "formula/Formula.h"

#include <cmath>

#include "catalogue/Vocabulary.h"

namespace {

const char* const kParameterNames[kParameterCount] = {
    "BASE", "ENCRSKILL", "SKILL1", "SKILL2", "DATACORE1", "DATACORE2", "DECRYPTOR", "META"};

// Start is also the state after an opening parenthesis, because an Open token leaves the state
// unchanged. A group that opens right after an operator therefore stays in AfterOperator.
enum class State { Start, AfterOperator, InNumber, InName, AfterParameter, AfterClose };

enum class CharClass { Blank, Percent, Open, Close, Operator, Digit, OneTwo, Letter, Invalid };

CharClass Classify(QChar ch) {
    const char16_t c = ch.unicode();
    if (c == u' ' || c == u'\n' || c == u'\r') return CharClass::Blank;
    if (c == u'%') return CharClass::Percent;
    if (c == u'(') return CharClass::Open;
    if (c == u')') return CharClass::Close;
    if (c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^') return CharClass::Operator;
    // '1' and '2' get their own class because they are the only digits allowed inside a parameter
    // name, as in %Skill1%.
    if (c == u'1' || c == u'2') return CharClass::OneTwo;
    // The locale's own separator too: the default formula is written with it, and some
    // locales use neither a point nor a comma (U+066B).
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',' || ch == DecimalSep)
        return CharClass::Digit;
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return CharClass::Letter;
    return CharClass::Invalid;
}

// Reads a number the way the locale does: digits with at most one decimal separator,
// which must be the locale's; no thousand separators.
bool ConvertConstant(const QString& buffer, double* value) {
    int separators = 0;
    int digits = 0;
    for (QChar ch : buffer) {
        if (ch.isDigit()) {
            ++digits;
        } else if (ch == DecimalSep) {
            ++separators;
        } else {
            return false;
        }
    }
    // Rejects a lone separator and constants such as "1.2.3". "1.2.3" passes Classify but counts
    // two separators here.
    if (digits == 0 || separators > 1) return false;
    QString canonical = buffer;
    // The C locale parses independently of the user's locale once the separator is a point.
    canonical.replace(DecimalSep, QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(canonical, &ok);
    if (!ok) {
        // "5." and ".5" are numbers too.
        if (canonical.endsWith(QLatin1Char('.'))) canonical.append(QLatin1Char('0'));
        if (canonical.startsWith(QLatin1Char('.'))) canonical.prepend(QLatin1Char('0'));
        const double w = QLocale::c().toDouble(canonical, &ok);
        if (!ok) return false;
        *value = w;
        return true;
    }
    *value = v;
    return true;
}

QString At(qsizetype position, const char* suffix) {
    return QStringLiteral("Error at ") + QString::number(position) + QLatin1String(suffix);
}

QString InvalidConstant(qsizetype position, const QString& buffer) {
    return QStringLiteral("Error at ") + QString::number(position) + QStringLiteral(". \"") +
           buffer + QStringLiteral("\" is not a valid constant.");
}

QString UnknownIdentifier(qsizetype position, const QString& name) {
    return QStringLiteral("Error at ") + QString::number(position) + QStringLiteral(": \"%") +
           name + QStringLiteral("%\" is an unknown identifier.");
}

constexpr const char* kMissingOperator = ": Missing operator.";
constexpr const char* kParameterExpectedParenthesis =
    ": Parameter expected, but parenthesis found.";
constexpr const char* kOperandExpectedClose =
    ": Parameter, opening parenthesis or constant expected, but closing parenthesis found.";
constexpr const char* kOperandExpectedOperator =
    ": Parameter, opening parenthesis or constant expected, but operator found.";
constexpr const char* kParameterExpectedOperator = ": Parameter expected, but operator found.";
constexpr const char* kParameterExpectedConstant = ": Parameter expected, but constant found.";
constexpr const char* kOperandExpectedLetter =
    ": Constant, opening parenthesis or parameter expected.";
constexpr const char* kConstantOrOperator = ": Constant or operator expected.";
constexpr const char* kOperatorExpected = ": Operator expected.";

}  // namespace

// Returns i+1 for a match, which lines up with pcBase…pcMeta. For example, "skill2" upper-cases to
// SKILL2 at index 3, giving code 4 (pcSkill2).
std::uint8_t ParameterCode(const QString& name) {
    const QString upper = name.toUpper();
    for (int i = 0; i < kParameterCount; ++i)
        if (upper == QLatin1String(kParameterNames[i])) return static_cast<std::uint8_t>(i + 1);
    return pcNone;
}

std::uint8_t OperatorCode(QChar ch) {
    switch (ch.unicode()) {
        case u'+':
            return opAdd;
        case u'-':
            return opSubtract;
        case u'*':
            return opMultiply;
        case u'/':
            return opDivide;
        case u'^':
            return opPower;
        default:
            return opNone;
    }
}

QString ScanFormula(const QString& text, FormulaTokenList& tokens) {
    State state = State::Start;
    QString buffer;
    // count is the net number of open parentheses and goes negative when closes outnumber opens.
    int count = 0;
    // The first closing parenthesis that closed more groups than were open; such text
    // is refused even when later opening parentheses balance the count.
    qsizetype strayClose = 0;
    QString message;

    // Every close is recorded, even an unbalanced one, so that the final checks can report it. In
    // "%Base%)+(%Meta%" the ')' at position 7 drives count to -1. The later '(' brings count back
    // to 0, but strayClose keeps the 7.
    auto closeGroup = [&](qsizetype position) {
        tokens.push_back(std::make_unique<CloseGroupToken>());
        --count;
        if (count < 0 && strayClose == 0) strayClose = position;
        state = State::AfterClose;
    };
    // Called when a number ends at an operator, a ')' or the end of the text. On failure it sets
    // `message`, which stops the main loop.
    auto takeConstant = [&](qsizetype position) {
        double value = 0.0;
        if (!ConvertConstant(buffer, &value)) {
            message = InvalidConstant(position, buffer);
            return false;
        }
        tokens.push_back(std::make_unique<ConstantToken>(value));
        return true;
    };

    // Positions in messages are 1-based, and the loop ends at the first message.
    for (qsizetype i = 0; i < text.size() && message.isEmpty(); ++i) {
        const QChar ch = text.at(i);
        const qsizetype position = i + 1;
        switch (Classify(ch)) {
            case CharClass::Blank:
                break;
            case CharClass::Invalid:
                message = At(position, ". Invalid character.");
                break;
            case CharClass::Percent:
                switch (state) {
                    case State::Start:
                    case State::AfterOperator:
                        buffer.clear();
                        // A '%' before a name opens it. The name's letters collect in `buffer`
                        // until the closing '%'.
                        state = State::InName;
                        break;
                    case State::InName: {
                        state = State::AfterParameter;
                        const std::uint8_t code = ParameterCode(buffer);
                        if (code == pcNone)
                            message = UnknownIdentifier(position, buffer);
                        else
                            tokens.push_back(std::make_unique<ParameterToken>(code));
                        break;
                    }
                    default:
                        message = At(position, kMissingOperator);
                }
                break;
            case CharClass::Open:
                switch (state) {
                    case State::Start:
                    case State::AfterOperator:
                        // The state is not changed here, so the next character is read as the
                        // group's first operand.
                        tokens.push_back(std::make_unique<OpenGroupToken>());
                        ++count;
                        break;
                    case State::InName:
                        message = At(position, kParameterExpectedParenthesis);
                        break;
                    default:
                        message = At(position, kMissingOperator);
                }
                break;
            case CharClass::Close:
                switch (state) {
                    case State::Start:
                        // Right after an opening parenthesis: the group would have no operand.
                        if (count > 0)
                            message = At(position, kOperandExpectedClose);
                        else
                            closeGroup(position);
                        break;
                    case State::AfterOperator:
                        message = At(position, kOperandExpectedClose);
                        break;
                    case State::InNumber:
                        // A ')' ends a number, so the constant is stored first and the close is
                        // recorded only if the constant is valid.
                        if (takeConstant(position)) closeGroup(position);
                        break;
                    case State::InName:
                        message = At(position, kParameterExpectedParenthesis);
                        break;
                    case State::AfterParameter:
                    case State::AfterClose:
                        closeGroup(position);
                        break;
                }
                break;
            case CharClass::Operator:
                switch (state) {
                    case State::Start:
                    case State::AfterOperator:
                        message = At(position, kOperandExpectedOperator);
                        break;
                    case State::InNumber:
                        if (takeConstant(position)) {
                            state = State::AfterOperator;
                            // OperatorCode always matches here, because Classify put only + - * /
                            // ^ in this class.
                            tokens.push_back(std::make_unique<OperatorToken>(OperatorCode(ch)));
                        }
                        break;
                    case State::InName:
                        message = At(position, kParameterExpectedOperator);
                        break;
                    case State::AfterParameter:
                    case State::AfterClose:
                        state = State::AfterOperator;
                        tokens.push_back(std::make_unique<OperatorToken>(OperatorCode(ch)));
                        break;
                }
                break;
            case CharClass::Digit:
            case CharClass::OneTwo:
                switch (state) {
                    case State::Start:
                    case State::AfterOperator:
                        // Starts a new buffer; InName's buffer was cleared when its '%' opened.
                        buffer = QString(ch);
                        state = State::InNumber;
                        break;
                    case State::InNumber:
                        buffer.append(ch);
                        break;
                    case State::InName:
                        if (Classify(ch) == CharClass::OneTwo)
                            buffer.append(ch);
                        else
                            message = At(position, kParameterExpectedConstant);
                        break;
                    default:
                        message = At(position, kMissingOperator);
                }
                break;
            case CharClass::Letter:
                switch (state) {
                    case State::Start:
                    case State::AfterOperator:
                        message = At(position, kOperandExpectedLetter);
                        break;
                    case State::InNumber:
                        message = At(position, kConstantOrOperator);
                        break;
                    case State::InName:
                        buffer.append(ch);
                        break;
                    default:
                        message = At(position, kOperatorExpected);
                }
                break;
        }
    }
    if (!message.isEmpty()) return message;

    // Errors at the end point one past the last character, e.g. 9 for an 8-character text.
    const qsizetype end = text.size() + 1;
    if (text.isEmpty()) return QStringLiteral("Error: No formula!");
    // A trailing number is converted only at this point, since no character followed it to end it.
    if (state == State::InNumber && !takeConstant(end)) return message;
    if (state == State::InName) return At(end, ": Parameter expected, but end found.");
    // Balance is checked before strayClose, so a text with a net surplus of closes gets the count
    // message rather than a position.
    if (count < 0) return QStringLiteral("Error: Too many closing parenthesis");
    if (count > 0) return QStringLiteral("Error: Too many opening parenthesis");
    if (strayClose > 0)
        return At(strayClose, ": Closing parenthesis without a matching opening parenthesis.");
    // Blanks and line breaks only.
    if (tokens.empty()) return QStringLiteral("Error: No formula!");
    return {};
}

// Tokens are consumed in order. After an error return, `tokens` can hold released or moved-from
// entries.
std::unique_ptr<TokenGroup> BuildFormulaTree(FormulaTokenList& tokens, QString* message) {
    auto root = std::make_unique<TokenGroup>();
    TokenGroup* current = root.get();
    auto fail = [&](const char* text) {
        if (message) *message = QString::fromLatin1(text);
        return nullptr;
    };
    for (auto& token : tokens) {
        FormulaToken* raw = token.get();
        if (auto* op = dynamic_cast<OperatorToken*>(raw)) {
            // The operator token changes owner from the list to the group. Only the raw pointer is
            // handed to the group's vector.
            token.release();
            current->Operators.emplace_back(op);
        } else if (dynamic_cast<OpenGroupToken*>(raw)) {
            // The new group is owned by its parent's Operands and becomes current. Later tokens go
            // into it until its close.
            auto group = std::make_unique<TokenGroup>(current);
            TokenGroup* next = group.get();
            current->Operands.push_back(std::move(group));
            current = next;
        } else if (dynamic_cast<CloseGroupToken*>(raw)) {
            // A close moves back to the parent, so a group with no operand or a close at the root
            // is refused.
            if (current->Operands.empty()) return fail("Error: Empty parenthesis");
            if (!current->Parent) return fail("Error: Too many closing parenthesis");
            current = current->Parent;
        } else {
            current->Operands.push_back(std::move(token));
        }
    }
    // Drops the parenthesis tokens, the only ones that were neither moved nor released.
    tokens.clear();
    if (current != root.get()) return fail("Error: Too many opening parenthesis");
    if (root->Operands.empty()) return fail("Error: No formula!");
    return root;
}

double TokenGroup::Evaluate(const ParameterValues& values) const {
    return EvaluateGroup(*this, values);
}

double EvaluateGroup(const TokenGroup& group, const ParameterValues& values) {
    // Operators[i-1] joins Operands[i-1] and Operands[i]. If an operand has no operator before it,
    // opNone leaves v unchanged, so that operand is ignored.
    if (group.Operands.empty()) return 0.0;
    double v = group.Operands[0]->Evaluate(values);
    for (std::size_t i = 1; i < group.Operands.size(); ++i) {
        const double r = group.Operands[i]->Evaluate(values);
        const std::uint8_t op = i - 1 < group.Operators.size() ? group.Operators[i - 1]->Operation
                                                               : std::uint8_t(opNone);
        switch (op) {
            case opAdd:
                v = v + r;
                break;
            case opSubtract:
                v = v - r;
                break;
            case opMultiply:
                // Four decimals, halves to the even neighbour (the default rounding mode).
                v = std::nearbyint(v * r / 0.0001) * 0.0001;
                break;
            case opDivide:
                // A divisor of exactly 0 gives 0 rather than an infinity. Any other divisor,
                // however small, divides.
                v = r == 0.0 ? 0.0 : v / r;
                break;
            case opPower:
                // A negative base with a fractional exponent gives NaN under std::pow. Chance and
                // the test report turn a NaN into 0 through Clamp.
                v = std::pow(v, r);
                break;
            default:
                break;
        }
    }
    return v;
}
