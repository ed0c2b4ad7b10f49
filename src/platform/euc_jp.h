#pragma once
// EUC-JP, the encoding of many rental boards' logs, and the reading of a Japanese file
// whose encoding nobody recorded: UTF-8, EUC-JP or code page 932.
#include <QByteArrayView>
#include <QString>

namespace tobrin {

// Whether bytes read better as EUC-JP than as code page 932: every byte above 0x7F belongs
// to a well-formed EUC-JP character, and there is one. Japanese text in code page 932
// nearly always holds lead bytes 0x81–0x9F (punctuation, kana, most kanji), which EUC-JP
// never uses outside its two prefixes.
bool looks_like_euc_jp(QByteArrayView bytes);

// Decodes EUC-JP with Windows' extra characters (circled numbers and the like), as rental
// boards write it; a byte that begins no character becomes U+FFFD.
QString from_euc_jp(QByteArrayView bytes);

// The text of bytes in UTF-8 (a byte-order mark or valid UTF-8), EUC-JP (looks_like_euc_jp)
// or else code page 932; line ends kept.
QString decode_japanese_text(QByteArrayView bytes);

}  // namespace tobrin
