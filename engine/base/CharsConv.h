// CharsConv.h — std::from_chars and std::to_chars for every number type. The web build's C++
// library has them for integers only; there floating-point numbers go through strtod and snprintf
// with the same rules: no leading space or '+', no hexadecimal, the shortest text that reads back.
#pragma once

#include <charconv>
#include <type_traits>

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace engine {

template <class Number>
std::from_chars_result fromChars(const char* first, const char* last, Number& value) {
#if defined(__EMSCRIPTEN__)
    if constexpr (std::is_floating_point_v<Number>) {
        const char* digits = first < last && *first == '-' ? first + 1 : first;
        bool refused = digits == last || *digits == '+' || *digits == ' ' || *digits == '\t' ||
                       *digits == '\n' || *digits == '\r' ||
                       (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'));
        if (refused) return {first, std::errc::invalid_argument};
        std::string text(first, last);  // strtod needs an end
        char* end = nullptr;
        errno = 0;
        long double read = std::strtold(text.c_str(), &end);
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        const char* stop = first + (end - text.c_str());
        Number narrowed = static_cast<Number>(read);
        bool lost = std::isfinite(read) && read != 0 && (narrowed == 0 || std::isinf(narrowed));
        if (errno == ERANGE || lost)
            return {stop, std::errc::result_out_of_range};
        value = narrowed;
        return {stop, std::errc()};
    } else
#endif
        return std::from_chars(first, last, value);
}

template <class Number>
std::to_chars_result toChars(char* first, char* last, Number value) {
#if defined(__EMSCRIPTEN__)
    if constexpr (std::is_floating_point_v<Number>) {
        constexpr int kMostDigits = std::is_same_v<Number, float> ? 9 : 17;
        for (int digits = 1; digits <= kMostDigits; ++digits) {
            int length = std::snprintf(first, static_cast<size_t>(last - first), "%.*g", digits,
                                       static_cast<double>(value));
            if (length < 0 || length >= last - first) return {last, std::errc::value_too_large};
            if (digits == kMostDigits || static_cast<Number>(std::strtod(first, nullptr)) == value)
                return {first + length, std::errc()};
        }
        return {last, std::errc::value_too_large};
    } else
#endif
        return std::to_chars(first, last, value);
}

}  // namespace engine
