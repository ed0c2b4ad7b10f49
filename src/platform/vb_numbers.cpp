#include "platform/vb_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine_error.h"

namespace tobrin {

namespace {

// Val strips blanks, tabs and line feeds wherever they stand ("1 2" reads as 12).
bool is_val_blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

int digit_value(char16_t c, int radix) {
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    return v < radix ? v : -1;
}

// "&H1F" / "&O17": a 16-bit pattern when it fits in 16 bits, else a 32-bit one, as the old
// run time reads them ("&HFFFF" is -1). Val itself never fails.
double radix_value(const char16_t* p, const char16_t* end, int radix) {
    double value = 0;
    bool any = false;
    for (; p < end; ++p) {
        if (is_val_blank(*p)) continue;
        const int d = digit_value(*p, radix);
        if (d < 0) break;
        any = true;
        value = value * radix + d;
    }
    if (!any) return 0;
    // Longer patterns than 32 bits are read as plain whole numbers rather than failing.
    if (value <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(value));
    if (value <= 0xFFFFFFFF) return static_cast<int32_t>(static_cast<uint32_t>(value));
    return value;
}

}  // namespace

double val(const QString& text) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    while (p < end && is_val_blank(*p)) ++p;
    if (end - p >= 2 && *p == u'&') {
        const char16_t kind = p[1];
        if (kind == u'H' || kind == u'h') return radix_value(p + 2, end, 16);
        if (kind == u'O' || kind == u'o') return radix_value(p + 2, end, 8);
        return 0;
    }

    // Collect the accepted characters as ASCII and let from_chars do the exact conversion.
    std::string number;
    number.reserve(32);
    auto skip_blanks = [&] {
        while (p < end && is_val_blank(*p)) ++p;
    };
    if (p < end && (*p == u'+' || *p == u'-')) {
        if (*p == u'-') number.push_back('-');
        ++p;
        skip_blanks();
    }
    bool any_digit = false;
    bool point_seen = false;
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (is_val_blank(c)) continue;
        if (c >= u'0' && c <= u'9') {
            number.push_back(static_cast<char>(c));
            any_digit = true;
        } else if (c == u'.' && !point_seen) {
            number.push_back('.');
            point_seen = true;
        } else {
            break;
        }
    }
    if (!any_digit) return 0;
    // An exponent counts only when digits follow it ("3e" is 3).
    if (p < end && (*p == u'e' || *p == u'E' || *p == u'd' || *p == u'D')) {
        const char16_t* q = p + 1;
        std::string exponent = "e";
        while (q < end && is_val_blank(*q)) ++q;
        if (q < end && (*q == u'+' || *q == u'-')) {
            exponent.push_back(static_cast<char>(*q));
            ++q;
        }
        bool exponent_digit = false;
        for (; q < end; ++q) {
            if (is_val_blank(*q)) continue;
            if (*q < u'0' || *q > u'9') break;
            exponent.push_back(static_cast<char>(*q));
            exponent_digit = true;
        }
        if (exponent_digit) number += exponent;
    }
    double result = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), result);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double: infinity when too large, zero when too small.
        const bool negative = number.front() == '-';
        const auto e = number.find('e');
        const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    return result;
}

double round_half_even(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for doubles
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

int16_t cint(double value) {
    const double r = round_half_even(value);
    if (!(r >= -32768.0 && r <= 32767.0)) throw EngineError(error_number::overflow);
    return static_cast<int16_t>(r);
}

int32_t clng(double value) {
    const double r = round_half_even(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw EngineError(error_number::overflow);
    return static_cast<int32_t>(r);
}

}  // namespace tobrin
