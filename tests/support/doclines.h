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

// What a textbook never writes, found on the page: an ASCII minus before a
// digit (the page's minus is "−"), two signs in a row, "A − (−1)E", the
// cofactor matrix as C or adj A (the adjugate is Ã). Empty when none.
inline std::string TextbookSignsFault(const kv::MathDoc& d) {
    const std::string t = kv::PlainText(d);
    for (const char* bad : {"− −", "+ −", "·−", "(−1)E", "C = ", "adj A", "− (−1)E"}) {
        if (t.find(bad) != std::string::npos) {
            return bad;
        }
    }
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] == '-' && t[i + 1] >= '0' && t[i + 1] <= '9') {
            return t.substr(i, 8);
        }
    }
    return {};
}

} // namespace kvtest
