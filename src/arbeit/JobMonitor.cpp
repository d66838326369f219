/*
 * Opens the job settings window at the hour the strip shows, and keeps the monitor's on/off flag.
 * The hour travels through the shared RunningClock, which is set before the window is built on it.
 * The flag has no copy here: it lives in the menu item's tick and in the settings file.
 */
#include "arbeit/JobMonitor.h"

#include <utility>

#include "arbeit/frmArbeit.h"
#include "clock/GameClock.h"
#include "common/SettingsAccess.h"

namespace {

clsIniFile arbeitSettings(const QString& folder) { return settingsAccess(folder, QStringLiteral("Arbeit")); }

const QString& checkKey() {
    static const QString key = QStringLiteral("Check");
    return key;
}

}  // namespace

// Joins the digits before the first colon, so "Alban Eiler 07:05 TT" gives "07" and then 7. No
// digits, or a number too large for int16_t, gives 0.
int16_t gameHourOf(const QString& gameTime) {
    QString digits;
    for (const QChar c : gameTime) {
        if (c == QLatin1Char(':')) break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    }
    bool ok = false;
    const int32_t hour = digits.toInt(&ok);
    return ok && hour <= INT16_MAX ? static_cast<int16_t>(hour) : int16_t{0};
}

JobMonitor::JobMonitor(RunningClock& gameClock, QString settingsFolder)
    : m_gameClock(gameClock), m_settingsFolder(std::move(settingsFolder)) {}

// Defined here because the unique_ptr needs the complete frmArbeit to delete it.
JobMonitor::~JobMonitor() = default;

void JobMonitor::openSettings(const QString& gameTime) {
    // The clock takes the hour even when the window is already open.
    m_gameClock.setTessaryHour(gameHourOf(gameTime));
    if (window()) return;
    m_window = std::make_unique<frmArbeit>(m_gameClock);
    m_window->Form_Load();
    m_window->show();
}

frmArbeit* JobMonitor::window() const { return m_window && m_window->isVisible() ? m_window.get() : nullptr; }

void JobMonitor::toggleCheck(platform::MenuItem& item) {
    item.setChecked(!item.Checked());
    arbeitSettings(m_settingsFolder).SetString(checkKey(), item.Checked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Read as a number, the way the offset is read: "1", "1.0" and " 1" all mean on.
bool JobMonitor::loadCheck(platform::MenuItem& item) {
    clsIniFile ini = arbeitSettings(m_settingsFolder);
    item.setChecked(adjustFromText(ini.GetString(checkKey(), QStringLiteral("0"))) == 1.0F);
    return item.Checked();
}
