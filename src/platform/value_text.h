#pragma once
// The text form the old run time gave a field value (CStr): what a bound box, a data sheet
// cell and a text field assigned from a value all show.
#include <QString>
#include <QVariant>

namespace tobrin {

// Null (or no value) is ""; dates in the general date form; yes/no as "True"/"False";
// reals with up to 15 significant digits; everything else as its own text.
QString value_text(const QVariant& value);

}  // namespace tobrin
