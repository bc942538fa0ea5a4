// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "machine.h"

#include "cost.h"
#include "logarithm.h"

#include <algorithm>
#include <cmath>

namespace evaluator {

namespace {

// A width no part is asked for: the part is run again at the run's precision, whatever its width.
constexpr long anyWidth = std::numeric_limits<long>::min();

// The most memory the approximations kept take, 64 MiB: a line of megabytes that needs a finer
// precision keeps what fits and computes the rest again.
constexpr double mostKeptBytes = 64.0 * 1024 * 1024;

Refusal apply(Function function, Number &x)
{
    switch (function) {
    case Function::none:
        return Refusal::none;
    case Function::squareRoot:
        return squareRoot(x);
    case Function::cubeRoot:
        return cubeRoot(x);
    case Function::sin:
        return sinDegrees(x);
    case Function::cos:
        return cosDegrees(x);
    case Function::tan:
        return tanDegrees(x);
    case Function::cot:
        return cotDegrees(x);
    case Function::arcsin:
        return arcsinDegrees(x);
    case Function::arccos:
        return arccosDegrees(x);
    case Function::arctan:
        return arctanDegrees(x);
    case Function::commonLog:
        return commonLog(x);
    case Function::naturalLog:
        return naturalLog(x);
    case Function::absolute:
        return absolute(x);
    case Function::binaryLog: // the parser writes these as operations of their own
    case Function::minimum:
    case Function::maximum:
    case Function::round:
        break;
    }
    return Refusal::syntax;
}

} // namespace

// How narrow, as a power of two, a value of magnitude below 2^magnitude must be for its digits:
// its last shown digit, and 64 bits more, so that only a value very near a rounding boundary needs
// a finer run still. A value written with `places` decimal places shows them up to 10^50, and
// numbertext::resultDigits significant digits beyond, as a result written without places does.
long neededWidth(long magnitude, std::optional<int> places)
{
    constexpr long guardBits = 64;
    // ceil(log2(10) * digits), for the digits a value shows
    const auto bitsOf = [](int digits) { return long(std::ceil(3.3219280948873623 * digits)); };
    const long significant = magnitude - bitsOf(numbertext::resultDigits);
    return (places ? std::max(-bitsOf(*places), significant) : significant) - guardBits;
}

Machine::Machine(const Program &program, qsizetype length)
    : m_program(program), m_budget(workForAnyLine + workPerCharacter * double(length))
{
    std::size_t depth = 0;
    for (const Node &node : program.nodes) {
        depth = depth + 1 - std::size_t(operandCount(node.op));
        m_deepest = std::max(m_deepest, depth);
    }
}

// Where each part of the program starts: made when the first value is kept.
void Machine::prepareKeeping()
{
    if (!m_first.empty())
        return;
    const std::vector<Node> &nodes = m_program.nodes;
    m_first.resize(nodes.size());
    m_keptAt.assign(nodes.size(), 0);
    m_usedAt.assign(nodes.size(), 0);
    m_target.assign(nodes.size(), anyWidth);
    // Each node's part starts where the part of its first operand starts.
    std::vector<std::uint32_t> starts;
    starts.reserve(m_deepest);
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        std::uint32_t first = i;
        for (int k = operandCount(nodes[i].op); k > 0; --k) {
            first = starts.back();
            starts.pop_back();
        }
        m_first[i] = first;
        starts.push_back(first);
    }
}

void Machine::keep(std::uint32_t node, const Number &value, bool exactThroughout)
{
    prepareKeeping();
    // An interval's two ends, and the value's own size.
    const auto bytes = [](const Number &x) { return double(x.precision()) / 4 + sizeof(Kept); };
    if (isKept(node)) {
        Kept &part = kept(node);
        if (!part.exactThroughout)
            m_keptBytes += bytes(value) - bytes(part.value);
        part.value = value;
        part.exactThroughout = exactThroughout;
        return;
    }
    if (!exactThroughout) {
        if (m_keptBytes + bytes(value) > mostKeptBytes)
            return;
        m_keptBytes += bytes(value);
    }
    m_kept.emplace_back(value, exactThroughout);
    m_keptAt[node] = static_cast<std::uint32_t>(m_kept.size());
}

// The operands of `node`, whose kept value is 2^width wide and must become 2^target wide: an
// operand whose share of the width is negligible is used as kept, each other must narrow as much.
void Machine::targetOperands(std::uint32_t node, long width, long target)
{
    const Op op = m_program.nodes[node].op;
    const int count = operandCount(op);
    const std::uint32_t operands[2] = {count == 2 ? firstOperand(node) : node - 1, node - 1};
    Extent extents[2];
    for (int k = 0; k < count; ++k) {
        if (!isKept(operands[k]))
            return; // not kept: the operands are computed again, whatever their width
        extents[k] = extentOf(kept(operands[k]).value);
        m_work += planningWork;
    }
    // The power of two by which an operand's width is multiplied in the node's: known for sums,
    // products and quotients; for the functions, powers and the percentage rule, every operand
    // is taken to matter.
    const auto factor = [&](int k) -> std::optional<long> {
        switch (op) {
        case Op::add:
        case Op::subtract:
        case Op::negate:
        case Op::percent:
            return 0;
        case Op::multiply:
            return extents[1 - k].magnitude;
        case Op::divide:
            if (extents[1].least == Extent::none)
                return std::nullopt;
            return k == 0 ? -extents[1].least : extents[0].magnitude - 2 * extents[1].least;
        default:
            return std::nullopt;
        }
    };
    for (int k = 0; k < count; ++k) {
        const long own = extents[k].width;
        if (own == Extent::none)
            continue; // exact
        // A share of under an eighth of the width asked for is negligible.
        const std::optional<long> f = factor(k);
        m_target[operands[k]] = f && *f + own <= target - 3 ? own : own + (target - width) - 1;
    }
}

// Works out which parts the next run uses as kept.
void Machine::plan(mpfr_prec_t precision, Reuse reuse)
{
    const auto count = static_cast<std::uint32_t>(m_program.nodes.size());
    std::fill(m_target.begin(), m_target.end(), anyWidth);
    std::fill(m_usedAt.begin(), m_usedAt.end(), 0);
    if (reuse == Reuse::exactOnly) {
        for (std::uint32_t i = count; i-- > 0;) {
            if (isKept(i) && kept(i).exactThroughout && m_usedAt[m_first[i]] <= i)
                m_usedAt[m_first[i]] = i + 1;
        }
        return;
    }
    // As narrow as a run at the finer precision makes a value.
    const long finer = long(precision) - long(m_lastPrecision);
    if (m_undecided) {
        // The operands of the decision as narrow as the finer precision makes them; the parts
        // computed before it as narrow as a result's digits need of a value their size (should
        // the whole need more, the run after this one narrows them further).
        const std::uint32_t node = *m_undecided;
        const int operands = operandCount(m_program.nodes[node].op);
        for (int k = 0; k < operands; ++k) {
            const std::uint32_t operand = k == 0 && operands == 2 ? firstOperand(node) : node - 1;
            if (isKept(operand))
                m_target[operand] = extentOf(kept(operand).value).width - finer;
        }
        for (std::uint32_t part = m_first[node]; part-- > 0; part = m_first[part]) {
            if (isKept(part)) {
                m_target[part] = neededWidth(extentOf(kept(part).value).magnitude, std::nullopt);
                m_work += planningWork;
            }
        }
    } else if (m_need && isKept(count - 1)) {
        const long width = extentOf(kept(count - 1).value).width;
        m_target[count - 1] = width > *m_need ? *m_need : width - finer;
    }
    for (std::uint32_t i = count; i-- > 0;) {
        if (!isKept(i))
            continue;
        const Kept &part = kept(i);
        bool used = part.exactThroughout;
        if (!used && m_target[i] != anyWidth) {
            const long width = extentOf(part.value).width;
            m_work += planningWork;
            used = width == Extent::none || width <= m_target[i];
            if (!used)
                targetOperands(i, width, m_target[i]);
        }
        // The outermost part used as kept that starts at a node is the one the run meets first.
        if (used && m_usedAt[m_first[i]] <= i)
            m_usedAt[m_first[i]] = i + 1;
    }
}

bool Machine::overBudget(double work)
{
    m_work += work;
    return m_work > m_budget;
}

Refusal Machine::step(const Node &node, mpfr_prec_t precision, const Entry *operands, Number &value)
{
    const Number *y = operandCount(node.op) == 2 ? &operands[1].value : nullptr;
    switch (node.op) {
    case Op::number: {
        Tokens tokens(m_program.text.sliced(node.offset));
        return fromDecimal(value, tokens.next().number, precision);
    }
    case Op::small: {
        static constexpr std::uint32_t powers[] = {
            1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
        mpq_set_ui(value.writableRational(), node.offset, powers[node.scale]);
        mpq_canonicalize(value.writableRational());
        value.setExact();
        value.setPrecision(precision);
        return Refusal::none;
    }
    case Op::name:
        return fromDecimal(value, numbertext::scanLeadingNumber(m_program.names[node.offset]),
                           precision);
    case Op::pi:
        setPi(value, precision);
        return Refusal::none;
    case Op::negate:
        negate(value);
        return Refusal::none;
    case Op::function:
        return apply(node.function, value);
    case Op::square:
        return raise(value, 2);
    case Op::cube:
        return raise(value, 3);
    case Op::percent:
        return percent(value);
    case Op::factorial:
        return factorial(value);
    case Op::add:
        return add(value, *y);
    case Op::subtract:
        return subtract(value, *y);
    case Op::addShare:
    case Op::subtractShare: {
        if (value.isExact() && y->isExact()) {
            // a ± a·b as a·(1 ± b), the same exact value: one product with a small factor
            // instead of a sum of two fractions as large as a (100+5%+5%+... would otherwise
            // add fractions of thousands of bits at each step).
            Number factor = *y;
            if (node.op == Op::subtractShare)
                negate(factor);
            Number one(precision);
            mpq_set_ui(one.writableRational(), 1, 1);
            one.setExact();
            if (const Refusal refusal = add(factor, one); refusal != Refusal::none)
                return refusal;
            return multiply(value, factor);
        }
        Number share = *y;
        if (const Refusal refusal = multiply(share, value); refusal != Refusal::none)
            return refusal;
        return node.op == Op::addShare ? add(value, share) : subtract(value, share);
    }
    case Op::multiply:
        return multiply(value, *y);
    case Op::divide:
        return divide(value, *y);
    case Op::power:
        return raise(value, *y);
    case Op::minimum:
        return minimum(value, *y);
    case Op::maximum:
        return maximum(value, *y);
    case Op::round:
        return roundToPlaces(value, *y);
    }
    return Refusal::syntax;
}

// Readies the stack and, from the second run on, the plan of what the run uses as kept.
void Machine::beginRun(mpfr_prec_t precision, Reuse reuse)
{
    takeLogarithmWork(); // work done before the run is no part of it
    // The values stay from run to run, and from one operation to the next: writing a new value
    // into one reuses its storage.
    if (m_stack.size() < m_deepest)
        m_stack.resize(m_deepest);
    // Exact parts are kept from the second run on: most lines need no second, and keeping them
    // costs a copy.
    m_keeping = ++m_runs > 1;
    if (m_keeping) {
        prepareKeeping();
        plan(precision, reuse);
    }
    m_plannedFor = m_undecided;
    m_reusedApproximations = false;
    m_unplannedDecision = false;
    m_undecided.reset();
    m_need.reset();
    m_lastPrecision = precision;
}

// The part that ends at `root`, as kept, pushed in place of computing it again.
bool Machine::pushKept(std::uint32_t root, std::size_t &size, double bits)
{
    const Kept &part = kept(root);
    Entry &entry = m_stack[size++];
    entry.value = part.value;
    entry.exactThroughout = part.exactThroughout;
    entry.root = root;
    m_reusedApproximations = m_reusedApproximations || !part.exactThroughout;
    // A copy: as long as a number read.
    return !overBudget(part.exactThroughout ? exactLimbs(part.value) : bits / 64);
}

// The work a step takes by the sizes of its operands, known before it runs.
double Machine::workBefore(const Node &node, const Entry *operands, int count, double bits) const
{
    double work = 0;
    for (int k = 0; k < count; ++k)
        work += exactWork(node, operands[k].value, count == 2 ? &operands[1 - k].value : nullptr);
    if (count > 0)
        work +=
            operandWork(node, &operands[0].value, count == 2 ? &operands[1].value : nullptr, bits);
    return work;
}

// After a step that failed: an undecided one is noted for the plan of the next run, with what is
// exact below it kept (the values below the failed operation are whole).
void Machine::noteRefusal(Refusal refusal, std::uint32_t node, const Entry *operands)
{
    if (refusal != Refusal::undecided)
        return;
    if (m_keeping) {
        for (Entry *entry = m_stack.data(); entry != operands; ++entry) {
            if (entry->exactThroughout && !isKept(entry->root))
                keep(entry->root, entry->value, true);
        }
    }
    m_undecided = node;
    m_unplannedDecision = m_plannedFor != node;
}

// Runs the node on the stack: counts its work, applies it in place of its first operand, keeps
// what the next run may use, and pops its other operands.
Refusal Machine::runNode(std::uint32_t i, std::size_t &size, mpfr_prec_t precision)
{
    const Node &node = m_program.nodes[i];
    const auto bits = double(precision);
    const int count = operandCount(node.op);
    if (count == 0)
        ++size;
    Entry *operands = &m_stack[size - std::size_t(std::max(count, 1))];
    if (overBudget(workBefore(node, operands, count, bits)))
        return Refusal::tooCostly;
    bool exactOperands = true;
    for (int k = 0; k < count; ++k)
        exactOperands = exactOperands && operands[k].exactThroughout;
    if (count > 0) {
        // An operand used as kept may carry a coarser precision: the operation computes at
        // this run's.
        operands[0].value.raisePrecision(precision);
    }
    // The first operand becomes the result: copied first where it is to be kept.
    const bool keepFirst =
        m_keeping && count > 0 && operands[0].exactThroughout && !isKept(operands[0].root);
    if (keepFirst)
        m_firstOperand = operands[0].value;
    const std::uint32_t firstRoot = operands[0].root;
    const Refusal refusal = step(node, precision, operands, operands[0].value);
    // Of exact logarithms, which their size does not show.
    double work = takeLogarithmWork();
    const bool exactThroughout =
        refusal == Refusal::none && exactOperands && operands[0].value.isExact();
    if (m_keeping && !exactThroughout) {
        // The largest parts exact throughout are kept where they meet one that is not.
        if (keepFirst)
            keep(firstRoot, m_firstOperand, true);
        if (count == 2 && operands[1].exactThroughout && !isKept(operands[1].root))
            keep(operands[1].root, operands[1].value, true);
    }
    if (refusal != Refusal::none) {
        noteRefusal(refusal, i, operands);
        return refusal;
    }
    if (node.op == Op::round && i + 1 == m_program.nodes.size()) {
        // A rounding that succeeded had whole places, as an exact rational.
        m_roundedTo = mpz_get_si(mpq_numref(operands[1].value.rational()));
    }
    operands[0].exactThroughout = exactThroughout;
    operands[0].root = i;
    if (!exactThroughout) {
        work += approximateWeight(node, bits) * bits;
        keep(i, operands[0].value, false);
    } else if (count == 0) {
        work += exactLimbs(operands[0].value); // a number read: linear in its size
    }
    if (count > 1)
        size -= std::size_t(count - 1);
    return overBudget(work) ? Refusal::tooCostly : Refusal::none;
}

Refusal Machine::run(mpfr_prec_t precision, Number &result, Reuse reuse)
{
    beginRun(precision, reuse);
    std::size_t size = 0;
    for (std::uint32_t i = 0; i < m_program.nodes.size(); ++i) {
        if (const std::uint32_t used = m_keeping ? m_usedAt[i] : 0) {
            i = used - 1; // the part's last node
            if (!pushKept(i, size, double(precision)))
                return Refusal::tooCostly;
            continue;
        }
        if (const Refusal refusal = runNode(i, size, precision); refusal != Refusal::none)
            return refusal;
    }
    result = m_stack[0].value;
    return Refusal::none;
}

} // namespace evaluator
