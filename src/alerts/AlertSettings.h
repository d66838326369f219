#pragma once
// The alerts' choices in the settings file, section [Alert], which older copies of the program never read:
//   Lead=3          real minutes before the opening, 0..60
//   AtOpening=1     1: a second notice at the opening
//   Sound=0         1: the notice may play a sound
//   Watch1="name"   one key per watched destination, the name in quotes
//   Announced=812345:lead,812346:open
//                   the openings already announced whose gates have not closed (a gate is named by its game day
//                   counted from 1970-01-01 on the game clock), each with its last notice: "lead" the one before the
//                   opening, "open" the one at it; written when a notice goes out, so a restart repeats none
// The quotes keep a name exactly as it is: the engine takes off one pair of them and nothing inside, so blanks at
// either end, quotes, "=", "," and ";" all come back. Every change is one write of one key.
#include <QString>
#include <vector>

#include "alerts/AlertPlan.h"

namespace alerts {

// The lead a stored text stands for: a number rounded to whole minutes and held to 0..60; the default for a text
// that is no number (or none).
int16_t leadFromText(const QString& text);

// The choice stored in the settings file of a folder; defaults for whatever is missing or unreadable.
AlertChoice readAlertChoice(const QString& folder);

// Each stores one choice at once; false when the file could not be written.
bool storeLead(const QString& folder, int16_t lead);
bool storeAtOpening(const QString& folder, bool on);
bool storeSound(const QString& folder, bool on);
// Adds a key for the name, or removes every key that holds it.
bool storeWatched(const QString& folder, const QString& name, bool watched);

// The openings the file names as announced; an entry that cannot be read is left out.
std::vector<Announcement> readAnnounced(const QString& folder);
// Replaces what the file names as announced.
bool storeAnnounced(const QString& folder, const std::vector<Announcement>& announced);

}  // namespace alerts
