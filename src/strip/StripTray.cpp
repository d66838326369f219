#include "strip/StripTray.h"

#include <QApplication>
#include <utility>

#include "clock/GameClock.h"
#include "common/modCommon.h"
#include "moongate/Rotation.h"
#include "moongate/Schedule.h"

StripTray::StripTray(platform::Form& strip, platform::PopupMenu& menu, platform::MenuItem& item, QString folder,
                     const platform::Desktop& desktop, std::function<QString()> tip)
    : m_strip(strip),
      m_menu(menu),
      m_item(item),
      m_view(std::move(folder)),
      m_desktop(desktop),
      m_tip(std::move(tip)) {
    // The command's tooltip says why it is disabled; the menu shows the tooltips of its items.
    m_menu.setToolTipsVisible(true);
    connect(&m_menu, &QMenu::aboutToShow, this, [this] { showAvailability(); });
    m_item.onClick(this, [this] { toggle(); });
    connect(&m_icon, &platform::TrayIcon::leftClicked, this, [this] { toggleStrip(); });
    // Windows opens a program with a double click on its icon: whatever its first click did, the strip shows.
    connect(&m_icon, &platform::TrayIcon::doubleClicked, this, [this] { showStrip(); });
    connect(&m_icon, &platform::TrayIcon::menuRequested, this, [this] { m_menu.ShowAtMouse(); });
    connect(&m_icon, &platform::TrayIcon::tipWanted, this, [this] { m_icon.setToolTip(m_tip()); });
}

void StripTray::load() {
    m_item.setChecked(m_view.tray());
    // Asking for an area may ask the session bus, which a start without the icon need not wait for: the menu asks
    // when it opens.
    if (m_item.Checked()) showAvailability();
}

void StripTray::toggle() {
    const bool on = !m_view.tray();
    m_view.storeTray(on);
    m_item.setChecked(on);
    follow();
}

void StripTray::showAvailability() {
    const bool available = m_desktop.HasTrayArea();
    m_item.setEnabled(available || m_item.Checked());
    m_item.action()->setToolTip(available ? QString() : unavailableTip());
    follow();
}

// The icon as the tick and the area have it now.
void StripTray::follow() {
    const bool wanted = m_item.Checked();
    const bool shown = wanted && m_desktop.HasTrayArea();
    // Shown once there is an area for it (again, should the area have gone and come back), so that it docks there.
    if (shown && (!m_shown || !m_icon.Shown())) m_icon.setShown(true);
    if (!shown) m_icon.setShown(false);
    if (shown == m_shown) return;
    m_shown = shown;
    // With the icon the program lives on while no window shows; without it, the strip's last window ends it.
    QApplication::setQuitOnLastWindowClosed(!shown);
    // Without the icon a hidden strip would be lost: it comes back.
    if (!shown && m_strip.isHidden()) showStrip();
    emit iconShownChanged(shown);
}

void StripTray::toggleStrip() {
    if (m_strip.isVisible() && !m_strip.isMinimized()) {
        hideStrip();
    } else {
        showStrip();
    }
}

void StripTray::hideStrip() {
    if (m_strip.isVisible()) m_hiddenAt = m_strip.ReportedFrame();
    m_strip.hide();
}

void StripTray::showStrip() {
    m_strip.setWindowState(m_strip.windowState() & ~Qt::WindowMinimized);
    // Mapped again, a window manager may place the frame a border off where it stood: the strip asks for its
    // place once more, as the frame had it.
    if (m_hiddenAt) m_strip.Move(m_hiddenAt->left, m_hiddenAt->top);
    m_hiddenAt.reset();
    m_strip.show();
    m_strip.raise();
    m_strip.activateWindow();
}

QString StripTray::unavailableTip() {
    return QStringLiteral("デスクトップに通知領域（タスクトレイ）がないため、アイコンを表示できません。"
                          "通知領域が現れると選べるようになります。");
}

QString StripTray::tipText(const platform::LocalDateTime& now, float adjust, const QStringList& destinations) {
    const GameClock game = GameClock::at(now.secondsSinceMidnight, adjust);
    QString text = QStringLiteral("テサリ時刻 ") + gameTimeText(GetWeekdayName(now.dayOfWeek), game.hour, game.minute);
    const moongate::Gate gate = moongate::gateAt(moongate::realDayCount(now.year, now.month, now.day), game.timeDay,
                                                 game.hour, static_cast<int32_t>(destinations.size()));
    if (gate.destination > 0) {
        text += QStringLiteral("\nムーンゲート ") + moongate::stateText(gate.open) + QLatin1Char(' ') +
                destinations.at(gate.destination - 1);
    }
    text += QLatin1Char('\n') + moongate::countdownText(moongate::gateCountdown(now, adjust));
    return text;
}
