/*
 * Supplies the program's title and its version, taken from the build's version constants.
 */
#include "platform/system/AppInfo.h"

#include "platform/system/Version.h"

namespace platform {

QString AppTitle() { return QStringLiteral("Horaweld"); }

AppVersion AppVersionNumbers() { return {kVersionMajor, kVersionMinor, kVersionRevision}; }

}  // namespace platform
