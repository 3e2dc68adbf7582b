#pragma once

// Matrix builders shared by the core tests and benchmarks.

#include "core/matrix.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <stdexcept>

namespace kv {

// GoogleTest's printer for failure messages: the counts and, for a small
// matrix, the elements inside them (a raw dump of 40,000 bytes says nothing).
inline void PrintTo(const TMatrix& m, std::ostream* os) {
    *os << int{m.Rows} << "x" << int{m.Cols};
    if (m.Rows > 8 || m.Cols > 8) {
        return;
    }
    for (std::size_t r = 0; r < m.Rows; ++r) {
        *os << (r == 0 ? " {" : ", ") << "(";
        for (std::size_t c = 0; c < m.Cols; ++c) {
            *os << (c == 0 ? "" : ", ") << m.Grid[r][c];
        }
        *os << ")";
    }
    if (m.Rows > 0) {
        *os << "}";
    }
}

} // namespace kv

namespace kvtest {

// A matrix of the given rows; the grid outside them stays 0.
inline kv::TMatrix MatrixOf(std::initializer_list<std::initializer_list<std::int32_t>> rows) {
    kv::TMatrix m;
    if (rows.size() == 0) {
        return m;
    }
    m.Rows = static_cast<std::uint8_t>(rows.size());
    m.Cols = static_cast<std::uint8_t>(rows.begin()->size());
    std::size_t r = 0;
    for (const auto& row : rows) {
        if (row.size() != m.Cols) {
            throw std::invalid_argument("rows of different lengths");
        }
        std::size_t c = 0;
        for (std::int32_t v : row) {
            m.Grid[r][c++] = v;
        }
        ++r;
    }
    return m;
}

// A value for every grid position that no operation computes by accident:
// positions a command must leave alone are filled with it beforehand.
constexpr std::int32_t Marker(std::size_t r, std::size_t c) {
    return static_cast<std::int32_t>(-1000000 - 1000 * r - c);
}

inline kv::TMatrix Marked(int rows = 0, int cols = 0) {
    kv::TMatrix m;
    m.Rows = static_cast<std::uint8_t>(rows);
    m.Cols = static_cast<std::uint8_t>(cols);
    for (std::size_t r = 0; r < kv::MaxDim; ++r) {
        for (std::size_t c = 0; c < kv::MaxDim; ++c) {
            m.Grid[r][c] = Marker(r, c);
        }
    }
    return m;
}

// An order-n matrix of entries up to a million in size, drawn from seed by a
// linear congruential step: its determinant is far beyond 32 bits and its
// inverse runs to hundreds of digits a cell.
inline kv::TMatrix BigEntries(int n, std::uint32_t seed) {
    kv::TMatrix m;
    m.Rows = m.Cols = static_cast<std::uint8_t>(n);
    std::uint32_t x = seed;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            x = x * 1103515245u + 12345u;
            m.at(r, c) = static_cast<std::int32_t>(x % 2000001u) - 1000000;
        }
    }
    return m;
}

// rows x cols of uniform 32-bit values; the rest of the grid is random too,
// so that a loop that strays outside the size shows in the result.
inline kv::TMatrix RandomMatrix(int rows, int cols, std::mt19937& gen) {
    std::uniform_int_distribution<std::int32_t> dist(INT32_MIN, INT32_MAX);
    kv::TMatrix m;
    m.Rows = static_cast<std::uint8_t>(rows);
    m.Cols = static_cast<std::uint8_t>(cols);
    for (auto& row : m.Grid) {
        for (auto& v : row) {
            v = dist(gen);
        }
    }
    return m;
}

} // namespace kvtest
