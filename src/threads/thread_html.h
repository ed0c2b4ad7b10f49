#pragma once
// The fields of board reader files hold HTML: the text a field stands for.
#include <QString>
#include <QStringView>

namespace tobrin {

// <br> (any letter case, with attributes or a closing slash) becomes CR LF; every other tag
// is dropped and its text kept; &gt; &lt; &amp; &quot; and numeric references (decimal or
// hexadecimal, U+0001 … U+10FFFF, no surrogate) are decoded. Anything else, an unknown
// entity or a "<" that no ">" closes, stays as written.
QString html_field_text(QStringView field);

}  // namespace tobrin
