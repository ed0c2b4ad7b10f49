/*
 * Proposes a log format from a captured text. The message layout found in the text becomes up to
 * seven pieces, each with an opening delimiter and sample values. assign_roles picks the field
 * each piece stores into, and the result is written into FormatValues with evidence per delimiter
 * and notes. The proposal is then tried by cutting the capture as log creation would, which counts
 * messages and filled pieces into a score. Last, it checks whether identification would recognise
 * the text. Each step that cannot go on returns early with only a message set.
 */
#include "propose/format_proposal.h"

#include <QStringList>

#include "format/format_recognition.h"
#include "format/format_walk.h"
#include "logmake/format_identification.h"
#include "logmake/log_cutting.h"
#include "platform/cp932.h"
#include "platform/engine_error.h"
#include "propose/field_roles.h"
#include "propose/header_fields.h"
#include "propose/message_layout.h"

namespace tobrin {

namespace {

constexpr int name_bytes = 50;        // column name
constexpr int delimiter_bytes = 255;  // columns 区切り0 … 区切り7
constexpr int not_stored = 1;         // 名称 id of "－"
// Evidence snippets are cut to 24 characters plus an ellipsis.
constexpr qsizetype shown_length = 24;

struct ProposedPiece {
    QString delimiter;  // as stored: "{ENTER}" for a line end
    PieceSamples samples;
    QString why;
};

// The pieces of a message in order, each with the delimiter that opens it. Labels after the
// one that ends the body are left out: what follows it up to the next message is not stored.
std::vector<ProposedPiece> layout_pieces(const MessageLayout& layout, const DateContext& dates) {
    std::vector<ProposedPiece> pieces;
    const int count = static_cast<int>(layout.items.size());
    // Without a body, every item is used. With one, the items run to the item just after the body,
    // which ends it, clamped to the last item: with 6 items, body_item 2 gives last 3 and
    // body_item 5 gives last 5.
    const int last = layout.body_item < 0 ? count - 1 : std::min(layout.body_item + 1, count - 1);
    for (int i = 0; i <= last; ++i) {
        const LayoutItem& item = layout.items[i];
        const bool body = i == layout.body_item;
        QString why;
        if (item.kind == LabelKind::Rule)
            why = i > 0 && i - 1 == layout.body_item ? QStringLiteral("区切り線（本文の終わり）")
                                                     : QStringLiteral("区切り線");
        else
            why = QStringLiteral("行頭の見出し（%1 件の記事に 1 回ずつ）").arg(item.messages);
        if (i == 0) why += QStringLiteral("、記事の始まり");

        // An item with no value on its own line gives one piece: the item's delimiter, its key as
        // the label and its gaps as samples.
        if (!item.has_inline_value()) {
            pieces.push_back({item.delimiter, {item.key, item.gaps, body, false}, why});
            continue;
        }
        const std::vector<HeaderField> fields = split_header(item.inline_values, dates);
        for (size_t f = 0; f < fields.size(); ++f) {
            const HeaderField& field = fields[f];
            // A first field with no opening separator belongs to the label itself, so it takes the
            // item's delimiter and key.
            if (f == 0 && field.opening.isEmpty()) {
                pieces.push_back(
                    {item.delimiter, {item.key, field.samples, false, field.closing}, why});
                continue;
            }
            // A separator right after the label: the label opens an empty piece.
            if (f == 0) pieces.push_back({item.delimiter, {item.key, {}, false, true}, why});
            // Each further field opens on its own separator, which serves as both its delimiter
            // and its label.
            pieces.push_back({field.opening,
                              {field.opening, field.samples, false, field.closing},
                              QStringLiteral("同じ行で値を分ける区切り")});
        }
        // A body item with inline values also gets a piece opened by the line end, with the gaps
        // as samples and the body flag set, so the roles pick it as the body.
        if (body)
            pieces.push_back({QStringLiteral("{ENTER}"),
                              {QString(), item.gaps, true, false},
                              QStringLiteral("行末（次の行から本文）")});
    }
    return pieces;
}

// The first line of a piece without blanks around it, shortened.
QString shown(const QString& piece) {
    QString text = trim_blanks(piece, 3);
    const qsizetype end = text.indexOf(QLatin1Char('\r'));
    // Only the text before the first carriage return is kept, with " …" added when more follows;
    // then at most 24 characters are shown.
    if (end >= 0) text = trim_blanks(text.left(end), 2) + QStringLiteral(" …");
    if (text.size() > shown_length) text = text.left(shown_length) + QStringLiteral("…");
    return text;
}

std::optional<int> name_id(const NameFields& names, const QString& field) {
    // This is a linear search: it returns the id of the first entry whose name equals the field,
    // or nothing.
    for (const auto& [id, name] : names)
        if (name == field) return id;
    return std::nullopt;
}

// Cuts the capture with the proposal as log creation would into an empty database: what each
// delimiter cuts, how many messages are stored, and how many of their pieces are filled.
void check_proposal(const QString& text, const NameFields& names, const DateContext& dates,
                    FormatProposal& proposal, QStringList& notes) {
    // proposal.format must already be set; propose_format sets it just before calling here.
    const FormatValues& format = *proposal.format;
    std::array<QString, 7> delimiters;
    // Format slots 1 to 7 feed the walk as delimiters; slot 0 is the start marker.
    for (int k = 0; k < 7; ++k) delimiters[k] = format.delimiters[k + 1].value_or(QString());
    const QString marker = format.delimiters[0].value_or(QString());
    FormatWalk walk(text, marker, delimiters);
    while (const std::optional<WalkPiece> piece = walk.next()) {
        DelimiterEvidence& e = proposal.evidence[piece->delimiter];
        // found counts every occurrence of the delimiter, and first keeps the shortened text of
        // the first one.
        if (e.found++ == 0) e.first = shown(text.mid(piece->start, piece->length));
    }
    if (!marker.isEmpty()) {
        const qsizetype at = text.indexOf(marker);
        // Evidence 0 tells whether the marker occurs and how many characters lie up to the end of
        // its first occurrence.
        proposal.evidence[0].found = at >= 0 ? 1 : 0;
        proposal.evidence[0].first =
            QStringLiteral("先頭から %1 文字を読み飛ばす").arg(at + marker.size());
    }
    // The occurrences of delimiter 1 are taken as the number of messages the text holds.
    proposal.expected = proposal.evidence[1].found;

    PieceTable table = piece_table_for(format, names);
    int64_t routed = 0;
    int64_t filled = 0;
    CutHandlers handlers;
    handlers.message = [&](const PieceTable& t, const DupKeys& keys, int64_t) {
        // A message with an empty date is not counted; it is noted with its ordinal and the
        // handler returns true.
        if (keys.date.isEmpty()) {
            notes << QStringLiteral("%1 件目で停止: 投稿日が空のため登録できません。")
                         .arg(proposal.messages + 1);
            return true;
        }
        ++proposal.messages;
        for (const PieceSlot& slot : t.entries) {
            // Only slots routed to a field count; filled counts those whose piece is non-empty.
            if (slot.field.isEmpty()) continue;
            ++routed;
            if (!slot.piece.isEmpty()) ++filled;
        }
        return false;
    };
    CutState state;
    try {
        cut_log(text, table, dates, handlers, state);
    } catch (const EngineError& e) {
        // An EngineError becomes a note naming the message ordinal, the field of the slot being
        // cut and its piece; the messages counted before it still score.
        const QString field = state.slot >= 0 ? table.entries[state.slot].field : QString();
        notes << QStringLiteral("%1 件目で停止: %2「%3」: %4")
                     .arg(proposal.messages + 1)
                     .arg(field, shown(state.piece), e.description());
    }
    if (proposal.expected > 0 && routed > 0) {
        const double whole = static_cast<double>(proposal.messages) / proposal.expected;
        const double full = static_cast<double>(filled) / routed;
        // Example: expected 10, messages 8, routed 40, filled 30 gives 100 × 0.8 × 0.75 = 60. The
        // cap of 100 applies when more messages are stored than delimiter 1 predicted.
        proposal.score = std::min(100, static_cast<int>(qRound(100 * whole * full)));
    }
}

}  // namespace

FormatProposal propose_format(const QString& text, const NameFields& names,
                              const DateContext& dates) {
    FormatProposal proposal;
    // Lines here end in carriage returns, so a text with none cannot be split into a layout.
    if (!text.contains(QLatin1Char('\r'))) {
        proposal.message = QStringLiteral("改行がないため、書式を提案できません。");
        return proposal;
    }
    const MessageLayout layout = find_message_layout(text);
    if (!layout.failure.isEmpty()) {
        proposal.message = layout.failure;
        return proposal;
    }
    std::vector<ProposedPiece> pieces = layout_pieces(layout, dates);
    QStringList notes;
    // Only seven delimiter slots exist after the marker, so extra pieces are dropped before the
    // roles are assigned.
    if (pieces.size() > 7) {
        pieces.resize(7);
        notes << QStringLiteral("区切りが 7 つを超えるため、8 つ目から後を省きました。");
    }
    std::vector<PieceSamples> samples;
    for (const ProposedPiece& p : pieces) samples.push_back(p.samples);
    const std::vector<RoleChoice> roles = assign_roles(samples, dates);
    const auto date_piece = std::find_if(
        roles.begin(), roles.end(), [](const RoleChoice& r) { return r.role == FieldRole::Date; });
    // A date piece is required, and so is a name for 投稿日: a message with an empty date cannot be
    // stored.
    if (date_piece == roles.end()) {
        proposal.message = QStringLiteral(
            "日付として読める値が記事ごとに見つからないため、書式を提案できません。");
        return proposal;
    }
    if (!name_id(names, role_field(FieldRole::Date))) {
        proposal.message = QStringLiteral("名称に投稿日がないため、書式を提案できません。");
        return proposal;
    }

    FormatValues format;
    // The heading becomes the format name, cut to 50 CP932 bytes.
    if (!layout.heading.isEmpty()) format.name = cut_cp932(layout.heading, name_bytes);
    // The start marker is stored only when the layout needs one, and only when it is non-empty and
    // fits 255 CP932 bytes; otherwise a note says it is missing.
    if (layout.start_marker_needed) {
        if (!layout.start_marker.isEmpty() &&
            cp932_length(layout.start_marker) <= delimiter_bytes) {
            format.delimiters[0] = layout.start_marker;
            proposal.evidence[0].why =
                QStringLiteral("記事の直前の行（区切り1がそれより前にも現れるため）");
        } else {
            notes << QStringLiteral(
                "区切り1が記事より前にも現れますが、開始位置の目印が見つかりません。");
        }
    }
    // Piece k fills delimiter slot k+1. names[k] takes the id of the role's field, or not_stored
    // when the role has no field or the names lack it; the latter case adds a note.
    for (size_t k = 0; k < pieces.size(); ++k) {
        format.delimiters[k + 1] = pieces[k].delimiter;
        const QString field = role_field(roles[k].role);
        const std::optional<int> id = field.isEmpty() ? std::nullopt : name_id(names, field);
        format.names[k] = id.value_or(not_stored);
        DelimiterEvidence& e = proposal.evidence[k + 1];
        e.why = pieces[k].why;
        if (id)
            e.why += QStringLiteral("　→ %1（%2）").arg(field, roles[k].why);
        else if (!field.isEmpty())
            notes << QStringLiteral("名称に%1がないため、区切り%2の値は保存されません。")
                         .arg(field)
                         .arg(k + 1);
    }
    // The format is stored before check_proposal, which reads it through proposal.format.
    proposal.format = format;

    check_proposal(text, names, dates, proposal, notes);
    // When nothing could be cut, the format is withdrawn and every note, led by the reason,
    // becomes the message.
    if (proposal.messages == 0) {
        proposal.format.reset();
        notes.prepend(QStringLiteral(
            "提案した書式では記事を 1 件も切り出せないため、書式を提案できません。"));
        proposal.message = notes.join(QLatin1Char('\n'));
        return proposal;
    }
    const Identification identification =
        identify(format.identifying_texts(), text, first_line_of(text));
    // A failed identification only adds a note; the proposal still stands.
    if (!identification.matched())
        notes << QStringLiteral(
            "見出しが見つからないため、ログ作成はこの書式でテキストを識別できません。BBS名称を補っ"
            "てください。");
    // The notes are joined by line feeds; the message stays empty when there is nothing to note.
    proposal.message = notes.join(QLatin1Char('\n'));
    return proposal;
}

}  // namespace tobrin
