#pragma once
// Text comparison: ignores letter case, character width (ＡＢＣ = ABC, ｶﾞ = ガ) and kana
// type (か = カ). Equality, sorting, InStr and every "letter case ignored" comparison of
// paths, keys and captions go through the one folding function.
#include <QString>

namespace tobrin {

// The folded form: two texts are equal under text comparison when their folded forms are.
QString fold_text(const QString& text);

bool text_equal(const QString& a, const QString& b);

// <0, 0, >0 in text comparison order.
int text_compare(const QString& a, const QString& b);

enum class CompareMode { Binary, Text };

// InStr: 1-based position of `needle` in `haystack` at or after `start` (1-based), 0 when
// absent. An empty needle gives `start` when start <= length + 1.
int instr(int start, const QString& haystack, const QString& needle,
          CompareMode mode = CompareMode::Binary);

}  // namespace tobrin
