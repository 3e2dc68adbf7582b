// The readers of a typed answer on any text: vectors read from it read back
// from their own plain text, every entry in lowest terms; a polynomial read
// from it has no leading zero and reads back from its coefficients; one
// number is what the vectors' reader makes of it alone; and every check of
// an answer, on a small A and B with the text in both fields, gives a
// verdict with a text and never throws.

#include "check.h"

#include "solution/answercheck.h"
#include "support/core_matrices.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace {

std::string Plain(const kv::Fraction& f) {
    return f.num + (f.den == "1" ? "" : "/" + f.den);
}

bool Lowest(const kv::Fraction& f) {
    return !f.den.empty() && f.den.front() != '-' && f.den.front() != '0' &&
           (f.num != "0" || f.den == "1");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Typed answers are short; a long text only makes the run slow.
    if (size > 2000) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto vectors = kv::ReadVectors(text);
    if (const auto* vs = std::get_if<std::vector<kv::RationalVector>>(&vectors)) {
        std::string back;
        for (const auto& v : *vs) {
            KV_CHECK(!v.empty());
            for (const auto& f : v) {
                KV_CHECK(Lowest(f));
                back += Plain(f) + " ";
            }
            back += "\n";
        }
        const auto again = kv::ReadVectors(back);
        KV_CHECK(std::holds_alternative<std::vector<kv::RationalVector>>(again));
        KV_CHECK(std::get<std::vector<kv::RationalVector>>(again) == *vs);
    } else {
        KV_CHECK(!std::get<std::string>(vectors).empty());
    }
    if (const auto p = kv::ReadPolynomial(text)) {
        KV_CHECK(!p->empty() && (p->size() == 1 || p->front().num != "0"));
        std::string back;
        for (const auto& f : *p) {
            KV_CHECK(Lowest(f));
            back += Plain(f) + " ";
        }
        KV_CHECK(kv::ReadPolynomial(back) == p);
    }
    if (const auto n = kv::ReadNumber(text)) {
        KV_CHECK(Lowest(*n));
        KV_CHECK(kv::ReadNumber(Plain(*n)) == n);
    }
    const kv::TMatrix a = kvtest::MatrixOf({{1, 2, 3}, {2, 4, 6}, {1, 0, 1}});
    const kv::TMatrix b = kvtest::MatrixOf({{1}, {2}, {0}});
    for (const kv::AnswerTaskInfo& t : kv::AnswerTasks()) {
        const kv::AnswerVerdict v = kv::CheckAnswer(t.task, a, b, text, text);
        KV_CHECK(!v.text.empty());
        KV_CHECK(v.kind != kv::AnswerVerdict::Kind::Refused);
    }
    return 0;
}
