#pragma once

#include "exact/exact.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The arithmetic a written solution does on the numbers of the exact
// answers: integers in decimal text ('-' only in front, "0" for zero) and
// reduced fractions (exact/exact.h), of any size. A text that is not such
// a number throws std::invalid_argument. Safe from any thread.
namespace kv {

// The product and the sum of the integers; 1 and 0 for none.
std::string IntegerProduct(std::span<const std::string> factors);
std::string IntegerSum(std::span<const std::string> terms);
// -x.
std::string IntegerNegated(const std::string& x);
// The value when it lies in the 32-bit range, else nothing.
std::optional<std::int32_t> IntegerToInt32(const std::string& x);

// num / den in lowest terms (den != 0; a negative den moves its sign up).
Fraction Reduced(const std::string& num, const std::string& den);
// The product and the sum of the fractions, reduced; 1 and 0 for none.
Fraction FractionProduct(std::span<const Fraction> factors);
Fraction FractionSum(std::span<const Fraction> terms);

} // namespace kv
