// CharsConv.h — std::from_chars and std::to_chars for every number type. The web build's C++
// library has them for integers only; there floating-point numbers go through strtold and snprintf
// under the same rules: no leading space or '+', no hexadecimal, out of range reported and the
// value left alone, and the shortest text that reads back exactly.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace engine {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kFloatCharsMissing = true;
#else
inline constexpr bool kFloatCharsMissing = false;
#endif

template <class Number>
std::from_chars_result floatFromCharsPortable(const char* first, const char* last, Number& value) {
    const char* digits = first < last && *first == '-' ? first + 1 : first;
    bool refused = digits == last || *digits == '+' || *digits == ' ' || *digits == '\t' || *digits == '\n' ||
                   *digits == '\r' || *digits == '\v' || *digits == '\f';
    if (refused) return {first, std::errc::invalid_argument};
    // "0x…" is a zero followed by other text, not a hexadecimal number.
    if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) last = digits + 1;
    std::string text(first, last);  // strtold needs an end
    char* end = nullptr;
    errno = 0;
    long double read = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    Number narrowed = static_cast<Number>(read);
    bool lost = std::isfinite(read) && read != 0 && (narrowed == 0 || std::isinf(narrowed));
    if (errno == ERANGE || lost) return {stop, std::errc::result_out_of_range};
    value = narrowed;
    return {stop, std::errc()};
}

template <class Number>
std::to_chars_result floatToCharsPortable(char* first, char* last, Number value) {
    constexpr int kMostDigits = std::is_same_v<Number, float> ? 9 : 17;
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        int length =
            std::snprintf(first, static_cast<size_t>(last - first), "%.*g", digits, static_cast<double>(value));
        if (length < 0 || length >= last - first) return {last, std::errc::value_too_large};
        if (digits == kMostDigits || static_cast<Number>(std::strtod(first, nullptr)) == value)
            return {first + length, std::errc()};
    }
    return {last, std::errc::value_too_large};
}

template <class Number>
std::from_chars_result fromChars(const char* first, const char* last, Number& value) {
    if constexpr (kFloatCharsMissing && std::is_floating_point_v<Number>)
        return floatFromCharsPortable(first, last, value);
    else
        return std::from_chars(first, last, value);
}

template <class Number>
std::to_chars_result toChars(char* first, char* last, Number value) {
    if constexpr (kFloatCharsMissing && std::is_floating_point_v<Number>)
        return floatToCharsPortable(first, last, value);
    else
        return std::to_chars(first, last, value);
}

}  // namespace engine
