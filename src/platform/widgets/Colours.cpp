/*
 * Turns colour values into palette or plain RGB colours, and gives a window a pair of them.
 */
#include "platform/widgets/Colours.h"

#include <QApplication>
#include <QPalette>

namespace platform {

QColor ResolveColour(int32_t colour) {
    const QPalette palette = QApplication::palette();
    switch (colour) {
        case COLOR_WINDOW:
            return palette.color(QPalette::Base);
        case COLOR_WINDOWTEXT:
            return palette.color(QPalette::Text);
        case COLOR_INFOBK:
            return palette.color(QPalette::ToolTipBase);
        default:
            break;
    }
    if ((colour & kSystemColourFlag) != 0) return palette.color(QPalette::Window);
    // Red is the lowest byte: 0x0080FF without the flag gives red 255, green 128, blue 0.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void SetFormColours(QWidget& window, int32_t backColour, int32_t foreColour) {
    QPalette palette = window.palette();
    // Both colours are resolved once, here; following a later change of the application palette
    // takes another call.
    palette.setColor(QPalette::Window, ResolveColour(backColour));
    palette.setColor(QPalette::WindowText, ResolveColour(foreColour));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

}  // namespace platform
