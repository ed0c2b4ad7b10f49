#pragma once
// The colour dialog.
#include <cstdint>

class QWidget;

namespace tobrin {

// pick_color: shows the colour dialog starting at start (0x00BBGGRR) and returns the chosen
// colour; a cancelled dialog returns start.
int32_t pick_color(QWidget* parent, int32_t start);

}  // namespace tobrin
