#pragma once
// The alerts' choice of destinations, as the timetable reads and changes it: watched or not, a change, and the
// alerts' settings window.
#include <QString>

#include "alerts/clsAlerts.h"
#include "moongate/DestinationWatch.h"

class StripWatch final : public DestinationWatch {
  public:
    StripWatch(clsAlerts& alerts, std::function<void()> showSettings)
        : m_alerts(alerts), m_showSettings(std::move(showSettings)) {}
    bool Watched(const QString& name) const override { return m_alerts.Watched(name); }
    bool setWatched(const QString& name, bool watched) override { return m_alerts.setWatched(name, watched); }
    void ShowSettings() override { m_showSettings(); }

  private:
    clsAlerts& m_alerts;
    std::function<void()> m_showSettings;
};
