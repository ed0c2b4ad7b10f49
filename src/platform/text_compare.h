#pragma once
// Text comparison: ignores letter case, character width (ＡＢＣ = ABC, ｶﾞ = ガ) and kana
// type (か = カ). Equality, sorting, InStr and every "letter case ignored" comparison of
// paths, keys and captions go through the one folding function.
#include <QString>
#include <QStringView>
#include <array>
#include <string>

namespace tobrin {

// The folded form: two texts are equal under text comparison when their folded forms are.
QString fold_text(const QString& text);

// fold_text into a buffer the caller keeps, so repeated folding need not allocate.
void fold_into(QStringView text, QString& out);
// The same on UTF-8 bytes (SQLite's text); a byte that is not well-formed UTF-8 counts as
// U+FFFD, as everywhere else that folds UTF-8.
void fold_utf8_into(const char* text, qsizetype bytes, QString& out);

bool text_equal(const QString& a, const QString& b);

// <0, 0, >0 in text comparison order.
int text_compare(const QString& a, const QString& b);
// The same on raw UTF-16 units, folding as it goes without allocating (sort collations).
int text_compare(const QChar* a, qsizetype a_size, const QChar* b, qsizetype b_size);
// The same on UTF-8 bytes (SQLite's text), decoding as it goes: the order is exactly that of
// the decoded texts. A byte that is not well-formed UTF-8 counts as U+FFFD.
int text_compare_utf8(const char* a, qsizetype a_size, const char* b, qsizetype b_size);

enum class CompareMode { Binary, Text };

// The folded text that the folded form of every text holding `word` under `mode` holds too,
// so that an index of folded texts can tell which texts cannot hold the word. Under text
// comparison that is the folded word. Under binary comparison the text's folding may join
// the word's first character (a sound mark) with the one before it, or its last character
// with a sound mark after it: those are left out. Empty when the word holds a surrogate or
// U+FFFD, whose folding depends on what surrounds them.
QString folded_core(const QString& word, CompareMode mode);

// InStr: 1-based position of `needle` in `haystack` at or after `start` (1-based), 0 when
// absent. An empty needle gives `start` when start <= length + 1. A start below 1 raises
// EngineError 5, as the old run time did.
int instr(int start, const QString& haystack, const QString& needle,
          CompareMode mode = CompareMode::Binary);

// A word looked for in many texts, prepared once: found_in gives InStr(1, text, word, mode)
// > 0. The search marking asks it of fields of a million messages, most of them as SQLite
// holds them (UTF-8), so those are searched without converting them.
class WordFinder {
  public:
    WordFinder(const QString& word, CompareMode mode);

    bool found_in(QStringView text) const;
    // The same on UTF-8 bytes; a byte that is not well-formed UTF-8 counts as U+FFFD.
    bool found_in_utf8(const char* text, qsizetype bytes) const;

    // Whether the word is looked for as its bytes: binary comparison, or a word none of
    // whose characters text comparison joins with another (most kanji).
    bool by_bytes() const { return m_by_bytes; }

  private:
    bool bytes_found(const char* text, qsizetype bytes) const;

    CompareMode m_mode;
    QString m_word;       // folded under text comparison
    std::string m_bytes;  // its UTF-8, searched for when m_by_bytes
    bool m_by_bytes = false;
    std::array<uint8_t, 256> m_skip{};  // Horspool shifts over m_bytes
};

}  // namespace tobrin
