#include "editor/ui/pane_fill.h"

#include <QPlainTextDocumentLayout>
#include <QTextDocument>

#include "editor/line_groups.h"
#include "editor/ui/editor_pane.h"
#include "platform/text_file_reader.h"

namespace tobrin {

namespace {

// Characters of a file handed over at a time: few enough that a part is still in the
// processor's cache when it is grouped, and that the pane starts on the first part at once.
constexpr qsizetype file_part_chars = 64 * 1024;

// Lines grouped on the reading thread, as each part is read.
class GroupingShaper final : public PartShaper {
  public:
    QString shape(QString part) override { return grouper.group(std::move(part)); }
    void restart() override { grouper = LineGrouper(); }
    LineGrouper grouper;
};

}  // namespace

PaneFill::PaneFill(EditorPane& pane) : m_pane(pane) { start(); }

PaneFill::~PaneFill() = default;

void PaneFill::start() {
    m_document = std::make_unique<QTextDocument>();
    m_document->setDocumentLayout(new QPlainTextDocumentLayout(m_document.get()));
    // What the pane's own document was given by the pane: its font, wrapping and margin.
    const QTextDocument* shown = m_pane.document();
    m_document->setDefaultFont(shown->defaultFont());
    m_document->setDefaultTextOption(shown->defaultTextOption());
    m_document->setDocumentMargin(shown->documentMargin());
    // A loaded text is no step to undo; one edit block lays the document out once.
    m_document->setUndoRedoEnabled(false);
    m_cursor = QTextCursor(m_document.get());
    m_cursor.beginEditBlock();
}

void PaneFill::add(const QString& part) { m_cursor.insertText(part); }

void PaneFill::restart() { start(); }

void PaneFill::finish(const LineGrouper& grouper) {
    if (!grouper.grouped()) {
        // The text holds a line separator of its own: the lines grouped before it are put
        // back one block per line, their joining separators made line ends.
        QTextCursor grouped(m_document.get());
        grouped.setPosition(int(grouper.grouped_chars()), QTextCursor::KeepAnchor);
        QString lines = grouped.selectedText();
        lines.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
        grouped.insertText(lines);
    }
    m_cursor.endEditBlock();
    m_cursor = QTextCursor();
    m_document->setUndoRedoEnabled(true);
    m_pane.show_document(m_document.release(), grouper.grouped());
}

bool fill_pane_from_file(EditorPane& pane, const QString& path, QString* reason) {
    GroupingShaper shaper;
    TextFileReader reader(path, file_part_chars, LineEnds::Lf, &shaper);
    PaneFill fill(pane);
    QString part;
    for (;;) {
        switch (reader.next(&part)) {
            case TextFileReader::Next::Part:
                fill.add(part);
                break;
            case TextFileReader::Next::Restart:
                fill.restart();
                break;
            case TextFileReader::Next::End:
                fill.finish(shaper.grouper);
                return true;
            case TextFileReader::Next::Failed:
                if (reason) *reason = reader.reason();
                return false;
        }
    }
}

}  // namespace tobrin
