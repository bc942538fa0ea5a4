// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "number.h"
#include "program.h"

#include <QtGlobal>

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

namespace evaluator {

// How narrow, as a power of two, a value of magnitude below 2^magnitude must be for its digits:
// its last shown digit, and 64 bits more, so that only a value very near a rounding boundary needs
// a finer run still. A value written with `places` decimal places shows them up to 10^50, and
// numbertext::resultDigits significant digits beyond, as a result written without places does.
long neededWidth(long magnitude, std::optional<int> places);

// A value on the run's stack: whether it and every value it was computed from are exact (and so
// the same at every precision), and the last node of the program that computed it.
struct Entry
{
    Number value;
    bool exactThroughout = false;
    std::uint32_t root = 0;
};

// Runs a program at one precision after another, each operation on the value stack in place.
//
// Each approximation a run computes is kept: an interval that holds its part's true value
// whatever precision it was computed at (a line whose values are all exact keeps nothing, and
// needs no second run). From the second run on, the largest parts that are exact throughout (the
// same at every precision) are kept too. Before each run from the second on, the machine works out
// from the top down how narrow each part must be for its parent: the whole line as narrow as its
// digits need (needWidth), or the operands of a decision the last run could not take as narrow as
// the finer precision makes them. A part already that narrow is used as kept and not computed
// again; so is one whose share of its parent's width is negligible (a small term of a sum, a
// factor of a small product). Only the parts that stand in the way of the result are run again,
// at the finer precision, and each keeps its best approximation for the next run.
class Machine
{
public:
    // `length` is that of the line, in characters.
    Machine(const Program &program, qsizetype length);

    // How a run uses what earlier runs kept: the parts the plan finds narrow enough, or only the
    // exact ones, every approximation computed afresh.
    enum class Reuse
    {
        planned,
        exactOnly,
    };
    // The value at `precision`, or why there is none.
    Refusal run(mpfr_prec_t precision, Number &result, Reuse reuse = Reuse::planned);
    // Whether a run at the same precision that computes every approximation afresh may decide
    // what the last run could not: it stopped at a decision other than the one it was planned
    // for, and used approximations kept from earlier runs, which the plan did not narrow for it.
    bool afreshMayDecide() const { return m_reusedApproximations && m_unplannedDecision; }
    // The last run's value left a digit open, and its digits need it no wider than 2^width: the
    // next run narrows it that far, or, where it is that narrow already, as far as the finer
    // precision makes it.
    void needWidth(long width) { m_need = width; }
    // Whether the last run's value and every value it was computed from are exact: the value is
    // then the same at every precision and needs no run again.
    bool exactThroughout() const { return m_stack[0].exactThroughout; }
    // The places the line's last step rounded its value to, where that step is round(x, n) and
    // a run has taken it: n, a whole number.
    std::optional<long> roundedTo() const { return m_roundedTo; }

private:
    struct Kept
    {
        Kept(const Number &value, bool exactThroughout)
            : value(value), exactThroughout(exactThroughout)
        {}
        Number value;
        bool exactThroughout;
    };

    void beginRun(mpfr_prec_t precision, Reuse reuse);
    bool pushKept(std::uint32_t root, std::size_t &size, double bits);
    double workBefore(const Node &node, const Entry *operands, int count, double bits) const;
    Refusal runNode(std::uint32_t node, std::size_t &size, mpfr_prec_t precision);
    void noteRefusal(Refusal refusal, std::uint32_t node, const Entry *operands);
    Refusal step(const Node &node, mpfr_prec_t precision, const Entry *operands, Number &value);
    void prepareKeeping();
    void plan(mpfr_prec_t precision, Reuse reuse);
    void targetOperands(std::uint32_t node, long width, long target);
    std::uint32_t firstOperand(std::uint32_t node) const { return m_first[node - 1] - 1; }
    bool isKept(std::uint32_t node) const { return m_keptAt[node] != 0; }
    Kept &kept(std::uint32_t node) { return m_kept[m_keptAt[node] - 1]; }
    void keep(std::uint32_t node, const Number &value, bool exactThroughout);
    bool overBudget(double work);

    const Program &m_program;
    int m_runs = 0;
    bool m_keeping = false;                    // this run keeps exact parts: from the second run on
    std::optional<std::uint32_t> m_plannedFor; // the decision this run was planned for
    std::vector<std::uint32_t> m_first;        // the first node of each node's part of the program
    std::vector<std::uint32_t> m_keptAt; // each node's value in m_kept, plus one; 0: none kept
    std::deque<Kept> m_kept;             // never moved: a value is copied once, when it is kept
    double m_keptBytes = 0;
    // For the first node of a part that the run uses as kept: that part's last node, plus one.
    std::vector<std::uint32_t> m_usedAt;
    std::vector<long> m_target; // how narrow each part must be, as a power of two, or anyWidth
    std::vector<Entry> m_stack;
    Number m_firstOperand;     // a copy, while an operation replaces it, where it is to be kept
    std::size_t m_deepest = 0; // the most values on the stack at once
    mpfr_prec_t m_lastPrecision = 0;
    std::optional<std::uint32_t> m_undecided; // the node whose decision the last run could not take
    std::optional<long> m_need;               // how narrow the last run's value must become
    std::optional<long> m_roundedTo;          // roundedTo()
    bool m_reusedApproximations = false;
    bool m_unplannedDecision = false;
    double m_work = 0;
    double m_budget;
};

} // namespace evaluator
