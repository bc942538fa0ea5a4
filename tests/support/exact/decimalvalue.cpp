// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decimalvalue.h"

#include "evaluator.h"
#include "exactvalue.h"

#include <boost/math/constants/constants.hpp>

#include <algorithm>
#include <string>

namespace decimal {

namespace {

using boost::multiprecision::abs;
using boost::multiprecision::floor;

// Closer than this to a decision point, 100 digits cannot tell what the exact value decides.
const Real &undecidable()
{
    // Built from text because 1e-50 as a double literal would bring its binary rounding error
    // along. The static is made once, at the first call.
    static const Real value("1e-50");
    return value;
}

// Values this large are not compared: the evaluator's range and tie rules are not modelled.
const Real &largest()
{
    static const Real value("1e40");
    return value;
}

// Numbers below this are not carried.
const Real &smallest()
{
    static const Real value("1e-40");
    return value;
}

// An outcome that claims nothing: compare() accepts whatever the evaluator does for it. Returning
// it too often weakens the tests but never makes a right result fail.
Outcome unsure()
{
    return {};
}

// The 0 is a filler, as compare() does not read the value of a failure.
Outcome failure()
{
    return {{Kind::fails, 0}};
}

// Wraps a computed value and gives up on magnitudes from 1e40 upwards. approximate says that the
// value may differ from the exact one in its last digits, which matters wherever equality with a
// limit decides.
Outcome valueOf(const Real &v, bool approximate = false)
{
    if (abs(v) >= largest())
        return unsure();
    return {{Kind::value, v}, approximate};
}

// The tolerance grows with the point: 1e-50 around 0, but 1e-48 around 99. A value equal to the
// point is near as well, so callers that can decide the exact case must test for it themselves.
bool near(const Real &v, const Real &point)
{
    return abs(v - point) < undecidable() * (1 + abs(point));
}

Real degreesToRadians(const Real &degrees)
{
    return degrees * boost::math::constants::pi<Real>() / 180;
}

Real radiansToDegrees(const Real &radians)
{
    return radians * 180 / boost::math::constants::pi<Real>();
}

// The angle reduced into [0, 360), so that a pole is found however many turns it lies away.
Real reduced(const Real &degrees)
{
    // floor rounds down, not towards zero, so negative angles come out right too: -30 gives -30 +
    // 360 = 330.
    return degrees - 360 * floor(degrees / 360);
}

} // namespace

// Joins the parts into one decimal text and parses that, so no double comes in between. Empty
// integer digits become 0: no integer digits, "5" and exponent 2 give "0.5e2", which is 50.
Outcome number(std::string_view integerDigits, std::string_view fractionDigits, long long exponent)
{
    std::string text(integerDigits.empty() ? "0" : integerDigits);
    if (!fractionDigits.empty())
        text.append(".").append(fractionDigits);
    text += "e" + std::to_string(exponent);
    const Real v(text);
    // A sum with a value this small loses it in 100 digits, and a difference that leaves it
    // could not be told from zero: such numbers are left to the exact arithmetic.
    if (v != 0 && v < smallest())
        return unsure();
    return valueOf(v);
}

// Marked approximate because the constant is cut off at the precision of Real.
Outcome pi()
{
    return {{Kind::value, boost::math::constants::pi<Real>()}, true};
}

// The kind and the approximate mark carry over. No new range check is needed, since the limit
// applies to the absolute value.
Outcome negate(const Outcome &x)
{
    Outcome result = x;
    result.value = -x.value;
    return result;
}

// Where decidedByOperands already settles the outcome, the values are not used. Otherwise one
// approximate operand makes the sum approximate.
Outcome add(const Outcome &x, const Outcome &y)
{
    if (const auto decided = oracle::decidedByOperands(x, y))
        return *decided;
    return valueOf(x.value + y.value, x.approximate || y.approximate);
}

Outcome subtract(const Outcome &x, const Outcome &y)
{
    return add(x, negate(y));
}

Outcome multiply(const Outcome &x, const Outcome &y)
{
    if (const auto decided = oracle::decidedByOperands(x, y))
        return *decided;
    return valueOf(x.value * y.value, x.approximate || y.approximate);
}

Outcome divide(const Outcome &x, const Outcome &y)
{
    if (const auto decided = oracle::decidedByOperands(x, y))
        return *decided;
    // An exact 0 passes this test and fails below. A tiny divisor, or a 0 that is merely
    // approximate, might or might not be zero in truth, so nothing is claimed.
    if (near(y.value, 0) && (y.value != 0 || y.approximate))
        return unsure();
    if (y.value == 0)
        return failure();
    return valueOf(x.value / y.value, x.approximate || y.approximate);
}

Outcome percent(const Outcome &x)
{
    return x.kind == Kind::value ? valueOf(x.value / 100, x.approximate) : x;
}

// The order of the checks matters: doubtful exponents are sorted out first, then a zero base, then
// whole exponents, and a negative base is refused only after those.
Outcome raise(const Outcome &base, const Outcome &exponent)
{
    if (const auto decided = oracle::decidedByOperands(base, exponent))
        return *decided;
    const Real &e = exponent.value;
    // The nearest whole number, compared with e to see whether the exponent is whole.
    const Real rounded = floor(e + Real("0.5"));
    const bool whole = e == rounded && !exponent.approximate;
    // An exponent almost whole, or whole but approximate, leaves open whether a negative base is
    // allowed.
    if (!whole && near(e, rounded))
        return unsure();
    if (abs(e) > 64)
        return unsure();
    const bool approximate = base.approximate || exponent.approximate;
    // An exact zero base gives 0 for a positive exponent, 1 for exponent 0, and fails for a
    // negative one.
    if (base.value == 0 && !base.approximate)
        return e > 0 ? valueOf(0) : e == 0 ? valueOf(1) : failure();
    if (near(base.value, 0))
        return unsure();
    // The integer power accepts a negative base, so -2 to the power 3 gives -8. With exponent 0.5
    // the same base goes on to the failure below.
    if (whole)
        return valueOf(pow(base.value, rounded.convert_to<int>()), approximate);
    if (base.value < 0)
        return failure();
    return valueOf(pow(base.value, e), approximate);
}

Outcome factorial(const Outcome &x)
{
    if (x.kind != Kind::value)
        return x;
    const Real rounded = floor(x.value + Real("0.5"));
    // 2.5 fails, but an approximate 3 is undecided, since its exact value may or may not be whole.
    if (x.value != rounded || x.approximate)
        return near(x.value, rounded) ? unsure() : failure();
    if (rounded < 0 || rounded > 30)
        return rounded < 0 ? failure() : unsure();
    // For 0 and 1 the loop does not run and the product stays 1. At the upper limit, 30! is about
    // 2.65e32 and so still below largest().
    Real product = 1;
    for (int i = 2; i <= rounded.convert_to<int>(); ++i)
        product *= i;
    return valueOf(product);
}

Outcome apply(Function function, const Outcome &x)
{
    if (x.kind != Kind::value)
        return x;
    const Real &v = x.value;
    // A function's value is approximate, and its absolute value as exact as its operand.
    const auto computed = [](const Real &result, bool approximate = true) {
        return valueOf(result, approximate);
    };
    switch (function) {
    case Function::squareRoot:
        // An exact zero is let through and gives 0; otherwise the sign of a value this close to
        // zero cannot be relied on.
        if ((v != 0 || x.approximate) && near(v, 0))
            return unsure();
        return v < 0 ? failure() : computed(sqrt(v));
    case Function::cubeRoot:
        // Takes the root of the magnitude and puts the sign back, so negative operands have a real
        // root.
        return computed(v < 0 ? -cbrt(-v) : cbrt(v));
    case Function::absolute:
        return computed(abs(v), x.approximate);
    case Function::commonLog:
    case Function::naturalLog:
        if (near(v, 0))
            return unsure();
        if (v < 0)
            return failure();
        return computed(function == Function::commonLog ? Real(log10(v)) : Real(log(v)));
    case Function::sin:
        return computed(sin(degreesToRadians(reduced(v))));
    case Function::cos:
        return computed(cos(degreesToRadians(reduced(v))));
    case Function::tan:
    case Function::cot: {
        const Real angle = reduced(v);
        const Real pole = function == Function::tan ? Real(90) : Real(0);
        // The signed distance to the nearest pole, poles lying 180 degrees apart. For tan at 270:
        // 270 - 90 = 180, the floor gives 1, and 180 - 180 = 0, a pole. At 100 the distance is 10.
        const Real fromPole = angle - pole - 180 * floor((angle - pole) / 180 + Real("0.5"));
        if (near(fromPole, 0) && (fromPole != 0 || x.approximate))
            return unsure();
        if (fromPole == 0)
            return failure();
        const Real t = tan(degreesToRadians(angle));
        return computed(function == Function::tan ? t : 1 / t);
    }
    case Function::arcsin:
    case Function::arccos:
        // Exactly 1 or -1 is still inside the domain and gets computed. A value just beside the
        // limit, or an approximate 1, could lie on either side.
        if (near(abs(v), 1) && (abs(v) != 1 || x.approximate))
            return unsure();
        if (abs(v) > 1)
            return failure();
        return computed(
            radiansToDegrees(function == Function::arcsin ? Real(asin(v)) : Real(acos(v))));
    case Function::arctan:
        return computed(radiansToDegrees(atan(v)));
    }
    return unsure();
}

// Returns an empty text on agreement and a message on the first difference. It checks whether the
// evaluator fails or succeeds, then the rounded display at 0 to 9 places.
QByteArray compare(const Outcome &expected, QStringView expression, int *compared)
{
    if (expected.kind == Kind::unsure)
        return {};
    const QString result = evaluator::evaluate(expression);
    if (expected.kind == Kind::fails)
        return result.isEmpty() ? QByteArray() : "gives " + result.toUtf8() + " where it must fail";
    if (result.isEmpty())
        return "fails where the value is " + QByteArray::fromStdString(expected.value.str(60));
    const Real magnitude = abs(expected.value);
    // Works on the magnitude and adds the sign last. For 3.337 at 2 places, scaled is 333.7, whole
    // 333 and the fraction 0.7, so the expected text is made from 334 hundredths.
    for (int places = 0; places <= 9; ++places) {
        const Real scaled = magnitude * pow(Real(10), places);
        const Real whole = floor(scaled);
        const Real fraction = scaled - whole;
        if (abs(fraction - Real("0.5")) < Real("1e-40") * (1 + scaled))
            continue; // near a tie
        const Real rounded = fraction > Real("0.5") ? whole + 1 : whole;
        std::string digits = rounded.str(0, std::ios_base::fixed);
        // Without a point find() returns npos, and min() then keeps the full length.
        digits.resize(std::min(digits.size(), digits.find('.'))); // a whole number
        const std::string text = exact::unitsText(digits, places, expected.value < 0);
        const QString shown = evaluator::evaluateRounded(expression, places);
        if (shown != QString::fromStdString(text))
            return "shows " + (shown.isEmpty() ? QByteArray("nothing") : shown.toUtf8()) + " at " +
                   QByteArray::number(places) + " places, the value rounds to " +
                   QByteArray::fromStdString(text) + "\nresult: " + result.toUtf8() +
                   "\nvalue: " + QByteArray::fromStdString(expected.value.str(60));
        // Counts the places really compared, leaving out skipped ties. The pointer may be null.
        if (compared)
            ++*compared;
    }
    return {};
}

// The result counts as approximate if either operand is, because the comparison itself depended on
// both.
Outcome minimum(const Outcome &x, const Outcome &y)
{
    if (const auto decided = oracle::decidedByOperands(x, y))
        return *decided;
    return valueOf(x.value <= y.value ? x.value : y.value, x.approximate || y.approximate);
}

Outcome maximum(const Outcome &x, const Outcome &y)
{
    if (const auto decided = oracle::decidedByOperands(x, y))
        return *decided;
    return valueOf(x.value >= y.value ? x.value : y.value, x.approximate || y.approximate);
}

Outcome round(const Outcome &x, const Outcome &places)
{
    if (const auto decided = oracle::decidedByOperands(x, places))
        return *decided;
    const Real &n = places.value;
    if (places.approximate)
        return unsure();
    // A count of places that is not whole or exceeds 1000 in size fails. From above 40 up to 1000
    // it is allowed, but nothing is claimed.
    if (n != floor(n) || abs(n) > 1000)
        return failure();
    if (abs(n) > 40)
        return unsure();
    const Real scale = pow(Real(10), n.convert_to<int>());
    // Rounds the magnitude and restores the sign at the end. For -2.36 at 1 place: 23.6 + 0.5 =
    // 24.1, floor 24, divided by 10 is 2.4, returned as -2.4.
    const Real shifted = abs(x.value) * scale + Real("0.5");
    const Real whole = floor(shifted);
    // At a tie only an exact value is sure to round away from zero.
    if ((shifted != whole && near(shifted, whole)) || near(shifted, whole + 1) ||
        (shifted == whole && x.approximate))
        return unsure();
    const Real rounded = whole / scale;
    return valueOf(x.value < 0 ? Real(-rounded) : rounded, x.approximate);
}

} // namespace decimal
