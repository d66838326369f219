#include "platform/desktop/TrayIcon.h"

#include <QSystemTrayIcon>

#include "platform/windowing/Form.h"

namespace platform {

TrayIcon::TrayIcon() = default;
TrayIcon::~TrayIcon() = default;


void TrayIcon::setShown(bool shown) {
    // Ended before the icon's window may go with its hiding (on Windows), made anew once it is shown.
    m_tipWatch.reset();
    if (!shown) {
        if (m_icon) m_icon->hide();
        return;
    }
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>(ProgramIcon());
        connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger) emit leftClicked();
            if (reason == QSystemTrayIcon::DoubleClick) emit doubleClicked();
            if (reason == QSystemTrayIcon::Context) emit menuRequested();
        });
        // The first text is there before the icon is: the area may read it as the icon docks.
        emit tipWanted();
    }
    // Hidden and shown again, so that an icon that found no area when it was first shown docks in one that has
    // come since.
    m_icon->hide();
    m_icon->show();
    m_tipWatch = WatchTrayTip(*m_icon, [this] { emit tipWanted(); });
}

bool TrayIcon::Shown() const { return m_icon && m_icon->isVisible(); }

void TrayIcon::setToolTip(const QString& text) {
    if (m_icon && m_icon->toolTip() != text) m_icon->setToolTip(text);
}

QString TrayIcon::ToolTip() const { return m_icon ? m_icon->toolTip() : QString(); }

}  // namespace platform
