#pragma once

// The plain form of a page read line by line, for tests that look for the
// lines a textbook writes.

#include "solution/mathdoc.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace kvtest {

// The plain lines of the page (a formula with a matrix spans several).
inline std::vector<std::string> DocLines(const kv::MathDoc& d) {
    std::vector<std::string> out;
    std::istringstream in(kv::PlainText(d));
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Whether one of them is `line`, whole.
inline bool HasLine(const kv::MathDoc& d, const std::string& line) {
    const auto lines = DocLines(d);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace kvtest
