#pragma once
// The popup menu's tray command and the icon it puts in the desktop's notification area. The icon stands for the
// strip: a left click hides or shows the strip where it was, a right click opens the strip's own menu, and its
// tooltip (the game time, the gate and the countdown) is made up at the moment the desktop may read it, so the
// icon costs no wake-up while nobody points at it. While the icon is shown, closing the strip's window hides it and
// the program keeps running; the menu's quit ends it. Where the desktop has no notification area the command is
// disabled and says why; the menu asks again each time it opens, so an area that comes later enables it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/desktop/TrayIcon.h"
#include "platform/system/ClockSource.h"
#include "platform/widgets/Controls.h"
#include "platform/windowing/Form.h"
#include "platform/windowing/Screen.h"
#include "strip/ViewSettings.h"

class StripTray : public QObject {
    Q_OBJECT

  public:
    // strip is the window the icon stands for, menu its popup menu, item the tray command; desktop says whether
    // it has a notification area; tip gives the tooltip's text at the moment it is wanted.
    StripTray(platform::Form& strip, platform::PopupMenu& menu, platform::MenuItem& item, QString folder,
              const platform::Desktop& desktop, std::function<QString()> tip);

    // The tick from the settings file, and the icon with it where the desktop has an area for it.
    void load();
    // Whether the icon is on and the desktop has an area to show it in: then the icon is the way back to a
    // strip that is hidden or that takes no clicks, and the strip's menu (which the icon opens) can be reached.
    bool iconShown() const { return m_shown; }
    // Like the other options, the new state comes from what is stored.
    void toggle();
    // The command's state as the desktop has it now: enabled while an area is there (or to take the icon away).
    void showAvailability();
    // The left click: a strip in sight hides, a hidden or minimised one comes back where it was.
    void toggleStrip();
    // The strip out of sight, its place kept; and back where it was, restored if it was minimised.
    void hideStrip();
    void showStrip();

    // The tooltip of the disabled command.
    static QString unavailableTip();
    // The tooltip of the icon for a reading of the clock: the game time, the gate of the moment and where it
    // leads (when the settings list destinations), and the countdown.
    static QString tipText(const platform::LocalDateTime& now, float adjust, const QStringList& destinations);

    // The icon itself, for the tests.
    const platform::TrayIcon& icon() const { return m_icon; }

  signals:
    // iconShown() has changed.
    void iconShownChanged(bool shown);

  private:
    void follow();

    platform::Form& m_strip;
    platform::PopupMenu& m_menu;
    platform::MenuItem& m_item;
    ViewSettings m_view;
    const platform::Desktop& m_desktop;
    std::function<QString()> m_tip;
    platform::TrayIcon m_icon;
    bool m_shown = false;
    // Where the strip's frame stood when the icon hid it.
    std::optional<platform::FrameTwips> m_hiddenAt;
};
