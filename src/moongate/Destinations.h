#pragma once
// The moongate's destinations: the entries of the settings file's MoonGate section ("key=name"), in rotation order.
// Every window reads them through readDestinations, each when it always has: the strip at start-up, the timetable
// each time it opens, the alerts when they load.
#include <QString>
#include <QStringList>

namespace moongate {

// The strip and the timetable read an entry with a second "=" differently and have always done so: the strip
// splits the entry at every "=" and shows the second piece, the timetable cuts only at the first one and shows the
// rest whole. Users' files hold names written for either window, so each keeps its own reading; "g=Alpha=Beta" is
// Alpha on the strip and Alpha=Beta in the timetable and the alerts, which watch the names the timetable shows. An
// entry without "=" is all name for both. Duplicate names stay separate positions.
struct DestinationNames {
    QStringList whole;  // the whole text after the first "=": the timetable's and the alerts' names
    QStringList strip;  // the text after the first "=" up to the next one: the strip's names
};

// The names of the first kRotationLength entries; later entries lie outside the rotation and no window shows them.
DestinationNames destinationNames(const QStringList& entries);

// The MoonGate section of the settings file in settingsFolder (which ends with a separator), read as it is now; no
// names when the file or the section is missing or empty.
DestinationNames readDestinations(const QString& settingsFolder);

}  // namespace moongate
