#pragma once
// The job monitor's two commands, behind the strip's two menu items: its settings window, which opens at the game
// hour the strip shows, and the stored on/off flag. The items stay disabled for the whole run, so the strip makes
// this object only when code calls one of their commands (their tests do); a normal start runs none of it.
#include <QString>
#include <cstdint>
#include <memory>

#include "clock/RunningClock.h"
#include "platform/widgets/Controls.h"

class frmArbeit;

class JobMonitor {
  public:
    // gameClock takes the game hour the window opens at; settingsFolder holds Horaweld.ini.
    JobMonitor(RunningClock& gameClock, QString settingsFolder);
    ~JobMonitor();
    JobMonitor(const JobMonitor&) = delete;
    JobMonitor& operator=(const JobMonitor&) = delete;

    // Reads the game hour off the strip's game time, then opens the settings window; an open one stays as it is,
    // without a reload.
    void openSettings(const QString& gameTime);
    // The open settings window, or none.
    frmArbeit* window() const;

    // The on/off item: toggleCheck turns its tick over and stores it; loadCheck gives it the stored flag and
    // returns it.
    void toggleCheck(platform::MenuItem& item);
    bool loadCheck(platform::MenuItem& item);

  private:
    RunningClock& m_gameClock;
    QString m_settingsFolder;
    // The window last opened; once closed it stays hidden until the next opening replaces it.
    std::unique_ptr<frmArbeit> m_window;
};

// The game hour of a game time as the strip shows it: the number before the first ":", e.g. 7 of
// "Alban Eiler 07:05 TT"; 0 when there is none.
int16_t gameHourOf(const QString& gameTime);
