// What a hostile paste costs: the reader stops at the first row or column
// past 100 x 100, so that no block, whatever its size, takes more memory than
// a small multiple of itself, and its refusal stays a short message. Every
// allocation of this program goes through the probe below.

#include "core/pastereader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace {

// Bytes allocated and not yet freed while probing, and their peak. One
// thread: the tests run one after another.
bool probing = false;
long long current = 0;
long long peak = 0;

constexpr std::size_t Header = alignof(std::max_align_t);

// The size goes in a header before the block, so that a release knows it.
void* Allocate(std::size_t n) {
    auto* p = static_cast<char*>(std::malloc(n + Header));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(p) = n;
    if (probing) {
        current += static_cast<long long>(n);
        peak = std::max(peak, current);
    }
    return p + Header;
}

void Release(void* q) noexcept {
    if (q == nullptr) {
        return;
    }
    char* p = static_cast<char*>(q) - Header;
    if (probing) {
        current -= static_cast<long long>(*reinterpret_cast<std::size_t*>(p));
    }
    std::free(p);
}

// The most the reader holds at once while it reads text.
long long PeakWhileReading(std::string_view text, std::variant<kv::TMatrix, kv::Refusal>& result) {
    current = peak = 0;
    probing = true;
    result = kv::ParseMatrixText(text);
    probing = false;
    return peak;
}

std::string Repeat(std::string_view s, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + s.size());
    while (out.size() < bytes) {
        out += s;
    }
    return out;
}

constexpr std::size_t TenMB = 10'000'000;

struct Hostile {
    const char* name;
    std::string text;
    std::string refusal; // the start of it
};

void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

const std::string kRows = "Больше 100 строк";
const std::string kColumns = "Больше 100 столбцов: в строке 1 — ";
const std::string kNotANumber = "Строка 1, столбец 1: «";

class HostilePaste : public testing::TestWithParam<Hostile> {};

TEST_P(HostilePaste, CostsLittleMoreThanItselfAndSaysSoShortly) {
    const Hostile& h = GetParam();
    std::variant<kv::TMatrix, kv::Refusal> result;
    const long long bytes = PeakWhileReading(h.text, result);
    RecordProperty("peak_bytes", std::to_string(bytes));
    // A copy of the text (the dashes made minus signs, or an HTML cell's
    // text) and the bounded rows and cells.
    EXPECT_LE(bytes, static_cast<long long>(h.text.size()) + (1 << 20))
        << h.text.size() << " bytes of text";
    ASSERT_TRUE(std::holds_alternative<kv::Refusal>(result));
    const std::string& refusal = std::get<kv::Refusal>(result).text;
    EXPECT_TRUE(refusal.starts_with(h.refusal)) << refusal.substr(0, 200);
    EXPECT_LT(refusal.size(), 300u);
}

const Hostile kHostile[] = {
    {"Ampersands", std::string(TenMB, '&'), kColumns + "10000001 элемент"},
    {"LineBreaks", Repeat("1\n", TenMB), kRows},
    {"EmptyLines", std::string(TenMB, '\n') + "1 2\n3",
     "Строки разной длины: в строке 2 — 1 элемент, а в первой — 2"},
    {"Tabs", Repeat("1\t", TenMB), kColumns + "5000000 элементов"},
    {"Blanks", Repeat("1 ", TenMB), kColumns + "5000000 элементов"},
    {"MinusesAfterDigits", Repeat("1-", TenMB), kColumns},
    {"UnicodeMinuses", Repeat("\u22121 ", TenMB), kColumns},
    {"SemicolonRows", Repeat("1;", TenMB), kRows},
    {"LatexRows", Repeat("1\\\\", TenMB), kRows},
    {"LatexCells", "\\begin{pmatrix}" + Repeat("1&", TenMB) + "\\end{pmatrix}", kColumns},
    {"HtmlCells", "<table><tr>" + Repeat("<td>1", TenMB), kColumns + "2000000 элементов"},
    {"HtmlRows", "<table>" + Repeat("<tr><td>1", TenMB), kRows},
    {"NestedRows", "[" + Repeat("[1],", TenMB) + "]", kRows},
    {"NestedCells", "[[" + Repeat("1,", TenMB) + "]]", kColumns + "5000000 элементов"},
    {"OneHugeCell", std::string(TenMB, 'x'), kNotANumber + std::string(24, 'x') + "…»"},
    {"ContinuationBytes", std::string(TenMB, '\x80'), kNotANumber},
    {"Nuls", std::string(TenMB, '\0'), kNotANumber + "\u2400\u2400"},
};

INSTANTIATE_TEST_SUITE_P(TenMegabytes, HostilePaste, testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* q) noexcept {
    Release(q);
}
void operator delete[](void* q) noexcept {
    Release(q);
}
void operator delete(void* q, std::size_t) noexcept {
    Release(q);
}
void operator delete[](void* q, std::size_t) noexcept {
    Release(q);
}
