#pragma once
// Facts about the running program: its folder, title and version.
#include <QString>
#include <cstdint>

namespace platform {

struct AppVersion {
    int16_t Major;
    int16_t Minor;
    int16_t Revision;
};

// The folder that holds the running executable, with a trailing "/".
QString AppPath();

// The program's title, as windows and message boxes show it.
QString AppTitle();

AppVersion AppVersionNumbers();

}  // namespace platform
