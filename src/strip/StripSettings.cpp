/*
 * Gives typed access to the strip's stored options, with the folder as the only state an object
 * holds. Each read or write opens the section afresh through section(), so nothing is cached and
 * the methods can be called in any order. Reads supply their own default for a missing key, while
 * the two toggles share one read-then-write helper. The colours bypass section() and go to free
 * functions that take the folder.
 */
#include "strip/StripSettings.h"

#include <cstddef>
#include <utility>

#include "clock/GameClock.h"
#include "common/Numeric.h"
#include "common/modCommon.h"

namespace {

clsIniFile section(const QString& folder) { return settingsAccess(folder, QStringLiteral("Setting")); }

// The keys of the section, each written here once.
enum class Key { Top, Left, Height, Width, AlwaysOnTop, HideRealDatetime, Adjust };

// The enum's value is the index into the array, so both lists must keep the same order:
// Key::Height is 2 and picks the third text. The array is static, which keeps the returned
// reference valid after the call.
const QString& name(Key key) {
    static const QString names[] = {
        QStringLiteral("Top"),    QStringLiteral("Left"),        QStringLiteral("Height"),
        QStringLiteral("Width"),  QStringLiteral("AlwaysOnTop"), QStringLiteral("HideRealDatetime"),
        QStringLiteral("Adjust"),
    };
    return names[static_cast<size_t>(key)];
}

// The sign is tested before the conversion, so -15 gives "0" and 780 gives "780".
QString storedTwips(float twips) {
    return twips < 0 ? QStringLiteral("0") : QString::number(toInteger<int32_t>(static_cast<double>(twips)));
}

}  // namespace

StripSettings::StripSettings(QString folder) : m_folder(std::move(folder)) {}

StripPlace StripSettings::place() const {
    clsIniFile ini = section(m_folder);
    StripPlace place{};
    place.top = ini.GetInteger(name(Key::Top), 0);
    place.left = ini.GetInteger(name(Key::Left), 0);
    place.height = ini.GetInteger(name(Key::Height), 780);
    place.width = ini.GetInteger(name(Key::Width), 11280);
    return place;
}

void StripSettings::storePlace(float top, float left, float height, float width, bool withCorner) const {
    clsIniFile ini = section(m_folder);
    if (withCorner) {
        ini.SetString(name(Key::Top), storedTwips(top));
        ini.SetString(name(Key::Left), storedTwips(left));
    }
    ini.SetString(name(Key::Height), storedTwips(height));
    ini.SetString(name(Key::Width), storedTwips(width));
}

bool StripSettings::alwaysOnTop() const { return section(m_folder).GetInteger(name(Key::AlwaysOnTop), 0) == 1; }
bool StripSettings::hideRealDatetime() const {
    return section(m_folder).GetInteger(name(Key::HideRealDatetime), 0) == 1;
}
bool StripSettings::toggleAlwaysOnTop() const { return toggle(name(Key::AlwaysOnTop)); }
bool StripSettings::toggleHideRealDatetime() const { return toggle(name(Key::HideRealDatetime)); }

bool StripSettings::toggle(const QString& key) const {
    clsIniFile ini = section(m_folder);
    // Only 1 counts as on, as in the two getters. A stored 1 becomes "0", while 0, 2 or a missing
    // key becomes "1".
    const bool on = ini.GetInteger(key, 0) != 1;
    ini.SetString(key, on ? QStringLiteral("1") : QStringLiteral("0"));
    return on;
}

int32_t StripSettings::backColor() const { return GetBackColor(m_folder); }
int32_t StripSettings::foreColor() const { return GetForeColor(m_folder); }

void StripSettings::storeColour(bool foreground, int32_t colour) const {
    if (foreground) {
        SetForeColor(m_folder, colour);
    } else {
        SetBackColor(m_folder, colour);
    }
}

float StripSettings::adjust() const {
    // A missing key takes the same path as stored text, since the default is itself text for
    // adjustFromText.
    return adjustFromText(section(m_folder).GetString(name(Key::Adjust), QStringLiteral("0")));
}

bool StripSettings::storeAdjust(float adjust) const {
    return section(m_folder).SetString(name(Key::Adjust), singleToText(adjust));
}
