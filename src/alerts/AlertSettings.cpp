/*
 * Reads and writes the alert choice and the announced openings as text values in one section of
 * the settings file. Each public function that touches the file gets its own access through
 * settingsAccess, so no state is held here between calls. Reading tolerates bad text: a lead is
 * defaulted or clamped, and unusable watch keys and announced entries are skipped. storeWatched
 * and readAlertChoice both find the watch keys through watchKeys, so they agree on what counts as
 * one.
 */
#include "alerts/AlertSettings.h"

#include <QSet>
#include <cmath>

#include "common/Numeric.h"
#include "common/modCommon.h"

namespace alerts {

namespace {

const QString& section() {
    static const QString name = QStringLiteral("Alert");
    return name;
}

constexpr QLatin1StringView kWatchPrefix("Watch");

// The number of a Watch<n> key, or 0 for any other key.
int32_t watchNumber(const QString& key) {
    if (!key.startsWith(kWatchPrefix, Qt::CaseInsensitive) || key.size() == kWatchPrefix.size()) return 0;
    bool ok = false;
    const int32_t number = QStringView(key).mid(kWatchPrefix.size()).toInt(&ok);
    // toInt also accepts a sign or surrounding blanks, so "Watch+3" would pass as 3; only plain
    // digits may name a key.
    for (const QChar c : QStringView(key).mid(kWatchPrefix.size())) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    }
    // A number too large for the type leaves ok false and gives 0, as "Watch0" does, so the key is
    // ignored.
    return ok && number > 0 ? number : 0;
}

// The Watch keys of the section in file order, as written there.
QStringList watchKeys(clsIniFile& ini) {
    QStringList lines;
    ini.EnumSectionString(lines);
    QStringList keys;
    for (const QString& line : lines) {
        // The first "=" ends the key, so one inside a quoted name does no harm. A line without "="
        // or with nothing before it is skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        const QString key = line.left(equals);
        if (watchNumber(key) > 0) keys << key;
    }
    return keys;
}

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

const QString& announcedKey() {
    static const QString key = QStringLiteral("Announced");
    return key;
}
constexpr QLatin1StringView kLead("lead");
constexpr QLatin1StringView kOpen("open");
// More than any run needs (a gate open and two announced ahead of it): a longer value was not written by us.
constexpr qsizetype kAnnouncedMost = 16;

// Only 1 means on: a stored 2 reads as off even where the default is on.
bool flag(clsIniFile& ini, const QString& key, bool byDefault) {
    return ini.GetInteger(key, byDefault ? 1 : 0) == 1;
}

}  // namespace

int16_t leadFromText(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // "nan" parses as a number but fails both range checks below, so it is caught here before the
    // conversion.
    if (!ok || std::isnan(value)) return kLeadDefault;
    if (value <= kLeadMin) return kLeadMin;
    // The limits are applied while the value is still a double, so a huge number becomes 60
    // instead of overflowing int16_t. Likewise "-5" gives 0.
    if (value >= kLeadMax) return kLeadMax;
    return toInteger<int16_t>(value);
}

AlertChoice readAlertChoice(const QString& folder) {
    clsIniFile ini = settingsAccess(folder, section());
    AlertChoice choice;
    choice.lead = leadFromText(ini.GetString(QStringLiteral("Lead"), QString()));
    choice.atOpening = flag(ini, QStringLiteral("AtOpening"), true);
    choice.sound = flag(ini, QStringLiteral("Sound"), false);
    for (const QString& key : watchKeys(ini)) {
        const QString name = ini.GetString(key, QString());
        // Names keep the order of the file; an empty value or a repeat of an earlier name adds
        // nothing.
        if (!name.isEmpty() && !choice.watched.contains(name)) choice.watched << name;
    }
    return choice;
}

bool storeLead(const QString& folder, int16_t lead) {
    return settingsAccess(folder, section()).SetString(QStringLiteral("Lead"), QString::number(lead));
}

bool storeAtOpening(const QString& folder, bool on) {
    return settingsAccess(folder, section()).SetString(QStringLiteral("AtOpening"), on ? QStringLiteral("1")
                                                                                        : QStringLiteral("0"));
}

bool storeSound(const QString& folder, bool on) {
    return settingsAccess(folder, section()).SetString(QStringLiteral("Sound"), on ? QStringLiteral("1")
                                                                                    : QStringLiteral("0"));
}

bool storeWatched(const QString& folder, const QString& name, bool watched) {
    clsIniFile ini = settingsAccess(folder, section());
    const QStringList keys = watchKeys(ini);
    QSet<int32_t> used;
    QStringList holding;
    for (const QString& key : keys) {
        // Every watch number is noted, whatever name its key holds, so a new key cannot overwrite
        // another destination.
        used.insert(watchNumber(key));
        if (ini.GetString(key, QString()) == name) holding << key;
    }
    if (watched) {
        // The name is already stored, so nothing is written and the call succeeds.
        if (!holding.isEmpty()) return true;
        // The lowest free number is taken: with Watch1 and Watch3 in use, the new key is Watch2.
        int32_t number = 1;
        while (used.contains(number)) ++number;
        return ini.SetString(kWatchPrefix + QString::number(number), quoted(name));
    }
    // All keys with the name must go, since a single one left behind would make it watched again
    // at the next read.
    for (const QString& key : holding) ini.DeleteKeyName(key);
    // Deleting reports nothing: the keys that still hold the name tell whether the file could be written.
    for (const QString& key : watchKeys(ini)) {
        if (ini.GetString(key, QString()) == name) return false;
    }
    return true;
}

std::vector<Announcement> readAnnounced(const QString& folder) {
    const QString text = settingsAccess(folder, section()).GetString(announcedKey(), QString());
    std::vector<Announcement> announced;
    for (const QStringView entry : QStringView(text).split(QLatin1Char(','))) {
        // The limit counts the entries accepted, not those skipped.
        if (static_cast<qsizetype>(announced.size()) == kAnnouncedMost) break;
        const QStringView trimmed = entry.trimmed();
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        // An empty value splits into one empty entry, which has no colon and is dropped here, so
        // the result is an empty list.
        if (colon <= 0) continue;
        bool ok = false;
        const qlonglong gate = trimmed.left(colon).toLongLong(&ok);
        const QStringView kind = trimmed.mid(colon + 1);
        if (!ok) continue;
        // The kind must match exactly: "812345: lead", with a blank after the colon, is left out,
        // as is any unknown word.
        if (kind == kLead) {
            announced.push_back({gate, NoticeKind::BeforeOpening});
        } else if (kind == kOpen) {
            announced.push_back({gate, NoticeKind::Open});
        }
    }
    return announced;
}

bool storeAnnounced(const QString& folder, const std::vector<Announcement>& announced) {
    QString text;
    for (const Announcement& told : announced) {
        if (!text.isEmpty()) text += QLatin1Char(',');
        text += QString::number(told.gate) + QLatin1Char(':') +
                (told.kind == NoticeKind::Open ? QString(kOpen) : QString(kLead));
    }
    // An empty list is written as an empty value, which readAnnounced takes as nothing announced.
    return settingsAccess(folder, section()).SetString(announcedKey(), text);
}

}  // namespace alerts
