#pragma once
// Number conversions of the old run time: Val and rounding with halves to even.
#include <QString>
#include <cstdint>

namespace tobrin {

// Val: the number at the start of a text ("12/345" → 12, " 3.5x" → 3.5, "abc" → 0).
// Blanks, tabs and line feeds are skipped anywhere ("1 2" → 12); "&H1F" and "&O17" read as
// hexadecimal and octal. Never fails: a number beyond a double gives ±infinity.
double val(const QString& text);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4).
double round_half_even(double value);

// CInt / CLng: rounded with halves to even; EngineError 6 (overflow) outside the range.
int16_t cint(double value);
int32_t clng(double value);

}  // namespace tobrin
