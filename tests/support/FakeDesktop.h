#pragma once
// A desktop for window tests: screens of the test's choosing, queries that may fail, a record of the messages it
// was asked to show instead of a modal box, windows that are in sight or out of it as the test says, and a
// compositor or none.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/windowing/Screen.h"
#include "platform/windowing/Visibility.h"

// Whether a window can be seen, as the test sets it; a window starts in sight, shown or not.
class FakeVisibility final : public platform::VisibilityWatch {
  public:
    FakeVisibility() : VisibilityWatch(nullptr, true) {}
    // Tells the window's handlers at once, as the window system's event would.
    void setSeen(bool seen) { report(seen); }
};

class FakeDesktop final : public platform::Desktop {
  public:
    std::vector<platform::ScreenArea> screens{{{0, 0, 1280, 1024}, {0, 0, 1280, 994}, true}};
    bool queriesFail = false;
    // Whether a compositor shows the windows' opacity.
    bool showsOpacity = true;
    // Whether a notification area takes the program's icon.
    bool trayArea = false;
    mutable QStringList messages;

    bool QueryWorkArea(platform::RECT& area) const override {
        if (queriesFail) return false;
        area = screens.front().workArea;
        return true;
    }
    bool QueryCaptionHeight(int32_t& height) const override {
        if (queriesFail) return false;
        height = 20;
        return true;
    }
    std::vector<platform::ScreenArea> Screens() const override { return screens; }
    void ShowCriticalMessage(const QString& text) const override { messages << text; }
    bool ShowsOpacity() const override { return showsOpacity; }
    bool HasTrayArea() const override { return trayArea; }

    std::unique_ptr<platform::VisibilityWatch> WatchVisibility(QWidget& window) const override {
        auto watch = std::make_unique<FakeVisibility>();
        sights[&window] = watch.get();
        return watch;
    }
    // The watch of a window made with this desktop.
    FakeVisibility& sight(const QWidget& window) const { return *sights.at(&window); }

  private:
    mutable std::map<const QWidget*, QPointer<FakeVisibility>> sights;
};
