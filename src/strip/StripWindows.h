#pragma once
// The windows the strip's menu opens, and how long each lives: the weekday popup (used again while it shows), the
// timetable (one at a time, a fresh one at each opening), the
// calibration (one modal dialog, brought forward) and the version window (modal, for as long as it shows).
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "clock/RunningClock.h"
#include "moongate/DestinationWatch.h"
#include "platform/system/ClockSource.h"
#include "platform/system/Timing.h"
#include "platform/windowing/Form.h"
#include "platform/windowing/Screen.h"

class frmCalibrate;
class frmMoongateList;
class frmWDDescription;

class StripWindows : public QObject {
  public:
    // strip owns the windows and stays below them; folder holds Horaweld.ini.
    StripWindows(platform::Form& strip, const platform::ClockSource& clock, RunningClock& gameClock,
                 DestinationWatch& watch, QString folder, const platform::Desktop& desktop);

    void openWeekdayPopup();
    // sightChanged runs whenever the new timetable comes into sight or goes out of it.
    void openTimetable(const std::function<void()>& sightChanged);
    void openCalibration();
    void showVersion();

    frmWDDescription* weekdayPopup() const;
    frmMoongateList* timetable() const;
    frmCalibrate* calibration() const;
    // Whether an open timetable can be seen.
    bool timetableSeen() const;

  private:
    platform::Form& m_strip;
    const platform::ClockSource& m_clock;
    RunningClock& m_gameClock;
    DestinationWatch& m_watch;
    QString m_folder;
    const platform::Desktop& m_desktop;
    // The clock the weekday popup's five seconds are measured on.
    platform::SystemMonotonicClock m_elapsedClock;
    QPointer<frmWDDescription> m_weekdayPopup;
    QPointer<frmMoongateList> m_timetable;
    QPointer<frmCalibrate> m_calibration;
};
