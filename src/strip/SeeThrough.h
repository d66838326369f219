#pragma once
// How much of the strip lets the windows below show through, and whether it lets the mouse through to them: the
// submenu "透明度(&O)" with the opacities of ViewSettings::kOpacities, and the on/off item "クリックを透過する(&K)",
// each stored in [View] at once. A strip that lets every click through cannot open its own menu, so click-through
// is offered only while the notification area's icon stands for the strip (its menu is the strip's own); when the
// icon goes, so does click-through, for good. Where no compositor runs, the chosen opacity is stored and set on the
// window all the same, and the submenu says that it shows once a compositor runs.
#include <QActionGroup>
#include <QObject>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/widgets/Controls.h"
#include "platform/windowing/Screen.h"
#include "strip/ViewSettings.h"

class SeeThrough : public QObject {
  public:
    // The items go into menu above before. settingsFolder holds Horaweld.ini and ends with a separator.
    SeeThrough(QWidget& strip, platform::PopupMenu& menu, QAction* before, const QString& settingsFolder,
               const platform::Desktop& desktop);

    // The start's --no-click-through: load stores click-through off before it reads anything.
    void startWithoutClickThrough() { m_refuseClickThrough = true; }
    // Reads and applies the stored opacity and click-through, before the strip is first shown. Whether the
    // icon stands for the strip comes from [View] Tray until trayShown says otherwise.
    void load();
    // The notification area's icon has come or gone. Without it, the click-through item is disabled, and a strip
    // that let the clicks through takes them again and stores that.
    void trayShown(bool shown);

    // Whether the strip lets the mouse through now.
    bool clickThrough() const { return m_clickThrough; }

    platform::SubMenu mnuPopupOpacity;
    // One item for each of ViewSettings::kOpacities, in that order; the one in use is ticked.
    std::vector<platform::MenuItem> mnuPopupOpacityItems;
    // Shown only while no compositor runs.
    platform::MenuItem mnuPopupOpacitySep;
    platform::MenuItem mnuPopupOpacityNote;
    platform::MenuItem mnuPopupClickThrough;

    // "100%（不透明）(&1)", "90%(&9)", ...
    static QString opacityCaption(int percent);

  private:
    void chooseOpacity(int percent);
    void showOpacity(int percent);
    void toggleClickThrough();
    void applyClickThrough(bool on);
    void showCompositorState();

    QWidget& m_strip;
    ViewSettings m_view;
    const platform::Desktop& m_desktop;
    QActionGroup m_opacityGroup{this};
    bool m_trayShown = false;
    bool m_clickThrough = false;
    bool m_refuseClickThrough = false;
};
