#pragma once
// Line ends of a message body (内容). Bodies are stored with CR LF, as captures bring them:
// the duplicate test, the line reflow and the result list all work on CR LF. Edit boxes
// show and give back single line breaks; whatever edits a body stores it through
// stored_body, so a body never holds a mix.
#include <QString>

namespace tobrin {

// The body as an edit box shows it: every line end (CR LF, a lone CR or LF) one LF.
QString shown_body(const QString& stored);

// The edited text as a body is stored: every line end CR LF.
QString stored_body(const QString& edited);

}  // namespace tobrin
