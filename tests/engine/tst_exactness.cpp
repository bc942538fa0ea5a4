// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decimalvalue.h"
#include "evaluator.h"
#include "evaluatornumber.h"
#include "exactvalue.h"
#include "number.h"
#include "numbertext.h"

#include <QTest>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// What random expressions are made of.
struct Shape
{
    int maxDigits = 3;        // a number has 1 to this many digits, with or without a point
    int depth = 3;            // operations nested at most this deep
    bool powers = false;      // ^ with whole exponents from -6 to 6, ² and ³
    bool zeros = false;       // differences of equal values, as divisors, bases and terms
    bool typedForms = false;  // × ÷ −, full-width forms, blanks, implied multiplication
    bool functions = false;   // roots, logarithms, degree functions and their inverses, π, !
    bool identities = false;  // square roots, π and exact angles that make rational values
    bool percentages = false; // x%, and a+b%, a-b%, a*b%, a/b% with the percentage rule
    bool rootPowers = false;  // exponents that are not whole, 2^0.5, 8^(1/3), of negative bases too
    bool exponentForm = false;  // numbers such as 1.5e3, 2E-7
    bool bareFunctions = false; // functions of a signed number without parentheses: sin 30, √2
    bool factorials = false;    // ! of expressions: (2+3)!, (√3*√3)!, (0.5*3)!, (999+2)!
    // Numbers near the range's ends (1e-5000, 3e4930, 1e10000), values of about 1e-5000 left by
    // cancelling, and sin, cos, tan and cot of whole angles up to 9e9999.
    bool extremes = false;
    // lg and ln of numbers made of the primes 2, 3 and 5, often combined so that the value is
    // rational: lg 4 + lg 25, lg 0.125 / lg 2, 10^(lg 6), (ln 8 / ln 2)!.
    bool logarithms = false;
};

// An expression as a tree, evaluated exactly on its own and written out as text.
struct Node
{
    enum class Kind
    {
        number,
        group,
        minus,
        plus,
        sum,
        difference,
        product,
        quotient,
        power,
        square,
        cube,
        function,
        pi,
        factorial,
        identity,    // a fixed text with a rational value known by hand
        rootSquare,  // √(x)*√(x) or √(x)², which is x for x >= 0
        percent,     // x%
        shareAdded,  // x+y% by the percentage rule: x plus that share of it
        shareTaken,  // x-y%
        cancelled,   // (x)+t-(x): t
        piCancelled, // π*m+x-π*m, or π-π+x: x
    };

    Kind kind = Kind::number;
    decimal::Function function = decimal::Function::absolute; // of a function
    QString name;                                             // the function's name as typed
    std::string integerDigits;                                // of a number
    std::string fractionDigits;
    bool point = false;          // a number written with a point, perhaps at an end
    long long exponent = 0;      // of a number in e-notation
    QString exponentText;        // as written, "e-5000", "E+3"; empty for none
    bool bare = false;           // a function of a signed number, without parentheses
    QString text;                // an identity as typed
    mpq_class value;             // an identity's value
    std::unique_ptr<Node> left;  // the operand of a group, sign, square or cube; the base
    std::unique_ptr<Node> right; // the exponent; a share; what is cancelled, or m in π*m
};

using NodePtr = std::unique_ptr<Node>;

NodePtr makeNode(Node::Kind kind, NodePtr left = {}, NodePtr right = {})
{
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

NodePtr makeNumber(std::string integerDigits, std::string fractionDigits = {})
{
    auto node = makeNode(Node::Kind::number);
    node->point = !fractionDigits.empty();
    node->integerDigits = std::move(integerDigits);
    node->fractionDigits = std::move(fractionDigits);
    return node;
}

// The two arithmetics a tree is evaluated in. The exact one is sure of functions only where
// their value is rational, and of π only where it cancels.
struct ExactArithmetic
{
    using Outcome = exact::Outcome;
    static constexpr auto number = &exact::number;
    static constexpr auto negate = &exact::negate;
    static constexpr auto add = &exact::add;
    static constexpr auto subtract = &exact::subtract;
    static constexpr auto multiply = &exact::multiply;
    static constexpr auto divide = &exact::divide;
    static constexpr auto raise = &exact::raise;
    static constexpr auto apply = &exact::apply;
    static constexpr auto percent = &exact::percent;
    static constexpr auto factorial = &exact::factorial;
    static Outcome pi() { return {}; }
    // (x)+t-(x): t, where the evaluator holds x+t exactly; where it may approximate that sum,
    // the finest precision cannot keep a tiny t beside x, and nothing is claimed.
    static Outcome cancelled(const Outcome &x, const Outcome &t)
    {
        const Outcome sum = exact::add(x, t);
        if (x.approximate || (sum.kind == exact::Kind::value && sum.approximate))
            return {};
        return exact::subtract(sum, x);
    }
    // π*m+x-π*m, or π-π+x: x, as the evaluator keeps π's terms exact beside x.
    static Outcome piCancelled(const Outcome &x, const Outcome &m)
    {
        return exact::withPiTermCancelled(x, m);
    }
    static Outcome identity(const mpq_class &value)
    {
        Outcome x;
        x.kind = exact::Kind::value;
        x.value = value;
        return x;
    }
    static Outcome rootSquare(Outcome x)
    {
        x.logarithms.reset(); // the root of a logarithm is approximated
        if (x.kind != exact::Kind::value)
            return x;
        if (x.value < 0) {
            x.kind = exact::Kind::fails;
            return x;
        }
        // √ of a rational is promised exact where numerator times denominator is below 2^48;
        // beyond, the square root may be approximated.
        const mpz_class product = x.value.get_num() * x.value.get_den();
        x.approximate = x.approximate || mpz_sizeinbase(product.get_mpz_t(), 2) > 48;
        return x;
    }
};

struct DecimalArithmetic
{
    using Outcome = decimal::Outcome;
    static constexpr auto number = &decimal::number;
    static constexpr auto negate = &decimal::negate;
    static constexpr auto add = &decimal::add;
    static constexpr auto subtract = &decimal::subtract;
    static constexpr auto multiply = &decimal::multiply;
    static constexpr auto divide = &decimal::divide;
    static constexpr auto raise = &decimal::raise;
    static constexpr auto apply = &decimal::apply;
    static constexpr auto pi = &decimal::pi;
    static constexpr auto factorial = &decimal::factorial;
    static constexpr auto percent = &decimal::percent;
    static Outcome cancelled(const Outcome &x, const Outcome &t)
    {
        return decimal::subtract(decimal::add(x, t), x);
    }
    static Outcome piCancelled(const Outcome &x, const Outcome &m)
    {
        const Outcome term = decimal::multiply(decimal::pi(), m);
        return decimal::subtract(decimal::add(term, x), term);
    }
    static Outcome identity(const mpq_class &value)
    {
        return decimal::divide(decimal::number(value.get_num().get_str(), "", 0),
                               decimal::number(value.get_den().get_str(), "", 0));
    }
    static Outcome rootSquare(const Outcome &x)
    {
        const Outcome root = decimal::apply(decimal::Function::squareRoot, x);
        return decimal::multiply(root, root);
    }
};

// The tree's value in one arithmetic, walked once for both.
template <typename Arithmetic> typename Arithmetic::Outcome evaluate(const Node &node)
{
    using Kind = Node::Kind;
    const auto operand = [](const NodePtr &child) { return evaluate<Arithmetic>(*child); };
    switch (node.kind) {
    case Kind::number:
        return Arithmetic::number(node.integerDigits, node.fractionDigits, node.exponent);
    case Kind::group:
    case Kind::plus:
        return operand(node.left);
    case Kind::minus:
        return Arithmetic::negate(operand(node.left));
    case Kind::sum:
        return Arithmetic::add(operand(node.left), operand(node.right));
    case Kind::difference:
        return Arithmetic::subtract(operand(node.left), operand(node.right));
    case Kind::product:
        return Arithmetic::multiply(operand(node.left), operand(node.right));
    case Kind::quotient:
        return Arithmetic::divide(operand(node.left), operand(node.right));
    case Kind::power:
        return Arithmetic::raise(operand(node.left), operand(node.right));
    case Kind::square:
        return Arithmetic::raise(operand(node.left), Arithmetic::number("2", "", 0));
    case Kind::cube:
        return Arithmetic::raise(operand(node.left), Arithmetic::number("3", "", 0));
    case Kind::identity:
        return Arithmetic::identity(node.value);
    case Kind::rootSquare:
        return Arithmetic::rootSquare(operand(node.left));
    case Kind::function:
        return Arithmetic::apply(node.function, operand(node.left));
    case Kind::pi:
        return Arithmetic::pi();
    case Kind::factorial:
        return Arithmetic::factorial(operand(node.left));
    case Kind::percent:
        return Arithmetic::percent(operand(node.left));
    case Kind::shareAdded:
    case Kind::shareTaken: {
        const auto x = operand(node.left);
        const auto part = Arithmetic::multiply(x, operand(node.right));
        return node.kind == Kind::shareAdded ? Arithmetic::add(x, part)
                                             : Arithmetic::subtract(x, part);
    }
    case Kind::cancelled:
        return Arithmetic::cancelled(operand(node.left), operand(node.right));
    case Kind::piCancelled:
        return Arithmetic::piCancelled(operand(node.left), operand(node.right));
    }
    return {};
}

exact::Outcome evaluateExactly(const Node &node)
{
    return evaluate<ExactArithmetic>(node);
}

decimal::Outcome evaluateDecimally(const Node &node)
{
    return evaluate<DecimalArithmetic>(node);
}

// How tightly a node binds, from the loosest: the grammar's levels.
int level(Node::Kind kind)
{
    using Kind = Node::Kind;
    switch (kind) {
    case Kind::sum:
    case Kind::difference:
    case Kind::shareAdded:
    case Kind::shareTaken:
    case Kind::cancelled:
    case Kind::piCancelled:
        return 0;
    case Kind::product:
    case Kind::quotient:
        return 1;
    case Kind::minus:
    case Kind::plus:
        return 2;
    case Kind::power:
        return 3;
    case Kind::square:
    case Kind::cube:
    case Kind::factorial:
    case Kind::percent:
        return 4;
    case Kind::number:
    case Kind::group:
    case Kind::function:
    case Kind::pi:
    case Kind::identity:
    case Kind::rootSquare:
        return 5;
    }
    return 0;
}

// Random expressions of one shape, from a fixed seed.
class Generator
{
public:
    Generator(const Shape &shape, unsigned seed) : m_shape(shape), m_random(seed) {}

    NodePtr expression() { return operation(m_shape.depth); }

    // The expression as text, in ASCII or, for the typed forms, with any of the other forms
    // the language reads.
    QString write(const Node &node)
    {
        std::vector<Token> tokens;
        render(node, 0, tokens);
        QString text;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (i > 0 && m_shape.typedForms && chance(0.2))
                text += pick({u" "_s, u"\t"_s, u"\u3000"_s, u"  "_s});
            text += typed(tokens[i]);
        }
        return text;
    }

private:
    struct Token
    {
        QString text; // in ASCII, ² and ³
        bool number = false;
    };

    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    int uniform(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }

    QString pick(std::initializer_list<QString> choices)
    {
        return *(choices.begin() + uniform(0, static_cast<int>(choices.size()) - 1));
    }

    NodePtr number()
    {
        // Short numbers often, so that sums and products land on ties.
        const int count = chance(0.5) ? uniform(1, std::min(3, m_shape.maxDigits))
                                      : uniform(1, m_shape.maxDigits);
        std::string digits;
        for (int i = 0; i < count; ++i)
            digits += static_cast<char>('0' + uniform(0, 9));
        NodePtr node;
        if (chance(0.5)) {
            node = makeNumber(digits);
        } else {
            // The point anywhere: ".5" and "5." are numbers too.
            const auto at = static_cast<std::size_t>(uniform(0, count));
            node = makeNumber(digits.substr(0, at), digits.substr(at));
            node->point = true;
        }
        if (m_shape.exponentForm && chance(0.2)) {
            // Mostly near 1, at times near the range's ends or beyond them: 5e-5003, 3e4930,
            // 12e9999, 1e-10003.
            const bool far = m_shape.extremes && chance(0.4);
            setExponent(*node, far ? pick({uniform(-5010, -4990), uniform(4925, 4935),
                                           uniform(9995, 10001), uniform(-10004, -9995)})
                                   : uniform(-12, 12));
        }
        return node;
    }

    // The number times 10^k, written in e-notation.
    void setExponent(Node &number, int k)
    {
        number.exponent = k;
        number.exponentText = chance(0.5) ? u"e"_s : u"E"_s;
        if (k < 0)
            number.exponentText += u'-';
        else if (chance(0.3))
            number.exponentText += u'+';
        number.exponentText += QString::number(std::abs(k));
    }

    NodePtr tenToThe(int k)
    {
        NodePtr number = makeNumber("1");
        setExponent(*number, k);
        return number;
    }

    // A whole exponent from -6 to 6, written as a number, with a sign, or as a small sum.
    NodePtr exponent()
    {
        const int k = uniform(-6, 6);
        const auto digits = [](int n) { return std::to_string(n < 0 ? -n : n); };
        switch (uniform(0, 3)) {
        case 0:
            if (k >= 0)
                return makeNumber(digits(k));
            [[fallthrough]];
        case 1:
            return makeNode(k < 0 ? Node::Kind::minus : Node::Kind::plus, makeNumber(digits(k)));
        case 2:
            return makeNode(
                Node::Kind::group,
                makeNode(k < 0 ? Node::Kind::minus : Node::Kind::plus, makeNumber(digits(k))));
        default: {
            // (a+b) or (a-b), both numbers from 0 to 12.
            const int first = k >= 0 ? uniform(0, k) : uniform(0, 6);
            const int second = k >= 0 ? k - first : first - k;
            return makeNode(Node::Kind::group,
                            makeNode(k >= 0 ? Node::Kind::sum : Node::Kind::difference,
                                     makeNumber(digits(first)), makeNumber(digits(second))));
        }
        }
    }

    // A difference of two equal values, written differently: a random expression without
    // quotients and its exact value as a number, (1.1*1.1-1.21).
    static bool hasFunction(const Node &node)
    {
        using Kind = Node::Kind;
        if (node.kind == Kind::function || node.kind == Kind::factorial || node.kind == Kind::pi)
            return true;
        return (node.left && hasFunction(*node.left)) || (node.right && hasFunction(*node.right));
    }

    NodePtr zero()
    {
        for (;;) {
            const Shape shape = m_shape;
            m_shape.zeros = false;
            m_shape.powers = false;
            m_shape.extremes = false;
            m_shape.factorials = false;
            m_noQuotients = true;
            NodePtr value = operation(2);
            m_shape = shape;
            m_noQuotients = false;
            // Rational operations only: a function's rational value would make another zero,
            // but would change the expressions the existing shapes' seeds give.
            const exact::Outcome outcome = evaluateExactly(*value);
            if (outcome.kind != exact::Kind::value || hasFunction(*value))
                continue;
            const auto decimal = exact::decimal(outcome.value);
            if (!decimal || decimal->integerDigits.size() + decimal->fractionDigits.size() > 40)
                continue;
            return makeNode(Node::Kind::group,
                            makeNode(decimal->negative ? Node::Kind::sum : Node::Kind::difference,
                                     makeNode(Node::Kind::group, std::move(value)),
                                     makeNumber(decimal->integerDigits, decimal->fractionDigits)));
        }
    }

    NodePtr operation(int depth)
    {
        using Kind = Node::Kind;
        if (depth <= 0 || chance(0.15))
            return m_shape.powers && chance(0.3) ? power(0) : number();
        if (m_shape.functions && chance(0.4))
            return function(depth - 1);
        if (m_shape.identities && chance(0.3))
            return identity(depth - 1);
        if (m_shape.percentages && chance(0.2))
            return percentage(depth - 1);
        if (m_shape.factorials && chance(0.1))
            return factorialOf(depth - 1);
        if (m_shape.extremes && chance(0.15))
            return extreme(depth - 1);
        if (m_shape.logarithms && chance(0.4))
            return logarithm(depth - 1);
        const int choice = uniform(0, m_shape.zeros ? 11 : 8);
        switch (choice) {
        case 0:
        case 1:
            return makeNode(Kind::sum, operation(depth - 1), operation(depth - 1));
        case 2:
        case 3:
            return makeNode(Kind::difference, operation(depth - 1), operation(depth - 1));
        case 4:
            return makeNode(Kind::product, operation(depth - 1), operation(depth - 1));
        case 5:
            if (m_noQuotients)
                return makeNode(Kind::product, operation(depth - 1), operation(depth - 1));
            return makeNode(Kind::quotient, operation(depth - 1), operation(depth - 1));
        case 6:
            return makeNode(chance(0.7) ? Kind::minus : Kind::plus, operation(depth - 1));
        case 7:
            return makeNode(Kind::group, operation(depth - 1));
        case 8:
            return m_shape.powers ? power(depth - 1) : operation(depth);
        case 9:
            return makeNode(Kind::quotient, operation(depth - 1), zero());
        case 10:
            return makeNode(Kind::power, zero(), exponent());
        default:
            return makeNode(Kind::sum, operation(depth - 1), zero());
        }
    }

    // A function of an operation or of a number chosen to land on its rational values often
    // (whole multiples of 15 degrees; 0, halves and ones for the inverse functions); π; or a
    // factorial of a small whole number.
    NodePtr function(int depth)
    {
        using F = decimal::Function;
        struct Name
        {
            QString text;
            F function;
        };
        static const Name names[] = {
            {u"sqrt"_s, F::squareRoot}, {u"√"_s, F::squareRoot},  {u"cbrt"_s, F::cubeRoot},
            {u"abs"_s, F::absolute},    {u"lg"_s, F::commonLog},  {u"ln"_s, F::naturalLog},
            {u"sin"_s, F::sin},         {u"cos"_s, F::cos},       {u"tan"_s, F::tan},
            {u"cot"_s, F::cot},         {u"arcsin"_s, F::arcsin}, {u"acos"_s, F::arccos},
            {u"arctan"_s, F::arctan},   {u"SIN"_s, F::sin},       {u"∛"_s, F::cubeRoot}};
        const int which = uniform(0, static_cast<int>(std::size(names)) + 1);
        if (which == static_cast<int>(std::size(names)))
            return makeNode(Node::Kind::pi);
        if (which > static_cast<int>(std::size(names)))
            return makeNode(
                Node::Kind::factorial,
                makeNode(Node::Kind::group, makeNumber(std::to_string(uniform(0, 12)))));
        const Name &name = names[which];
        NodePtr argument;
        if (chance(0.5)) {
            argument = operation(depth);
        } else if (name.function == F::arcsin || name.function == F::arccos ||
                   name.function == F::arctan) {
            argument = pick({0, 1, 2, 3}) == 0 ? makeNumber("0") : makeNumber("0", "5");
            if (chance(0.3))
                argument = makeNumber("1");
            if (chance(0.5))
                argument = makeNode(Node::Kind::minus, std::move(argument));
        } else {
            argument = makeNumber(std::to_string(15 * uniform(0, 48)));
            if (chance(0.3))
                argument = makeNode(Node::Kind::minus, std::move(argument));
        }
        if (!m_shape.bareFunctions || !isSignedNumber(*argument)) {
            auto node =
                makeNode(Node::Kind::function, makeNode(Node::Kind::group, std::move(argument)));
            node->function = name.function;
            node->name = name.text;
            return node;
        }
        // Without parentheses, as on paper: lg 1000, √2.25, ∛-27, cos-60.
        if (chance(0.5)) {
            if (name.function == F::commonLog) {
                const int k = uniform(-6, 6);
                argument = k >= 0 ? makeNumber("1" + std::string(k, '0'))
                                  : makeNumber("0", std::string(-k - 1, '0') + "1");
                if (m_shape.exponentForm && chance(0.5))
                    argument = tenToThe(pick({k, uniform(-300, 300)}));
            } else if (name.function == F::squareRoot || name.function == F::cubeRoot) {
                argument = rootOf(name.function == F::squareRoot ? 2 : 3);
                if (name.function == F::cubeRoot && chance(0.3))
                    argument = makeNode(Node::Kind::minus, std::move(argument));
            } else if (name.function == F::naturalLog) {
                argument = makeNumber("1");
            }
        }
        auto node = makeNode(Node::Kind::function,
                             chance(0.7) ? std::move(argument)
                                         : makeNode(Node::Kind::group, std::move(argument)));
        node->bare = node->left->kind != Node::Kind::group;
        node->function = name.function;
        node->name = name.text;
        return node;
    }

    // A number that is the n-th power of a number of one decimal at most: 8, 2.25, 0.001.
    NodePtr rootOf(int n)
    {
        const int m = uniform(0, 15);
        const unsigned long places = chance(0.3) ? 1 : 0;
        mpz_class numerator;
        mpz_class denominator;
        mpz_ui_pow_ui(numerator.get_mpz_t(), static_cast<unsigned long>(m),
                      static_cast<unsigned long>(n));
        mpz_ui_pow_ui(denominator.get_mpz_t(), 10, places * static_cast<unsigned long>(n));
        const auto digits = exact::decimal(mpq_class(numerator, denominator));
        return makeNumber(digits->integerDigits, digits->fractionDigits);
    }

    // A percentage, x%, as an operand; after + or - with the percentage rule; as a factor or a
    // divisor.
    NodePtr percentage(int depth)
    {
        using Kind = Node::Kind;
        NodePtr share = makeNode(Kind::percent, chance(0.6) ? number() : operation(depth));
        switch (uniform(0, 4)) {
        case 0:
            return share;
        case 1:
        case 2:
            if (chance(0.2))
                share = makeNode(Kind::minus, std::move(share));
            return makeNode(chance(0.5) ? Kind::shareAdded : Kind::shareTaken, operation(depth),
                            std::move(share));
        case 3:
            return makeNode(Kind::product, operation(depth), std::move(share));
        default:
            return makeNode(Kind::quotient, operation(depth), std::move(share));
        }
    }

    // n! of an expression whose value is the whole number n, written so that its parts are not:
    // (2+3)!, (0.5*4)!, (√3*√3)!; of a value that is no whole number, (2.5+0)! or (0.5*7)!; of
    // n up to 1001; or of any operation.
    NodePtr factorialOf(int depth)
    {
        using Kind = Node::Kind;
        const int n = chance(0.85) ? uniform(0, 12) : uniform(998, 1001);
        const auto whole = [](int k) { return makeNumber(std::to_string(k)); };
        NodePtr operand;
        switch (uniform(0, 4)) {
        case 0: {
            const int first = uniform(0, n);
            operand = makeNode(Kind::sum, whole(first), whole(n - first));
            break;
        }
        case 1:
            operand = makeNode(Kind::product, makeNumber("0", "5"), whole(2 * n));
            break;
        case 2:
            return makeNode(Kind::factorial, makeNode(Kind::rootSquare, whole(n)));
        case 3:
            operand = chance(0.5) ? makeNode(Kind::sum, whole(n), makeNumber("0", "5"))
                                  : makeNode(Kind::product, makeNumber("0", "5"), whole(2 * n + 1));
            break;
        default:
            operand = operation(depth);
            break;
        }
        return makeNode(Kind::factorial, makeNode(Kind::group, std::move(operand)));
    }

    // Values near the range's ends that only an exact evaluation keeps: a tiny difference scaled
    // up, ((x)+3e-5000-(x))*1e5000; x beside π's multiples, π*1e4931+x-π*1e4931; the root of a
    // tiny value, √(π-π+4e-5000)*1e2500; a function of a whole angle up to 9e9999.
    // 2^a 3^b 5^c to the power k, written as a decimal, or as a quotient where it has none.
    NodePtr smoothNumber(int a, int b, int c, int k = 1)
    {
        mpq_class v = 1;
        const auto times = [&v](int prime, int n) {
            for (int i = 0; i < std::abs(n); ++i)
                v = n > 0 ? mpq_class(v * prime) : mpq_class(v / prime);
        };
        times(2, a * k);
        times(3, b * k);
        times(5, c * k);
        if (const auto digits = exact::decimal(v))
            return makeNumber(digits->integerDigits, digits->fractionDigits);
        return makeNode(Node::Kind::quotient, makeNumber(v.get_num().get_str()),
                        makeNumber(v.get_den().get_str())); // 1/3
    }

    NodePtr logarithmOf(NodePtr argument, bool common)
    {
        auto node =
            makeNode(Node::Kind::function, makeNode(Node::Kind::group, std::move(argument)));
        node->function = common ? decimal::Function::commonLog : decimal::Function::naturalLog;
        node->name = common ? pick({u"lg"_s, u"log"_s, u"LG"_s}) : pick({u"ln"_s, u"Ln"_s});
        return node;
    }

    // A logarithm, or a few that make a rational value when the numbers are right: the sum of
    // the logarithms of x and 10^k/x, a quotient of logarithms of two powers of one number, ten
    // to a sum of logarithms, the factorial of a quotient; or any operation with them.
    NodePtr logarithm(int depth)
    {
        using Kind = Node::Kind;
        const bool common = chance(0.7);
        const int a = uniform(-2, 2);
        const int b = uniform(0, 1);
        const int c = uniform(-2, 2);
        const auto log = [&](NodePtr argument) { return logarithmOf(std::move(argument), common); };
        switch (uniform(0, 6)) {
        case 0:
            return log(smoothNumber(a, b, c));
        case 1: {
            // lg x + lg(10^k / x), or lg x - lg(x / 10^k): rational where b is 0 and base 10.
            const int k = uniform(-2, 2);
            if (chance(0.5))
                return makeNode(Kind::sum, log(smoothNumber(a, b, c)),
                                log(smoothNumber(k - a, -b, k - c)));
            return makeNode(Kind::difference, log(smoothNumber(a, b, c)),
                            log(smoothNumber(a - k, b, c - k)));
        }
        case 2:
        case 3: {
            // log(q^j) / log(q^k) = j / k.
            const int j = uniform(-4, 4);
            const int k = uniform(1, 3) * (chance(0.3) ? -1 : 1);
            if (a == 0 && b == 0 && c == 0)
                return log(smoothNumber(1, 0, 0));
            return makeNode(Kind::quotient, log(smoothNumber(a, b, c, j)),
                            log(smoothNumber(a, b, c, k)));
        }
        case 4: {
            // 10^(lg x ± lg y), 100^(lg x / 2): x·y, x/y, √x where the root is exact.
            NodePtr exponent =
                makeNode(chance(0.5) ? Kind::sum : Kind::difference,
                         logarithmOf(smoothNumber(a, b, c), true),
                         logarithmOf(smoothNumber(uniform(-2, 2), 0, uniform(-2, 2)), true));
            if (chance(0.3))
                return makeNode(Kind::power, makeNumber("100"),
                                makeNode(Kind::quotient,
                                         logarithmOf(smoothNumber(a, b, c, 2), true),
                                         makeNumber("2")));
            return makeNode(Kind::power, chance(0.8) ? makeNumber("10") : makeNumber("0", "1"),
                            makeNode(Kind::group, std::move(exponent)));
        }
        case 5: {
            // (log(q^j) / log q)! = j!.
            if (a == 0 && b == 0 && c == 0)
                return log(smoothNumber(0, 1, 0));
            return makeNode(
                Kind::factorial,
                makeNode(Kind::group,
                         makeNode(Kind::quotient, log(smoothNumber(a, b, c, uniform(0, 6))),
                                  log(smoothNumber(a, b, c)))));
        }
        default:
            return makeNode(uniform(0, 1) == 0 ? Kind::sum : Kind::product,
                            log(smoothNumber(a, b, c)), operation(depth));
        }
    }

    NodePtr extreme(int depth)
    {
        using Kind = Node::Kind;
        switch (uniform(0, 3)) {
        case 0: {
            const int k = uniform(4990, 5010);
            NodePtr tiny = makeNumber(std::to_string(uniform(1, 99)));
            setExponent(*tiny, -k);
            return makeNode(Kind::product,
                            makeNode(Kind::cancelled, operation(depth), std::move(tiny)),
                            tenToThe(k - uniform(0, 2)));
        }
        case 1:
            return makeNode(Kind::piCancelled, operation(depth),
                            tenToThe(pick({4931, 4930, 2000, 100})));
        case 2: {
            const int k = 2 * uniform(2490, 2505);
            const int d = uniform(0, 30);
            NodePtr tiny = makeNumber(std::to_string(d * d));
            setExponent(*tiny, -k);
            auto root = makeNode(Kind::function,
                                 makeNode(Kind::group, makeNode(Kind::piCancelled, std::move(tiny),
                                                                makeNumber("1"))));
            root->function = decimal::Function::squareRoot;
            root->name = u"√"_s;
            return makeNode(Kind::product, std::move(root), tenToThe(k / 2));
        }
        default:
            return hugeAngle();
        }
    }

    // sin, cos, tan or cot of d·10^k (k from 40 to 9999), written d e k or 10^k, plus or minus
    // a whole number that lands it on a multiple of 15 degrees: sin(9e9999), cos(1e4920+110),
    // tan(10^1639+45).
    NodePtr hugeAngle()
    {
        using Kind = Node::Kind;
        using F = decimal::Function;
        const std::pair<QString, F> names[] = {
            {u"sin"_s, F::sin}, {u"cos"_s, F::cos}, {u"tan"_s, F::tan}, {u"cot"_s, F::cot}};
        const auto &[name, function] = names[uniform(0, 3)];
        const int k = uniform(40, 9999);
        NodePtr angle;
        mpz_class value;
        if (chance(0.7)) {
            const int d = uniform(1, 9);
            angle = makeNumber(std::to_string(d));
            setExponent(*angle, k);
            mpz_ui_pow_ui(value.get_mpz_t(), 10, static_cast<unsigned long>(k));
            value *= d;
        } else {
            angle = makeNode(Kind::power, makeNumber("10"), makeNumber(std::to_string(k)));
            mpz_ui_pow_ui(value.get_mpz_t(), 10, static_cast<unsigned long>(k));
        }
        const long residue = static_cast<long>(mpz_fdiv_ui(value.get_mpz_t(), 360));
        // Mostly where the value is rational, so that the exact arithmetic can tell it.
        const bool tangent = function == F::tan || function == F::cot;
        const long target = chance(0.3) ? 15L * uniform(0, 23)
                            : tangent   ? 45L * uniform(0, 7)
                                        : pick({0, 30, 90, 150, 180, 210, 270, 330});
        const bool sum = chance(0.5);
        const long offset = ((sum ? target - residue : residue - target) + 360) % 360;
        const bool bare = offset == 0 && angle->kind == Kind::number && chance(0.5);
        if (!bare)
            angle = makeNode(Kind::group,
                             makeNode(sum ? Kind::sum : Kind::difference, std::move(angle),
                                      makeNumber(std::to_string(offset + 360 * uniform(0, 2)))));
        if (chance(0.2))
            angle = makeNode(Kind::minus, std::move(angle));
        if (angle->kind == Kind::minus && !bare)
            angle = makeNode(Kind::group, std::move(angle));
        auto node = makeNode(Kind::function, std::move(angle));
        node->bare = bare;
        node->function = function;
        node->name = name;
        return node;
    }

    // A value that is rational although its parts are not, from a table worked out by hand, or
    // the square of the square root of an operation.
    NodePtr identity(int depth)
    {
        struct Identity
        {
            QString text;
            long numerator;
            long denominator;
        };
        static const Identity identities[] = {
            {u"sin(45)^2"_s, 1, 2},
            {u"cos 45²"_s, 1, 2},
            {u"sin(60)²+cos(60)²"_s, 1, 1},
            {u"tan(30)*tan(60)"_s, 1, 1},
            {u"tan(30)*tan(60)-1"_s, 0, 1},
            {u"tan(30)²"_s, 1, 3},
            {u"cot(60)*√3"_s, 1, 1},
            {u"tan(15)+tan(75)"_s, 4, 1},
            {u"cos(15)*cos(75)"_s, 1, 4},
            {u"sin(18)*cos(36)"_s, 1, 4},
            {u"cos(36)-sin(18)"_s, 1, 2},
            {u"(1+√2)*(√2-1)"_s, 1, 1},
            {u"√8/√2"_s, 2, 1},
            {u"√(2/3)*√6"_s, 2, 1},
            {u"(√6+√2)/(√6-√2)-√3"_s, 2, 1},
            {u"2^0.5*2^1.5"_s, 4, 1},
            {u"√12-2√3"_s, 0, 1},
            {u"3π-π*3+0.25"_s, 1, 4},
            {u"π/π/8"_s, 1, 8},
            {u"arcsin(√3/2)"_s, 60, 1},
            {u"arctan(2+√3)"_s, 75, 1},
            {u"arccos(-√2/2)"_s, 135, 1},
        };
        if (chance(0.5))
            return makeNode(Node::Kind::rootSquare, operation(depth));
        const Identity &chosen =
            identities[uniform(0, static_cast<int>(std::size(identities)) - 1)];
        auto node = makeNode(Node::Kind::identity);
        node->text = chosen.text;
        node->value = mpq_class(chosen.numerator, chosen.denominator);
        node->value.canonicalize();
        return node;
    }

    int pick(std::initializer_list<int> choices)
    {
        return *(choices.begin() + uniform(0, static_cast<int>(choices.size()) - 1));
    }

    NodePtr power(int depth)
    {
        if (m_shape.rootPowers && chance(0.35))
            return rootPower(depth);
        NodePtr base = depth > 0 && chance(0.5) ? operation(std::min(depth, 1)) : number();
        switch (uniform(0, 3)) {
        case 0:
            return makeNode(Node::Kind::square, std::move(base));
        case 1:
            return makeNode(Node::Kind::cube, std::move(base));
        default:
            return makeNode(Node::Kind::power, std::move(base), exponent());
        }
    }

    // A power with an exponent that is not whole, 0.5, -1.5, (1/3), (-2/3), of a base that is
    // often a power of a short number (so that the value is rational: 8^(1/3), 0.25^-1.5), or
    // negative (no value: (-8)^(1/3)).
    NodePtr rootPower(int depth)
    {
        using Kind = Node::Kind;
        struct Ratio
        {
            int p;
            int q;
        };
        static const Ratio ratios[] = {{1, 2},  {3, 2},  {-1, 2}, {-3, 2}, {5, 2},  {1, 3}, {2, 3},
                                       {-1, 3}, {-4, 3}, {1, 4},  {3, 4},  {-1, 4}, {1, 5}, {6, 5}};
        const Ratio ratio = ratios[uniform(0, static_cast<int>(std::size(ratios)) - 1)];
        NodePtr exponent;
        if (ratio.q == 3) {
            NodePtr numerator = makeNumber(std::to_string(std::abs(ratio.p)));
            if (ratio.p < 0)
                numerator = makeNode(Kind::minus, std::move(numerator));
            exponent = makeNode(Kind::group, makeNode(Kind::quotient, std::move(numerator),
                                                      makeNumber(std::to_string(ratio.q))));
        } else {
            mpq_class value(std::abs(ratio.p), ratio.q);
            value.canonicalize();
            const auto digits = exact::decimal(value);
            exponent = makeNumber(digits->integerDigits, digits->fractionDigits);
            if (ratio.p < 0)
                exponent = makeNode(Kind::minus, std::move(exponent));
            if (chance(0.3))
                exponent = makeNode(Kind::group, std::move(exponent));
        }
        NodePtr base;
        switch (uniform(0, 4)) {
        case 0:
        case 1:
            base = rootOf(ratio.q);
            break;
        case 2:
            base = makeNode(Kind::minus, chance(0.5) ? rootOf(ratio.q) : number());
            break;
        case 3:
            base = number();
            break;
        default:
            base = operation(std::min(depth, 1));
            break;
        }
        return makeNode(Kind::power, std::move(base), std::move(exponent));
    }

    // Whether the node is a number with signs before it.
    static bool isSignedNumber(const Node &node)
    {
        if (node.kind == Node::Kind::minus || node.kind == Node::Kind::plus)
            return isSignedNumber(*node.left);
        return node.kind == Node::Kind::number;
    }

    // Whether the node is just a percentage, signs allowed: after + or - it would be a share.
    static bool isPercentage(const Node &node)
    {
        if (node.kind == Node::Kind::minus || node.kind == Node::Kind::plus)
            return isPercentage(*node.left);
        return node.kind == Node::Kind::percent;
    }

    // A term after + or -, in parentheses where it is just a percentage.
    void renderTerm(const Node &node, std::vector<Token> &out)
    {
        if (!isPercentage(node)) {
            render(node, 1, out);
            return;
        }
        out.push_back({u"("_s});
        render(node, 0, out);
        out.push_back({u")"_s});
    }

    void render(const Node &node, int minimumLevel, std::vector<Token> &out)
    {
        using Kind = Node::Kind;
        const bool parenthesize = level(node.kind) < minimumLevel;
        if (parenthesize)
            out.push_back({u"("_s});
        switch (node.kind) {
        case Kind::number: {
            QString text = QString::fromLatin1(node.integerDigits);
            if (node.point)
                text += u'.' + QString::fromLatin1(node.fractionDigits);
            out.push_back({text + node.exponentText, true});
            break;
        }
        case Kind::group:
            out.push_back({u"("_s});
            render(*node.left, 0, out);
            out.push_back({u")"_s});
            break;
        case Kind::minus:
        case Kind::plus:
            out.push_back({node.kind == Kind::minus ? u"-"_s : u"+"_s});
            render(*node.left, 2, out);
            break;
        case Kind::sum:
        case Kind::difference:
            render(*node.left, 0, out);
            out.push_back({node.kind == Kind::sum ? u"+"_s : u"-"_s});
            renderTerm(*node.right, out);
            break;
        case Kind::shareAdded:
        case Kind::shareTaken:
            render(*node.left, 0, out);
            out.push_back({node.kind == Kind::shareAdded ? u"+"_s : u"-"_s});
            render(*node.right, 2, out);
            break;
        case Kind::percent:
            // "%%" is no percentage of a percentage.
            render(*node.left, node.left->kind == Kind::percent ? 5 : 4, out);
            out.push_back({u"%"_s});
            break;
        case Kind::cancelled:
            out.push_back({u"("_s});
            render(*node.left, 0, out);
            out.push_back({u")"_s});
            out.push_back({u"+"_s});
            render(*node.right, 1, out);
            out.push_back({u"-"_s});
            out.push_back({u"("_s});
            render(*node.left, 0, out);
            out.push_back({u")"_s});
            break;
        case Kind::piCancelled: {
            // π*m+x-π*m, or π-π+x for m = 1.
            const Node &m = *node.right;
            if (m.integerDigits == "1" && m.exponentText.isEmpty() && !m.point) {
                out.insert(out.end(), {{u"π"_s}, {u"-"_s}, {u"π"_s}, {u"+"_s}});
                renderTerm(*node.left, out);
                break;
            }
            out.insert(out.end(), {{u"π"_s}, {u"*"_s}});
            render(m, 2, out);
            out.push_back({u"+"_s});
            renderTerm(*node.left, out);
            out.insert(out.end(), {{u"-"_s}, {u"π"_s}, {u"*"_s}});
            render(m, 2, out);
            break;
        }
        case Kind::product: {
            render(*node.left, 1, out);
            // Implied multiplication: a factor that starts with "(", or a number after ")".
            std::vector<Token> factor;
            render(*node.right, 3, factor);
            if (m_shape.typedForms && chance(0.5) &&
                (factor.front().text == u"(" ||
                 (out.back().text == u")" && factor.front().number))) {
                out.insert(out.end(), factor.begin(), factor.end());
                break;
            }
            out.push_back({u"*"_s});
            render(*node.right, 2, out);
            break;
        }
        case Kind::quotient:
            render(*node.left, 1, out);
            out.push_back({u"/"_s});
            render(*node.right, 2, out);
            break;
        case Kind::power:
            render(*node.left, 4, out);
            out.push_back({u"^"_s});
            render(*node.right, 2, out);
            break;
        case Kind::square:
        case Kind::cube:
            render(*node.left, 4, out);
            out.push_back({node.kind == Kind::square ? u"²"_s : u"³"_s});
            break;
        case Kind::factorial:
            render(*node.left, 4, out);
            out.push_back({u"!"_s});
            break;
        case Kind::function: {
            if (!node.bare) {
                out.push_back({node.name});
                render(*node.left, 5, out);
                break;
            }
            // The name, perhaps a blank, the signs and the number.
            out.push_back(
                {node.name + (node.name.front().isLetter() && chance(0.5) ? u" "_s : QString())});
            const Node *argument = node.left.get();
            for (; argument->kind != Kind::number; argument = argument->left.get())
                out.push_back({argument->kind == Kind::minus ? u"-"_s : u"+"_s});
            render(*argument, 5, out);
            break;
        }
        case Kind::pi:
            out.push_back({u"π"_s});
            break;
        case Kind::identity:
            out.push_back({u"("_s});
            out.push_back({node.text});
            out.push_back({u")"_s});
            break;
        case Kind::rootSquare:
            // In parentheses of its own, as a power or postfix after it would bind to the last
            // root alone.
            out.push_back({u"("_s});
            out.push_back({u"√"_s});
            out.push_back({u"("_s});
            render(*node.left, 0, out);
            out.push_back({u")"_s});
            if (chance(0.5)) {
                out.push_back({u"²"_s});
            } else {
                out.push_back({u"*"_s});
                out.push_back({u"√"_s});
                out.push_back({u"("_s});
                render(*node.left, 0, out);
                out.push_back({u")"_s});
            }
            out.push_back({u")"_s});
            break;
        }
        if (parenthesize)
            out.push_back({u")"_s});
    }

    QString typed(const Token &token)
    {
        if (!m_shape.typedForms)
            return token.text;
        QString text;
        if (token.number) {
            const bool fullWidth = chance(0.3);
            for (const QChar c : token.text) {
                if (c == u'.')
                    text += fullWidth ? u'．' : u'.';
                else if (c.isDigit())
                    text += fullWidth ? QChar(u'０' + (c.unicode() - u'0')) : c;
                else
                    text += c; // e, E and the exponent's sign
            }
            return text;
        }
        if (token.text.size() > 1)
            return token.text; // a name, or an identity written as it stands
        const QChar c = token.text.front();
        switch (c.unicode()) {
        case u'*':
            return pick({u"*"_s, u"×"_s, u"＊"_s});
        case u'/':
            return pick({u"/"_s, u"÷"_s, u"／"_s});
        case u'-':
            return pick({u"-"_s, u"−"_s, u"－"_s});
        case u'+':
            return pick({u"+"_s, u"＋"_s});
        case u'(':
            return pick({u"("_s, u"（"_s});
        case u')':
            return pick({u")"_s, u"）"_s});
        case u'^':
            return pick({u"^"_s, u"＾"_s});
        default:
            return token.text;
        }
    }

    Shape m_shape;
    std::mt19937 m_random;
    bool m_noQuotients = false;
};

} // namespace

Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(evaluator::Refusal)

class TestExactness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decidesExactly_data();
    void decidesExactly();
    void refusesWithItsKind_data();
    void refusesWithItsKind();
    void roundsExactValues_data();
    void roundsExactValues();
    void claimsNoDigitACancellationTook_data();
    void claimsNoDigitACancellationTook();
    void agreesWithExactArithmetic_data();
    void agreesWithExactArithmetic();
    void agreesWithDecimalArithmetic_data();
    void agreesWithDecimalArithmetic();
};

// Lines whose true value is known by hand: where an interval cannot settle a decision or a
// digit, the line is refused, never guessed; where school mathematics is exact, so is the
// result, down to its ties.
void TestExactness::decidesExactly_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("shown"); // empty: refused

    // Undecidable at any precision tried, or undefined: refused.
    QTest::newRow("factorial of 3 plus a tiny exact part") << u"(3+1e-5000)!"_s << 9 << QString();
    QTest::newRow("factorial of 3 plus a tiny approximate part")
        << u"(3+sin(1)*1e-5000)!"_s << 9 << QString();
    QTest::newRow("negative base, exponent 2.3 after cancelling π")
        << u"(-2)^(π*3e4930+2.3-π*3e4930)"_s << 9 << QString();
    QTest::newRow("tan near 45 degrees, beyond the finest precision")
        << u"(tan(45+1e-5000)-1)*1e4999"_s << 9 << QString();
    QTest::newRow("tan 30 times tan 60 minus 1 as a divisor")
        << u"1/(tan(30)*tan(60)-1)"_s << 9 << QString();
    QTest::newRow("tan just off 90 degrees") << u"tan(90+1e-5000)"_s << 9 << QString();
    // Exact, and so decided.
    QTest::newRow("√ of 0.3 left by cancelling π")
        << u"√(π*1e4931+0.3-π*1e4931)"_s << 9 << u"0.547722558"_s;
    QTest::newRow("2 to the 2.3 left by cancelling π")
        << u"2^(π*3e4930+2.3-π*3e4930)"_s << 9 << u"4.924577653"_s;
    QTest::newRow("√ of a tiny value after π-π") << u"√(π-π+1e-5000)*1e2500"_s << 9 << u"1"_s;
    QTest::newRow("factorial of √3 times √3") << u"(√3*√3)!"_s << 9 << u"6"_s;
    QTest::newRow("sin² 45 + cos² 45") << u"sin(45)^2+cos(45)^2"_s << 9 << u"1"_s;
    QTest::newRow("π times 1e4931 cancelled") << u"π*1e4931+0.3-π*1e4931"_s << 9 << u"0.3"_s;
    QTest::newRow("sin of a huge typed angle") << u"sin 9e9999"_s << 9 << u"0"_s;
    QTest::newRow("sin of a huge sum of angles") << u"sin(1e4920+110)"_s << 9 << u"0.5"_s;
    QTest::newRow("sin 45 squared over 4, a tie") << u"sin(45)^2/4"_s << 2 << u"0.13"_s;
    QTest::newRow("√2 squared over 16, a tie") << u"√2^2/16"_s << 2 << u"0.13"_s;
    QTest::newRow("-√3 √3 over 24, a negative tie") << u"-√3*√3/24"_s << 2 << u"-0.13"_s;
    QTest::newRow("half of √2 squared at 0 places") << u"(√2/2)^2"_s << 0 << u"1"_s;
    QTest::newRow("a third of 1e1228, back, a tie")
        << u"1e1228/3*3-1e1228+0.125"_s << 2 << u"0.13"_s;
    QTest::newRow("sin of 10^1639 + 110, over 4") << u"sin(10^1639+110)/4"_s << 2 << u"0.13"_s;
    QTest::newRow("√2 √3 is √6") << u"√2*√3-√6"_s << 9 << u"0"_s;
    QTest::newRow("√8 is 2√2") << u"√8-2√2"_s << 9 << u"0"_s;
    QTest::newRow("cos 15") << u"cos 15-(√6+√2)/4"_s << 9 << u"0"_s;
    QTest::newRow("cos 36") << u"cos 36-(1+√5)/4"_s << 9 << u"0"_s;
    QTest::newRow("sin 18") << u"4sin(18)-√5"_s << 9 << u"-1"_s;
    QTest::newRow("tan 15") << u"tan 15-(2-√3)"_s << 9 << u"0"_s;
    QTest::newRow("cot 75 is tan 15") << u"cot 75-tan 15"_s << 9 << u"0"_s;
    QTest::newRow("sin 210") << u"sin(210)+1/2"_s << 9 << u"0"_s;
    QTest::newRow("cos 135") << u"cos(135)*√2"_s << 9 << u"-1"_s;
    QTest::newRow("arcsin of √2/2") << u"arcsin(√2/2)"_s << 9 << u"45"_s;
    QTest::newRow("arccos of -√3/2") << u"arccos(-√3/2)"_s << 9 << u"150"_s;
    QTest::newRow("arctan of 2-√3") << u"arctan(2-√3)"_s << 9 << u"15"_s;
    QTest::newRow("√ of a fraction") << u"√(2/3)*√6"_s << 9 << u"2"_s;
    QTest::newRow("dividing by 1+√2") << u"1/(1+√2)-√2"_s << 9 << u"-1"_s;
    QTest::newRow("half powers of 2") << u"2^0.5*2^0.5"_s << 9 << u"2"_s;
    QTest::newRow("√ of a prime above the trial primes, a tie")
        << u"√65537*√65537/2"_s << 0 << u"32769"_s;
    QTest::newRow("√ of two large primes, a tie")
        << u"√(1000003*999983)^2/2"_s << 0 << u"499992999975"_s;
    QTest::newRow("π over π") << u"(π+1)/(π+1)"_s << 9 << u"1"_s;
    QTest::newRow("negative base, exponent an interval of one whole point")
        << u"0.1+(-2)^1^(-0.5321625)+1"_s << 9 << u"-0.9"_s;
    QTest::newRow("a value too large to stay exact over 1+√2")
        << u"3^20000/(1+√2)/3^20000*(1+√2)"_s << 9 << u"1"_s;
    QTest::newRow("√2 to the 101st over 2^50") << u"√2^101/2^50-√2"_s << 9 << u"0"_s;
    QTest::newRow("(2-√3)^600, a difference of two numbers near 1e343")
        << u"(2-√3)^600*1e343"_s << 9 << u"0.67837757"_s;
    QTest::newRow("share added to a sum with π")
        << u"(π*1e4931+0.3)+50%-1.5π*1e4931"_s << 9 << u"0.45"_s;
    QTest::newRow("share taken off a sum with π")
        << u"(π*1e4931+0.4)−25%−0.75π*1e4931"_s << 9 << u"0.3"_s;
    QTest::newRow("share of √2 percent")
        << u"(π*1e4931+1)+√2%-π*1e4931*(1+√2/100)"_s << 9 << u"1.014142136"_s;
    // Not exact forms: proven digits of an interval.
    QTest::newRow("sin 36, a nested root") << u"sin 36"_s << 9 << u"0.587785252"_s;
    QTest::newRow("√ of a large prime product")
        << u"√(1000000007*1000000009)"_s << 3 << u"1000000008"_s;
}

void TestExactness::decidesExactly()
{
    QFETCH(QString, expression);
    QFETCH(int, places);
    QFETCH(QString, shown);

    QCOMPARE(evaluator::evaluateRounded(expression, places), shown);
}

// The kind of each refusal, from the operation that refuses; the operands are evaluated lines.
void TestExactness::refusesWithItsKind_data()
{
    using evaluator::Refusal;
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("operand");
    QTest::addColumn<QString>("second"); // of a binary operation
    QTest::addColumn<Refusal>("refusal");

    QTest::newRow("2/0") << u"/"_s << u"2"_s << u"0"_s << Refusal::divisionByZero;
    QTest::newRow("divisor tan 30 tan 60 - 1")
        << u"/"_s << u"1"_s << u"tan(30)*tan(60)-1"_s << Refusal::divisionByZero;
    QTest::newRow("divisor √2√2-2") << u"/"_s << u"1"_s << u"√2*√2-2"_s << Refusal::divisionByZero;
    QTest::newRow("0^-1") << u"^"_s << u"0"_s << u"-1"_s << Refusal::divisionByZero;
    QTest::newRow("tan 90") << u"tan"_s << u"90"_s << QString() << Refusal::pole;
    QTest::newRow("tan -270") << u"tan"_s << u"-270"_s << QString() << Refusal::pole;
    QTest::newRow("cot 0") << u"cot"_s << u"0"_s << QString() << Refusal::pole;
    QTest::newRow("cot 540") << u"cot"_s << u"540"_s << QString() << Refusal::pole;
    QTest::newRow("√-1") << u"√"_s << u"-1"_s << QString() << Refusal::domain;
    QTest::newRow("√ of -√2") << u"√"_s << u"-√2"_s << QString() << Refusal::domain;
    QTest::newRow("lg 0") << u"lg"_s << u"0"_s << QString() << Refusal::domain;
    QTest::newRow("ln -1") << u"ln"_s << u"-1"_s << QString() << Refusal::domain;
    QTest::newRow("arcsin 2") << u"arcsin"_s << u"2"_s << QString() << Refusal::domain;
    QTest::newRow("arcsin √2") << u"arcsin"_s << u"√2"_s << QString() << Refusal::domain;
    QTest::newRow("(-2)^0.5") << u"^"_s << u"-2"_s << u"0.5"_s << Refusal::domain;
    QTest::newRow("(-2)^2.3 after cancelling π")
        << u"^"_s << u"-2"_s << u"π*3e4930+2.3-π*3e4930"_s << Refusal::domain;
    QTest::newRow("3.5!") << u"!"_s << u"3.5"_s << QString() << Refusal::domain;
    QTest::newRow("1001!") << u"!"_s << u"1001"_s << QString() << Refusal::domain;
    QTest::newRow("(-1)!") << u"!"_s << u"-1"_s << QString() << Refusal::domain;
    QTest::newRow("(3+1e-5000)!") << u"!"_s << u"3+1e-5000"_s << QString() << Refusal::domain;
    QTest::newRow("√2!") << u"!"_s << u"√2"_s << QString() << Refusal::domain;
    QTest::newRow("1e9999*10") << u"*"_s << u"1e9999"_s << u"10"_s << Refusal::tooLarge;
    QTest::newRow("10^10000") << u"^"_s << u"10"_s << u"10000"_s << Refusal::tooLarge;
    QTest::newRow("π 1e9999 * 10") << u"*"_s << u"π*1e9999"_s << u"10"_s << Refusal::tooLarge;
    QTest::newRow("factorial of an interval around 3")
        << u"!"_s << u"3+sin(1)*1e-5000"_s << QString() << Refusal::undecided;
    QTest::newRow("factorial of 3 plus an exact logarithm")
        << u"!"_s << u"3+lg(2)*1e-5000"_s << QString() << Refusal::domain;
    QTest::newRow("divisor an interval around 0")
        << u"/"_s << u"1"_s << u"sin(1)*1e-5000"_s << Refusal::none;
    QTest::newRow("divisor an interval that holds 0")
        << u"/"_s << u"1"_s << u"sin(1)-sin(1)"_s << Refusal::undecided;
    QTest::newRow("divisor logarithms that cancel exactly")
        << u"/"_s << u"1"_s << u"lg(25)-2lg(5)"_s << Refusal::divisionByZero;
    QTest::newRow("zero over an interval that holds 0")
        << u"/"_s << u"0"_s << u"sin(1)-sin(1)"_s << Refusal::undecided;
    QTest::newRow("arcsin of an interval that reaches past 1")
        << u"arcsin"_s << u"1+sin(1)*1e-5000"_s << QString() << Refusal::undecided;
    QTest::newRow("(-2)^ an interval around 2")
        << u"^"_s << u"-2"_s << u"2+sin(1)*1e-5000"_s << Refusal::undecided;
}

void TestExactness::refusesWithItsKind()
{
    using evaluator::Number;
    using evaluator::Refusal;
    QFETCH(QString, operation);
    QFETCH(QString, operand);
    QFETCH(QString, second);
    QFETCH(Refusal, refusal);

    std::optional<Number> x = evaluator::evaluateNumber(operand);
    QVERIFY(x);
    std::optional<Number> y = second.isEmpty() ? Number() : evaluator::evaluateNumber(second);
    QVERIFY(y);
    const std::map<QString, Refusal (*)(Number &)> unary = {
        {u"!"_s, evaluator::factorial},         {u"√"_s, evaluator::squareRoot},
        {u"lg"_s, evaluator::commonLog},        {u"ln"_s, evaluator::naturalLog},
        {u"tan"_s, evaluator::tanDegrees},      {u"cot"_s, evaluator::cotDegrees},
        {u"arcsin"_s, evaluator::arcsinDegrees}};
    const std::map<QString, Refusal (*)(Number &, const Number &)> binary = {
        {u"/"_s, evaluator::divide},
        {u"*"_s, evaluator::multiply},
        {u"^"_s, [](Number &a, const Number &b) { return evaluator::raise(a, b); }}};
    if (const auto found = unary.find(operation); found != unary.end())
        QCOMPARE(found->second(*x), refusal);
    else
        QCOMPARE(binary.at(operation)(*x, *y), refusal);
}

namespace {

// A typed number without signs ("2.675", "1e-45"), as the exact side reads it.
exact::Outcome typedNumber(QStringView text)
{
    const qsizetype e = text.indexOf(u'e');
    const QStringView mantissa = e < 0 ? text : text.left(e);
    const long long exponent = e < 0 ? 0 : text.mid(e + 1).toLongLong();
    const qsizetype point = mantissa.indexOf(u'.');
    const QString whole = (point < 0 ? mantissa : mantissa.left(point)).toString();
    const QString fraction = point < 0 ? QString() : mantissa.mid(point + 1).toString();
    return exact::number(whole.toStdString(), fraction.toStdString(), exponent);
}

} // namespace

// The exact side's own rounding, on values whose rounding is known by hand.
void TestExactness::roundsExactValues_data()
{
    QTest::addColumn<QString>("value"); // digits, "/" and a divisor's digits, "+1e-N"
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("shown"); // empty: no claim

    QTest::newRow("tie rounds away from zero") << u"2.675"_s << 2 << u"2.68"_s;
    QTest::newRow("negative tie") << u"-1/8"_s << 2 << u"-0.13"_s;
    QTest::newRow("thirds") << u"1/3"_s << 9 << u"0.333333333"_s;
    QTest::newRow("rounds up to a whole") << u"2/3"_s << 0 << u"1"_s;
    QTest::newRow("small negative is zero") << u"-0.0004"_s << 3 << u"0"_s;
    QTest::newRow("carry into a new digit") << u"999.9996"_s << 3 << u"1000"_s;
    QTest::newRow("near a tie: no claim") << u"1/8+1e-45"_s << 2 << QString();
    QTest::newRow("off a tie by more") << u"1/8+1e-35"_s << 2 << u"0.13"_s;
    // Every value lies within half a unit of a tie, so from about 5e30 at 9 places on only the
    // ties themselves remain, and only as long as a result's 50 digits can hold them.
    QTest::newRow("large whole number") << u"1e30"_s << 9 << (u"1"_s + QString(30, u'0'));
    QTest::newRow("too large to tell from a tie") << u"1e31"_s << 9 << QString();
    QTest::newRow("tie of 46 digits")
        << u"1e45+0.5"_s << 0 << (u"1"_s + QString(44, u'0') + u"1"_s);
    QTest::newRow("tie beyond a result's digits") << u"1e50+0.5"_s << 0 << QString();
}

void TestExactness::roundsExactValues()
{
    QFETCH(QString, value);
    QFETCH(int, places);
    QFETCH(QString, shown);

    const auto read = typedNumber;
    QStringView text = value;
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.mid(1);
    const qsizetype plus = text.indexOf(u'+');
    const QStringView first = plus < 0 ? text : text.left(plus);
    const qsizetype slash = first.indexOf(u'/');
    exact::Outcome outcome =
        slash < 0 ? read(first)
                  : exact::divide(read(first.left(slash)), read(first.mid(slash + 1)));
    if (plus >= 0)
        outcome = exact::add(outcome, read(text.mid(plus + 1)));
    if (negative)
        outcome = exact::negate(outcome);

    QCOMPARE(exact::shownText(outcome, places).value_or(QString()), shown);
}

// The exact side claims no digit where the evaluator's approximation may have lost it: a sum
// too large to be held exactly (2+1e-5615 takes about 37,300 bits) is approximated to the
// finest precision, about 1e-4932 of its size, and cancelling it leaves nothing of 1e-5615.
void TestExactness::claimsNoDigitACancellationTook_data()
{
    QTest::addColumn<QString>("first"); // (first + second) * factor - third, each typed
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("shown"); // at 9 places; empty: no claim

    QTest::newRow("held exactly, then cancelled")
        << u"2"_s << u"1e-5000"_s << u"1"_s << u"2"_s << u"0"_s;
    QTest::newRow("approximated, then cancelled")
        << u"2"_s << u"1e-5615"_s << u"1"_s << u"2"_s << QString();
    QTest::newRow("approximated, tripled, then cancelled")
        << u"2"_s << u"1e-5615"_s << u"3"_s << u"6"_s << QString();
    QTest::newRow("approximated, then mostly kept")
        << u"2"_s << u"1e-5615"_s << u"1"_s << u"1.5"_s << u"0.5"_s;
}

void TestExactness::claimsNoDigitACancellationTook()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, factor);
    QFETCH(QString, third);
    QFETCH(QString, shown);

    const auto read = typedNumber;
    const exact::Outcome outcome = exact::subtract(
        exact::multiply(exact::add(read(first), read(second)), read(factor)), read(third));
    QCOMPARE(exact::shownText(outcome, 9).value_or(QString()), shown);
}

void TestExactness::agreesWithExactArithmetic_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("count");

    QTest::newRow("short numbers") << Shape{3, 4} << 1u << 1000;
    QTest::newRow("numbers of up to 20 digits") << Shape{20, 3} << 2u << 1000;
    QTest::newRow("whole powers of short numbers") << Shape{4, 3, true} << 3u << 1000;
    QTest::newRow("whole powers of long numbers") << Shape{20, 3, true} << 4u << 1000;
    QTest::newRow("differences of equal values") << Shape{4, 3, true, true} << 5u << 1000;
    QTest::newRow("typed forms") << Shape{8, 3, true, true, true} << 6u << 1000;
    QTest::newRow("square roots, π and exact angles")
        << Shape{3, 3, true, true, false, false, true} << 11u << 1000;
    QTest::newRow("percentages")
        << Shape{.maxDigits = 4, .depth = 3, .powers = true, .zeros = true, .percentages = true}
        << 12u << 1000;
    QTest::newRow("exponents that are not whole")
        << Shape{.maxDigits = 3, .depth = 3, .powers = true, .rootPowers = true} << 13u << 1000;
    QTest::newRow("e-notation, near the range's ends and beyond")
        << Shape{.maxDigits = 4, .depth = 3, .powers = true, .exponentForm = true, .extremes = true}
        << 14u << 1000;
    QTest::newRow("factorials of expressions")
        << Shape{.maxDigits = 3, .depth = 3, .powers = true, .zeros = true, .factorials = true}
        << 15u << 1000;
    const Shape everyForm = {.maxDigits = 5,
                             .depth = 3,
                             .powers = true,
                             .zeros = true,
                             .typedForms = true,
                             .percentages = true,
                             .rootPowers = true,
                             .exponentForm = true,
                             .factorials = true,
                             .extremes = true};
    QTest::newRow("every form, typed") << everyForm << 16u << 1000;
    QTest::newRow("logarithms")
        << Shape{.maxDigits = 3, .depth = 3, .powers = true, .logarithms = true} << 20u << 1000;
}

// Random expressions against exact rational arithmetic: each must fail where the exact
// arithmetic fails, and otherwise show the exact value's digits at every place count from
// 0 to 9 (within the limits exactvalue.h states).
void TestExactness::agreesWithExactArithmetic()
{
    QFETCH(Shape, shape);
    QFETCH(unsigned, seed);
    QFETCH(int, count);

    Generator generator(shape, seed);
    exact::Tally tally;
    for (int i = 0; i < count; ++i) {
        const NodePtr tree = generator.expression();
        const QString text = generator.write(*tree);
        const exact::Outcome expected = evaluateExactly(*tree);
        const QByteArray mismatch = exact::compare(expected, text, &tally);
        QVERIFY2(mismatch.isEmpty(),
                 "expression " + QByteArray::number(i) + ": " + text.toUtf8() + "\n" + mismatch);
    }
    qInfo("%d expressions: %d place counts compared (%d of them ties), %d failures, %d unsure, "
          "%d place counts skipped",
          tally.expressions, tally.comparisons, tally.ties, tally.failures, tally.unsure,
          tally.skipped);
    // The shape must give something to compare.
    QVERIFY(tally.comparisons >= count);
    QVERIFY(tally.ties > 0);
    if (shape.zeros)
        QVERIFY(tally.failures > 0);
}

void TestExactness::agreesWithDecimalArithmetic_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("count");

    QTest::newRow("functions of short numbers")
        << Shape{3, 3, false, false, false, true} << 7u << 1000;
    QTest::newRow("functions with powers") << Shape{6, 3, true, false, false, true} << 8u << 1000;
    QTest::newRow("functions of equal values")
        << Shape{4, 3, true, true, false, true} << 9u << 1000;
    QTest::newRow("functions, typed forms") << Shape{5, 4, true, true, true, true} << 10u << 500;
    const Shape bare = {.maxDigits = 4,
                        .depth = 3,
                        .powers = true,
                        .functions = true,
                        .exponentForm = true,
                        .bareFunctions = true};
    QTest::newRow("functions without parentheses") << bare << 17u << 500;
    const Shape postfixes = {.maxDigits = 4,
                             .depth = 3,
                             .powers = true,
                             .functions = true,
                             .percentages = true,
                             .rootPowers = true,
                             .factorials = true};
    QTest::newRow("functions with percentages, roots and factorials") << postfixes << 18u << 500;
    const Shape everyForm = {.maxDigits = 5,
                             .depth = 3,
                             .powers = true,
                             .zeros = true,
                             .typedForms = true,
                             .functions = true,
                             .percentages = true,
                             .rootPowers = true,
                             .exponentForm = true,
                             .bareFunctions = true,
                             .factorials = true};
    QTest::newRow("every form with functions, typed") << everyForm << 19u << 300;
    const Shape logarithms = {
        .maxDigits = 4, .depth = 3, .powers = true, .functions = true, .logarithms = true};
    QTest::newRow("logarithms with functions") << logarithms << 21u << 500;
}

// Random expressions with functions against decimal arithmetic of 100 digits: each must fail
// where that fails, and otherwise show its digits at every place count from 0 to 9 (within the
// limits decimalvalue.h states). Where the exact arithmetic is sure of the value (functions at
// their rational values, sin 30, lg 1000, (2+3)!), it is held to that instead, ties included.
void TestExactness::agreesWithDecimalArithmetic()
{
    QFETCH(Shape, shape);
    QFETCH(unsigned, seed);
    QFETCH(int, count);

    Generator generator(shape, seed);
    int compared = 0;
    int failures = 0;
    exact::Tally tally;
    for (int i = 0; i < count; ++i) {
        const NodePtr tree = generator.expression();
        const QString text = generator.write(*tree);
        // The exact value where the exact arithmetic is sure of it, as it holds the evaluator to
        // ties too; otherwise the decimal one.
        const exact::Outcome exactly = evaluateExactly(*tree);
        if (exactly.kind != exact::Kind::unsure) {
            const QByteArray mismatch = exact::compare(exactly, text, &tally);
            QVERIFY2(mismatch.isEmpty(), "expression " + QByteArray::number(i) + ": " +
                                             text.toUtf8() + "\nexactly: " + mismatch);
            continue;
        }
        const decimal::Outcome expected = evaluateDecimally(*tree);
        failures += expected.kind == decimal::Kind::fails;
        const QByteArray mismatch = decimal::compare(expected, text, &compared);
        QVERIFY2(mismatch.isEmpty(),
                 "expression " + QByteArray::number(i) + ": " + text.toUtf8() + "\n" + mismatch);
    }
    qInfo("%d expressions: in decimal, %d place counts compared, %d failures; exactly, %d place "
          "counts compared (%d of them ties), %d failures",
          count, compared, failures, tally.comparisons, tally.ties, tally.failures);
    QVERIFY(compared + tally.comparisons >= count * 3);
}

QTEST_APPLESS_MAIN(TestExactness)
#include "tst_exactness.moc"
