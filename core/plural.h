#pragma once

// The Russian noun after a number, as the program's messages count things.
namespace kv {

// `one` after 1, 21, 101 ...; `few` after 2, 3, 4, 22 ...; `many` after 0,
// 5 to 20, 25, 111 ...: the last two digits decide, 11 to 14 take `many`.
// A negative n takes the form of its magnitude.
constexpr const char* RussianPlural(long long n, const char* one, const char* few,
                                    const char* many) {
    long long last2 = n % 100; // not |n| % 100: -n overflows at the lowest n
    if (last2 < 0) {
        last2 = -last2;
    }
    const long long last = last2 % 10;
    if (last2 >= 11 && last2 <= 14) {
        return many;
    }
    if (last == 1) {
        return one;
    }
    return last >= 2 && last <= 4 ? few : many;
}

// "элемент", "элемента" or "элементов" after n.
constexpr const char* ElementsWord(long long n) {
    return RussianPlural(n, "элемент", "элемента", "элементов");
}

} // namespace kv
