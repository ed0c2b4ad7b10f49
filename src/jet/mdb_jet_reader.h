#pragma once
// The Jet reader on the system's libmdb.
#include <QString>
#include <memory>

#include "jet/jet_reader.h"

namespace tobrin::jet {

// Opens the file read-only. EngineError 3024 when it does not exist, 3049 when it is not a
// Jet database or its catalog cannot be read. Texts of Jet 3 files are decoded as code
// page 932, those of Jet 4 files as the file stores them (UCS-2, compressed or not).
std::unique_ptr<JetReader> open_jet_file(const QString& path);

}  // namespace tobrin::jet
