#include "alerts/TrayPresenter.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace alerts {

namespace {

// How long the message stands; the desktop may keep it longer (Windows decides for itself how long a toast shows).
constexpr int kMessageMs = 10000;

}  // namespace

SystemNoticeArea::SystemNoticeArea() = default;
SystemNoticeArea::~SystemNoticeArea() = default;

QString SystemNoticeArea::unavailable() const {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return QStringLiteral("the desktop has no notification area");
    if (!QSystemTrayIcon::supportsMessages()) return QStringLiteral("the notification area shows no messages");
    return {};
}

void SystemNoticeArea::show(const QString& summary, const QString& body) {
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
        m_icon->setToolTip(QApplication::applicationName());
    }
    // A message needs its icon in the area.
    m_icon->show();
    m_icon->showMessage(summary, body, QSystemTrayIcon::Information, kMessageMs);
}

void SystemNoticeArea::clear() {
    // The area takes an icon's message away with the icon; it comes back without one.
    if (!m_icon || !m_icon->isVisible()) return;
    m_icon->hide();
    m_icon->show();
}

void TrayPresenter::present(const PresentedNotice& notice, Answer answer) {
    const QString why = m_area->unavailable();
    if (!why.isEmpty()) {
        if (answer) answer(PresentOutcome::Failed, why);
        return;
    }
    // Whether the message sounds is the desktop's choice: the area takes no word on it.
    m_area->show(notice.summary, notice.body);
    m_shown = notice.key;
    if (answer) answer(PresentOutcome::Shown, QString());
}

void TrayPresenter::withdraw(int64_t key) {
    if (m_shown != key) return;
    m_area->clear();
    m_shown.reset();
}

}  // namespace alerts
