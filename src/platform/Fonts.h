#pragma once
// The face names the windows ask for, and the installed faces that stand in for those the system lacks.

namespace platform {

// Maps each face name the windows use and the system does not have to the nearest installed faces: "Tahoma"
// to a narrow sans serif, "MS UI GOTHIC" to a proportional Japanese gothic, "ＭＳ ゴシック" to a monospaced
// Japanese gothic and "Script" to a script face. Call once, after the application object exists.
void InstallFontSubstitutes();

}  // namespace platform
