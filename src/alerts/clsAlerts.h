#pragma once
// The moongate alerts at work: the user's choice, the plan of what is due, and the delivery of each notice to the
// desktop's notification service, or to the program's own notice window where none answers (never both: a
// service that answers after its time has run out keeps its notice only while the program's own still shows it,
// and the program's own goes). The strip calls it on every tick and wakes for its moments.
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "alerts/AlertPlan.h"
#include "alerts/frmAlertNotice.h"
#include "platform/system/ClockSource.h"
#include "platform/desktop/Notifications.h"
#include "platform/windowing/Screen.h"

class clsAlerts : public QObject {
  public:
    // strip is where notices of the program's own go (its monitor); folder holds Horaweld.ini.
    clsAlerts(const QWidget& strip, const platform::ClockSource& clock, QString folder,
              const platform::Desktop& desktop);
    ~clsAlerts() override;

    // Another notification service, for tests; the desktop's until then.
    void setServer(platform::NotificationServer& server) { m_server = &server; }

    // Reads the destination list and the stored choice; the watch begins with the next opening.
    void Load(float adjust);
    // Gives the notices due now.
    void Check(float adjust);
    // The next moment of a notice, in seconds since the midnight of `now`'s date; +infinity when none is due.
    double NextMoment(const platform::LocalDateTime& now, float adjust) const;

    const QStringList& Names() const { return m_names; }
    const alerts::AlertChoice& Choice() const { return m_choice; }
    bool Watched(const QString& name) const { return m_choice.watched.contains(name); }

    // Each changes the choice for this run and stores it at once; false when the file could not be written.
    bool setWatched(const QString& name, bool watched);
    bool setLead(int16_t lead);
    bool setAtOpening(bool on);
    bool setSound(bool on);
    // Runs handler after every change of the choice.
    void onChange(std::function<void()> handler) { m_changed = std::move(handler); }

    // A notice at once, for the next opening of the first watched destination (of any, when none is watched).
    void SendTest();

    // The program's own notice window while it shows, or none.
    frmAlertNotice* NoticeWindow() const;

  private:
    void changed();
    void give(const alerts::Notice& notice, bool test);
    void lateAnswer(int64_t gate, bool test, uint64_t serial, uint32_t id);
    void showOwnNotice(const alerts::Notice& notice, int64_t gate);
    // The server shows the opening's notice now: it leaves the program's own.
    void withdrawOwnNotice(int64_t gate);
    bool ownNoticeShows(int64_t gate) const;

    const QWidget& m_strip;
    const platform::ClockSource& m_clock;
    QString m_folder;
    const platform::Desktop& m_desktop;
    platform::DesktopNotifications m_desktopServer;
    platform::NotificationServer* m_server = &m_desktopServer;

    QStringList m_names;
    alerts::AlertChoice m_choice;
    alerts::AlertPlan m_plan;
    float m_adjust = 0.0F;
    std::function<void()> m_changed;

    // The server's id of the last notice of each opening, so the open notice takes the place of the first.
    std::map<int64_t, uint32_t> m_serverIds;
    // The newest notice given for each opening, by its serial number, so a late answer to an older one is known.
    std::map<int64_t, uint64_t> m_latest;
    uint64_t m_serial = 0;
    // Whether the last notice reached a server; a failure is reported once until one reaches it again.
    bool m_serverFailed = false;
    std::unique_ptr<frmAlertNotice> m_notice;
    // What the program's own notice shows while it shows, the most urgent first.
    struct OwnNotice {
        int64_t gate;
        double opens;
        QString summary;
        QString body;
    };
    std::vector<OwnNotice> m_own;
};
