/*
 * Judges whether one matrix can follow another in a row reduction and, if so, which single row
 * operation did it. RefCheckStep drives the rest: it compares row spaces through RefRank, tests
 * each changed row with RefIsCombination, and replays candidate operations with RefApply to see
 * whether they reproduce the new matrix. When the step is wrong, it guesses the intended operation
 * from the commonest factor and lists the entries that miss. RowsOf and RationalOf convert between
 * the library's flat matrices and the rows of rationals used here.
 */
#pragma once

// A slow reference for exact/check.h over Boost's rationals, sharing nothing
// with FLINT: ranks by Gauss elimination, "a row is a·u + b·v with a != 0"
// decided from ranks alone, and the most likely meaning of a wrong step found
// by counting the candidate factors in a map.

#include "exact/check.h"
#include "support/exactref.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

using RatRows = std::vector<std::vector<Rational>>;

inline Rational RatOf(const kv::Fraction& f) {
    return Rational(Big(f.num), Big(f.den));
}

// Boost keeps a rational in lowest terms, so zero always has the numerator "0", which the factor
// test in RefCheckStep relies on.
inline kv::Fraction FractionOf(const Rational& q) {
    return {numerator(q).str(), denominator(q).str()};
}

// The cells are stored row by row, so entry (r, c) is at r * cols + c.
inline RatRows RowsOf(const kv::RationalMatrix& m) {
    RatRows out(static_cast<std::size_t>(m.rows));
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            out[static_cast<std::size_t>(r)].push_back(
                RatOf(m.cells[static_cast<std::size_t>(r * m.cols + c)]));
        }
    }
    return out;
}

// The width comes from the first row, so all rows must be equally long or the flat cells no longer
// match rows and cols. No rows give a 0 x 0 matrix.
inline kv::RationalMatrix RationalOf(const RatRows& rows) {
    kv::RationalMatrix m;
    m.rows = static_cast<int>(rows.size());
    m.cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const auto& row : rows) {
        for (const auto& x : row) {
            m.cells.push_back(FractionOf(x));
        }
    }
    return m;
}

// Clears only below each pivot, which is enough to count pivots; the copy taken by value is used
// up. For (1,2), (2,4) the factor is 2, the second row becomes zero and the rank is 1.
inline std::size_t RefRank(RatRows m) {
    std::size_t rank = 0;
    const std::size_t cols = m.empty() ? 0 : m[0].size();
    for (std::size_t c = 0; c < cols && rank < m.size(); ++c) {
        std::size_t p = rank;
        while (p < m.size() && m[p][c] == 0) {
            ++p;
        }
        if (p == m.size()) {
            continue;
        }
        std::swap(m[rank], m[p]);
        for (std::size_t i = rank + 1; i < m.size(); ++i) {
            const Rational f = m[i][c] / m[rank][c];
            for (std::size_t j = c; j < cols; ++j) {
                m[i][j] -= f * m[rank][j];
            }
        }
        ++rank;
    }
    return rank;
}

// Appending w leaves the rank as it was exactly when w is already a combination of the rows.
inline bool InSpan(const RatRows& span, const std::vector<Rational>& w) {
    RatRows with = span;
    with.push_back(w);
    return RefRank(with) == RefRank(span);
}

// Whether w = a·u + b·v for some a != 0.
inline bool RefIsCombination(const std::vector<Rational>& u, const std::vector<Rational>& v,
                             const std::vector<Rational>& w) {
    const bool uZero = std::all_of(u.begin(), u.end(), [](const Rational& x) { return x == 0; });
    // Here u is itself a multiple of v, so b can make up for whatever a is chosen, and only the
    // span matters. With v = (1,2), u = (2,4), w = (3,6), a = 1 and b = 1 will do.
    if (uZero || InSpan({v}, u)) {
        return InSpan({v, u}, w);
    }
    // u adds a direction of its own: its coefficient is 0 exactly when w
    // lies in v's span.
    return InSpan({u, v}, w) && !InSpan({v}, w);
}

// Works on its own copy, so the caller's matrix survives. Scale never reads source, which is why
// callers may pass -1 there, and Swap never reads factor.
inline RatRows RefApply(RatRows m, const kv::RowOp& op) {
    const auto t = static_cast<std::size_t>(op.target);
    switch (op.kind) {
    case kv::RowOp::Kind::Swap:
        std::swap(m[t], m[static_cast<std::size_t>(op.source)]);
        break;
    case kv::RowOp::Kind::Scale:
        for (auto& x : m[t]) {
            x *= RatOf(op.factor);
        }
        break;
    case kv::RowOp::Kind::AddMultiple:
        for (std::size_t j = 0; j < m[t].size(); ++j) {
            m[t][j] += RatOf(op.factor) * m[static_cast<std::size_t>(op.source)][j];
        }
        break;
    }
    return m;
}

// Both rows must have the same length; row is only copied into the results.
inline std::vector<kv::EntryMiss> RefMisses(const std::vector<Rational>& want,
                                            const std::vector<Rational>& got, int row) {
    std::vector<kv::EntryMiss> out;
    for (std::size_t j = 0; j < want.size(); ++j) {
        if (want[j] != got[j]) {
            out.push_back({row, static_cast<int>(j), FractionOf(want[j]), FractionOf(got[j])});
        }
    }
    return out;
}

// The value the most of values give; a tie to the one met first.
inline Rational RefMostCommon(const std::vector<Rational>& values) {
    std::map<Rational, std::size_t> count;
    for (const auto& v : values) {
        ++count[v];
    }
    // values must not be empty. The walk follows the list, not the map's order, and needs a
    // strictly higher count, so 2, 3, 3, 2 gives 2.
    Rational best = values.front();
    for (const auto& v : values) {
        if (count[v] > count[best]) {
            best = v;
        }
    }
    return best;
}

inline kv::StepCheck RefCheckStep(const RatRows& m, const RatRows& n) {
    using V = kv::StepCheck::Verdict;
    // Both matrices need at least one row. The verdict starts as Wrong, so the later returns only
    // add a likely operation and its misses.
    kv::StepCheck out{V::Wrong, std::nullopt, {}};
    if (m[0].size() != n[0].size()) {
        out.verdict = V::ColumnsChanged;
        return out;
    }
    RatRows both = m;
    both.insert(both.end(), n.begin(), n.end());
    // The row spaces agree exactly when stacking both matrices raises neither rank.
    const bool sameSpace = RefRank(m) == RefRank(n) && RefRank(both) == RefRank(m);
    // With a different number of rows, say after dropping a zero row, rows cannot be paired up, so
    // the row space alone decides and no operation is named.
    if (m.size() != n.size()) {
        out.verdict = sameSpace ? V::Valid : V::Wrong;
        return out;
    }
    std::vector<int> changed;
    for (std::size_t r = 0; r < m.size(); ++r) {
        if (m[r] != n[r]) {
            changed.push_back(static_cast<int>(r));
        }
    }
    // Sorted copies compare the rows regardless of order, so any reordering is valid, though only
    // an exchange of two rows is named as an operation.
    RatRows ms = m;
    RatRows ns = n;
    std::sort(ms.begin(), ms.end());
    std::sort(ns.begin(), ns.end());
    if (changed.empty() || ms == ns) {
        out.verdict = V::Valid;
        if (changed.size() == 2) {
            const kv::RowOp swap{kv::RowOp::Kind::Swap, changed[0], changed[1], {"1", "1"}};
            if (RefApply(m, swap) == n) {
                out.op = swap;
            }
        }
        return out;
    }
    // Row t must be its old self times a nonzero number plus a multiple of one other old row.
    const auto explained = [&](int t) {
        for (std::size_t s = 0; s < m.size(); ++s) {
            if (static_cast<int>(s) != t && RefIsCombination(m[static_cast<std::size_t>(t)], m[s],
                                                             n[static_cast<std::size_t>(t)])) {
                return true;
            }
        }
        // One row only: a multiple of itself.
        return m.size() == 1 && RefIsCombination(m[0], std::vector<Rational>(m[0].size()), n[0]);
    };
    std::vector<int> unexplained;
    for (int t : changed) {
        if (!explained(t)) {
            unexplained.push_back(t);
        }
    }
    // Explaining each row is not enough: turning u, v into u+v, u+v passes row by row but loses a
    // dimension.
    if (unexplained.empty() && sameSpace) {
        out.verdict = V::Valid;
        if (changed.size() == 1) {
            const int t = changed[0];
            std::vector<kv::RowOp> ops;
            // Try each Scale and AddMultiple whose factor the first column
            // that can give one gives.
            const auto& mt = m[static_cast<std::size_t>(t)];
            const auto& nt = n[static_cast<std::size_t>(t)];
            // One column fixes the factor, and replaying the operation below checks the others.
            // From (2,4) to (1,2) the factor is 1/2.
            for (std::size_t j = 0; j < mt.size(); ++j) {
                if (mt[j] != 0) {
                    ops.push_back({kv::RowOp::Kind::Scale, t, -1, FractionOf(nt[j] / mt[j])});
                    break;
                }
            }
            for (std::size_t s = 0; s < m.size(); ++s) {
                for (std::size_t j = 0; j < mt.size() && static_cast<int>(s) != t; ++j) {
                    if (m[s][j] != 0) {
                        ops.push_back({kv::RowOp::Kind::AddMultiple, t, static_cast<int>(s),
                                       FractionOf((nt[j] - mt[j]) / m[s][j])});
                        break;
                    }
                }
            }
            // Scale comes first, then the sources in row order, and the first match wins. A valid
            // change such as 2u + 3v may match none and leaves op empty.
            for (const auto& op : ops) {
                if (op.factor.num != "0" && RefApply(m, op) == n) {
                    out.op = op;
                    break;
                }
            }
        }
        return out;
    }
    // A swap with one or two slips in it is tried before any single-row explanation.
    if (changed.size() == 2) {
        const kv::RowOp swap{kv::RowOp::Kind::Swap, changed[0], changed[1], {"1", "1"}};
        const RatRows s = RefApply(m, swap);
        std::vector<kv::EntryMiss> misses;
        for (int r : changed) {
            const auto row =
                RefMisses(s[static_cast<std::size_t>(r)], n[static_cast<std::size_t>(r)], r);
            misses.insert(misses.end(), row.begin(), row.end());
        }
        if (misses.size() == 1 || misses.size() == 2) {
            out.op = swap;
            out.misses = misses;
            return out;
        }
    }
    // Without exactly one unexplained row there is no single row to blame, so the step stays Wrong
    // with no hint.
    if (unexplained.size() != 1) {
        return out;
    }
    const int t = unexplained[0];
    const auto& mt = m[static_cast<std::size_t>(t)];
    const auto& nt = n[static_cast<std::size_t>(t)];
    std::vector<std::pair<std::optional<kv::RowOp>, std::vector<Rational>>> candidates;
    // The first candidate is the row left unchanged, which carries no operation.
    candidates.push_back({std::nullopt, mt});
    std::vector<Rational> values;
    for (std::size_t j = 0; j < mt.size(); ++j) {
        if (mt[j] != 0) {
            values.push_back(nt[j] / mt[j]);
        }
    }
    if (!values.empty()) {
        // A slip in one entry spoils only that column's ratio. From (1,2,3) to (2,4,7) the ratios
        // are 2, 2, 7/3, so the factor is 2 and only the last entry, expected 6, misses.
        const Rational f = RefMostCommon(values);
        // A factor of 0 is no row operation, and 1 would repeat the unchanged row.
        if (f != 0 && f != 1) {
            std::vector<Rational> row = mt;
            for (auto& x : row) {
                x *= f;
            }
            candidates.push_back({kv::RowOp{kv::RowOp::Kind::Scale, t, -1, FractionOf(f)}, row});
        }
    }
    for (std::size_t s = 0; s < m.size(); ++s) {
        if (static_cast<int>(s) == t) {
            continue;
        }
        values.clear();
        for (std::size_t j = 0; j < mt.size(); ++j) {
            // Columns where the source is zero say nothing about the factor, and a source that is
            // zero throughout is skipped.
            if (m[s][j] != 0) {
                values.push_back((nt[j] - mt[j]) / m[s][j]);
            }
        }
        if (values.empty()) {
            continue;
        }
        const Rational f = RefMostCommon(values);
        if (f == 0) {
            continue;
        }
        std::vector<Rational> row = mt;
        for (std::size_t j = 0; j < row.size(); ++j) {
            row[j] += f * m[s][j];
        }
        candidates.push_back(
            {kv::RowOp{kv::RowOp::Kind::AddMultiple, t, static_cast<int>(s), FractionOf(f)}, row});
    }
    std::size_t best = 0;
    std::size_t bestDiffs = RefMisses(candidates[0].second, nt, t).size();
    for (std::size_t k = 1; k < candidates.size(); ++k) {
        const std::size_t d = RefMisses(candidates[k].second, nt, t).size();
        // Ties keep the earlier candidate: unchanged, then Scale, then the sources in row order.
        if (d < bestDiffs) {
            best = k;
            bestDiffs = d;
        }
    }
    // The count cannot be 0, since a candidate that fits exactly would have explained the row.
    // Above two misses no guess is reported.
    if (bestDiffs == 1 || bestDiffs == 2) {
        out.op = candidates[best].first;
        out.misses = RefMisses(candidates[best].second, nt, t);
    }
    return out;
}

} // namespace kvtest
