#include "search/result_list.h"

#include "platform/memory_advice.h"
#include "platform/progress.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"

namespace tobrin {

namespace {

constexpr int listed_item_count = 7;  // items 0..6 name fields; item 7 holds the separator
constexpr int separator_item = 7;

const QString crlf = QStringLiteral("\r\n");

// Rows after which the size of the whole list is foreseen from what they took.
constexpr int64_t sampled_rows = 64;

// Room for the whole list, foreseen from the rows written so far with a margin, taken once:
// a list of tens of megabytes grown step by step faults in fresh pages thousands of times.
void reserve_for_rows(QString& text, qsizetype header, int64_t written, int64_t total) {
    const double per_row = double(text.size() - header) / double(written);
    const qsizetype foreseen = header + qsizetype(per_row * double(total) * 1.1) + 64;
    if (foreseen <= text.capacity()) return;
    text.reserve(foreseen);
    advise_huge_pages(text.data(), size_t(text.capacity()) * sizeof(QChar));
}

bool has_field(const std::vector<FieldInfo>& fields, const QString& name) {
    for (const FieldInfo& field : fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

const QString& result_list_header() {
    static const QString header = QStringLiteral(
        "検索結果一覧\r\n"
        "\r\n"
        "「現在の表示内容を、登録することができます。初期画面にもどりＬＯＧ\r\n"
        "　作成を押してください｡（上記名称でフォーマットを登録しています。）\r\n"
        "　上記名称以外で登録したい場合は、上記名称を変更し、新しいフォーマ\r\n"
        "　ットを作成してください。\r\n"
        "\r\n");
    return header;
}

std::vector<ResultListItem> result_list_items(const OptionRec& options) {
    struct Keyed {
        int key;
        const ItemOption* item;
    };
    std::vector<Keyed> keyed;
    for (int i = 0; i < listed_item_count; ++i) {
        const ItemOption& item = options.items[i];
        if (item.show_name != 0 || item.show_item != 0)
            keyed.push_back({item.disp_order + 1, &item});
    }
    // The exchange sort the list has always used: which of two equal keys comes first is
    // what these swaps leave, so it is kept rather than a stable sort.
    for (size_t p = 0; p + 1 < keyed.size(); ++p)
        for (size_t q = p + 1; q < keyed.size(); ++q)
            if (keyed[q].key < keyed[p].key) std::swap(keyed[p], keyed[q]);

    std::vector<ResultListItem> items;
    for (const Keyed& k : keyed) {
        if (k.item->field_name.isEmpty() || k.key <= 0) continue;
        items.push_back({k.item->field_name, k.item->disp_name, k.item->show_name != 0,
                         k.item->show_item != 0});
    }
    return items;
}

ResultListWriter::ResultListWriter(const OptionRec& options,
                                   const std::vector<FieldInfo>& table_fields)
    : m_separator(options.items[separator_item].disp_name) {
    for (const ResultListItem& item : result_list_items(options)) {
        Item written{item.show_label ? item.label : QString()};
        // A field name typed into the options that the table lacks would stop the list
        // with an engine error at its first record; its value is written as nothing.
        if (item.show_value && has_field(table_fields, item.field_name)) {
            written.column = static_cast<int>(m_fields.size());
            m_fields << item.field_name;
        }
        m_items.push_back(written);
    }
}

void ResultListWriter::append_block(QString& out, const RowScan& row) const {
    out += m_separator;
    out += crlf;
    for (const Item& item : m_items) {
        out += item.label;
        if (item.column >= 0) row.append_text(out, item.column);
        out += crlf;
    }
}

QString result_list_text(const Recordset& set, const OptionRec& options, Progress* progress) {
    const ResultListWriter writer(options, set.fields());
    RowScan rows(set, writer.fields());
    QString text = result_list_header();
    const int64_t total = set.record_count();
    int64_t position = 0;
    while (rows.next()) {
        // The position counted from 1, so the panel reaches its total at the last record.
        ++position;
        if (progress) progress->dsp_ProgressBar(position, 0);
        writer.append_block(text, rows);
        if (position == sampled_rows && total > sampled_rows)
            reserve_for_rows(text, result_list_header().size(), position, total);
        if (progress && progress->stop_flag()) {
            progress->clear_stop_flag();
            break;
        }
    }
    writer.append_end(text);
    return text;
}

}  // namespace tobrin
