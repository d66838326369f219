#pragma once
// How a notice reaches the user: the desktop's notification service first (on Windows the notification area's
// messages), the program's own notice window where none answers, and never both. When the service fails, the
// opening's earlier notice there goes with it and the program's own window shows the notice; when the service takes
// a notice after its time has run out, the service's notice stays only while the program's own still shows it (and
// the program's own notice of that opening goes), otherwise it is taken away again: the user has seen it already,
// or a newer one stands. A failure is reported once, until a notice reaches the service again.
#include <QString>
#include <cstdint>

#include "alerts/AlertPlan.h"
#include "alerts/PopupPresenter.h"
#ifdef Q_OS_WIN
#include "alerts/TrayPresenter.h"
#else
#include "alerts/DesktopPresenter.h"
#endif

class QWidget;

namespace alerts {

class NoticeDelivery {
  public:
    // strip is where notices of the program's own go (its monitor).
    NoticeDelivery(const QWidget& strip, const platform::Desktop& desktop);

#ifdef Q_OS_WIN
    // Another notification area, for tests; the desktop's until then.
    void setArea(NoticeArea& area) { m_desktop.setArea(area); }
#else
    // Another notification service, for tests; the desktop's until then.
    void setServer(platform::NotificationServer& server) { m_desktop.setServer(server); }
    // Another player of the sound of the program's own notices, for tests.
    void setSoundPlayer(platform::EventSoundPlayer& player) { m_popup.setSoundPlayer(player); }
#endif

    // A notice of an opening: it takes the place of the opening's earlier one.
    void deliver(const Notice& notice, bool sound);
    // The test notice, which stands alone.
    void deliverTest(const Notice& notice, bool sound);

    // The program's own notice window while it shows, or none.
    frmAlertNotice* noticeWindow() const { return m_popup.window(); }

  private:
    void present(const PresentedNotice& notice);
    bool answered(const PresentedNotice& notice, PresentOutcome outcome, const QString& why);

    // Windows has no notification service on a bus: the notification area's messages take its place.
#ifdef Q_OS_WIN
    TrayPresenter m_desktop;
#else
    DesktopPresenter m_desktop;
#endif
    PopupPresenter m_popup;
    // Whether the last notice reached the service.
    bool m_serviceFailed = false;
};

}  // namespace alerts
