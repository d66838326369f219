#pragma once
// Screen facts in the units the windows use, twips (widgets/Twips.h) and pixels (Geometry.h), and the desktop
// that the windows ask them of.
#include <QString>
#include <memory>
#include <vector>

#include "platform/widgets/Twips.h"
#include "platform/windowing/Geometry.h"

class QWidget;

namespace platform {

class VisibilityWatch;

// What the windows ask of the desktop. The system desktop answers from the screens the application sees;
// tests put in one with screens of their own or with queries that fail.
class Desktop {
  public:
    virtual ~Desktop() = default;
    virtual bool QueryWorkArea(RECT& area) const;
    virtual bool QueryCaptionHeight(int32_t& height) const;
    // Every screen, the primary one first; empty when there is none.
    virtual std::vector<ScreenArea> Screens() const;
    virtual void ShowCriticalMessage(const QString& text) const;
    // A watch on whether the window can be seen (Visibility.h), for the window's class to hold.
    virtual std::unique_ptr<VisibilityWatch> WatchVisibility(QWidget& window) const;
    // Whether a window's opacity shows on the screen now (WindowSystem.h: WindowOpacityShows).
    virtual bool ShowsOpacity() const;
    // Whether the desktop has a notification area for the program's icon now (a StatusNotifierItem watcher or an
    // XEmbed tray, Windows' notification area); it may come or go while the program runs.
    virtual bool HasTrayArea() const;
};

const Desktop& SystemDesktop();

}  // namespace platform
