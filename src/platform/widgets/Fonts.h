#pragma once
// The face names the windows ask for, the installed faces that stand in for those the system lacks, and the font
// the windows are laid out for.
#include <QFont>

namespace platform {

// Maps each face name the windows use and the system does not have to the nearest installed faces: "Tahoma"
// to a narrow sans serif, "MS UI GOTHIC" to a proportional Japanese gothic, "ＭＳ ゴシック" to a monospaced
// Japanese gothic and "Script" to a script face. Call once, after the application object exists.
void InstallFontSubstitutes();

// The font of every window's controls, unless a control names its own face or size: the sans serif at 9 points
// that the windows' fixed places and sizes in twips are drawn for. Every property is set, so nothing of the
// desktop's own font (a platform theme's family, size, weight or style) reaches the windows; the resolution still
// scales it with the twips. Menus, tooltips and the standard dialogs keep the desktop's font.
QFont WindowFont();

}  // namespace platform
