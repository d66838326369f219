/*
 * Turns the settings entries into two parallel name lists: readDestinations collects the section's
 * entries, and destinationNames cuts each one twice, once per reading.
 */
#include "moongate/Destinations.h"

#include <algorithm>

#include "common/SettingsAccess.h"
#include "moongate/Rotation.h"

namespace moongate {

namespace {

QString stripName(const QString& entry) {
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    if (equals < 0) return entry;
    const qsizetype next = entry.indexOf(QLatin1Char('='), equals + 1);
    // In "g=Alpha=Beta" the signs stand at 1 and 7, so 7 - 1 - 1 = 5 characters give Alpha; -1
    // takes the whole rest.
    return entry.mid(equals + 1, next < 0 ? -1 : next - equals - 1);
}

QString wholeName(const QString& entry) {
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    return equals < 0 ? entry : entry.mid(equals + 1);
}

}  // namespace

DestinationNames destinationNames(const QStringList& entries) {
    DestinationNames names;
    // Each entry adds one name to both lists, even an empty one, so an index means the same
    // position in either.
    const qsizetype count = std::min<qsizetype>(entries.size(), kRotationLength);
    names.whole.reserve(count);
    names.strip.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        names.whole.append(wholeName(entries[i]));
        names.strip.append(stripName(entries[i]));
    }
    return names;
}

DestinationNames readDestinations(const QString& settingsFolder) {
    QStringList entries;
    settingsAccess(settingsFolder, QStringLiteral("MoonGate")).EnumSectionString(entries);
    return destinationNames(entries);
}

}  // namespace moongate
