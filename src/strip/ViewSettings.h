#pragma once
// How the strip sits over other windows, section [View] of Horaweld.ini, which older copies of the program never
// read:
//   Tray=1            1: an icon in the notification area stands for the strip
//   Countdown=1       1: the strip shows the time left until the gate opens or shuts
//   Opacity=70        the strip's opacity in per cent: 100, 90, 80, 70, 60 or 50
//   ClickThrough=1    1: the strip lets the pointer through to the window below it
// A value written by hand that is none of these reads as the default (off, 100) and is left in the file as it
// is until the option is changed. Each call reads or writes the file as it is at that moment.
#include <QString>
#include <array>

class ViewSettings {
  public:
    // The opacities the menu offers, the first the default.
    static constexpr std::array<int, 6> kOpacities{100, 90, 80, 70, 60, 50};

    // folder holds Horaweld.ini and ends with a separator.
    explicit ViewSettings(QString folder);

    bool tray() const;
    bool countdown() const;
    bool clickThrough() const;
    int opacity() const;

    // Each stores one choice; false when the file refused it.
    bool storeTray(bool on) const;
    bool storeCountdown(bool on) const;
    bool storeClickThrough(bool on) const;
    // An opacity that is not one of kOpacities is not stored.
    bool storeOpacity(int percent) const;

  private:
    QString m_folder;
};
