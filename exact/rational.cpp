/*
 * Multiplies, adds, negates and reduces integers and fractions given as text. The public functions
 * parse each operand with Read, which throws on malformed text, compute in FLINT numbers of any
 * size and print the result. Nothing is kept between calls.
 */
#include "exact/rational.h"

#include "exact/flintwrap.h"

#include <limits>
#include <stdexcept>

namespace kv {

namespace {

using detail::Int;
using detail::Rat;

// Decimal text with at most one '-' in front and digits after it: what
// fmpz_set_str also takes, without the blanks it skips.
void Read(Int& x, const std::string& text) {
    const std::size_t digits = !text.empty() && text.front() == '-' ? 1 : 0;
    // A lone '-' fails the size test, and a second sign or a blank fails the digit test; "-0"
    // passes and reads as 0.
    const bool wellFormed =
        text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
    if (!wellFormed || fmpz_set_str(x.get(), text.c_str(), 10) != 0) {
        throw std::invalid_argument("not an integer: \"" + text + "\"");
    }
}

void Read(Rat& q, const Fraction& f) {
    Int num;
    Int den;
    Read(num, f.num);
    Read(den, f.den);
    if (fmpz_is_zero(den.get())) {
        throw std::invalid_argument("a fraction with the denominator 0");
    }
    // Reduces and makes the denominator positive: 6/−4 becomes −3/2.
    fmpq_set_fmpz_frac(q.get(), num.get(), den.get());
}

} // namespace

std::string IntegerProduct(std::span<const std::string> factors) {
    detail::ReleaseCachesAtThreadExit();
    Int p;
    Int f;
    fmpz_one(p.get());
    // There is no early exit at a factor of 0, so malformed text after it still throws.
    for (const std::string& s : factors) {
        Read(f, s);
        fmpz_mul(p.get(), p.get(), f.get());
    }
    return detail::Text(p.get());
}

std::string IntegerSum(std::span<const std::string> terms) {
    detail::ReleaseCachesAtThreadExit();
    Int s;
    Int t;
    for (const std::string& x : terms) {
        Read(t, x);
        fmpz_add(s.get(), s.get(), t.get());
    }
    return detail::Text(s.get());
}

std::string IntegerNegated(const std::string& x) {
    Int v;
    Read(v, x);
    fmpz_neg(v.get(), v.get());
    return detail::Text(v.get());
}

std::optional<std::int32_t> IntegerToInt32(const std::string& x) {
    Int v;
    Read(v, x);
    // fmpz_get_si is defined just for values that fit slong, so this test comes first. The range
    // test below matters where slong is 64 bits wide: 2147483647 passes, 2147483648 gives nothing.
    if (!fmpz_fits_si(v.get())) {
        return std::nullopt;
    }
    const slong s = fmpz_get_si(v.get());
    if (s < std::numeric_limits<std::int32_t>::min() ||
        s > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(s);
}

Fraction Reduced(const std::string& num, const std::string& den) {
    Rat q;
    Read(q, Fraction{num, den});
    return detail::ToFraction(q.get());
}

Fraction FractionProduct(std::span<const Fraction> factors) {
    detail::ReleaseCachesAtThreadExit();
    Rat p;
    Rat f;
    fmpq_one(p.get());
    for (const Fraction& x : factors) {
        Read(f, x);
        fmpq_mul(p.get(), p.get(), f.get());
    }
    return detail::ToFraction(p.get());
}

Fraction FractionSum(std::span<const Fraction> terms) {
    detail::ReleaseCachesAtThreadExit();
    Rat s;
    Rat t;
    // Each partial sum is already reduced: 1/2 + 1/3 + 1/6 goes through 5/6 to 1.
    for (const Fraction& x : terms) {
        Read(t, x);
        fmpq_add(s.get(), s.get(), t.get());
    }
    return detail::ToFraction(s.get());
}

} // namespace kv
