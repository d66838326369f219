/*
 * Turns a real weekday into its game name and keeps the two colour choices as hexadecimal text in
 * the settings. A read goes through storedColour to HexToColor, a write through ColorToHex to
 * storeColour, both under the same section and key. The text runs red, green, blue from the left
 * while the value holds red in its lowest byte, so the two converters must stay mirror images.
 */
#include "common/modCommon.h"

#include <array>

#include "platform/system/AppInfo.h"

QString GetAppPath() { return platform::AppPath(); }

namespace {

// Sunday comes first. The effect table in InfoTexts.cpp has the same spellings as its search keys,
// so change both together.
constexpr std::array<const char*, 7> kWeekdayNames = {
    "Imbolic", "Alban Eiler", "Beltane", "Alban Heruin", "Lughnasadh", "Alban Elved", "Samhain",
};

// A pair of hexadecimal characters: a first character that is no digit gives 0; a second that is none leaves the
// value of the first alone.
int32_t hexPair(QChar high, QChar low) {
    bool ok = false;
    const int32_t first = QString(high).toInt(&ok, 16);
    if (!ok) return 0;
    const int32_t second = QString(low).toInt(&ok, 16);
    // "4G" gives 4 here, not 64.
    if (!ok) return first;
    return first * 16 + second;
}

// The two colour choices, in the strip's section, which the timetable reads too.
const QString& backColorKey() {
    static const QString key = QStringLiteral("BackColor");
    return key;
}

const QString& foreColorKey() {
    static const QString key = QStringLiteral("ForeColor");
    return key;
}

int32_t storedColour(const QString& folder, const QString& key, int32_t systemColour) {
    clsIniFile ini = settingsAccess(folder, QStringLiteral("Setting"));
    const QString text = ini.GetString(key, QString());
    // Only an empty text falls back on the system colour; "xyz" is converted as it stands and
    // gives 0.
    return text.isEmpty() ? systemColour : HexToColor(text);
}

bool storeColour(const QString& folder, const QString& key, int32_t colour) {
    return settingsAccess(folder, QStringLiteral("Setting")).SetString(key, ColorToHex(colour));
}

}  // namespace

QString GetWeekdayName(int16_t dayOfWeek) {
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    return QString::fromLatin1(kWeekdayNames[static_cast<size_t>(dayOfWeek - 1)]);
}

QString GetWeekdayName(const platform::ClockSource& clock) { return GetWeekdayName(clock.now().dayOfWeek); }

QString ToHexDigits(int32_t value, int16_t digits) {
    // The unsigned cast gives a negative value its two's complement digits instead of a minus
    // sign.
    const QString hex = QString::number(static_cast<uint32_t>(value), 16).toUpper();
    return (QString(digits, QLatin1Char('0')) + hex).right(digits);
}

int32_t HexToColor(const QString& text) {
    // "F00" becomes "000F00", which is green 15 and so the value 3840.
    const QString six = (QStringLiteral("000000") + text).right(6);
    return hexPair(six[0], six[1]) + 256 * hexPair(six[2], six[3]) + 65536 * hexPair(six[4], six[5]);
}

QString ColorToHex(int32_t colour) {
    // The quotients still hold the higher bytes, and ToHexDigits cuts them off: 3351057 (0x332211)
    // gives 11, 22 and 33, so "112233".
    return ToHexDigits(colour % 256, 2) + ToHexDigits(colour / 256, 2) + ToHexDigits(colour / 65536, 2);
}

int32_t GetBackColor(const QString& folder) { return storedColour(folder, backColorKey(), COLOR_WINDOW); }
int32_t GetForeColor(const QString& folder) { return storedColour(folder, foreColorKey(), COLOR_WINDOWTEXT); }
bool SetBackColor(const QString& folder, int32_t colour) { return storeColour(folder, backColorKey(), colour); }
bool SetForeColor(const QString& folder, int32_t colour) { return storeColour(folder, foreColorKey(), colour); }
