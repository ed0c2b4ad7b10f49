#pragma once
// Facts fixed when the build is configured (CMakeLists.txt holds them).
#include <QString>

namespace tobrin {

// The program's version, as the package and --version give it ("1.22").
QString app_version();

// The reverse-domain name of the desktop entry and the AppStream component
// ("example.tobrin.Tobrin").
QString app_id();

// The installed folder of the shipped parts seen from the installed programs' folder
// ("../share/tobrin" for bin/ and share/ under one prefix).
QString shipped_folder_from_programs();

}  // namespace tobrin
