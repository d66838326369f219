/*
 * Keeps the view options as text in their own section, opened anew for each call. The three
 * switches share one reader and one writer, which differ only by key. Opacity is checked against
 * kOpacities both when read and when stored, so a caller only ever gets a listed value.
 */
#include "strip/ViewSettings.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "common/SettingsAccess.h"

namespace {

// The keys of the section, each written here once.
enum class Key { Tray, Countdown, Opacity, ClickThrough };

// Indexed by the enum's value: a new key needs its text at the same position here.
const QString& name(Key key) {
    static const QString names[] = {QStringLiteral("Tray"), QStringLiteral("Countdown"), QStringLiteral("Opacity"),
                                    QStringLiteral("ClickThrough")};
    return names[static_cast<size_t>(key)];
}

clsIniFile section(const QString& folder) { return settingsAccess(folder, QStringLiteral("View")); }

// Exactly "0" or "1"; anything else (missing, "yes", " 1x", "2") is off.
bool readSwitch(const QString& folder, Key key) {
    // The comparison is on text, not on a number: " 1 " is on after trimming, but "01" is off.
    return section(folder).GetString(name(key), QString()).trimmed() == QStringLiteral("1");
}

bool storeSwitch(const QString& folder, Key key, bool on) {
    return section(folder).SetString(name(key), on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool offered(int percent) {
    return std::find(ViewSettings::kOpacities.begin(), ViewSettings::kOpacities.end(), percent) !=
           ViewSettings::kOpacities.end();
}

}  // namespace

ViewSettings::ViewSettings(QString folder) : m_folder(std::move(folder)) {}

bool ViewSettings::tray() const { return readSwitch(m_folder, Key::Tray); }
bool ViewSettings::countdown() const { return readSwitch(m_folder, Key::Countdown); }
bool ViewSettings::clickThrough() const { return readSwitch(m_folder, Key::ClickThrough); }

int ViewSettings::opacity() const {
    bool number = false;
    const int percent = section(m_folder).GetString(name(Key::Opacity), QString()).trimmed().toInt(&number);
    // Text such as "70%" fails the conversion, and "75" converts but is not offered; both give
    // front(), so 100 must stay first in kOpacities.
    return number && offered(percent) ? percent : kOpacities.front();
}

bool ViewSettings::storeTray(bool on) const { return storeSwitch(m_folder, Key::Tray, on); }
bool ViewSettings::storeCountdown(bool on) const { return storeSwitch(m_folder, Key::Countdown, on); }
bool ViewSettings::storeClickThrough(bool on) const { return storeSwitch(m_folder, Key::ClickThrough, on); }

bool ViewSettings::storeOpacity(int percent) const {
    // The check comes first, so 75 returns false without the file being opened.
    return offered(percent) && section(m_folder).SetString(name(Key::Opacity), QString::number(percent));
}
