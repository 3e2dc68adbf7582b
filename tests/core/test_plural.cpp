#include "core/plural.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

namespace {

// Constexpr so that the static_assert below can call it.
constexpr const char* Form(long long n) {
    return kv::RussianPlural(n, "one", "few", "many");
}

TEST(RussianPlural, TheLastTwoDigitsDecide) {
    // An ending of 11 to 14 comes before the last digit: 22 gives "few", but 112 gives "many". A
    // negative number goes by its magnitude, so -21 is "one".
    const struct {
        long long n;
        std::string_view form;
    } cases[] = {
        {0, "many"},
        {1, "one"},
        {2, "few"},
        {3, "few"},
        {4, "few"},
        {5, "many"},
        {9, "many"},
        {10, "many"},
        {11, "many"},
        {12, "many"},
        {13, "many"},
        {14, "many"},
        {15, "many"},
        {20, "many"},
        {21, "one"},
        {22, "few"},
        {24, "few"},
        {25, "many"},
        {100, "many"},
        {101, "one"},
        {102, "few"},
        {111, "many"},
        {112, "many"},
        {114, "many"},
        {121, "one"},
        {1'000'001, "one"},
        {1'000'011, "many"},
        {-1, "one"},
        {-2, "few"},
        {-11, "many"},
        {-21, "one"},
        {-105, "many"},
        {LLONG_MAX, "many"},    // ...807
        {LLONG_MAX - 6, "one"}, // ...801
        {LLONG_MIN, "many"},    // ...808, whose magnitude is no long long
        {LLONG_MIN + 6, "few"}, // ...802
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Form(c.n), c.form) << c.n;
    }
    // Compiles only while RussianPlural can run at compile time. The string_view compares
    // characters, where == on two pointers would compare addresses.
    static_assert(std::string_view(Form(21)) == "one");
}

TEST(RussianPlural, ElementsWord) {
    const std::pair<long long, const char*> words[] = {
        {0, "элементов"},   {1, "элемент"},    {2, "элемента"},    {4, "элемента"},
        {5, "элементов"},   {10, "элементов"}, {11, "элементов"},  {12, "элементов"},
        {14, "элементов"},  {21, "элемент"},   {22, "элемента"},   {25, "элементов"},
        {100, "элементов"}, {101, "элемент"},  {111, "элементов"}, {1002, "элемента"},
    };
    // EXPECT_STREQ likewise compares the characters.
    for (const auto& [n, word] : words) {
        EXPECT_STREQ(kv::ElementsWord(n), word) << n;
    }
}

} // namespace
