/*
 * Assigns message-field roles to proposed pieces. Each piece is first profiled from at most 100
 * non-empty samples into a kind (number, date or text) with a ratio of distinct values.
 * assign_roles then fills roles in a fixed order: body, date, number, texts by their label words,
 * and remaining texts by variety. Each role goes to at most one piece. The free and taken helpers
 * read the choices vector as it fills, so the order of the passes decides which piece wins a
 * contested role.
 */
#include "propose/field_roles.h"

#include <QSet>
#include <algorithm>

#include "db/log_schema.h"
#include "propose/header_fields.h"

namespace tobrin {

namespace {

// A piece is a date (a number) when this share of its values reads as one.
constexpr double kind_share = 0.8;
// Values looked at per piece: enough to tell the kinds apart.
constexpr int profiled_values = 100;

enum class Kind { Empty, Number, Date, Text };

struct Profile {
    Kind kind = Kind::Empty;
    int filled = 0;
    int matching = 0;    // values of its kind
    double variety = 0;  // distinct values / values
};

Profile profile(const PieceSamples& piece, const DateContext& dates) {
    Profile p;
    // A body piece keeps the Empty profile: its role comes from its body flag, and the kind-based
    // passes skip it.
    if (piece.body) return p;  // its role is known
    int dates_read = 0;
    int numbers = 0;
    QSet<QString> distinct;
    for (const QString& s : piece.samples) {
        // Empty samples are skipped without counting, so the limit is 100 filled values, not 100
        // samples.
        if (p.filled == profiled_values) break;
        if (s.isEmpty()) continue;
        ++p.filled;
        distinct.insert(s);
        // The number test runs first, so a value that reads as both a number and a date counts
        // only as a number.
        if (reads_as_number(s))
            ++numbers;
        else if (reads_as_date(s, dates))
            ++dates_read;
    }
    if (p.filled == 0) return p;
    p.variety = static_cast<double>(distinct.size()) / p.filled;
    // Example: with 10 filled values the share is 8. Eight numbers make the piece a Number; 7
    // numbers and 3 dates leave it Text.
    const double share = kind_share * p.filled;
    if (numbers >= share) {
        p.kind = Kind::Number;
        p.matching = numbers;
    } else if (dates_read >= share) {
        p.kind = Kind::Date;
        p.matching = dates_read;
    } else {
        p.kind = Kind::Text;
        p.matching = p.filled;
    }
    return p;
}

bool label_has(const QString& label, std::initializer_list<const char16_t*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char16_t* w) {
        // Each word matches anywhere within the label, in any case.
        return label.contains(QString::fromUtf16(w), Qt::CaseInsensitive);
    });
}

// The role a label's words name, for a text value.
FieldRole labelled_role(const QString& label) {
    // The tests run in this order, so a label holding words of several roles takes the first:
    // "subject name" holds both "subject" and "name" and becomes Subject.
    if (label_has(label, {u"発信者", u"送信者", u"差出人", u"フロム", u"from", u"sender", u"ID"}))
        return FieldRole::From;
    if (label_has(label, {u"題名", u"件名", u"表題", u"タイトル", u"subject", u"title"}))
        return FieldRole::Subject;
    if (label_has(label, {u"投稿者", u"名前", u"氏名", u"発言者", u"ハンドル", u"name", u"poster",
                          u"author", u"handle"}))
        return FieldRole::Poster;
    return FieldRole::None;
}

bool labelled_date(const QString& label) {
    return label_has(label, {u"日付", u"日時", u"投稿日", u"date"});
}

QString count_text(int matching, int filled) {
    return QStringLiteral("%1/%2").arg(matching).arg(filled);
}

}  // namespace

QString role_field(FieldRole role) {
    switch (role) {
        case FieldRole::Number:
            return log_schema::field_number();
        case FieldRole::Subject:
            return log_schema::field_subject();
        case FieldRole::Poster:
            return log_schema::field_poster();
        case FieldRole::From:
            return log_schema::field_from();
        case FieldRole::Date:
            return log_schema::field_date();
        case FieldRole::Body:
            return log_schema::field_body();
        case FieldRole::None:
            break;
    }
    return {};
}

std::vector<RoleChoice> assign_roles(const std::vector<PieceSamples>& pieces,
                                     const DateContext& dates) {
    std::vector<RoleChoice> choices(pieces.size());
    std::vector<Profile> profiles;
    for (const PieceSamples& p : pieces) profiles.push_back(profile(p, dates));
    // Later passes assign only free pieces: a closing separator's piece never gets a role from
    // them.
    const auto free = [&](size_t i) {
        return choices[i].role == FieldRole::None && !pieces[i].closing;
    };
    // taken sees only the choices made so far in this call.
    const auto taken = [&](FieldRole role) {
        return std::any_of(choices.begin(), choices.end(),
                           [role](const RoleChoice& c) { return c.role == role; });
    };

    // Only the first body-flagged piece gets Body. A further body piece has the Empty profile, so
    // it gets no role later.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].body && !taken(FieldRole::Body))
            choices[i] = {FieldRole::Body, QStringLiteral("最も長い自由な文")};

    // The date: one labelled as a date first, else the first that reads as dates.
    for (const bool by_label : {true, false}) {
        // The labelled pass runs first, and taken stops the loop at the first hit. If piece 2
        // reads as dates unlabelled and piece 4 reads as dates with the label 投稿日, piece 4 is the
        // date.
        for (size_t i = 0; i < pieces.size() && !taken(FieldRole::Date); ++i) {
            if (!free(i) || profiles[i].kind != Kind::Date) continue;
            if (by_label && !labelled_date(pieces[i].label)) continue;
            choices[i] = {FieldRole::Date,
                          QStringLiteral("日付として読める %1")
                              .arg(count_text(profiles[i].matching, profiles[i].filled))};
        }
    }
    // Only the first free Number-kind piece gets Number; further number pieces stay None, since
    // the text passes ignore them.
    for (size_t i = 0; i < pieces.size() && !taken(FieldRole::Number); ++i)
        if (free(i) && profiles[i].kind == Kind::Number)
            choices[i] = {FieldRole::Number, QStringLiteral("数字 %1").arg(count_text(
                                                 profiles[i].matching, profiles[i].filled))};

    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!free(i) || profiles[i].kind != Kind::Text) continue;
        const FieldRole role = labelled_role(pieces[i].label);
        // A label naming a role that is already taken leaves the piece for the unlabelled pass.
        if (role == FieldRole::None || taken(role)) continue;
        choices[i] = {role, QStringLiteral("見出し「%1」").arg(pieces[i].label.trimmed())};
    }

    // Texts without a telling label: the most varied is the subject (posters repeat).
    std::vector<size_t> unlabelled;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (free(i) && profiles[i].kind == Kind::Text) unlabelled.push_back(i);
    // stable_sort keeps piece order among equal varieties. With varieties 0.9 and 0.3, the 0.9
    // piece becomes Subject and the 0.3 piece Poster.
    std::stable_sort(unlabelled.begin(), unlabelled.end(),
                     [&](size_t a, size_t b) { return profiles[a].variety > profiles[b].variety; });
    for (const size_t i : unlabelled) {
        // Each unlabelled text takes the first of Subject, Poster and From still open; once all
        // three are taken, the rest stay None.
        for (const FieldRole role : {FieldRole::Subject, FieldRole::Poster, FieldRole::From}) {
            if (taken(role)) continue;
            // The variety is shown as a rounded percentage: 0.875 gives 88%.
            choices[i] = {role,
                          QStringLiteral("値の異なり %1%").arg(qRound(profiles[i].variety * 100))};
            break;
        }
    }
    // A board that names only a sender names its poster so.
    if (!taken(FieldRole::Poster))
        for (RoleChoice& c : choices)
            if (c.role == FieldRole::From) c.role = FieldRole::Poster;
    return choices;
}

}  // namespace tobrin
