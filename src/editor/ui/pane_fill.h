#pragma once
// A new text for the Editor's pane, built in parts into a document of its own while the pane
// keeps showing its text, then shown at once. A file is read on a thread of its own and its
// parts go into the document as they come, so reading a long file and filling the pane take
// little more time than the slower of the two.
#include <QString>
#include <QTextCursor>
#include <memory>

class QTextDocument;

namespace tobrin {

class EditorPane;
class LineGrouper;

class PaneFill {
  public:
    explicit PaneFill(EditorPane& pane);
    // A fill not finished is dropped: the pane keeps its text.
    ~PaneFill();
    PaneFill(const PaneFill&) = delete;
    PaneFill& operator=(const PaneFill&) = delete;

    // The next part of the text, as `grouper` gave it back.
    void add(const QString& part);
    // Drops what was added: the text starts again.
    void restart();
    // The pane shows the text added, in place of its own, grouped as `grouper` says;
    // an ordinary change of the text.
    void finish(const LineGrouper& grouper);

  private:
    void start();

    EditorPane& m_pane;
    std::unique_ptr<QTextDocument> m_document;
    QTextCursor m_cursor;
};

// Fills the pane with the text of the file at path (UTF-8 or code page 932, as the platform
// reads text files). false, the pane keeping its text, when the file cannot be read; *reason
// then holds the system's words for why.
bool fill_pane_from_file(EditorPane& pane, const QString& path, QString* reason);

}  // namespace tobrin
