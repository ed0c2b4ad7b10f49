#pragma once
// The search result list: every record of a set as one text shaped like a captured log (a
// header, then a block per record opened by the separator line, one labelled line per
// field), so that log creation can store it again through the format named in its first
// line. Which fields appear, labelled or not and in which order, comes from the display
// items of the options record.
#include <QString>
#include <QStringList>
#include <vector>

#include "app/options_record.h"
#include "platform/storage/field_info.h"

namespace tobrin {

class Progress;
class Recordset;
class RowScan;

// The header: "検索結果一覧", an empty line, the four lines telling how to store the list
// again and another empty line, each line ending CR LF.
const QString& result_list_header();

// A display item that prints something: its field, label and what of them is written.
struct ResultListItem {
    QString field_name;
    QString label;
    bool show_label = false;
    bool show_value = false;
};

// The items 0..6 shown in any way, ordered by disp_order + 1 with the exchange sort (equal
// keys keep the order that sort leaves them in); an item with an empty field name or a
// negative disp_order prints nothing at all and is left out.
std::vector<ResultListItem> result_list_items(const OptionRec& options);

// Writes the list block by block from rows read with a RowScan of fields(); the caller walks
// the rows and may stop between them. An item whose field the table does not have writes
// its label only.
class ResultListWriter {
  public:
    // table_fields: the fields of the table the rows come from.
    ResultListWriter(const OptionRec& options, const std::vector<FieldInfo>& table_fields);

    // The fields whose values the blocks write: the fields to scan, in this order.
    const QStringList& fields() const { return m_fields; }
    // The separator line (items[7].disp_name), written before each block and at the end.
    const QString& separator() const { return m_separator; }
    // Appends the block of the scan's current row: the separator line, then per item its
    // label and value, each item's line ending CR LF.
    void append_block(QString& out, const RowScan& row) const;
    // Appends the closing separator line (no CR LF after it).
    void append_end(QString& out) const { out += m_separator; }

  private:
    struct Item {
        QString label;    // empty when not written
        int column = -1;  // the value's column in fields(); -1 when the value is not written
    };
    QString m_separator;
    QStringList m_fields;
    std::vector<Item> m_items;
};

// The whole list of the dynaset's records from its first to its last: header, blocks and
// the closing separator. The records are read in bulk in the set's order; the set does not
// move. With progress: the panel's position follows the records and STOP (the stop flag,
// cleared here) ends the walk after the current record, the text written so far still
// closed by the separator. An empty set gives the header and the separator.
QString result_list_text(const Recordset& set, const OptionRec& options,
                         Progress* progress = nullptr);

}  // namespace tobrin
