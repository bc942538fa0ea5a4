#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The arithmetic evaluator behind the expression box and the history box: decimal numbers,
// + - * / with the usual precedence, unary signs, parentheses and blanks between tokens.
// Nothing is executed and nothing is kept between calls.
namespace evaluator {

// Nesting deeper than this many parentheses is rejected.
inline constexpr int maxNesting = 1000;

// The value of the expression, or nothing when it cannot be evaluated (a syntax error, empty
// input, any other character, division by zero, a non-finite value, too deep nesting).
std::optional<double> evaluateValue(QStringView expression);

// The result as the shortest text that reads back to the same double; the empty text is the
// one failure signal.
QString evaluate(QStringView expression);

} // namespace evaluator
