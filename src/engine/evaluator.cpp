// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "evaluator.h"

#include "context.h"
#include "evaluatornumber.h"
#include "machine.h"
#include "number.h"
#include "parser.h"
#include "tokens.h"

#include <optional>

namespace evaluator {

namespace {

// Runs the line at each precision in turn until settle(value, exact) takes the value
// (Refusal::none), refuses it, or leaves it open (Refusal::undecided): an undecided step, or a
// value left open, is tried again finer, each part only as far as the result needs. The run at
// the finest precision may meet a decision that no run was planned for, with a kept
// approximation too wide for it: one more run there computes every approximation afresh, as
// narrow as that precision makes it, before the line is refused as undecided.
template <typename Settle> Refusal runLevels(Machine &machine, Number &value, Settle settle)
{
    bool exact = false;
    for (int level = 0; level < precisionLevels; ++level) {
        // An exact value whose digits its interval left open is only approximated finer: (2-√3)^n
        // is a difference of two numbers near (2+√3)^n.
        if (exact) {
            value.setPrecision(precisionBits(level));
        } else {
            const Refusal refusal = machine.run(precisionBits(level), value);
            if (refusal == Refusal::undecided)
                continue;
            if (refusal != Refusal::none)
                return refusal;
            exact = machine.exactThroughout();
        }
        if (const Refusal refusal = settle(value, exact); refusal != Refusal::undecided)
            return refusal;
    }
    if (exact || !machine.afreshMayDecide())
        return Refusal::undecided;
    const Refusal refusal =
        machine.run(precisionBits(precisionLevels - 1), value, Machine::Reuse::exactOnly);
    if (refusal != Refusal::none)
        return refusal;
    return settle(value, machine.exactThroughout());
}

// The places a result is shown with. A line whose last step is round(x, n) asked for n places:
// its result keeps them where fewer are chosen (round(2.675, 2) is 2.68 at 1 place), and where
// more are it is shown as it is, since it has no digits beyond them. Every other line is shown
// with the places chosen.
int shownPlaces(int chosen, std::optional<long> roundedTo)
{
    return roundedTo && *roundedTo > chosen ? int(*roundedTo) : chosen;
}

// Reads the line, then runs it until write(value, places) gives its text, with the places it is
// shown with (shownPlaces) or none for a result written with significant digits.
template <typename Write>
Outcome calculated(QStringView expression, const NameLookup &names, std::optional<int> chosen,
                   Write write)
{
    enterContext();
    Outcome outcome;
    const std::optional<Program> program = programOf(expression, names, outcome);
    if (!program)
        return outcome;
    Machine machine(*program, expression.size());
    Number value;
    outcome.refusal = runLevels(machine, value, [&](const Number &v, bool exact) {
        if (shownBeyondRange(v))
            return Refusal::tooLarge;
        const std::optional<int> places =
            chosen ? std::optional<int>(shownPlaces(*chosen, machine.roundedTo())) : std::nullopt;
        if (std::optional<QString> text = write(v, places)) {
            outcome.text = std::move(*text);
            return Refusal::none;
        }
        if (!exact)
            machine.needWidth(neededWidth(extentOf(v).magnitude, places));
        return Refusal::undecided;
    });
    return outcome;
}

} // namespace

Outcome calculate(QStringView expression, int places, const NameLookup &names)
{
    return calculated(expression, names, places, [](const Number &value, std::optional<int> shown) {
        return toRoundedText(value, *shown);
    });
}

Outcome calculateSignificant(QStringView expression, const NameLookup &names)
{
    return calculated(expression, names, std::nullopt,
                      [](const Number &value, std::optional<int>) { return toText(value); });
}

std::optional<Number> evaluateNumber(QStringView expression)
{
    enterContext();
    Outcome outcome;
    const std::optional<Program> program = programOf(expression, {}, outcome);
    if (!program)
        return std::nullopt;
    Machine machine(*program, expression.size());
    Number value;
    if (runLevels(machine, value, [](const Number &, bool) { return Refusal::none; }) !=
        Refusal::none)
        return std::nullopt;
    return value;
}

QString evaluateRounded(QStringView expression, int places)
{
    return calculate(expression, places).text;
}

QString evaluate(QStringView expression)
{
    return calculateSignificant(expression).text;
}

bool isReservedName(QStringView name)
{
    return isFunctionOrConstantName(name);
}

} // namespace evaluator
