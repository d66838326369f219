#include "strip/SeeThrough.h"

#include "platform/windowing/WindowCalls.h"
#include "platform/windowing/WindowSystem.h"

namespace {

std::vector<platform::MenuItem> opacityItems(QMenu& menu) {
    std::vector<platform::MenuItem> items;
    items.reserve(ViewSettings::kOpacities.size());
    for (const int percent : ViewSettings::kOpacities) items.emplace_back(menu, SeeThrough::opacityCaption(percent), true);
    return items;
}

}  // namespace

SeeThrough::SeeThrough(QWidget& strip, platform::PopupMenu& menu, QAction* before, const QString& settingsFolder,
                       const platform::Desktop& desktop)
    : mnuPopupOpacity(menu, QStringLiteral("透明度(&O)"), before),
      mnuPopupOpacityItems(opacityItems(mnuPopupOpacity)),
      mnuPopupOpacitySep(mnuPopupOpacity, QStringLiteral("-")),
      // Not a command: it says why the choice does not show yet.
      mnuPopupOpacityNote(mnuPopupOpacity, QStringLiteral("コンポジタが起動すると反映されます")),
      mnuPopupClickThrough(menu, QStringLiteral("クリックを透過する(&K)"), true, before),
      m_strip(strip),
      m_view(settingsFolder),
      m_desktop(desktop) {
    mnuPopupOpacityNote.setEnabled(false);
    // One tick among the opacities, drawn as the style draws a choice of one.
    m_opacityGroup.setExclusive(true);
    for (size_t i = 0; i < mnuPopupOpacityItems.size(); ++i) {
        platform::MenuItem& item = mnuPopupOpacityItems[i];
        m_opacityGroup.addAction(item.action());
        const int percent = ViewSettings::kOpacities[i];
        item.onClick(this, [this, percent] { chooseOpacity(percent); });
    }
    mnuPopupClickThrough.onClick(this, [this] { toggleClickThrough(); });
    // Whether a compositor runs is asked only when somebody looks: a compositor may start or stop at any time, and
    // nothing but the note depends on it (the window's opacity is set either way, for a compositor to read).
    connect(&mnuPopupOpacity, &QMenu::aboutToShow, this, [this] { showCompositorState(); });
    showCompositorState();
}

QString SeeThrough::opacityCaption(int percent) {
    // "透明度 100%" could be read as wholly clear; the first item says that it is the opaque one.
    const QString key = QString::number(percent).left(1);
    return percent == 100 ? QStringLiteral("100%（不透明）(&1)")
                          : QStringLiteral("%1%(&%2)").arg(QString::number(percent), key);
}

void SeeThrough::load() {
    if (m_refuseClickThrough) m_view.storeClickThrough(false);
    showOpacity(m_view.opacity());
    m_trayShown = m_view.tray();
    mnuPopupClickThrough.setEnabled(m_trayShown);
    applyClickThrough(m_trayShown && m_view.clickThrough());
}

void SeeThrough::trayShown(bool shown) {
    m_trayShown = shown;
    mnuPopupClickThrough.setEnabled(shown);
    // Without the icon nothing could turn it off again: not in this run, nor at the next start.
    if (!shown && m_clickThrough) m_view.storeClickThrough(false);
    applyClickThrough(shown && m_view.clickThrough());
}

// The choice is stored and shown; a file that refuses it leaves it for this run, as the other options do.
void SeeThrough::chooseOpacity(int percent) {
    m_view.storeOpacity(percent);
    showOpacity(percent);
}

void SeeThrough::showOpacity(int percent) {
    for (size_t i = 0; i < mnuPopupOpacityItems.size(); ++i) {
        mnuPopupOpacityItems[i].setChecked(ViewSettings::kOpacities[i] == percent);
    }
    if (qFuzzyCompare(m_strip.windowOpacity(), percent / 100.0)) return;
    m_strip.setWindowOpacity(percent / 100.0);
    // Qt would send the new opacity with the next repaint of any window, which can be a second away.
    platform::FlushWindowSystem();
}

// Like the other options, the new state comes from what is stored (and is in effect only with the icon).
void SeeThrough::toggleClickThrough() {
    const bool on = !(m_trayShown && m_view.clickThrough());
    m_view.storeClickThrough(on);
    applyClickThrough(m_trayShown && on);
}

void SeeThrough::applyClickThrough(bool on) {
    mnuPopupClickThrough.setChecked(on);
    if (on == m_clickThrough) return;
    m_clickThrough = on;
    platform::SetTransparentForInput(m_strip, on);
}

void SeeThrough::showCompositorState() {
    const bool shows = m_desktop.ShowsOpacity();
    mnuPopupOpacitySep.setVisible(!shows);
    mnuPopupOpacityNote.setVisible(!shows);
}
