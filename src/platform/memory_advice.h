#pragma once
// Advice to the system about how a buffer will be used.
#include <cstddef>

namespace tobrin {

// Asks for the whole huge pages inside [data, data + bytes) to be backed by huge pages: a
// buffer of tens of megabytes written once then takes a few page faults instead of thousands.
// Only memory not yet written gains; where the system takes no such advice nothing happens.
void advise_huge_pages(void* data, size_t bytes);

}  // namespace tobrin
