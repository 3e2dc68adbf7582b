#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The one form in which the program writes a whole number: decimal, a
// leading '-' for negative values, no blanks, no leading zeros.
std::string NumberText(std::int32_t v);

// The one rule by which the program reads a whole number from a field:
// leading spaces (only ' '), then either an optional sign and decimal digits
// within the signed 32-bit range, or, without a sign, a hexadecimal prefix
// ($, x, X, 0x, 0X) and hex digits whose value fits 32 bits (a two's-complement
// pattern). Nothing may follow the digits. nullopt when the text breaks it.
std::optional<std::int32_t> ReadInteger(std::string_view text);

// Whether text has the form that ReadInteger reads, whatever its value: so a
// text that ReadInteger refuses and that has the form is a whole number out
// of range (2147483648, -2147483649, $100000000).
bool HasIntegerForm(std::string_view text);

// text (UTF-8) as a page sets it: every '-' that is a number's sign (a digit
// follows, and it starts the text or follows a blank, an opening bracket,
// '|', '=' or '/') becomes the minus sign U+2212, which the step formulas
// already use; a hyphen inside a word and a '-' between digits stay.
std::string TypographicMinus(std::string_view text);

// text without the blanks (space, tab) at both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace kv
