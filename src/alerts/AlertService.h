#pragma once
// The moongate alerts at work: the user's choice of destinations and of the notices, the plan of what is due,
// and the one settings window. It follows the running game clock: it gives the notices due after each of its
// moves and reads the offset from it, and says when the next notice falls due so the strip can wake for it. The
// choice is what the timetable reads and changes as a DestinationWatch; changed comes after every change of it,
// from whichever window it was made in. Delivering a notice is NoticeDelivery's work.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "alerts/AlertPlan.h"
#include "alerts/NoticeDelivery.h"
#include "clock/GameClockView.h"
#include "moongate/DestinationWatch.h"
#include "platform/system/ClockSource.h"
#include "platform/windowing/Screen.h"

class QWidget;
class frmAlertNotice;
class frmAlertSetting;

namespace alerts {

class AlertService final : public DestinationWatch {
    Q_OBJECT

  public:
    // strip owns the settings window (it stays above it) and is where notices of the program's own go (its
    // monitor); gameClock gives the offset and the moves; folder holds Horaweld.ini.
    AlertService(QWidget& strip, const GameClockView& gameClock, const platform::ClockSource& clock, QString folder,
                 const platform::Desktop& desktop);
    ~AlertService() override;

#ifdef Q_OS_WIN
    // Another notification area, for tests; the desktop's until then.
    void setArea(NoticeArea& area) { m_delivery.setArea(area); }
#else
    // Another notification service, for tests; the desktop's until then.
    void setServer(platform::NotificationServer& server) { m_delivery.setServer(server); }
    // Another player of the sound of the program's own notices, for tests.
    void setSoundPlayer(platform::EventSoundPlayer& player) { m_delivery.setSoundPlayer(player); }
#endif

    // Reads the destination list and the stored choice; the watch begins with the next opening.
    void load();
    // Gives the notices due now.
    void sendDueNotices();
    // The next moment of a notice, in seconds since the midnight of `now`'s date; +infinity when none is due.
    double nextMoment(const platform::LocalDateTime& now) const;

    const QStringList& names() const { return m_names; }
    const AlertChoice& choice() const { return m_choice; }
    bool isWatched(const QString& name) const override { return m_choice.watched.contains(name); }

    // Each changes the choice for this run and stores it at once; false when the file could not be written.
    bool setWatched(const QString& name, bool watched) override;
    bool setLead(int16_t lead);
    bool setAtOpening(bool on);
    bool setSound(bool on);

    // A notice at once, for the next opening of the first watched destination (of any, when none is watched).
    void sendTestNotice();

    // Opens the settings window, or brings the open one forward: one window, whichever command asks for it.
    void showSettings() override;
    // The settings window while it is open, or none.
    frmAlertSetting* settingsWindow() const;
    // The program's own notice window while it shows, or none.
    frmAlertNotice* noticeWindow() const { return m_delivery.noticeWindow(); }

  private:
    void choiceChanged();
    // The gates that have not closed at `now`, `rows` of them, on the game clock's offset.
    std::vector<moongate::GateOpening> openingsFrom(double now, int16_t rows) const;

    QWidget& m_strip;
    const GameClockView& m_gameClock;
    const platform::ClockSource& m_clock;
    QString m_folder;

    QStringList m_names;
    AlertChoice m_choice;
    AlertPlan m_plan;
    NoticeDelivery m_delivery;
    QPointer<frmAlertSetting> m_settings;
};

}  // namespace alerts
