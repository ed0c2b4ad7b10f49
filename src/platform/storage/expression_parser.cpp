/*
 * Turns a criteria or sort text into tokens, then into an Expression tree or a list of sort keys.
 * Parser is the tokenizer: it always holds one token, read ahead at construction and replaced by
 * each advance, and it throws EngineError on bad input with the token's offset and the whole text.
 * CriteriaParser descends by precedence: OR lowest, then AND, then NOT, then a single comparison,
 * Is Null or Like, then an operand. Each level calls advance once it has used the current token.
 * parse_sort reads the same tokens as comma-separated field names, each with an optional Asc or
 * Desc.
 */
#include "platform/storage/expression_parser.h"

#include "platform/dates.h"
#include "platform/engine_error.h"

namespace tobrin::storage {

namespace {

// A token carries either text (field, name, operator) or a value (text literal, number, date); at
// is its start offset, reported from 1 in syntax errors, and End is the token once only spaces
// remain.
struct Token {
    enum class Kind { End, Field, Name, Text, Number, Date, Operator, Open, Close, Comma, Minus };
    Kind kind = Kind::End;
    QString text;  // field or name as written, text literal, operator
    Value value;   // number or date
    qsizetype at = 0;
};

// Every non-ASCII character other than a space counts as a name character, so a bare Japanese
// field name reads as one Name; in ASCII only letters, digits, underscore and dollar do.
bool is_name_char(QChar c) {
    if (c.unicode() >= 0x80) return !c.isSpace();
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

class Parser {
  public:
    // The first token is read at once, so token() is valid right after construction; an empty or
    // all-space text gives End.
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    // The message carries the current token's position counted from 1 and the whole text, so the
    // caller sees where parsing stopped.
    [[noreturn]] void syntax_error(const QString& what) const {
        throw EngineError(error_number::syntax_error,
                          QStringLiteral("式の構文が正しくありません。%1 (%2 文字目) 式: %3")
                              .arg(what)
                              .arg(m_token.at + 1)
                              .arg(m_text));
    }

    const Token& token() const { return m_token; }

    // Keywords are Name tokens compared case-insensitively, so "and" and "And" both match; a
    // bracketed [AND] is a Field and never a keyword.
    bool at_keyword(const char* word) const {
        return m_token.kind == Token::Kind::Name &&
               m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // The words that cannot stand as a bare field name where a value is expected; Asc and Desc are
    // not among them, so they stay usable as bare names in criteria.
    bool at_any_keyword() const {
        static const char* const keywords[] = {"AND",  "OR",   "NOT",  "IS",
                                               "NULL", "LIKE", "TRUE", "FALSE"};
        for (const char* word : keywords)
            if (at_keyword(word)) return true;
        return false;
    }

    // Skips spaces, records where the token starts, then picks the kind by its first character; at
    // the end of the text the token stays End however often advance is called.
    void advance() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace()) ++m_pos;
        m_token = Token();
        m_token.at = m_pos;
        if (m_pos >= m_text.size()) return;
        const QChar c = m_text[m_pos];
        if (c == u'[') {
            // The field name is everything up to the first ']', with no escape, so a name cannot
            // hold ']'; inner spaces are kept and only an all-space name is refused.
            const qsizetype close = m_text.indexOf(u']', m_pos + 1);
            if (close < 0) syntax_error(QStringLiteral("']' がありません。"));
            m_token.kind = Token::Kind::Field;
            m_token.text = m_text.mid(m_pos + 1, close - m_pos - 1);
            if (m_token.text.trimmed().isEmpty())
                syntax_error(QStringLiteral("フィールド名が空です。"));
            m_pos = close + 1;
        } else if (c == u'\'' || c == u'"') {
            read_text(c);
        } else if (c == u'#') {
            read_date();
        } else if (c.isDigit() && c.unicode() < 0x80) {
            read_number();
        } else if (c == u'.' && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit()) {
            read_number();
        } else if (c == u'=' || c == u'<' || c == u'>') {
            m_token.kind = Token::Kind::Operator;
            QString op(c);
            // Two-character operators are "<=", ">=" and "<>"; "=" always stands alone, so "=="
            // gives two "=" tokens and "><" gives ">" then "<".
            if (c != u'=' && m_pos + 1 < m_text.size()) {
                const QChar next = m_text[m_pos + 1];
                if (next == u'=' || (c == u'<' && next == u'>')) op.append(next);
            }
            m_token.text = op;
            m_pos += op.size();
        } else if (c == u'(' || c == u')' || c == u',' || c == u'-') {
            m_token.kind = c == u'('   ? Token::Kind::Open
                           : c == u')' ? Token::Kind::Close
                           : c == u',' ? Token::Kind::Comma
                                       : Token::Kind::Minus;
            ++m_pos;
        } else if (is_name_char(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && is_name_char(m_text[m_pos])) ++m_pos;
            m_token.kind = Token::Kind::Name;
            m_token.text = m_text.mid(start, m_pos - start);
        } else {
            syntax_error(QStringLiteral("'%1' は使えません。").arg(c));
        }
    }

  private:
    // Reads up to the matching quote, a doubled quote standing for one: 'it''s' gives it's. The
    // other quote character needs no doubling inside, and a text left open throws.
    void read_text(QChar quote) {
        QString value;
        qsizetype i = m_pos + 1;
        for (;;) {
            if (i >= m_text.size()) syntax_error(QStringLiteral("文字列が閉じられていません。"));
            if (m_text[i] == quote) {
                if (i + 1 < m_text.size() && m_text[i + 1] == quote) {
                    value.append(quote);
                    i += 2;
                    continue;
                }
                break;
            }
            value.append(m_text[i++]);
        }
        m_token.kind = Token::Kind::Text;
        m_token.value = value;
        m_pos = i + 1;
    }

    // The text between the number signs goes to cdate; one it cannot read throws cannot_evaluate
    // rather than a syntax error.
    void read_date() {
        const qsizetype close = m_text.indexOf(u'#', m_pos + 1);
        if (close < 0) syntax_error(QStringLiteral("日付の '#' が閉じられていません。"));
        const QString inner = m_text.mid(m_pos + 1, close - m_pos - 1);
        const auto date = cdate(inner);
        if (!date)
            throw EngineError(
                error_number::cannot_evaluate,
                QStringLiteral("#%1# は日付として評価できません。 式: %2").arg(inner, m_text));
        m_token.kind = Token::Kind::Date;
        m_token.value = *date;
        m_pos = close + 1;
    }

    // Reads ASCII digits with at most one point; a second point ends the number, so "1.2.3" reads
    // 1.2, and ".3" then becomes the next token.
    void read_number() {
        const qsizetype start = m_pos;
        bool point = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u'.' && !point) {
                point = true;
            } else if (!(c.isDigit() && c.unicode() < 0x80)) {
                break;
            }
            ++m_pos;
        }
        const QString digits = m_text.mid(start, m_pos - start);
        m_token.kind = Token::Kind::Number;
        m_token.text = digits;
        bool ok = false;
        // Without a point it tries qint64; a whole number too large for it falls through to
        // double, and "5." always gives the double 5.0.
        if (!point) {
            const qint64 whole = digits.toLongLong(&ok);
            if (ok) {
                m_token.value = whole;
                return;
            }
        }
        const double real = digits.toDouble(&ok);
        if (!ok) syntax_error(QStringLiteral("数値 '%1' が正しくありません。").arg(digits));
        m_token.value = real;
    }

    // A reference to the caller's text: the Parser must not outlive that QString, which both
    // callers keep alive for the whole parse.
    const QString& m_text;
    qsizetype m_pos = 0;
    Token m_token;
};

using Node = std::unique_ptr<Expression>;

Node make(Expression::Kind kind) {
    auto node = std::make_unique<Expression>();
    node->kind = kind;
    return node;
}

// Left becomes operand 0 and right operand 1; the loops in parse_or and parse_and build
// left-leaning trees, so "a OR b OR c" is Or(Or(a, b), c).
Node make_binary(Expression::Kind kind, Node left, Node right) {
    Node node = make(kind);
    node->operands.push_back(std::move(left));
    node->operands.push_back(std::move(right));
    return node;
}

class CriteriaParser {
  public:
    explicit CriteriaParser(const QString& text) : p(text) {}

    // An empty text is an error here, unlike in parse_sort; any token left after the top level,
    // such as a stray ')', is an error too.
    Node parse() {
        if (p.token().kind == Token::Kind::End) p.syntax_error(QStringLiteral("式がありません。"));
        Node node = parse_or();
        if (p.token().kind != Token::Kind::End)
            p.syntax_error(QStringLiteral("式の終わりに余分な語があります。"));
        return node;
    }

  private:
    Node parse_or() {
        Node left = parse_and();
        while (p.at_keyword("OR")) {
            p.advance();
            left = make_binary(Expression::Kind::Or, std::move(left), parse_and());
        }
        return left;
    }

    Node parse_and() {
        Node left = parse_not();
        while (p.at_keyword("AND")) {
            p.advance();
            left = make_binary(Expression::Kind::And, std::move(left), parse_not());
        }
        return left;
    }

    // NOT binds tighter than AND and may repeat: "NOT a AND b" is And(Not(a), b), and "NOT NOT a"
    // nests two Not nodes.
    Node parse_not() {
        if (p.at_keyword("NOT")) {
            p.advance();
            Node node = make(Expression::Kind::Not);
            node->operands.push_back(parse_not());
            return node;
        }
        return parse_predicate();
    }

    // At most one comparison per predicate: in "a = b = c" the second "=" is left over and parse
    // reports extra words. An operand with nothing after it, such as [Flg], is returned as it is.
    Node parse_predicate() {
        Node left = parse_operand();
        if (p.token().kind == Token::Kind::Operator) {
            Node node = make(Expression::Kind::Compare);
            node->op = p.token().text;
            p.advance();
            node->operands.push_back(std::move(left));
            node->operands.push_back(parse_operand());
            return node;
        }
        if (p.at_keyword("IS")) {
            p.advance();
            Node node = make(Expression::Kind::IsNull);
            if (p.at_keyword("NOT")) {
                node->negated = true;
                p.advance();
            }
            if (!p.at_keyword("NULL"))
                p.syntax_error(QStringLiteral("Is の後に Null がありません。"));
            p.advance();
            node->operands.push_back(std::move(left));
            return node;
        }
        // After an operand, NOT may only begin "Not Like"; NOT followed by anything else is an
        // error here rather than a prefix.
        bool negated = false;
        if (p.at_keyword("NOT")) {
            negated = true;
            p.advance();
            if (!p.at_keyword("LIKE"))
                p.syntax_error(QStringLiteral("Not の後に Like がありません。"));
        }
        if (p.at_keyword("LIKE")) {
            p.advance();
            Node node = make(Expression::Kind::Like);
            node->negated = negated;
            node->operands.push_back(std::move(left));
            node->operands.push_back(parse_operand());
            return node;
        }
        return left;
    }

    // Each case leaves the operand's last token current (the ')' of a group, the number after a
    // minus), so the advance at the end moves past it.
    Node parse_operand() {
        const Token& t = p.token();
        Node node;
        switch (t.kind) {
            case Token::Kind::Field:
                node = make(Expression::Kind::Field);
                node->name = t.text;
                break;
            case Token::Kind::Name:
                if (p.at_keyword("TRUE") || p.at_keyword("FALSE")) {
                    node = make(Expression::Kind::Literal);
                    node->literal = p.at_keyword("TRUE");
                } else if (p.at_any_keyword()) {
                    p.syntax_error(QStringLiteral("'%1' の位置に値がありません。").arg(t.text));
                } else {
                    node = make(Expression::Kind::Field);
                    node->name = t.text;
                }
                break;
            case Token::Kind::Text:
            case Token::Kind::Number:
            case Token::Kind::Date:
                node = make(Expression::Kind::Literal);
                node->literal = t.value;
                break;
            // The number's type is kept when it is negated: "-3" gives qint64 -3 and "-.5" gives
            // the double -0.5; spaces between the sign and the number are skipped.
            case Token::Kind::Minus: {
                p.advance();
                if (p.token().kind != Token::Kind::Number)
                    p.syntax_error(QStringLiteral("'-' の後に数値がありません。"));
                node = make(Expression::Kind::Literal);
                const Value v = p.token().value;
                node->literal =
                    v.typeId() == QMetaType::Double ? Value(-v.toDouble()) : Value(-v.toLongLong());
                break;
            }
            // A group starts again at the OR level, so any whole criterion can serve as an
            // operand, as in "NOT ([Flg] = true)".
            case Token::Kind::Open: {
                p.advance();
                node = parse_or();
                if (p.token().kind != Token::Kind::Close)
                    p.syntax_error(QStringLiteral("')' がありません。"));
                break;
            }
            default:
                p.syntax_error(QStringLiteral("値またはフィールド名がありません。"));
        }
        p.advance();
        return node;
    }

    Parser p;
};

}  // namespace

std::unique_ptr<Expression> parse_criteria(const QString& text) {
    return CriteriaParser(text).parse();
}

// An empty or all-space text gives no keys. Each key is a bracketed or bare name, ascending unless
// Desc follows: "[投稿日] Desc, [ID]" gives two keys, the first descending. A trailing comma is an
// error because a name must follow it.
std::vector<SortKey> parse_sort(const QString& text) {
    std::vector<SortKey> keys;
    Parser p(text);
    if (p.token().kind == Token::Kind::End) return keys;
    for (;;) {
        SortKey key;
        if (p.token().kind == Token::Kind::Field || p.token().kind == Token::Kind::Name)
            key.field = p.token().text;
        else
            p.syntax_error(QStringLiteral("並べ替えのフィールド名がありません。"));
        p.advance();
        if (p.at_keyword("ASC") || p.at_keyword("DESC")) {
            key.descending = p.at_keyword("DESC");
            p.advance();
        }
        keys.push_back(key);
        if (p.token().kind == Token::Kind::End) return keys;
        if (p.token().kind != Token::Kind::Comma)
            p.syntax_error(QStringLiteral("並べ替えの指定の後に ',' がありません。"));
        p.advance();
    }
}

}  // namespace tobrin::storage
