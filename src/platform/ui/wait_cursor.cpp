/*
 * Sets the wait override cursor for the object's lifetime; nested instances stack and unwind in
 * order.
 */
#include "platform/ui/wait_cursor.h"

#include <QApplication>

namespace tobrin {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace tobrin
