#include "strip/StripWindows.h"

#include <utility>

#include "calibration/frmCalibrate.h"
#include "info/frmAbout.h"
#include "info/frmWDDescription.h"
#include "moongate/frmMoongateList.h"
#include "platform/windowing/Visibility.h"
#include "platform/windowing/WindowCalls.h"
#include "platform/windowing/WindowPlace.h"

StripWindows::StripWindows(platform::Form& strip, const platform::ClockSource& clock, RunningClock& gameClock,
                           DestinationWatch& watch, QString folder, const platform::Desktop& desktop)
    : m_strip(strip),
      m_clock(clock),
      m_gameClock(gameClock),
      m_watch(watch),
      m_folder(std::move(folder)),
      m_desktop(desktop) {}

frmWDDescription* StripWindows::weekdayPopup() const { return m_weekdayPopup; }
frmMoongateList* StripWindows::timetable() const { return m_timetable; }
frmCalibrate* StripWindows::calibration() const { return m_calibration; }

void StripWindows::openWeekdayPopup() {
    // A popup still showing is used again; one that has closed itself is gone and a new one is made.
    frmWDDescription* popup = m_weekdayPopup;
    if (popup == nullptr || !popup->isVisible()) {
        popup = new frmWDDescription(&m_strip, m_clock, m_elapsedClock);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->Form_Load();
        m_weekdayPopup = popup;
    }
    platform::SetWindowPos(*popup, platform::InsertAfter::HWND_TOPMOST);
    popup->show();
    popup->raise();
}

void StripWindows::openTimetable(const std::function<void()>& sightChanged) {
    // At most one timetable: an open one is unloaded and a fresh one loaded.
    if (m_timetable) {
        m_timetable->close();
        delete m_timetable;
    }
    auto* list = new frmMoongateList(m_strip, m_gameClock, m_watch, m_clock, m_folder, m_desktop);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->Form_Load();
    m_timetable = list;
    connect(&list->sight(), &platform::VisibilityWatch::changed, this, sightChanged);
    list->show();
}

bool StripWindows::timetableSeen() const { return m_timetable && m_timetable->sight().Seen(); }

void StripWindows::openCalibration() {
    // One dialog at a time: an open one comes to the front.
    if (m_calibration) {
        m_calibration->raise();
        m_calibration->activateWindow();
        return;
    }
    // The dialog follows the game clock and sets its offset there, which stores it and moves the strip at once.
    auto* dialog = new frmCalibrate(&m_strip, m_gameClock, m_clock);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modal without a loop of its own: the strip's ticks keep it current.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->Form_Load();
    m_calibration = dialog;
    dialog->show();
}

void StripWindows::showVersion() {
    frmAbout about(&m_strip);
    about.Form_Load();
    platform::ShowModal(about);
}
