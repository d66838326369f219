/*
 * Forwards the desktop's virtual queries to the free functions and to Qt, and hands out one shared
 * instance.
 */
#include "platform/windowing/Screen.h"

#include <QSystemTrayIcon>

#include "platform/windowing/Dialogs.h"
#include "platform/windowing/Visibility.h"
#include "platform/windowing/WindowSystem.h"

namespace platform {

// The platform:: prefix is needed: inside the member the bare name finds the member itself, which
// would call itself without end.
bool Desktop::QueryWorkArea(RECT& area) const { return platform::QueryWorkArea(area); }
bool Desktop::QueryCaptionHeight(int32_t& height) const { return platform::QueryCaptionHeight(height); }
void Desktop::ShowCriticalMessage(const QString& text) const { platform::ShowCriticalMessage(text); }
std::unique_ptr<VisibilityWatch> Desktop::WatchVisibility(QWidget& window) const {
    return platform::WatchVisibility(window);
}

std::vector<ScreenArea> Desktop::Screens() const { return QueryScreens(); }
bool Desktop::ShowsOpacity() const { return WindowOpacityShows(); }
bool Desktop::HasTrayArea() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

const Desktop& SystemDesktop() {
    // Built on the first call and kept until the program ends, so the reference may be held.
    static const Desktop desktop;
    return desktop;
}

}  // namespace platform
