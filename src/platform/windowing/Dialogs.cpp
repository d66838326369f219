#include "platform/windowing/Dialogs.h"

#include <QColorDialog>

#include "platform/windowing/WindowKeeper.h"
#include <QMessageBox>

#include "platform/system/AppInfo.h"
#include "platform/widgets/Colours.h"

namespace platform {

bool CommonDialog::ShowColor() {
    QColorDialog dialog(m_owner);
    dialog.setObjectName(QStringLiteral("dlgColorDialog"));
    // Our own dialog rather than a desktop's, so that the custom colours are there whatever desktop runs.
    dialog.setOption(QColorDialog::DontUseNativeDialog, (Flags & cdlCCFullOpen) != 0);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!DialogTitle.isEmpty()) dialog.setWindowTitle(DialogTitle);
    if ((Flags & cdlCCRGBInit) != 0) dialog.setCurrentColor(ResolveColour(Color));
    // Centred on the strip in a corner, the toolkit would put part of its frame off the screen.
    new WindowKeeper(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    Color = chosen.red() + 256 * chosen.green() + 65536 * chosen.blue();
    return true;
}

void ShowCriticalMessage(const QString& text) { QMessageBox::critical(nullptr, AppTitle(), text); }

}  // namespace platform
