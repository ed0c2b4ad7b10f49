#pragma once
// Reading captured texts and writing text files.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tobrin {

// What a text turned out to be written in.
enum class TextEncoding {
    Utf8,        // valid UTF-8 without a mark (plain ASCII too)
    Utf8Marked,  // a UTF-8 byte-order mark
    Utf16Le,     // a UTF-16 mark FF FE
    Utf16Be,     // a UTF-16 mark FE FF
    Cp932,       // anything else
};

enum class LineEnds {
    Keep,
    CrLf,  // every line end made CR LF, as normalise_line_ends does
    Lf,    // every line end (CR LF, a lone CR or LF) made LF
};

// A UTF-8 byte-order mark, or valid UTF-8 with non-ASCII bytes, is read as UTF-8 (a
// UTF-16 mark as UTF-16); anything else as code page 932. Marks are dropped; invalid bytes
// become U+FFFD. One pass: the text is decoded as UTF-8 while it is valid, and again from
// its start as code page 932 only when it proves not to be; line ends are made CR LF on
// the way when asked. *encoding (when given) says what was read.
QString decode_text(QByteArrayView bytes, LineEnds ends = LineEnds::Keep,
                    TextEncoding* encoding = nullptr);

// Reads a whole file as decode_text does, piece by piece, so no copy of its bytes stays
// beside the text; false (and *text untouched) when it cannot be read, *reason (when
// given) then holding the system's words for why.
bool read_text_file(const QString& path, QString* text, LineEnds ends = LineEnds::Keep,
                    QString* reason = nullptr);

// Takes a text in parts as it is read.
class TextParts {
  public:
    virtual ~TextParts() = default;
    // The next part of the text; false stops the reading, the rest left unread.
    virtual bool take_part(QString part) = 0;
    // The parts taken so far are void: the file proved not to be UTF-8 and is read again
    // from its start as code page 932.
    virtual void restart() = 0;
};

// Reads a whole file as read_text_file does, handing its text on in parts of about
// part_chars characters as they are decoded, so the start of a long text can be used while
// the rest is read. With LineEnds::CrLf no part ends between the CR and the LF of a line
// end. false when the file cannot be read, *reason (when given) then holding the system's
// words for why; parts may have been taken before a failure.
bool read_text_file_parts(const QString& path, TextParts& parts, qsizetype part_chars,
                          LineEnds ends = LineEnds::Keep, QString* reason = nullptr);

// Makes every line end CR LF (a lone LF or a lone CR becomes CR LF).
QString normalise_line_ends(const QString& text);

// Replaces the file's content by bytes in one step, so a failure midway leaves the old file;
// in a folder that allows no new file it writes in place. false when it cannot be written,
// *reason (when given) then holding the system's words for why.
bool write_file_replacing(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Writes the text in code page 932, replacing the file only once all is written. Fails
// (false, the old file untouched) when a character cannot be held or the file cannot be
// written; *error then says which in Japanese, naming the character and its line.
bool write_text_file_cp932(const QString& path, const QString& text, QString* error = nullptr);

}  // namespace tobrin
